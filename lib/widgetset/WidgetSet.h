// The one interface through which the component library reaches a window system.
//
// Texts cross it as ISO 8859-1 bytes; an implementation converts them at its own
// boundary. Every call comes from the GUI thread.
//
// Events flow back through the sink interfaces below. A sink may throw: an
// implementation must never let an exception unwind through the window system's
// own (C) frames. It catches it where its callback was entered (Deliver below)
// and rethrows it from ProcessMessages or WaitMessage, back in library frames.
#pragma once

#include "graphics/Types.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using TWSHandle = std::uintptr_t;  // 0: none

enum class TWSWindowState { Normal, Minimized, Maximized };

// Drawing surface handed to a window's paint handler, in client coordinates.
class TWSCanvas {
public:
    virtual ~TWSCanvas() = default;
    virtual void FillRect(const TRect& R, TColor Color) = 0;
    // One-pixel outline just inside R.
    virtual void FrameRect(const TRect& R, TColor Color) = 0;
    // Text whose top-left corner is at X, Y.
    virtual void TextOut(int X, int Y, std::string_view Text, const TFontDesc& Font, TColor Color) = 0;
    virtual TSize TextExtent(std::string_view Text, const TFontDesc& Font) = 0;
    // Restricts later drawing to R (replacing any earlier clip); ResetClip lifts it.
    virtual void SetClip(const TRect& R) = 0;
    virtual void ResetClip() = 0;
};

// A key stroke as the window system's keyboard mapping gives it.
struct TWSKeyStroke {
    std::string Text;        // the bytes that the stroke types, possibly none
    std::uint32_t KeySym = 0;  // X key symbol
    TShiftState Shift;       // ssShift, ssCtrl, ssAlt, ssAltGr... as held
    bool AlternateGroup = false;  // the symbol sits on the key's third or fourth level
};

struct TWSMouseInput {
    bool Press = true;  // false: release
    TMouseButton Button = mbLeft;
    TPoint Pos;         // client coordinates
    TShiftState Shift;  // modifiers and buttons held; ssDouble/ssTriple on quick repeats
};

// Events of a top-level window.
class TWSWindowSink {
public:
    virtual ~TWSWindowSink() = default;
    virtual void WSPaint(TWSCanvas& Canvas) = 0;
    virtual void WSCloseRequest() = 0;  // from the window manager
    virtual void WSFocusIn() = 0;       // the window received the keyboard focus
    // The client area changed size; Maximized is the window system's state at that moment.
    virtual void WSResize(TSize ClientSize, bool Maximized) = 0;
    // Returns true when the library consumed the stroke; otherwise the
    // window system goes on with it (for instance to a focused native control).
    virtual bool WSKeyPress(const TWSKeyStroke& Key) = 0;
    // Buttons 1 to 3 only, neither wheel events nor the toolkit's extra
    // double-/triple-click events.
    virtual void WSMouse(const TWSMouseInput& Input) = 0;
};

// Events of a native control (button, spin edit).
class TWSControlSink {
public:
    virtual ~TWSControlSink() = default;
    virtual void WSClicked() = 0;
    virtual void WSFocusIn() = 0;
};

struct TWSFormParams {
    std::string Caption;
    TRect Bounds;              // normal-state position and client size
    bool Decorated = true;     // frame and title bar
    bool Sizeable = true;
    bool SystemMenu = true, MinimizeBox = true, MaximizeBox = true;
    bool StayOnTop = false;
    TColor Color = clBtnFace;
    TWSWindowState State = TWSWindowState::Normal;  // the state to show in
};

struct TWSButtonParams {
    TRect Bounds;
    std::string Caption;
};

struct TWSSpinEditParams {
    TRect Bounds;
    double Min = 0, Max = 100, Increment = 1, Value = 0;
};

enum class TWSPromptIcon { Information, Error };

struct TWSPromptButton {
    std::string Caption;
    int Result = 0;
};

