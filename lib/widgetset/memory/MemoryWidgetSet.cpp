#include "widgetset/memory/MemoryWidgetSet.h"

#include <algorithm>

namespace {

const char* StateName(TWSWindowState State)
{
    switch (State) {
    case TWSWindowState::Minimized: return "minimized";
    case TWSWindowState::Maximized: return "maximized";
    default: return "normal";
    }
}

class TMemoryCanvas final : public TWSCanvas {
public:
    TMemoryCanvas(TMemoryWidgetSet& Set, TMemoryWidgetSet::TPicture& Picture) : FSet(Set), FPicture(Picture)
    {
        ResetClip();
    }
    void FillRect(const TRect& R, TColor Color) override
    {
        if (Color == clNone || Color == clDefault)
            return;
        const TRect Area = R.Intersect(FClip);
        const TRGB RGB = Resolve(Color);
        for (int Y = Area.Top; Y < Area.Bottom; ++Y)
            for (int X = Area.Left; X < Area.Right; ++X)
                FPicture.Pixels[static_cast<std::size_t>(Y * FPicture.Size.Width + X)] = RGB;
    }
    void FrameRect(const TRect& R, TColor Color) override
    {
        if (R.IsEmpty())
            return;
        FillRect({R.Left, R.Top, R.Right, R.Top + 1}, Color);
        FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom}, Color);
        FillRect({R.Left, R.Top, R.Left + 1, R.Bottom}, Color);
        FillRect({R.Right - 1, R.Top, R.Right, R.Bottom}, Color);
    }
    void TextOut(int X, int Y, std::string_view Text, const TFontDesc& Font, TColor Color) override
    {
        FPicture.Texts.push_back({{X, Y}, std::string(Text), Font, Color, FClip});
    }
    TSize TextExtent(std::string_view Text, const TFontDesc& Font) override { return FSet.TextExtent(Text, Font); }
    void SetClip(const TRect& R) override { FClip = R.Intersect(FullArea()); }
    void ResetClip() override { FClip = FullArea(); }

private:
    TRect FullArea() const { return TRect::FromBounds(0, 0, FPicture.Size.Width, FPicture.Size.Height); }
    TRGB Resolve(TColor C) const { return IsSystemColor(C) ? FSet.SystemColor(C) : PlainColorToRGB(C); }

    TMemoryWidgetSet& FSet;
    TMemoryWidgetSet::TPicture& FPicture;
    TRect FClip;
};

}  // namespace

TMemoryWidgetSet::TMemoryWidgetSet() = default;

void TMemoryWidgetSet::Initialize(int& Argc, char**& Argv) { TakeOwnOptions(Argc, Argv); }

void TMemoryWidgetSet::At(std::uint64_t Time, std::function<void()> Action)
{
    FEvents.push_back({std::max(Time, FNow), ++FSeq, std::move(Action)});
}

void TMemoryWidgetSet::Post(std::function<void()> Run) { FEvents.push_back({FNow, ++FSeq, std::move(Run)}); }

std::optional<std::uint64_t> TMemoryWidgetSet::NextExpiry() const
{
    std::optional<std::uint64_t> Next;
    for (const auto& [Handle, T] : FTimers)
        if (!Next || T.Due < *Next)
            Next = T.Due;
    return Next;
}

bool TMemoryWidgetSet::DispatchOne(std::uint64_t Limit)
{
    auto Event = std::min_element(FEvents.begin(), FEvents.end(), [](const TEvent& A, const TEvent& B) {
        return A.Time != B.Time ? A.Time < B.Time : A.Seq < B.Seq;
    });
    auto Timer = std::min_element(FTimers.begin(), FTimers.end(), [](const auto& A, const auto& B) {
        return A.second.Due != B.second.Due ? A.second.Due < B.second.Due : A.second.Seq < B.second.Seq;
    });
    const bool EventDue = Event != FEvents.end() && Event->Time <= Limit;
    const bool TimerDue = Timer != FTimers.end() && Timer->second.Due <= Limit;
    if (!EventDue && !TimerDue)
        return false;
    const bool TimerFirst =
        TimerDue && (!EventDue || Timer->second.Due < Event->Time ||
                     (Timer->second.Due == Event->Time && Timer->second.Seq < Event->Seq));
    if (TimerFirst) {
        const TWSHandle Handle = Timer->first;
        FNow = std::max(FNow, Timer->second.Due);
        auto OnExpire = Timer->second.OnExpire;
        FDispatchingTimer = Handle;
        FDispatchedTimerDestroyed = false;
        Deliver(OnExpire);
        FDispatchingTimer = 0;
        if (auto It = FTimers.find(Handle); It != FTimers.end() && !FDispatchedTimerDestroyed) {
            It->second.Due = FNow + It->second.Interval;
            It->second.Seq = ++FSeq;
        }
    } else {
        FNow = std::max(FNow, Event->Time);
        auto Run = std::move(Event->Run);
        FEvents.erase(Event);
        Deliver(Run);
    }
    return true;
}

