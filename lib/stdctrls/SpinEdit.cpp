/*
 * Keeps the bounds, increment and value in fields and mirrors them to the native spin box whenever
 * one exists. Value reads back from the box while it lives. DestroyHandle saves that reading into
 * FValue, so the number survives when the handle is recreated.
 */
#include "stdctrls/SpinEdit.h"

#include "forms/Form.h"

#include <algorithm>
#include <cmath>

TSpinEdit::TSpinEdit(TComponent* Owner) : TWinControl(Owner)
{
    SetTabStop(true);
    SetBounds(0, 0, 50, 23);
}

const TClassInfo& TSpinEdit::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TSpinEdit", &TWinControl::ClassInfo(), &CreateComponent<TSpinEdit>, {
        Integer("Increment", &TSpinEdit::SetIncrement),
        Integer("MaxValue", &TSpinEdit::SetMaxValue),
        Integer("MinValue", &TSpinEdit::SetMinValue),
        Integer("Value", &TSpinEdit::SetValue),
    }};
    return Info;
}

std::int32_t TSpinEdit::Value() const
{
    // The box reports a double; a non-finite reading falls back to the stored value.
    double Held = HandleAllocated() ? WidgetSet->SpinEditValue(FHandle) : FValue;
    if (!std::isfinite(Held))
        Held = FValue;
    // A MaxValue below MinValue counts as equal to it. The value is clamped first and then
    // rounded: with Min 10, Max 5 and a reading of 7.6 the result is 10; with 0 to 100, 42.5 gives
    // 43.
    const double Nearest = std::round(std::clamp(Held, static_cast<double>(FMinValue),
                                                static_cast<double>(std::max(FMinValue, FMaxValue))));
    return static_cast<std::int32_t>(Nearest);
}

void TSpinEdit::SetValue(std::int32_t Value)
{
    FValue = Value;
    // Stored without clamping; Value applies the bounds when it is read.
    Update();
}

void TSpinEdit::SetMinValue(std::int32_t Value)
{
    FMinValue = Value;
    Update();
}

void TSpinEdit::SetMaxValue(std::int32_t Value)
{
    FMaxValue = Value;
    Update();
}

void TSpinEdit::SetIncrement(std::int32_t Value)
{
    FIncrement = Value;
    Update();
}

TWSSpinEditParams TSpinEdit::Params() const
{
    // Uses the same correction of the upper bound as Value, so the box never receives a maximum
    // below its minimum.
    return {BoundsRect(), double(FMinValue), double(std::max(FMinValue, FMaxValue)), double(FIncrement), double(FValue)};
}

void TSpinEdit::Update()
{
    if (HandleAllocated())
        WidgetSet->SetSpinEditParams(FHandle, Params());
}

void TSpinEdit::CreateHandle(TWSHandle ParentHandle)
{
    if (!HandleAllocated())
        FHandle = WidgetSet->CreateSpinEdit(ParentHandle, *this, Params());
}

void TSpinEdit::DestroyHandle()
{
    // Read before the base class destroys the handle, while the box can still be asked.
    if (HandleAllocated())
        FValue = Value();
    TWinControl::DestroyHandle();
}

void TSpinEdit::BoundsChanged()
{
    if (HandleAllocated())
        WidgetSet->SetControlBounds(FHandle, BoundsRect());
}

void TSpinEdit::WSFocusIn()
{
    if (TCustomForm* Form = ParentForm())
        Form->ControlFocused(this);
}
