/*
 * Implements windows. Published property tables let the description reader set a window's
 * properties by name. Construction has two steps: the constructor registers the window with
 * Screen, then ReadDescriptions applies the class resources and shows the window if a description
 * made it visible. Showing and hiding go through the widget set, and ShowModal runs its own event
 * loop until a modal result survives CloseQuery and OnClose. Each window-system event runs its
 * work through Application->DeliverMessage, so an Exception is reported there. FWindowState holds
 * the wanted state and FHandleState the state given to the native window; the two are reconciled
 * when the window is shown.
 */
#include "forms/Form.h"

#include "classes/Reader.h"
#include "classes/Resources.h"
#include "forms/Application.h"
#include "forms/KeyRule.h"

#include <algorithm>
#include <cstdio>

namespace {

const TEnumInfo WindowStateInfo{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
const TEnumInfo BorderStyleInfo{"TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
const TEnumInfo BorderIconInfo{"TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
const TEnumInfo FormStyleInfo{"TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop", "fsSplash", "fsSystemStayOnTop"}};
const TEnumInfo PositionInfo{"TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                           "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};

constexpr std::uint32_t XK_Tab = 0xff09;
constexpr std::uint32_t XK_ISO_Left_Tab = 0xfe20;

// Any state other than minimised or maximised maps to the normal state.
TWSWindowState ToWS(TWindowState State)
{
    switch (State) {
    case wsMinimized: return TWSWindowState::Minimized;
    case wsMaximized: return TWSWindowState::Maximized;
    default: return TWSWindowState::Normal;
    }
}

}  // namespace

const TClassInfo& TControlScrollBar::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TControlScrollBar", &TPersistent::ClassInfo(), nullptr, {
        Integer("Page", &TControlScrollBar::SetPage),
        Integer("Range", &TControlScrollBar::SetRange),
        Boolean("Visible", &TControlScrollBar::SetVisible),
    }};
    return Info;
}

const TClassInfo& TCustomForm::ClassInfo()
{
    using namespace Published;
    // Each entry pairs a published property name with the setter, member or event field that the
    // description reader uses for it.
    static const TClassInfo Info{"TCustomForm", &TWinControl::ClassInfo(), nullptr, {
        Component("ActiveControl", &TCustomForm::SetActiveControl),
        Set("BorderIcons", &TCustomForm::SetBorderIcons, BorderIconInfo),
        Enumeration("BorderStyle", &TCustomForm::SetBorderStyle, BorderStyleInfo),
        Integer("ClientHeight", &TCustomForm::SetClientHeight),
        Integer("ClientWidth", &TCustomForm::SetClientWidth),
        Enumeration("FormStyle", &TCustomForm::SetFormStyle, FormStyleInfo),
        Object("HorzScrollBar", &TCustomForm::HorzScrollBar),
        Object("VertScrollBar", &TCustomForm::VertScrollBar),
        Boolean("KeyPreview", &TCustomForm::SetKeyPreview),
        Integer("PixelsPerInch", &TCustomForm::SetPixelsPerInch),
        Enumeration("Position", &TCustomForm::SetPosition, PositionInfo),
        Enumeration("WindowState", &TCustomForm::SetWindowState, WindowStateInfo),
        Event("OnActivate", &TCustomForm::OnActivate),
        Event("OnClose", &TCustomForm::OnClose),
        Event("OnCloseQuery", &TCustomForm::OnCloseQuery),
        Event("OnHide", &TCustomForm::OnHide),
        Event("OnShow", &TCustomForm::OnShow),
    }};
    return Info;
}

const TClassInfo& TForm::ClassInfo()
{
    // Unlike TCustomForm, which passes nullptr, TForm supplies a creation function.
    // ReadDescriptions also stops its class walk at TForm.
    static const TClassInfo Info{"TForm", &TCustomForm::ClassInfo(), &CreateComponent<TForm>};
    return Info;
}

TCustomForm::TCustomForm(TComponent* Owner) : TWinControl(Owner)
{
    // Calls TControl's setter and not the override, so construction creates no handle and runs no
    // OnHide. Windows start hidden at 320 by 240.
    TControl::SetVisible(false);
    TControl::SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    if (Screen)
        Screen->AddForm(this);
}

TCustomForm::~TCustomForm()
{
    // The native window is destroyed first. Then the window is removed from Screen, which also
    // clears it as active, and from Application, so the main-window pointer is never left
    // dangling.
    if (HandleAllocated())
        DestroyHandle();
    if (Screen)
        Screen->RemoveForm(this);
    if (Application)
        Application->FormDestroyed(this);
}

