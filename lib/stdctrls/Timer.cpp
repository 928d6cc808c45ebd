/*
 * Drives a widget-set timer that calls OnTimer. Each change to Enabled, Interval or the handler
 * destroys the old timer, then starts a new one only when loading has finished, the timer is
 * enabled, the interval is non-zero and a handler is set.
 */
#include "stdctrls/Timer.h"

#include "rtl/SysUtils.h"

const TClassInfo& TTimer::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TTimer", &TComponent::ClassInfo(), &CreateComponent<TTimer>, {
        Boolean("Enabled", &TTimer::SetEnabled),
        Integer("Interval", &TTimer::SetInterval),
        Event("OnTimer", &TTimer::OnTimer),
    }};
    return Info;
}

// Destroys the native timer, whose callback captures this.
TTimer::~TTimer() { Stop(); }

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Restart();
}

void TTimer::SetInterval(std::uint32_t Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    Restart();
}

void TTimer::SetOnTimer(TNotifyEvent Handler)
{
    OnTimer = std::move(Handler);
    Restart();
}

void TTimer::Loaded()
{
    TComponent::Loaded();
    // Restart does nothing while loading, so a timer read from a description starts here, once all
    // its properties are in place.
    Restart();
}

void TTimer::Stop()
{
    // Only asks the widget set when one still exists; TProgram frees it in a finalisation.
    if (FHandle && WidgetSet)
        WidgetSet->DestroyTimer(FHandle);
    FHandle = 0;
}

void TTimer::Restart()
{
    Stop();
    if (Loading() || !FEnabled || FInterval == 0 || !OnTimer)
        return;
    FHandle = WidgetSet->CreateTimer(FInterval, [this] { Expired(); });
    // A zero handle means the widget set could not create the timer.
    if (!FHandle)
        throw EOutOfResources("No timers available");
}

void TTimer::Expired()
{
    if (OnTimer)
        OnTimer(this);
}
