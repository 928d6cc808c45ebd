#pragma once

#include "classes/Component.h"
#include "widgetset/WidgetSet.h"

#include <cstdint>

// Calls OnTimer every Interval milliseconds while enabled. A count runs only
// while the timer is enabled, its interval is above 0 and OnTimer is assigned.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* Owner) : TComponent(Owner) {}
    ~TTimer() override;
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    bool Enabled() const { return FEnabled; }
    // Enabling a disabled timer starts a full count; a value already held changes nothing.
    void SetEnabled(bool Value);
    std::uint32_t Interval() const { return FInterval; }
    // Another value restarts a running count at this moment.
    void SetInterval(std::uint32_t Value);
    TNotifyEvent OnTimer;
    void SetOnTimer(TNotifyEvent Handler);
    // Whether a window-system count is running.
    bool Counting() const { return FHandle != 0; }

    void Loaded() override;

private:
    void Restart();
    void Stop();
    void Expired();

    bool FEnabled = true;
    std::uint32_t FInterval = 1000;
    TWSHandle FHandle = 0;
};
