// Painting a form's client area with cairo and Pango.
#include "widgetset/gtk3/GtkInternal.h"

TCairoCanvas::TCairoCanvas(cairo_t* Cr, PangoContext* Context, const TGtkShared& Shared, TGtkWidgetSet& WS)
    : FCr(Cr), FContext(Context), FShared(Shared), FWS(WS)
{
    // Paired with the restore in the destructor, so colours and paths set while painting do not
    // outlive this canvas.
    cairo_save(FCr);
}

TCairoCanvas::~TCairoCanvas()
{
    // Cairo saves nest: the clip's own save has to be popped before the constructor's, or that
    // restore would only lift the clip.
    ResetClip();
    cairo_restore(FCr);
}

void TCairoCanvas::SetColor(TColor Color)
{
    TRGB C = FWS.SystemColor(Color);
    // Cairo takes channels from 0 to 1, so 255 becomes 1.0 and 128 about 0.5.
    cairo_set_source_rgb(FCr, C.R / 255.0, C.G / 255.0, C.B / 255.0);
}

void TCairoCanvas::FillRect(const TRect& R, TColor Color)
{
    if (R.IsEmpty() || Color == clNone)
        return;
    SetColor(Color);
    cairo_rectangle(FCr, R.Left, R.Top, R.Width(), R.Height());
    cairo_fill(FCr);
}

void TCairoCanvas::FrameRect(const TRect& R, TColor Color)
{
    if (R.IsEmpty() || Color == clNone)
        return;
    // With 2 pixels or fewer across, the strips would overlap and leave no inside, so the whole
    // rectangle is filled.
    if (R.Width() <= 2 || R.Height() <= 2) {
        FillRect(R, Color);
        return;
    }
    SetColor(Color);
    // Four one-pixel strips, so that no antialiasing blurs the outline.
    cairo_rectangle(FCr, R.Left, R.Top, R.Width(), 1);
    cairo_rectangle(FCr, R.Left, R.Bottom - 1, R.Width(), 1);
    // The side strips start one pixel down and are two shorter, leaving the corners to the top and
    // bottom strips.
    cairo_rectangle(FCr, R.Left, R.Top + 1, 1, R.Height() - 2);
    cairo_rectangle(FCr, R.Right - 1, R.Top + 1, 1, R.Height() - 2);
    cairo_fill(FCr);
}

void TCairoCanvas::TextOut(int X, int Y, std::string_view Text, const TFontDesc& Font, TColor Color)
{
    if (Text.empty() || Color == clNone)
        return;
    PangoLayout* Layout = pango_layout_new(FContext);
    PangoFontDescription* Desc = FShared.NewFont(Font);
    pango_layout_set_font_description(Layout, Desc);
    pango_font_description_free(Desc);
    pango_layout_set_single_paragraph_mode(Layout, TRUE);
    // Text reaches the canvas as ISO 8859-1, while Pango takes UTF-8.
    std::string Utf8 = Latin1ToUtf8(Text);
    pango_layout_set_text(Layout, Utf8.data(), static_cast<int>(Utf8.size()));
    SetColor(Color);
    cairo_move_to(FCr, X, Y);
    pango_cairo_show_layout(FCr, Layout);
    g_object_unref(Layout);
}

TSize TCairoCanvas::TextExtent(std::string_view Text, const TFontDesc& Font)
{
    return FShared.Measure(FContext, Text, Font);
}

void TCairoCanvas::SetClip(const TRect& R)
{
    // A saved state per clip, so that lifting it gives back the toolkit's own clip.
    ResetClip();
    cairo_save(FCr);
    // An empty rectangle gives a zero-sized clip, so nothing is drawn until the clip is lifted.
    cairo_rectangle(FCr, R.Left, R.Top, R.IsEmpty() ? 0 : R.Width(), R.IsEmpty() ? 0 : R.Height());
    cairo_clip(FCr);
    FClipped = true;
}

void TCairoCanvas::ResetClip()
{
    // Pops only a save made by SetClip, so a second call, or a call with no clip, leaves the
    // constructor's save in place.
    if (FClipped) {
        cairo_restore(FCr);
        FClipped = false;
    }
}