void TMemoryWidgetSet::ProcessMessages()
{
    while (DispatchOne(FNow))
        RethrowCarried();
}

void TMemoryWidgetSet::WaitMessage()
{
    if (!DispatchOne(FNow)) {
        std::optional<std::uint64_t> Next = NextExpiry();
        for (const TEvent& E : FEvents)
            if (!Next || E.Time < *Next)
                Next = E.Time;
        if (!Next)
            throw TScenarioStalled("the program waits, and nothing is scheduled");
        DispatchOne(*Next);
    }
    RethrowCarried();
}

std::string TMemoryWidgetSet::Name(TWSHandle Form) const
{
    if (auto It = FWindows.find(Form); It != FWindows.end())
        return It->second.Params.Caption;
    return "?";
}

TWSHandle TMemoryWidgetSet::CreateForm(TWSWindowSink& Sink, const TWSFormParams& Params)
{
    const TWSHandle H = NewHandle();
    TWindow& W = FWindows[H];
    W.Sink = &Sink;
    W.Params = Params;
    W.State = Params.State;
    W.ClientSize = {Params.Bounds.Width(), Params.Bounds.Height()};
    Log.push_back("CreateForm " + Params.Caption);
    return H;
}

void TMemoryWidgetSet::DestroyForm(TWSHandle Form)
{
    Log.push_back("DestroyForm " + Name(Form));
    std::erase_if(FControls, [&](const auto& C) { return C.second.Form == Form; });
    std::erase(FStack, Form);
    FWindows.erase(Form);
    LoseFocus(Form);
}

void TMemoryWidgetSet::ShowForm(TWSHandle Form, bool Modal, TWSHandle TransientFor)
{
    TWindow& W = FWindows.at(Form);
    Log.push_back("ShowForm " + W.Params.Caption + (Modal ? " modal" : "") +
                  (TransientFor && !NoTransient() ? " transient" : "") + (W.Lost ? " lost" : ""));
    if (W.Lost)
        return;
    W.Mapped = true;
    W.Modal = Modal;
    W.TransientFor = NoTransient() ? 0 : TransientFor;
    std::erase(FStack, Form);
    FStack.push_back(Form);
    Reconfigure(Form);
    if (W.State != TWSWindowState::Minimized)
        Focus(Form);
}

void TMemoryWidgetSet::HideForm(TWSHandle Form)
{
    Log.push_back("HideForm " + Name(Form));
    FWindows.at(Form).Mapped = false;
    std::erase(FStack, Form);
    LoseFocus(Form);
}

void TMemoryWidgetSet::SetWindowState(TWSHandle Form, TWSWindowState State)
{
    Log.push_back("SetWindowState " + Name(Form) + " " + StateName(State));
    TWindow& W = FWindows.at(Form);
    W.State = State;
    Reconfigure(Form);
    if (State == TWSWindowState::Minimized && FFocusedForm == Form) {
        FFocusedForm = 0;
        FocusNext();
    }
}

void TMemoryWidgetSet::UserSetState(TWSHandle Form, TWSWindowState State)
{
    TWindow& W = FWindows.at(Form);
    W.State = State;
    Reconfigure(Form);
    if (State != TWSWindowState::Minimized)
        Focus(Form);
}

void TMemoryWidgetSet::Reconfigure(TWSHandle Form)
{
    TWindow& W = FWindows.at(Form);
    if (!W.Mapped || W.State == TWSWindowState::Minimized)
        return;
    const TSize Size = W.State == TWSWindowState::Maximized
                           ? FScreen
                           : TSize{W.Params.Bounds.Width(), W.Params.Bounds.Height()};
    if (Size == W.ClientSize)
        return;
    W.ClientSize = Size;
    const bool Maximized = W.State == TWSWindowState::Maximized;
    Post([this, Form, Size, Maximized] {
        if (auto It = FWindows.find(Form); It != FWindows.end())
            It->second.Sink->WSResize(Size, Maximized);
    });
}

void TMemoryWidgetSet::Focus(TWSHandle Form)
{
    Post([this, Form] {
        auto It = FWindows.find(Form);
        if (It == FWindows.end() || !It->second.Mapped || It->second.State == TWSWindowState::Minimized)
            return;
        FFocusedForm = Form;
        It->second.Sink->WSFocusIn();
    });
}

