// Run-time class information: the published properties, component fields
// and handler methods of each class, which the description reader finds by name.
#pragma once

#include "classes/Events.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class TPersistent;
class TComponent;
struct TClassInfo;

bool SameText(std::string_view A, std::string_view B);

// The names of an enumeration's values, in order.
struct TEnumInfo {
    std::string_view TypeName;
    std::vector<std::string_view> Names;
    std::optional<int> IndexOf(std::string_view Name) const;
};

// Integers that may be written as identifiers, such as colour names.
struct TIdentTable {
    std::vector<std::pair<std::string_view, std::int32_t>> Entries;
    std::optional<std::int32_t> Find(std::string_view Name) const;
};

enum class TPropKind { Integer, Enumeration, Boolean, Set, String, Component, Event, Object };

using TPropValue = std::variant<std::int64_t, std::string, TComponent*, TEventValue>;

struct TPropInfo {
    TPropInfo(std::string_view Name, TPropKind Kind, const TEnumInfo* Values, const TIdentTable* Idents,
              std::function<void(TPersistent&, const TPropValue&)> Set,
              std::function<TPersistent*(TPersistent&)> Object = nullptr)
        : Name(Name), Kind(Kind), Values(Values), Idents(Idents), Set(std::move(Set)), Object(std::move(Object))
    {
    }

    std::string_view Name;
    TPropKind Kind;
    const TEnumInfo* Values;     // enumeration values, or a set's elements
    const TIdentTable* Idents;   // named integers
    std::function<void(TPersistent&, const TPropValue&)> Set;  // empty: read-only
    std::function<TPersistent*(TPersistent&)> Object;           // object-valued properties
};

struct TFieldInfo {
    std::string_view Name;
    const TClassInfo& (*Class)();
    // Stores the component into the field; throws if it is of another class.
    std::function<void(TComponent& Root, TComponent* Component)> Store;
};

struct TMethodInfo {
    std::string_view Name;
    std::function<TEventValue(TComponent& Root)> Bind;
};

using TComponentFactory = TComponent* (*)(TComponent* Owner);

struct TClassInfo {
    TClassInfo(std::string_view Name, const TClassInfo* Parent = nullptr, TComponentFactory Create = nullptr,
               std::vector<TPropInfo> Properties = {}, std::vector<TFieldInfo> Fields = {},
               std::vector<TMethodInfo> Methods = {})
        : Name(Name), Parent(Parent), Create(Create), Properties(std::move(Properties)), Fields(std::move(Fields)),
          Methods(std::move(Methods))
    {
    }

    std::string_view Name;
    const TClassInfo* Parent;
    TComponentFactory Create;  // null for classes that are not components
    std::vector<TPropInfo> Properties;
    std::vector<TFieldInfo> Fields;
    std::vector<TMethodInfo> Methods;

    // Each looks in this class, then in its ancestors, without regard to case.
    const TPropInfo* FindProperty(std::string_view PropName) const;
    const TFieldInfo* FindField(std::string_view FieldName) const;
    const TMethodInfo* FindMethod(std::string_view MethodName) const;
    // Among the classes of the component fields of this class and its ancestors.
    const TClassInfo* FindFieldClass(std::string_view ClassName) const;
};

template <class T>
TComponent* CreateComponent(TComponent* Owner)
{
    return new T(Owner);
}

// One line per published property, in each class's table.
namespace Published {

[[noreturn]] void InvalidValue();  // "Invalid value for property"

template <class C, class V>
TPropInfo Integer(std::string_view Name, void (C::*Setter)(V), const TIdentTable* Idents = nullptr)
{
    return {Name, TPropKind::Integer, nullptr, Idents, [Setter](TPersistent& O, const TPropValue& Value) {
                (static_cast<C&>(O).*Setter)(static_cast<V>(std::get<std::int64_t>(Value)));
            }};
}

template <class C, class E>
TPropInfo Enumeration(std::string_view Name, void (C::*Setter)(E), const TEnumInfo& Values)
{
    return {Name, TPropKind::Enumeration, &Values, nullptr, [Setter](TPersistent& O, const TPropValue& Value) {
                (static_cast<C&>(O).*Setter)(static_cast<E>(std::get<std::int64_t>(Value)));
            }};
}

template <class C>
TPropInfo Boolean(std::string_view Name, void (C::*Setter)(bool))
{
    return {Name, TPropKind::Boolean, nullptr, nullptr, [Setter](TPersistent& O, const TPropValue& Value) {
                (static_cast<C&>(O).*Setter)(std::get<std::int64_t>(Value) != 0);
            }};
}

template <class C, class S>
TPropInfo Set(std::string_view Name, void (C::*Setter)(S), const TEnumInfo& Elements)
{
    return {Name, TPropKind::Set, &Elements, nullptr, [Setter](TPersistent& O, const TPropValue& Value) {
                (static_cast<C&>(O).*Setter)(S::FromBits(static_cast<std::uint32_t>(std::get<std::int64_t>(Value))));
            }};
}

template <class C>
TPropInfo String(std::string_view Name, void (C::*Setter)(const std::string&))
{
    return {Name, TPropKind::String, nullptr, nullptr, [Setter](TPersistent& O, const TPropValue& Value) {
                (static_cast<C&>(O).*Setter)(std::get<std::string>(Value));
            }};
}

// A reference to another component of the window, resolved once all are read.
template <class C, class T>
TPropInfo Component(std::string_view Name, void (C::*Setter)(T*))
{
    return {Name, TPropKind::Component, nullptr, nullptr, [Setter](TPersistent& O, const TPropValue& Value) {
                TComponent* Target = std::get<TComponent*>(Value);
                T* Typed = dynamic_cast<T*>(Target);
                if (Target && !Typed)
                    InvalidValue();
                (static_cast<C&>(O).*Setter)(Typed);
            }};
}

template <class C, class E>
TPropInfo Event(std::string_view Name, E C::*Field)
{
    return {Name, TPropKind::Event, nullptr, nullptr, [Field](TPersistent& O, const TPropValue& Value) {
                const auto& Handler = std::get<TEventValue>(Value);
                if (std::holds_alternative<std::monostate>(Handler))
                    static_cast<C&>(O).*Field = nullptr;
                else if (const E* Typed = std::get_if<E>(&Handler))
                    static_cast<C&>(O).*Field = *Typed;
                else
                    InvalidValue();  // a handler with another parameter list
            }};
}

template <class C, class T>
TPropInfo Object(std::string_view Name, T& (C::*Getter)())
{
    TPropInfo Info{Name, TPropKind::Object, nullptr, nullptr, nullptr, nullptr};
    Info.Object = [Getter](TPersistent& O) -> TPersistent* { return &(static_cast<C&>(O).*Getter)(); };
    return Info;
}

// A component field of a window class.
template <class C, class T>
TFieldInfo Field(std::string_view Name, T* C::*Member);

// A handler method of a window class, bound on the window instance.
template <class C, class... Args>
TMethodInfo Method(std::string_view Name, void (C::*Handler)(Args...))
{
    return {Name, [Handler](TComponent& Root) -> TEventValue {
                C* Self = static_cast<C*>(&Root);
                return typename EventFor<Args...>::Type([Self, Handler](Args... A) { (Self->*Handler)(A...); });
            }};
}

}  // namespace Published
