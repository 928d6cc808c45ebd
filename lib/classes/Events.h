// The event types: a handler bound to an event is a method of the window
// that owns the component, called with the component as Sender.
#pragma once

#include "graphics/Types.h"

#include <cstdint>
#include <functional>
#include <variant>

class TObject {
public:
    virtual ~TObject() = default;
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y)>;

// A handler bound by name, or none (monostate).
using TEventValue = std::variant<std::monostate, TNotifyEvent, TCloseQueryEvent, TCloseEvent, TKeyPressEvent, TMouseEvent>;

// The event type of a handler's parameter list.
template <class... Args>
struct EventFor;
template <>
struct EventFor<TObject*> {
    using Type = TNotifyEvent;
};
template <>
struct EventFor<TObject*, bool&> {
    using Type = TCloseQueryEvent;
};
template <>
struct EventFor<TObject*, TCloseAction&> {
    using Type = TCloseEvent;
};
template <>
struct EventFor<TObject*, char&> {
    using Type = TKeyPressEvent;
};
template <>
struct EventFor<TObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t> {
    using Type = TMouseEvent;
};