void TMemoryWidgetSet::LoseFocus(TWSHandle Form)
{
    if (FFocusedForm != Form)
        return;
    FFocusedForm = 0;
    FFocusedControl = 0;
    FocusNext();
}

void TMemoryWidgetSet::FocusNext()
{
    for (auto It = FStack.rbegin(); It != FStack.rend(); ++It) {
        if (FPrompts.count(*It))
            return;  // an open message box keeps the focus
        const TWindow& W = FWindows.at(*It);
        if (W.Mapped && W.State != TWSWindowState::Minimized) {
            Focus(*It);
            return;
        }
    }
}

void TMemoryWidgetSet::SetCaption(TWSHandle Form, std::string_view Caption)
{
    FWindows.at(Form).Params.Caption = std::string(Caption);
}

void TMemoryWidgetSet::ActivateForm(TWSHandle Form)
{
    Log.push_back("ActivateForm " + Name(Form));
    Focus(Form);
}

TWSHandle TMemoryWidgetSet::CreateButton(TWSHandle Form, TWSControlSink& Sink, const TWSButtonParams& Params)
{
    const TWSHandle H = NewHandle();
    FControls[H] = {Form, &Sink, false, Params.Bounds, Params.Caption, {}};
    return H;
}

TWSHandle TMemoryWidgetSet::CreateSpinEdit(TWSHandle Form, TWSControlSink& Sink, const TWSSpinEditParams& Params)
{
    const TWSHandle H = NewHandle();
    FControls[H] = {Form, &Sink, true, Params.Bounds, {}, Params};
    return H;
}

void TMemoryWidgetSet::SetControlBounds(TWSHandle Control, const TRect& Bounds) { FControls.at(Control).Bounds = Bounds; }

void TMemoryWidgetSet::SetSpinEditParams(TWSHandle SpinEdit, const TWSSpinEditParams& Params)
{
    FControls.at(SpinEdit).Spin = Params;
}

double TMemoryWidgetSet::SpinEditValue(TWSHandle SpinEdit) { return FControls.at(SpinEdit).Spin.Value; }

void TMemoryWidgetSet::SetSpinValue(TWSHandle SpinEdit, double Value) { FControls.at(SpinEdit).Spin.Value = Value; }

void TMemoryWidgetSet::SetFocus(TWSHandle Control)
{
    auto It = FControls.find(Control);
    if (It == FControls.end())
        return;
    FFocusedControl = Control;
    It->second.Sink->WSFocusIn();
}

TWSHandle TMemoryWidgetSet::CreateTimer(std::uint32_t Interval, std::function<void()> OnExpire)
{
    if (RefuseTimers) {
        Log.push_back("CreateTimer refused");
        return 0;
    }
    const TWSHandle H = NewHandle();
    FTimers[H] = {Interval, FNow + Interval, ++FSeq, std::move(OnExpire)};
    Log.push_back("CreateTimer " + std::to_string(Interval));
    return H;
}

void TMemoryWidgetSet::DestroyTimer(TWSHandle Timer)
{
    if (FTimers.erase(Timer))
        Log.push_back("DestroyTimer");
    if (Timer == FDispatchingTimer)
        FDispatchedTimerDestroyed = true;
}

TWSHandle TMemoryWidgetSet::CreatePrompt(const TWSPrompt& Prompt, std::function<void(int)> OnAnswer)
{
    const TWSHandle H = NewHandle();
    FPrompts[H] = {Prompt, std::move(OnAnswer), true, FNow};
    FStack.push_back(H);
    FFocusedForm = 0;
    FFocusedControl = 0;
    const TWindow* Parent = Window(Prompt.TransientFor);
    Log.push_back("Prompt " + Prompt.Caption + (Parent && !Parent->Lost && !NoTransient() ? " transient" : ""));
    if (OnPromptOpened)
        OnPromptOpened(H);
    return H;
}

void TMemoryWidgetSet::DestroyPrompt(TWSHandle Prompt)
{
    auto It = FPrompts.find(Prompt);
    if (It == FPrompts.end() || !It->second.Open)
        return;
    It->second.Open = false;
    std::erase(FStack, Prompt);
    Log.push_back("ClosePrompt " + It->second.Prompt.Caption);
    FocusNext();
    if (OnPromptClosed)
        OnPromptClosed(Prompt);
}

void TMemoryWidgetSet::Answer(int Result)
{
    if (TWSHandle H = TopPrompt())
        FPrompts.at(H).OnAnswer(Result);
}

void TMemoryWidgetSet::Click(TWSHandle Button) { FControls.at(Button).Sink->WSClicked(); }