void TCustomForm::ReadDescriptions()
{
    std::vector<const TClassInfo*> Chain;
    // Walks from the window's own class up to, but not including, TForm. For TMyForm deriving from
    // TBaseForm deriving from TForm, the chain is {TMyForm, TBaseForm}. It is read in reverse, so
    // TBaseForm comes first and TMyForm's values override it.
    for (const TClassInfo* C = &ClassType(); C && C != &TForm::ClassInfo(); C = C->Parent)
        Chain.push_back(C);
    // A name counts as taken if another component under the same owner has it, or if any other
    // window on screen has it, compared without regard to case.
    auto NameTaken = [this](std::string_view Name) {
        TComponent* Sibling = Owner() ? Owner()->FindComponent(Name) : nullptr;
        return (Sibling && Sibling != this) || (Screen && Screen->FindForm(Name, this));
    };
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
        const TResource* Description = Resources().Find((*It)->Name);
        if (Description && !Description->Value.empty())
            ReadDescription(Description->Value, *this, NameTaken);
    }
    // The flag is cleared before Show, so the deferred showing happens once, after every level has
    // been read.
    if (FShowWhenLoaded) {
        FShowWhenLoaded = false;
        Show();
    }
}

void TCustomForm::SetWindowState(TWindowState Value)
{
    if (Value == FWindowState)
        return;
    FWindowState = Value;
    // While the window is not shown, the state is only remembered; SetVisible applies it at the
    // next show because FHandleState then differs.
    if (FShowing) {
        FHandleState = Value;
        WidgetSet->SetWindowState(FHandle, ToWS(Value));
    }
}

void TCustomForm::SetClientWidth(int Value) { SetBounds(Left(), Top(), Value, FClientSize.Height); }
void TCustomForm::SetClientHeight(int Value) { SetBounds(Left(), Top(), FClientSize.Width, Value); }

void TCustomForm::SetBounds(int Left, int Top, int Width, int Height)
{
    // The frame belongs to the window manager: the window's size is its client size.
    TWinControl::SetBounds(Left, Top, Width, Height);
    // The size is read back from the base class, not taken from the arguments. FNormalBounds
    // follows every call, and ClientSizeChanged is withheld while loading.
    const TSize Size{this->Width(), this->Height()};
    FNormalBounds = TRect::FromBounds(this->Left(), this->Top(), Size.Width, Size.Height);
    if (Size != FClientSize) {
        FClientSize = Size;
        if (!Loading())
            ClientSizeChanged();
    }
}

TWSFormParams TCustomForm::WSParams() const
{
    TWSFormParams P;
    P.Caption = Caption();
    P.Bounds = FNormalBounds;
    // Only bsNone removes the decorations, and only the two sizeable styles allow resizing. Both
    // stay-on-top styles keep the window on top.
    P.Decorated = FBorderStyle != bsNone;
    P.Sizeable = FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin;
    P.SystemMenu = FBorderIcons.Contains(biSystemMenu);
    P.MinimizeBox = FBorderIcons.Contains(biMinimize);
    P.MaximizeBox = FBorderIcons.Contains(biMaximize);
    P.StayOnTop = FFormStyle == fsStayOnTop || FFormStyle == fsSystemStayOnTop;
    P.Color = Color();
    P.State = ToWS(FWindowState);
    return P;
}

void TCustomForm::CreateHandle(TWSHandle)
{
    // Does nothing if a handle already exists. FHandleState records the state the native window is
    // created with. Focus goes to ActiveControl only if it can take it and has a handle after the
    // base call.
    if (HandleAllocated())
        return;
    FHandle = WidgetSet->CreateForm(*this, WSParams());
    FHandleState = FWindowState;
    TWinControl::CreateHandle(FHandle);
    if (FActiveControl && FActiveControl->CanFocus() && FActiveControl->HandleAllocated())
        WidgetSet->SetFocus(FActiveControl->Handle());
}

void TCustomForm::DestroyHandle()
{
    if (!HandleAllocated())
        return;
    // The old handle is saved before the base call, and the native window is destroyed after it.
    // The focus and click pointers are then reset so they cannot outlive the children's handles.
    const TWSHandle Old = FHandle;
    TWinControl::DestroyHandle();
    WidgetSet->DestroyForm(Old);
    FShowing = false;
    FFocusedControl = nullptr;
    FClickCandidate = nullptr;
}

