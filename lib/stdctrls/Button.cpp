/*
 * Ties TButton to the widget set: it creates the native button once, passes bounds changes on to
 * it and turns its click and focus notifications into library calls.
 */
#include "stdctrls/Button.h"

#include "forms/Application.h"

TButton::TButton(TComponent* Owner) : TWinControl(Owner)
{
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

const TClassInfo& TButton::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TButton", &TWinControl::ClassInfo(), &CreateComponent<TButton>, {
        Boolean("Default", &TButton::SetDefault),
        Boolean("Cancel", &TButton::SetCancel),
    }};
    return Info;
}

void TButton::CreateHandle(TWSHandle ParentHandle)
{
    // Only one native button per control; a second call keeps the existing one.
    if (!HandleAllocated())
        FHandle = WidgetSet->CreateButton(ParentHandle, *this, {BoundsRect(), Caption()});
}

void TButton::BoundsChanged()
{
    if (HandleAllocated())
        WidgetSet->SetControlBounds(FHandle, BoundsRect());
}

void TButton::WSClicked()
{
    // Click runs through the application's message delivery, not directly inside the widget set's
    // callback.
    Application->DeliverMessage([this] { Click(); });
}

void TButton::WSFocusIn()
{
    // A button that is not on a form reports its focus to nobody.
    if (TCustomForm* Form = ParentForm())
        Form->ControlFocused(this);
}
