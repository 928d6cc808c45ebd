#include "widgetset/gtk3/XErrorFilter.h"

#include <X11/X.h>

#include <algorithm>

namespace {

// What a request fails with when a resource it names, or one it is to be made on, is gone.
bool NamesGoneResource(int Code)
{
    return Code == BadWindow || Code == BadPixmap || Code == BadDrawable || Code == BadGC ||
           Code >= FirstExtensionError;
}

// Serials are compared as the server counts them, across a wrap.
bool After(unsigned long Serial, const std::optional<unsigned long>& Death)
{
    return Death && static_cast<long>(Serial - *Death) > 0;
}

}  // namespace

void TXErrorFilter::Made(unsigned long Window)
{
    FWindows[Window].reset();
}

bool TXErrorFilter::Destroyed(unsigned long Window, unsigned long Serial) noexcept
{
    auto It = FWindows.find(Window);
    if (It == FWindows.end())
        return false;
    if (!It->second)
        It->second = Serial;
    return true;
}

void TXErrorFilter::Forget(unsigned long Window) noexcept
{
    FWindows.erase(Window);
}

bool TXErrorFilter::Drops(unsigned long Resource, int Code, unsigned long Serial) const noexcept
{
    if (!NamesGoneResource(Code))
        return false;
    // A window of ours fails only for its own loss.
    if (auto It = FWindows.find(Resource); It != FWindows.end())
        return After(Serial, It->second);
    return std::any_of(FWindows.begin(), FWindows.end(), [Serial](const auto& W) { return After(Serial, W.second); });
}
