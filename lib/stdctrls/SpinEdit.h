#pragma once

#include "controls/Control.h"

#include <cstdint>

// A whole number within MinValue..MaxValue, edited in a spin box of the window system.
class TSpinEdit : public TWinControl, private TWSControlSink {
public:
    explicit TSpinEdit(TComponent* Owner);
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    // The integer nearest to what the box holds, within the bounds.
    std::int32_t Value() const;
    void SetValue(std::int32_t Value);
    std::int32_t MinValue() const { return FMinValue; }
    void SetMinValue(std::int32_t Value);
    std::int32_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(std::int32_t Value);
    std::int32_t Increment() const { return FIncrement; }
    void SetIncrement(std::int32_t Value);

    void CreateHandle(TWSHandle ParentHandle) override;
    void DestroyHandle() override;

protected:
    void BoundsChanged() override;

private:
    void WSClicked() override {}
    void WSFocusIn() override;
    TWSSpinEditParams Params() const;
    void Update();

    std::int32_t FMinValue = 0;
    std::int32_t FMaxValue = 100;
    std::int32_t FIncrement = 1;
    std::int32_t FValue = 0;
};
