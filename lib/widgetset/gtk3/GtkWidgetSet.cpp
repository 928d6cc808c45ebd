// Start-up, the loop, timers and the screen-wide queries of the GTK widget set.
#include "widgetset/gtk3/GtkInternal.h"

// XESetWireToEvent; its min and max macros would take the standard library's names.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <string>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The widget set whose windows' X errors are taken out, and where the others go.
TGtkWidgetSet* ErrorFilter = nullptr;
XErrorHandler ToolkitErrorHandler = nullptr;
using TWireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
TWireToEvent ToolkitWireToEvent = nullptr;

// Lets buttons and spin edits take the sizes the library gives them, which are
// smaller than the theme's minimum sizes.
constexpr const char* FixedSizeCss =
    ".ws-fixed-size, .ws-fixed-size entry, .ws-fixed-size button { min-height: 0; min-width: 0; }\n"
    "button.ws-fixed-size { padding: 0 4px; }\n"
    "spinbutton.ws-fixed-size { padding: 0; }\n"
    "spinbutton.ws-fixed-size entry { padding: 0 1px 0 3px; }\n"
    "spinbutton.ws-fixed-size button { padding: 0 1px; }\n";

TRGB FromRGBA(const GdkRGBA& C)
{
    auto Channel = [](double V) { return static_cast<std::uint8_t>(V <= 0 ? 0 : V >= 1 ? 255 : V * 255 + 0.5); };
    return {Channel(C.red), Channel(C.green), Channel(C.blue)};
}

// Classic values, for what the theme does not tell.
TRGB FallbackSystemColor(TColor Color)
{
    switch (static_cast<std::uint32_t>(Color) & 0xFF) {
    case 5:   // window
    case 14:  // highlight text
    case 20:  // button highlight
        return {255, 255, 255};
    case 8:   // window text
    case 18:  // button text
        return {0, 0, 0};
    case 13:  // highlight
        return {0x33, 0x66, 0xCC};
    case 16:  // button shadow
        return {0xA0, 0xA0, 0xA0};
    default:
        return {0xEF, 0xEF, 0xEF};
    }
}

}  // namespace

std::string Latin1ToUtf8(std::string_view Text)
{
    std::string Out;
    Out.reserve(Text.size() * 2);
    for (unsigned char C : Text) {
        if (C < 0x80) {
            Out += static_cast<char>(C);
        } else {
            Out += static_cast<char>(0xC0 | (C >> 6));
            Out += static_cast<char>(0x80 | (C & 0x3F));
        }
    }
    return Out;
}

TGtkShared::~TGtkShared()
{
    if (TextContext)
        g_object_unref(TextContext);
    if (DefaultFont)
        pango_font_description_free(DefaultFont);
    if (Css)
        g_object_unref(Css);
}

// Beyond this a text cannot show on any screen; it also keeps Pango's units in range.
constexpr int MaxFontPixels = 10000;

