// Persistent objects and components: owner, name, published class information.
#pragma once

#include "classes/TypInfo.h"
#include "graphics/Types.h"
#include "rtl/SysUtils.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TPersistent : public TObject {
public:
    static const TClassInfo& ClassInfo();
    virtual const TClassInfo& ClassType() const { return ClassInfo(); }
    std::string_view ClassName() const { return ClassType().Name; }
};

enum class TComponentStateEnum { csLoading, csReading, csDestroying };
using TComponentState = TSet<TComponentStateEnum>;
using enum TComponentStateEnum;

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // Checks that the name is an identifier, free among the owner's
    // components, and stores the component into the owner's field of that name.
    void SetName(const std::string& NewName);

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents[static_cast<std::size_t>(Index)]; }
    // Without regard to case; null when none.
    TComponent* FindComponent(std::string_view ComponentName) const;

    TComponentState ComponentState() const { return FState; }
    void SetLoading() { FState.Include(csLoading); }
    // The settings read from a description are complete.
    virtual void Loaded();
    // Called by the reader with the component whose record encloses this one.
    virtual void SetParentComponent(TComponent*) {}

    std::int32_t Tag() const { return FTag; }
    void SetTag(std::int32_t Value) { FTag = Value; }

    // Values stored with a component that has no published position.
    virtual bool IsStoredValue(std::string_view ValueName) const;
    virtual void SetStoredValue(std::string_view ValueName, std::int64_t Value);
    std::int16_t DesignLeft() const { return FDesignLeft; }
    std::int16_t DesignTop() const { return FDesignTop; }

protected:
    bool Loading() const { return FState.Contains(csLoading); }
    bool Destroying() const { return FState.Contains(csDestroying); }

private:
    void Insert(TComponent* Component);
    void Remove(TComponent* Component);
    void StoreField(TComponent* Component, std::string_view FieldName);

    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;
    TComponentState FState;
    std::int32_t FTag = 0;
    std::int16_t FDesignLeft = 0;
    std::int16_t FDesignTop = 0;
};

bool IsValidIdent(std::string_view Name);

template <class C, class T>
TFieldInfo Published::Field(std::string_view Name, T* C::*Member)
{
    // The component is named after the field only once it is stored, so the
    // message takes the field's name.
    return {Name, &T::ClassInfo, [Name, Member](TComponent& Root, TComponent* Component) {
                T* Typed = dynamic_cast<T*>(Component);
                if (Component && !Typed)
                    throw EComponentError("Component " + std::string(Name) + " is not a " + std::string(T::ClassInfo().Name));
                static_cast<C&>(Root).*Member = Typed;
            }};
}