void TCustomForm::SetVisible(bool Value)
{
    // Made visible by its description, the window is shown once complete:
    // its handlers must not run while its components are still being read.
    if (Loading()) {
        // Only records the value; ReadDescriptions acts on it once loading is over.
        FShowWhenLoaded = Value;
        return;
    }
    if (Value == Visible())
        return;
    if (Value) {
        // The handle exists before OnShow runs, so the handler can use it. The state is reconciled
        // after OnShow because the handler may have changed WindowState.
        CreateHandle();
        TControl::SetVisible(true);
        if (OnShow)
            OnShow(this);
        if (FHandleState != FWindowState) {
            FHandleState = FWindowState;
            WidgetSet->SetWindowState(FHandle, ToWS(FWindowState));
        }
        TWSHandle Beneath = 0;
        // A modal window is shown above the active window only when that window is visible and not
        // minimised; otherwise Beneath stays 0.
        if (TCustomForm* Active = Screen->ActiveForm(); FModal && Active && Active != this && Active->Showing() &&
                                                        Active->WindowState() != wsMinimized)
            Beneath = Active->Handle();
        WidgetSet->ShowForm(FHandle, FModal, Beneath);
        FShowing = true;
    } else {
        // Hiding a modal window that has no result yet gives it mrCancel, which ends the ShowModal
        // loop.
        if (FModal && FModalResult == mrNone)
            FModalResult = mrCancel;
        TControl::SetVisible(false);
        if (FShowing)
            WidgetSet->HideForm(FHandle);
        FShowing = false;
        // A hidden window no longer has the focus, whatever the window system says next.
        if (Screen->ActiveForm() == this)
            Screen->SetActiveForm(nullptr);
        if (OnHide)
            OnHide(this);
    }
}

TModalResult TCustomForm::ShowModal()
{
    // Refuses a window that is already visible, disabled, already modal or an MDI child, and
    // writes its state to stderr before throwing.
    if (Visible() || !Enabled() || FModal || FFormStyle == fsMDIChild) {
        std::fprintf(stderr, "TCustomForm.ShowModal for %s: Visible=%d Enabled=%d Modal=%d\n",
                     Name().c_str(), Visible(), Enabled(), FModal);
        throw EInvalidOperation("TCustomForm.ShowModal impossible ");
    }
    TCustomForm* PreviousActive = Screen->ActiveForm();
    FModal = true;
    FModalResult = mrNone;
    try {
        Show();
        // Each turn processes one pass, forces mrCancel if the application is terminating, and
        // lets CloseModal veto a result by resetting it to mrNone. It waits only while no result
        // stands.
        for (;;) {
            Application->ProcessMessages();
            if (Application->Terminated())
                FModalResult = mrCancel;
            if (FModalResult != mrNone) {
                CloseModal();
                if (FModalResult != mrNone)
                    break;
            }
            Application->Idle(true);
        }
    } catch (...) {
        // EndModal runs on both the normal and the exceptional exit, so the window is always
        // hidden, its handle destroyed and the previous window reactivated.
        EndModal(PreviousActive);
        throw;
    }
    EndModal(PreviousActive);
    return FModalResult;
}

void TCustomForm::CloseModal()
{
    // Mirrors Close without hiding or terminating. A refused CloseQuery or the action caNone
    // resets the result so the modal loop keeps going; any other action accepts it.
    if (!CloseQuery()) {
        FModalResult = mrNone;
        return;
    }
    TCloseAction Action = caHide;
    if (OnClose)
        OnClose(this, Action);
    if (Action == caNone)
        FModalResult = mrNone;
}

void TCustomForm::EndModal(TCustomForm* PreviousActive)
{
    Hide();
    DestroyHandle();
    // The previous window is reactivated only if it still exists on Screen, is shown and is not
    // minimised; it may have been destroyed during the modal loop.
    if (PreviousActive && PreviousActive != this && Screen->HasForm(PreviousActive) && PreviousActive->Showing() &&
        PreviousActive->WindowState() != wsMinimized)
        WidgetSet->ActivateForm(PreviousActive->Handle());
    // FModal is cleared last, so the Hide above still sees a modal window.
    FModal = false;
}

bool TCustomForm::CloseQuery()
{
    bool CanClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, CanClose);
    return CanClose;
}