// A message box. The answer comes back through OnAnswer: a button's Result,
// EscapeResult for the Escape key, CloseResult for the title bar's close.
struct TWSPrompt {
    std::string Caption;
    std::string Text;
    TWSPromptIcon Icon = TWSPromptIcon::Information;
    std::vector<TWSPromptButton> Buttons;
    int DefaultButton = 0;  // index: the default button, holding the focus
    int EscapeResult = 1;
    int CloseResult = 2;
    TWSHandle TransientFor = 0;  // form handle, or 0
};

class TWidgetSet {
public:
    virtual ~TWidgetSet() = default;

    // Takes the toolkit's own options and "--lcl-no-transient" out of the
    // argument list. Without a display the toolkit ends the process itself.
    virtual void Initialize(int& Argc, char**& Argv) = 0;
    // Modal windows are made transient for the window beneath unless the
    // option above was given.
    bool NoTransient() const { return FNoTransient; }

    // The loop. ProcessMessages handles every pending event and returns;
    // WaitMessage blocks until something happens and handles it. Both rethrow
    // an exception carried out of a callback.
    virtual void ProcessMessages() = 0;
    virtual void WaitMessage() = 0;

    // Top-level windows.
    virtual TWSHandle CreateForm(TWSWindowSink& Sink, const TWSFormParams& Params) = 0;
    virtual void DestroyForm(TWSHandle Form) = 0;
    // Maps the window in the state given at creation or set since; Modal
    // windows are modal (and transient for TransientFor unless NoTransient()).
    virtual void ShowForm(TWSHandle Form, bool Modal, TWSHandle TransientFor) = 0;
    virtual void HideForm(TWSHandle Form) = 0;
    virtual void SetWindowState(TWSHandle Form, TWSWindowState State) = 0;
    virtual void SetCaption(TWSHandle Form, std::string_view Caption) = 0;
    virtual void ActivateForm(TWSHandle Form) = 0;
    virtual void Invalidate(TWSHandle Form) = 0;
    virtual TSize ScreenSize() = 0;

    // Native controls, children of a form's window, destroyed with it.
    virtual TWSHandle CreateButton(TWSHandle Form, TWSControlSink& Sink, const TWSButtonParams& Params) = 0;
    virtual TWSHandle CreateSpinEdit(TWSHandle Form, TWSControlSink& Sink, const TWSSpinEditParams& Params) = 0;
    virtual void SetControlBounds(TWSHandle Control, const TRect& Bounds) = 0;
    virtual void SetSpinEditParams(TWSHandle SpinEdit, const TWSSpinEditParams& Params) = 0;
    virtual double SpinEditValue(TWSHandle SpinEdit) = 0;
    virtual void SetFocus(TWSHandle Control) = 0;

    // Repeating timers; 0 when the window system gives none.
    virtual TWSHandle CreateTimer(std::uint32_t Interval, std::function<void()> OnExpire) = 0;
    virtual void DestroyTimer(TWSHandle Timer) = 0;

    virtual TWSHandle CreatePrompt(const TWSPrompt& Prompt, std::function<void(int)> OnAnswer) = 0;
    virtual void DestroyPrompt(TWSHandle Prompt) = 0;

    virtual TSize TextExtent(std::string_view Text, const TFontDesc& Font) = 0;
    virtual TRGB SystemColor(TColor Color) = 0;
    virtual void ReleaseMouseCapture() = 0;

protected:
    // Runs a callback's work; an exception is kept for RethrowCarried.
    template <class F>
    void Deliver(F&& Work) noexcept
    {
        try {
            Work();
        } catch (...) {
            if (!FCarried)
                FCarried = std::current_exception();
        }
    }
    bool HasCarried() const { return FCarried != nullptr; }
    void RethrowCarried()
    {
        if (FCarried)
            std::rethrow_exception(std::exchange(FCarried, nullptr));
    }
    // Removes "--lcl-no-transient" from the arguments and remembers it.
    void TakeOwnOptions(int& Argc, char**& Argv);

private:
    std::exception_ptr FCarried;
    bool FNoTransient = false;
};

// The widget set in use; set once at start-up.
extern TWidgetSet* WidgetSet;
