// The widget set over GTK 3 (X11). Nothing of GTK shows in this header, so that
// code which only creates the widget set needs no GTK include path.
#pragma once

#include "widgetset/WidgetSet.h"
#include "widgetset/gtk3/XErrorFilter.h"

#include <memory>
#include <unordered_map>

struct TGtkForm;
struct TGtkControl;
struct TGtkTimer;
struct TGtkPrompt;
struct TGtkShared;
struct _GtkWidget;  // GtkWidget

class TGtkWidgetSet final : public TWidgetSet {
public:
    TGtkWidgetSet();
    ~TGtkWidgetSet() override;

    void Initialize(int& Argc, char**& Argv) override;
    void ProcessMessages() override;
    void WaitMessage() override;

    TWSHandle CreateForm(TWSWindowSink& Sink, const TWSFormParams& Params) override;
    void DestroyForm(TWSHandle Form) override;
    void ShowForm(TWSHandle Form, bool Modal, TWSHandle TransientFor) override;
    void HideForm(TWSHandle Form) override;
    void SetWindowState(TWSHandle Form, TWSWindowState State) override;
    void SetCaption(TWSHandle Form, std::string_view Caption) override;
    void ActivateForm(TWSHandle Form) override;
    void Invalidate(TWSHandle Form) override;
    TSize ScreenSize() override;

    TWSHandle CreateButton(TWSHandle Form, TWSControlSink& Sink, const TWSButtonParams& Params) override;
    TWSHandle CreateSpinEdit(TWSHandle Form, TWSControlSink& Sink, const TWSSpinEditParams& Params) override;
    void SetControlBounds(TWSHandle Control, const TRect& Bounds) override;
    void SetSpinEditParams(TWSHandle SpinEdit, const TWSSpinEditParams& Params) override;
    double SpinEditValue(TWSHandle SpinEdit) override;
    void SetFocus(TWSHandle Control) override;

    TWSHandle CreateTimer(std::uint32_t Interval, std::function<void()> OnExpire) override;
    void DestroyTimer(TWSHandle Timer) override;

    TWSHandle CreatePrompt(const TWSPrompt& Prompt, std::function<void(int)> OnAnswer) override;
    void DestroyPrompt(TWSHandle Prompt) override;

    TSize TextExtent(std::string_view Text, const TFontDesc& Font) override;
    TRGB SystemColor(TColor Color) override;
    void ReleaseMouseCapture() override;

private:
    // The GTK signal and source callbacks; they reach the sinks only through Deliver.
    struct TCallbacks;
    friend struct TCallbacks;

    TWSHandle NewHandle() { return ++FLastHandle; }
    // A form whose window the toolkit still has; null otherwise.
    TGtkForm* FindForm(TWSHandle Form) const;
    TGtkControl* FindControl(TWSHandle Control) const;
    TGtkControl* AddControl(TWSHandle Form, TWSControlSink& Sink, const TRect& Bounds, void* Widget, bool Spin);
    // Takes our handlers off a form's widgets and forgets them, before the
    // toolkit destroys them.
    void ReleaseWidgets(TGtkForm& Form);
    static void ReleaseWidgets(TGtkPrompt& Prompt);
    // A form's or a box's window has its X window.
    void WindowMade(_GtkWidget* Window);
    // Destroys a form's or a box's window, then settles its X window.
    void TakeDown(_GtkWidget* Window);
    // Nothing more can fail for the X window Xid, which is forgotten.
    void Settle(unsigned long Xid);
    // Another client destroyed the X window Xid, one of ours: its widget goes
    // as if we had destroyed it, and the library hears of it.
    void WindowLost(unsigned long Xid);

    TWSHandle FLastHandle = 0;
    TXErrorFilter FErrors;  // tells the X errors that follow from a window lost to another client
    std::unique_ptr<TGtkShared> FShared;
    std::unordered_map<TWSHandle, std::unique_ptr<TGtkForm>> FForms;
    std::unordered_map<TWSHandle, std::unique_ptr<TGtkControl>> FControls;
    std::unordered_map<TWSHandle, TGtkTimer*> FTimers;
    std::unordered_map<TWSHandle, std::unique_ptr<TGtkPrompt>> FPrompts;
    std::unordered_map<TColor, TRGB> FSystemColors;
};

std::unique_ptr<TWidgetSet> CreateGtkWidgetSet();