PangoFontDescription* TGtkShared::NewFont(const TFontDesc& Font) const
{
    PangoFontDescription* Desc =
        DefaultFont ? pango_font_description_copy(DefaultFont) : pango_font_description_from_string("Sans 10");
    // A positive height (a cell height) is taken as a pixel size too: close enough.
    if (Font.Height != 0) {
        const int Pixels = Font.Height == INT_MIN ? MaxFontPixels : std::min(std::abs(Font.Height), MaxFontPixels);
        pango_font_description_set_absolute_size(Desc, Pixels * PANGO_SCALE);
    }
    pango_font_description_set_weight(Desc, Font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(Desc, Font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return Desc;
}

TSize TGtkShared::Measure(PangoContext* Context, std::string_view Text, const TFontDesc& Font) const
{
    if (!Context)
        return {};
    PangoLayout* Layout = pango_layout_new(Context);
    PangoFontDescription* Desc = NewFont(Font);
    pango_layout_set_font_description(Layout, Desc);
    pango_font_description_free(Desc);
    pango_layout_set_single_paragraph_mode(Layout, TRUE);
    std::string Utf8 = Latin1ToUtf8(Text);
    pango_layout_set_text(Layout, Utf8.data(), static_cast<int>(Utf8.size()));
    int W = 0, H = 0;
    pango_layout_get_pixel_size(Layout, &W, &H);
    g_object_unref(Layout);
    return {W, H};
}

TGtkWidgetSet::TGtkWidgetSet() : FShared(std::make_unique<TGtkShared>()) {}

TGtkWidgetSet::~TGtkWidgetSet()
{
    while (!FPrompts.empty())
        DestroyPrompt(FPrompts.begin()->first);
    while (!FForms.empty())
        DestroyForm(FForms.begin()->first);
    for (auto& [Id, Timer] : FTimers) {
        if (Timer->Dispatching) {
            Timer->Dropped = true;
        } else {
            g_source_remove(Timer->Source);
            delete Timer;
        }
    }
    FTimers.clear();
    if (ErrorFilter == this) {
        gdk_window_remove_filter(nullptr, TCallbacks::WindowDestroyed, this);
        XESetWireToEvent(gdk_x11_get_default_xdisplay(), DestroyNotify, ToolkitWireToEvent);
        XSetErrorHandler(ToolkitErrorHandler);
        ErrorFilter = nullptr;
    }
}

void TGtkWidgetSet::Initialize(int& Argc, char**& Argv)
{
    TakeOwnOptions(Argc, Argv);
    // Without a display this prints the toolkit's message and ends the process.
    gtk_init(&Argc, &Argv);

    FShared->TextContext = gdk_pango_context_get();
    gchar* FontName = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-font-name", &FontName, nullptr);
    FShared->DefaultFont = pango_font_description_from_string(FontName ? FontName : "Sans 10");
    g_free(FontName);
    if (pango_font_description_get_size(FShared->DefaultFont) <= 0)
        pango_font_description_set_size(FShared->DefaultFont, 10 * PANGO_SCALE);
    // Painted texts are laid out for the metrics of the classic Helvetica-like
    // faces (a title of 129 pixels holds "Erreur Windows" in bold at 15 pixels);
    // Liberation Sans shares them. The theme's face stays the fallback.
    const char* ThemeFamily = pango_font_description_get_family(FShared->DefaultFont);
    const std::string Families = std::string("Liberation Sans,Helvetica,Arial,") + (ThemeFamily ? ThemeFamily : "Sans");
    pango_font_description_set_family(FShared->DefaultFont, Families.c_str());

    FShared->Css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(FShared->Css, FixedSizeCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(FShared->Css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    gdk_window_add_filter(nullptr, TCallbacks::WindowDestroyed, this);
    ErrorFilter = this;
    ToolkitErrorHandler = XSetErrorHandler(TCallbacks::XError);
    ToolkitWireToEvent = XESetWireToEvent(gdk_x11_get_default_xdisplay(), DestroyNotify, TCallbacks::DestroyRead);
}

namespace {

unsigned long XidOf(GtkWidget* Window)
{
    GdkWindow* W = Window ? gtk_widget_get_window(Window) : nullptr;
    return W && GDK_IS_X11_WINDOW(W) ? gdk_x11_window_get_xid(W) : 0;
}

}  // namespace

// The failures that another client's destruction of a window brings follow
// its DestroyNotify on the connection, and the error handler runs as they are
// read, long before the toolkit dispatches the notice: the filter hears of it
// as it is read, here. Xlib calls this with the connection locked: no request.
Bool TGtkWidgetSet::TCallbacks::DestroyRead(Display* Connection, XEvent* Event, xEvent* Wire)
{
    const Bool Kept = ToolkitWireToEvent(Connection, Event, Wire);
    if (Kept && Event->type == DestroyNotify && !Event->xany.send_event && ErrorFilter)
        ErrorFilter->FErrors.Destroyed(Event->xdestroywindow.window, Event->xany.serial);
    return Kept;
}

// Left to the toolkit, the destruction of a window by another client tears the
// widget down after its window and frame clock are gone, which trips the
// toolkit's own checks; done here, before the toolkit reads the event, it is
// an ordinary destruction.
GdkFilterReturn TGtkWidgetSet::TCallbacks::WindowDestroyed(GdkXEvent* Native, GdkEvent*, gpointer Data)
{
    const auto* X = static_cast<const XEvent*>(Native);
    auto* WS = static_cast<TGtkWidgetSet*>(Data);
    if (X->type == DestroyNotify && !X->xany.send_event &&
        WS->FErrors.Destroyed(X->xdestroywindow.window, X->xany.serial))
        WS->WindowLost(X->xdestroywindow.window);
    return GDK_FILTER_CONTINUE;
}

// Requests that the toolkit made on a window after another client destroyed
// it fail, and so do those on what they were to make (a pixmap to paint in,
// its picture...): the toolkit would end the program. The filter takes out
// those failures, and only those, until the window has been dealt with.
int TGtkWidgetSet::TCallbacks::XError(Display* Connection, XErrorEvent* Error)
{
    if (ErrorFilter && ErrorFilter->FErrors.Drops(Error->resourceid, Error->error_code, Error->serial))
        return 0;
    return ToolkitErrorHandler ? ToolkitErrorHandler(Connection, Error) : 0;
}

void TGtkWidgetSet::WindowMade(GtkWidget* Window)
{
    if (const unsigned long Xid = XidOf(Window))
        Deliver([&] { FErrors.Made(Xid); });
}

void TGtkWidgetSet::TakeDown(GtkWidget* Window)
{
    const unsigned long Xid = XidOf(Window);
    gtk_widget_destroy(Window);
    if (Xid)
        Settle(Xid);
}

void TGtkWidgetSet::Settle(unsigned long Xid)
{
    // Every request made on the window, or for it, is answered, and any
    // failure of them taken out, before the window is forgotten.
    XSync(gdk_x11_get_default_xdisplay(), False);
    FErrors.Forget(Xid);
}

void TGtkWidgetSet::WindowLost(unsigned long Xid)
{
    auto Lose = [&](auto& Records, GSourceFunc Notice) {
        for (auto& [Id, Record] : Records)
            if (XidOf(Record->Window) == Xid) {
                GtkWidget* Window = Record->Window;
                ReleaseWidgets(*Record);
                Record->LostNotice = g_idle_add(Notice, Record.get());
                TakeDown(Window);
                return true;
            }
        return false;
    };
    if (!Lose(FForms, TCallbacks::FormLostNotice) && !Lose(FPrompts, TCallbacks::PromptLostNotice))
        Settle(Xid);
}

void TGtkWidgetSet::ProcessMessages()
{
    RethrowCarried();
    while (g_main_context_pending(nullptr)) {
        g_main_context_iteration(nullptr, FALSE);
        RethrowCarried();
    }
}

void TGtkWidgetSet::WaitMessage()
{
    // An exception carried out of a call made outside the loop must not wait for an event.
    RethrowCarried();
    g_main_context_iteration(nullptr, TRUE);
    RethrowCarried();
}

TSize TGtkWidgetSet::ScreenSize()
{
    GdkDisplay* Display = gdk_display_get_default();
    if (!Display)
        return {};
    GdkMonitor* Monitor = gdk_display_get_primary_monitor(Display);
    if (!Monitor && gdk_display_get_n_monitors(Display) > 0)
        Monitor = gdk_display_get_monitor(Display, 0);
    if (!Monitor)
        return {};
    GdkRectangle Geometry;
    gdk_monitor_get_geometry(Monitor, &Geometry);
    return {Geometry.width, Geometry.height};
}

TSize TGtkWidgetSet::TextExtent(std::string_view Text, const TFontDesc& Font)
{
    return FShared->Measure(FShared->TextContext, Text, Font);
}

TRGB TGtkWidgetSet::SystemColor(TColor Color)
{
    if (!IsSystemColor(Color))
        return PlainColorToRGB(Color);
    if (auto It = FSystemColors.find(Color); It != FSystemColors.end())
        return It->second;
    TRGB Result = FallbackSystemColor(Color);
    if (Color == clBtnFace && gdk_screen_get_default()) {
        // The theme's window background, as a form's client area shows it.
        GtkWidget* Probe = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GdkRGBA* Background = nullptr;
        gtk_style_context_get(gtk_widget_get_style_context(Probe), GTK_STATE_FLAG_NORMAL,
                              GTK_STYLE_PROPERTY_BACKGROUND_COLOR, &Background, nullptr);
        if (Background && Background->alpha > 0.5)
            Result = FromRGBA(*Background);
        if (Background)
            gdk_rgba_free(Background);
        gtk_widget_destroy(Probe);
    }
    FSystemColors.emplace(Color, Result);
    return Result;
}

void TGtkWidgetSet::ReleaseMouseCapture()
{
    if (GdkDisplay* Display = gdk_display_get_default())
        gdk_seat_ungrab(gdk_display_get_default_seat(Display));
}

TWSHandle TGtkWidgetSet::CreateTimer(std::uint32_t Interval, std::function<void()> OnExpire)
{
    auto* Timer = new TGtkTimer;
    Timer->WS = this;
    Timer->Id = NewHandle();
    Timer->OnExpire = std::move(OnExpire);
    Timer->Source = g_timeout_add(Interval, TCallbacks::TimerExpired, Timer);
    if (Timer->Source == 0) {
        delete Timer;
        return 0;
    }
    FTimers.emplace(Timer->Id, Timer);
    return Timer->Id;
}

void TGtkWidgetSet::DestroyTimer(TWSHandle Handle)
{
    auto It = FTimers.find(Handle);
    if (It == FTimers.end())
        return;
    TGtkTimer* Timer = It->second;
    FTimers.erase(It);
    if (Timer->Dispatching) {
        Timer->Dropped = true;  // TimerExpired removes the source and frees it
    } else {
        g_source_remove(Timer->Source);
        delete Timer;
    }
}

// GLib does not dispatch a source again while its callback runs, so a timer
// whose handler runs a nested loop skips its own ticks until it returns.
gboolean TGtkWidgetSet::TCallbacks::TimerExpired(gpointer Data)
{
    auto* Timer = static_cast<TGtkTimer*>(Data);
    Timer->Dispatching = true;
    Timer->WS->Deliver([Timer] { Timer->OnExpire(); });
    Timer->Dispatching = false;
    if (Timer->Dropped) {
        delete Timer;
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

std::unique_ptr<TWidgetSet> CreateGtkWidgetSet()
{
    return std::make_unique<TGtkWidgetSet>();
}