void TCustomForm::Close()
{
    // A modal window only gets a result here; the ShowModal loop then runs CloseQuery and OnClose.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction Action = caHide;
    if (OnClose)
        OnClose(this, Action);
    if (Action == caNone)
        return;
    // Closing the main window terminates the application whatever the action, caNone aside. Other
    // windows are minimised for caMinimize and hidden for any other action.
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (Action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Hide();
}

std::vector<TWinControl*> TCustomForm::TabList() const
{
    std::vector<TWinControl*> List;
    for (TControl* C : Controls())
        if (auto* Win = dynamic_cast<TWinControl*>(C); Win && Win->TabStop() && Win->CanFocus())
            List.push_back(Win);
    // stable_sort keeps the child order among controls with equal TabOrder.
    std::stable_sort(List.begin(), List.end(), [](auto* A, auto* B) { return A->TabOrder() < B->TabOrder(); });
    return List;
}

void TCustomForm::SelectNext(bool Forward)
{
    auto List = TabList();
    if (List.empty())
        return;
    auto It = std::find(List.begin(), List.end(), FFocusedControl);
    std::size_t Index;
    // If the focused control is not in the list (null or no longer focusable), forward starts at
    // the first control and backward at the last.
    if (It == List.end())
        Index = Forward ? 0 : List.size() - 1;
    else
        Index = (static_cast<std::size_t>(It - List.begin()) + (Forward ? 1 : List.size() - 1)) % List.size();
    List[Index]->SetFocus();
    FFocusedControl = List[Index];
}

void TCustomForm::ControlFocused(TWinControl* Control)
{
    FFocusedControl = Control;
    FActiveControl = Control;
}

void TCustomForm::WSPaint(TWSCanvas& Canvas)
{
    Application->DeliverMessage([&] {
        const TRect Client = TRect::FromBounds(0, 0, FClientSize.Width, FClientSize.Height);
        Canvas.FillRect(Client, Color());
        // Only visible non-windowed controls are painted here, each clipped to its bounds within
        // the client area; windowed controls are skipped.
        for (TControl* C : Controls()) {
            if (!C->Visible() || C->IsWindowed())
                continue;
            const TRect Clip = C->BoundsRect().Intersect(Client);
            if (Clip.IsEmpty())
                continue;
            Canvas.SetClip(Clip);
            C->Paint(Canvas);
        }
        Canvas.ResetClip();
    });
}

void TCustomForm::WSCloseRequest()
{
    Application->DeliverMessage([this] { Close(); });
}

void TCustomForm::WSFocusIn()
{
    Application->DeliverMessage([this] {
        Screen->SetActiveForm(this);
        if (OnActivate)
            OnActivate(this);
    });
}

void TCustomForm::WSResize(TSize Size, bool Maximized)
{
    Application->DeliverMessage([&] {
        // A report of the same size is ignored. Otherwise the state becomes maximised or normal
        // from the flag, and both the wanted and the handle state take that value.
        if (Size == FClientSize)
            return;
        FWindowState = FHandleState = Maximized ? wsMaximized : wsNormal;
        // Calls the base setter directly, so the override does not overwrite FNormalBounds with a
        // maximised size; the normal bounds are updated only when not maximised.
        TWinControl::SetBounds(Left(), Top(), Size.Width, Size.Height);
        if (!Maximized)
            FNormalBounds = TRect::FromBounds(Left(), Top(), Size.Width, Size.Height);
        FClientSize = Size;
        ClientSizeChanged();
        Invalidate();
    });
}

bool TCustomForm::WSKeyPress(const TWSKeyStroke& Key)
{
    bool Consumed = false;
    Application->DeliverMessage([&] {
        const bool Tab = Key.KeySym == XK_Tab || Key.KeySym == XK_ISO_Left_Tab;
        // Tab without Ctrl or Alt moves the focus, provided some control can take it. Only plain
        // Tab without Shift moves forward; ISO_Left_Tab always moves backward.
        if (Tab && !Key.Shift.Contains(ssCtrl) && !Key.Shift.Contains(ssAlt) && !TabList().empty()) {
            SelectNext(!Key.Shift.Contains(ssShift) && Key.KeySym == XK_Tab);
            Consumed = true;
            return;
        }
        auto Typed = KeyPressChar(Key);
        if (!Typed)
            return;
        char Ch = *Typed;
        // With a focused control, the form sees the character first only when KeyPreview is set.
        // Consumed stays false so the native control still receives the stroke.
        if (FFocusedControl) {
            if (FKeyPreview)
                TWinControl::KeyPress(Ch);
            FFocusedControl->KeyPress(Ch);
            return;  // the focused native control handles the stroke itself
        }
        TWinControl::KeyPress(Ch);
        Consumed = true;
    });
    return Consumed;
}

void TCustomForm::WSMouse(const TWSMouseInput& Input)
{
    Application->DeliverMessage([&] {
        const TRect Client = TRect::FromBounds(0, 0, FClientSize.Width, FClientSize.Height);
        // A position outside the client area, or one over no control, goes to the window itself.
        // For a child control, coordinates are made relative to that control.
        TControl* Target = Client.Contains(Input.Pos) ? ControlAtPos(Input.Pos) : nullptr;
        if (!Target)
            Target = this;
        const TPoint At = Target == this ? Input.Pos : TPoint{Input.Pos.X - Target->Left(), Input.Pos.Y - Target->Top()};
        if (Input.Press) {
            // Click fires only when a left release lands on the same target as the left press; the
            // candidate is cleared on every left release. For example, press on A and release on B
            // gives no click.
            if (Input.Button == mbLeft)
                FClickCandidate = Target;
            Target->MouseDown(Input.Button, Input.Shift, At.X, At.Y);
            return;
        }
        Target->MouseUp(Input.Button, Input.Shift, At.X, At.Y);
        if (Input.Button == mbLeft) {
            const bool Clicked = FClickCandidate == Target;
            FClickCandidate = nullptr;
            if (Clicked)
                Target->Click();
        }
    });
}
