// What the parts of the GTK widget set share among themselves.
#pragma once

#include "widgetset/gtk3/GtkWidgetSet.h"

#include <X11/Xproto.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <string>
#include <string_view>
#include <vector>

// Library texts are ISO 8859-1: each byte is one code point.
std::string Latin1ToUtf8(std::string_view Text);

struct TGtkShared {
    PangoContext* TextContext = nullptr;         // for measuring outside a paint
    PangoFontDescription* DefaultFont = nullptr;  // painted texts: size of gtk-font-name, preferred faces
    GtkCssProvider* Css = nullptr;
    ~TGtkShared();

    // The caller frees the result with pango_font_description_free.
    PangoFontDescription* NewFont(const TFontDesc& Font) const;
    TSize Measure(PangoContext* Context, std::string_view Text, const TFontDesc& Font) const;
};

// The style class that lets a native control shrink to the size it is given.
inline constexpr const char* FixedSizeClass = "ws-fixed-size";

struct TGtkForm {
    TGtkWidgetSet* WS = nullptr;
    TWSHandle Id = 0;
    TWSWindowSink* Sink = nullptr;
    GtkWidget* Window = nullptr;
    GtkWidget* Layout = nullptr;
    TColor Color = clBtnFace;
    TWSWindowState State = TWSWindowState::Normal;  // as last asked for
    // Title-bar functions to offer, set once the window is realized.
    bool LimitFunctions = false;
    GdkWMFunction Functions{};
    // The client size and state last handed to WSResize (at first: what was asked for).
    TSize Reported;
    bool ReportedMaximized = false;
    guint StateCheck = 0;  // source that looks at a change of the maximised state
    guint LostNotice = 0;  // source that tells of the window's destruction by another client
    std::vector<TWSHandle> Controls;
    // Quick repeats of a press.
    guint32 LastPressTime = 0;
    guint LastPressButton = 0;
    double LastPressX = 0, LastPressY = 0;
    int PressCount = 0;
};

struct TGtkControl {
    TGtkWidgetSet* WS = nullptr;
    TWSHandle Id = 0;
    TWSHandle Form = 0;
    TWSControlSink* Sink = nullptr;
    GtkWidget* Widget = nullptr;  // null once the toolkit has destroyed it
    bool Spin = false;
    double LastValue = 0;  // a spin button's value when its widget went
};

struct TGtkTimer {
    TGtkWidgetSet* WS = nullptr;
    TWSHandle Id = 0;
    guint Source = 0;
    std::function<void()> OnExpire;
    bool Dispatching = false;
    bool Dropped = false;  // destroyed during its own dispatch: freed when that ends
};

struct TGtkPrompt {
    TGtkWidgetSet* WS = nullptr;
    TWSHandle Id = 0;
    GtkWidget* Window = nullptr;  // null once the toolkit has destroyed it
    guint LostNotice = 0;
    std::vector<GtkWidget*> Buttons;
    std::vector<int> Results;
    std::function<void(int)> OnAnswer;
    int EscapeResult = 0;
    int CloseResult = 0;
    bool Answered = false;
};

// Painting in client coordinates over the cairo context of a "draw" signal.
class TCairoCanvas final : public TWSCanvas {
public:
    TCairoCanvas(cairo_t* Cr, PangoContext* Context, const TGtkShared& Shared, TGtkWidgetSet& WS);
    ~TCairoCanvas() override;
    void FillRect(const TRect& R, TColor Color) override;
    void FrameRect(const TRect& R, TColor Color) override;
    void TextOut(int X, int Y, std::string_view Text, const TFontDesc& Font, TColor Color) override;
    TSize TextExtent(std::string_view Text, const TFontDesc& Font) override;
    void SetClip(const TRect& R) override;
    void ResetClip() override;

private:
    void SetColor(TColor Color);
    cairo_t* FCr;
    PangoContext* FContext;
    const TGtkShared& FShared;
    TGtkWidgetSet& FWS;
    bool FClipped = false;
};

struct TGtkWidgetSet::TCallbacks {
    static gboolean FormDelete(GtkWidget*, GdkEvent*, gpointer Data);
    static gboolean FormLostNotice(gpointer Data);
    static gboolean FormFocusIn(GtkWidget*, GdkEvent*, gpointer Data);
    static gboolean FormKeyPress(GtkWidget*, GdkEventKey* Event, gpointer Data);
    static gboolean FormWindowState(GtkWidget*, GdkEventWindowState* Event, gpointer Data);
    static void FormRealize(GtkWidget*, gpointer Data);
    static gboolean FormMapped(GtkWidget* Window, GdkEvent*, gpointer);
    static void LayoutAllocate(GtkWidget*, GdkRectangle* Allocation, gpointer Data);
    static gboolean LayoutDraw(GtkWidget*, cairo_t* Cr, gpointer Data);
    static gboolean LayoutButton(GtkWidget*, GdkEventButton* Event, gpointer Data);
    static void ControlClicked(GtkButton*, gpointer Data);
    static gboolean ControlFocusIn(GtkWidget*, GdkEvent*, gpointer Data);
    static gboolean TimerExpired(gpointer Data);
    static GdkFilterReturn WindowDestroyed(GdkXEvent* Native, GdkEvent*, gpointer Data);
    static int XError(Display* Connection, XErrorEvent* Error);
    static Bool DestroyRead(Display* Connection, XEvent* Event, xEvent* Wire);
    static void PromptClicked(GtkButton* Button, gpointer Data);
    static gboolean PromptKeyPress(GtkWidget*, GdkEventKey* Event, gpointer Data);
    static void PromptRealize(GtkWidget* Window, gpointer Data);
    static gboolean PromptDelete(GtkWidget*, GdkEvent*, gpointer Data);
    static gboolean PromptLostNotice(gpointer Data);
    static void Answer(TGtkPrompt& Prompt, int Result);
    static gboolean MoveFocus(TGtkWidgetSet& WS, TGtkForm& Form, bool Forward);
    static gboolean StateSettled(gpointer Data);
    static void Resized(TGtkForm& Form, TSize Size, bool Maximized);
};