void TMemoryWidgetSet::Key(TWSHandle Form, const TWSKeyStroke& Stroke)
{
    if (auto It = FWindows.find(Form); It != FWindows.end() && It->second.Mapped)
        It->second.Sink->WSKeyPress(Stroke);
}

void TMemoryWidgetSet::Mouse(TWSHandle Form, const TWSMouseInput& Input)
{
    if (auto It = FWindows.find(Form); It != FWindows.end() && It->second.Mapped)
        It->second.Sink->WSMouse(Input);
}

void TMemoryWidgetSet::CloseRequest(TWSHandle Form) { FWindows.at(Form).Sink->WSCloseRequest(); }

void TMemoryWidgetSet::DestroyFromOutside(TWSHandle Surface)
{
    std::erase(FStack, Surface);
    if (auto P = FPrompts.find(Surface); P != FPrompts.end()) {
        Log.push_back("Destroyed " + P->second.Prompt.Caption);
        FocusNext();
        Post([this, Surface] {
            if (auto It = FPrompts.find(Surface); It != FPrompts.end() && It->second.Open)
                It->second.OnAnswer(It->second.Prompt.CloseResult);
        });
        return;
    }
    TWindow& W = FWindows.at(Surface);
    Log.push_back("Destroyed " + W.Params.Caption);
    W.Lost = true;
    W.Mapped = false;
    LoseFocus(Surface);
    Post([this, Surface] {
        if (auto It = FWindows.find(Surface); It != FWindows.end())
            It->second.Sink->WSCloseRequest();
    });
}

const TMemoryWidgetSet::TWindow* TMemoryWidgetSet::Window(TWSHandle Form) const
{
    auto It = FWindows.find(Form);
    return It == FWindows.end() ? nullptr : &It->second;
}

TWSHandle TMemoryWidgetSet::FindForm(std::string_view Caption) const
{
    for (auto It = FWindows.rbegin(); It != FWindows.rend(); ++It)
        if (It->second.Params.Caption == Caption)
            return It->first;
    return 0;
}

const TMemoryWidgetSet::TNativeControl* TMemoryWidgetSet::Control(TWSHandle Handle) const
{
    auto It = FControls.find(Handle);
    return It == FControls.end() ? nullptr : &It->second;
}

TWSHandle TMemoryWidgetSet::FindControl(TWSHandle Form, std::string_view Caption) const
{
    for (const auto& [H, C] : FControls)
        if (C.Form == Form && C.Caption == Caption)
            return H;
    return 0;
}

const TMemoryWidgetSet::TPromptWindow* TMemoryWidgetSet::Prompt(TWSHandle Handle) const
{
    auto It = FPrompts.find(Handle);
    return It == FPrompts.end() ? nullptr : &It->second;
}

TWSHandle TMemoryWidgetSet::TopPrompt() const
{
    for (auto It = FStack.rbegin(); It != FStack.rend(); ++It)
        if (FPrompts.count(*It))
            return *It;
    return 0;
}

TWSHandle TMemoryWidgetSet::TopSurface() const
{
    for (auto It = FStack.rbegin(); It != FStack.rend(); ++It)
        if (auto W = FWindows.find(*It); W != FWindows.end() && W->second.Params.StayOnTop)
            return *It;
    return FStack.empty() ? 0 : FStack.back();
}

TSize TMemoryWidgetSet::TextExtent(std::string_view Text, const TFontDesc& Font)
{
    // Fixed metrics: a character is six tenths of the font height wide.
    // Computed wide and clipped: a description may give any font height.
    const std::int64_t H = Font.Height < 0 ? -std::int64_t{Font.Height} : (Font.Height > 0 ? Font.Height : 13);
    auto Clip = [](std::int64_t V) { return static_cast<int>(std::min<std::int64_t>(V, INT32_MAX)); };
    return {Clip(static_cast<std::int64_t>(Text.size()) * ((H * 6 + 5) / 10)), Clip(H * 5 / 4)};
}

TRGB TMemoryWidgetSet::SystemColor(TColor Color)
{
    switch (Color) {
    case clBtnFace: return {0xEF, 0xEF, 0xEF};
    case clWindow: return {0xFF, 0xFF, 0xFF};
    default: return {0, 0, 0};
    }
}

TMemoryWidgetSet::TPicture TMemoryWidgetSet::Paint(TWSHandle Form)
{
    const TWindow& W = FWindows.at(Form);
    TPicture Picture;
    Picture.Size = W.ClientSize;
    Picture.Pixels.assign(static_cast<std::size_t>(W.ClientSize.Width * W.ClientSize.Height), TRGB{});
    TMemoryCanvas Canvas(*this, Picture);
    W.Sink->WSPaint(Canvas);
    return Picture;
}
