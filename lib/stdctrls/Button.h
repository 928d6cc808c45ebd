/*
 * Declares the push button: its Default and Cancel flags are stored values with published setters,
 * and its private sink overrides receive the widget set's click and focus notifications.
 */
#pragma once

#include "controls/Control.h"

// A push button of the window system.
class TButton : public TWinControl, private TWSControlSink {
public:
    explicit TButton(TComponent* Owner);
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    bool Default() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }

    void CreateHandle(TWSHandle ParentHandle) override;

protected:
    void BoundsChanged() override;

private:
    void WSClicked() override;
    void WSFocusIn() override;

    bool FDefault = false;
    bool FCancel = false;
};
