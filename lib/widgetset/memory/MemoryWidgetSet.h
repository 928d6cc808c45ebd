// A window system kept in memory, with a virtual clock and scripted input,
// so that tests drive whole scenarios deterministically and fast.
//
// Time only moves when the library waits with nothing pending: the clock
// then jumps to the next timer expiry or scripted action. Scripted actions
// run as events of the loop, where they can give input through the helpers
// below (Click, Key, Press...). Every request the library makes is logged.
#pragma once

#include "widgetset/WidgetSet.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The library waited, but nothing is scheduled any more.
struct TScenarioStalled : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TMemoryWidgetSet final : public TWidgetSet {
public:
    struct TWindow {
        TWSWindowSink* Sink = nullptr;
        TWSFormParams Params;
        bool Mapped = false;
        bool Lost = false;  // destroyed by another client: it never maps again
        bool Modal = false;
        TWSHandle TransientFor = 0;
        TWSWindowState State = TWSWindowState::Normal;
        TSize ClientSize;
    };
    struct TNativeControl {
        TWSHandle Form = 0;
        TWSControlSink* Sink = nullptr;
        bool SpinEdit = false;
        TRect Bounds;
        std::string Caption;
        TWSSpinEditParams Spin;
    };
    struct TPromptWindow {
        TWSPrompt Prompt;
        std::function<void(int)> OnAnswer;
        bool Open = true;
        std::uint64_t OpenedAt = 0;
    };
    // What a label or any other text painted on a window looked like.
    struct TTextOut {
        TPoint At;
        std::string Text;
        TFontDesc Font;
        TColor Color;
        TRect Clip;
    };
    struct TPicture {
        TSize Size;
        std::vector<TRGB> Pixels;  // row by row
        std::vector<TTextOut> Texts;
        TRGB At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y * Size.Width + X)]; }
    };

    TMemoryWidgetSet();

    // The scenario.
    std::uint64_t Now() const { return FNow; }
    void At(std::uint64_t Time, std::function<void()> Action);
    void After(std::uint64_t Delay, std::function<void()> Action) { At(FNow + Delay, std::move(Action)); }
    // Called when a message box opens, for instance to schedule its answer,
    // and when the library takes it down.
    std::function<void(TWSHandle Prompt)> OnPromptOpened;
    std::function<void(TWSHandle Prompt)> OnPromptClosed;
    // The program is busy for Duration in what it is doing now: the clock
    // moves on, and nothing is dispatched meanwhile.
    void Stall(std::uint64_t Duration) { FNow += Duration; }
    // The window system refuses timers while this is set.
    bool RefuseTimers = false;
    void SetScreenSize(TSize Size) { FScreen = Size; }

    // Input, as the window system would deliver it; meant for scripted actions.
    void Answer(int Result);  // answers the topmost open message box
    void Click(TWSHandle Button);
    void Key(TWSHandle Form, const TWSKeyStroke& Stroke);
    void Type(TWSHandle Form, char Ch) { Key(Form, {std::string(1, Ch), static_cast<unsigned char>(Ch), {}, false}); }
    void Mouse(TWSHandle Form, const TWSMouseInput& Input);
    void Press(TWSHandle Form, TMouseButton Button, TPoint Pos) { Mouse(Form, {true, Button, Pos, {}}); }
    void Release(TWSHandle Form, TMouseButton Button, TPoint Pos) { Mouse(Form, {false, Button, Pos, {}}); }
    void CloseRequest(TWSHandle Form);
    // Another client destroys a window or a message box. The library hears of
    // it as of the window manager's close request.
    void DestroyFromOutside(TWSHandle Surface);
    // The user or the window manager changes a window's state (restore, maximise...).
    void UserSetState(TWSHandle Form, TWSWindowState State);
    void Focus(TWSHandle Form);
    void SetSpinValue(TWSHandle SpinEdit, double Value);

    // What the library has asked for.
    std::vector<std::string> Log;
    const TWindow* Window(TWSHandle Form) const;
    TWSHandle FindForm(std::string_view Caption) const;  // the newest window with that caption
    const TNativeControl* Control(TWSHandle Handle) const;
    TWSHandle FindControl(TWSHandle Form, std::string_view Caption) const;
    TWSHandle FocusedControl() const { return FFocusedControl; }
    TWSHandle FocusedForm() const { return FFocusedForm; }
    const TPromptWindow* Prompt(TWSHandle Handle) const;
    TWSHandle TopPrompt() const;  // the newest open one, or 0
    // The surface above all others: a form or a prompt.
    TWSHandle TopSurface() const;
    std::size_t TimerCount() const { return FTimers.size(); }
    std::optional<std::uint64_t> NextExpiry() const;
    TPicture Paint(TWSHandle Form);

    // TWidgetSet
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
    void Invalidate(TWSHandle) override {}
    TSize ScreenSize() override { return FScreen; }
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
    void ReleaseMouseCapture() override {}

private:
    struct TTimer {
        std::uint32_t Interval;
        std::uint64_t Due;
        std::uint64_t Seq;
        std::function<void()> OnExpire;
    };
    struct TEvent {
        std::uint64_t Time;
        std::uint64_t Seq;
        std::function<void()> Run;
    };

    // Runs the earliest event due by Limit; false when there is none.
    bool DispatchOne(std::uint64_t Limit);
    void Post(std::function<void()> Run);  // an event of the window system, due now
    void Reconfigure(TWSHandle Form);
    void FocusNext();
    // A window that goes or is hidden hands the focus on.
    void LoseFocus(TWSHandle Form);
    std::string Name(TWSHandle Form) const;
    TWSHandle NewHandle() { return ++FLastHandle; }

    std::uint64_t FNow = 0;
    std::uint64_t FSeq = 0;
    TWSHandle FLastHandle = 0;
    TSize FScreen{1920, 1080};
    std::vector<TEvent> FEvents;
    std::map<TWSHandle, TTimer> FTimers;
    std::map<TWSHandle, TWindow> FWindows;
    std::map<TWSHandle, TNativeControl> FControls;
    std::map<TWSHandle, TPromptWindow> FPrompts;
    std::vector<TWSHandle> FStack;  // mapped surfaces, the newest last
    TWSHandle FFocusedForm = 0;
    TWSHandle FFocusedControl = 0;
    TWSHandle FDispatchingTimer = 0;
    bool FDispatchedTimerDestroyed = false;
};
