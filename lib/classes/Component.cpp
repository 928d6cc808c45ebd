/*
 * Ownership and naming of components. An owner keeps the list of what it owns and deletes it on
 * destruction. Naming a component stores a pointer to it into the owner's published field of that
 * name and clears the field of the old name. Names must be identifiers and are compared without
 * regard to case. Left and top values read for a component without such properties are kept as
 * design positions.
 */
#include "classes/Component.h"

#include <algorithm>
#include <cctype>

const TClassInfo& TPersistent::ClassInfo()
{
    static const TClassInfo Info{"TPersistent"};
    return Info;
}

const TClassInfo& TComponent::ClassInfo()
{
    using namespace Published;
    // Tag is the only published property here, and the null factory means the reader cannot create
    // a bare TComponent.
    static const TClassInfo Info{"TComponent", &TPersistent::ClassInfo(), nullptr, {
        Integer("Tag", &TComponent::SetTag),
    }};
    return Info;
}

bool IsValidIdent(std::string_view Name)
{
    if (Name.empty())
        return false;
    // Every character must be below 0x80 and a letter, a digit or an underscore, and the first may
    // not be a digit: "a1" passes, "1a" fails.
    auto Start = static_cast<unsigned char>(Name.front());
    if (!(std::isalpha(Start) || Start == '_'))
        return false;
    return std::all_of(Name.begin(), Name.end(), [](char Ch) {
        auto C = static_cast<unsigned char>(Ch);
        return C < 0x80 && (std::isalnum(C) || C == '_');
    });
}

TComponent::TComponent(TComponent* Owner)
{
    if (Owner)
        Owner->Insert(this);
}

TComponent::~TComponent()
{
    // Set first so that each child, as it detaches itself, skips StoreField on this owner;
    // deleting back() repeatedly ends because each child's destructor erases it from this list.
    FState.Include(csDestroying);
    while (!FComponents.empty())
        delete FComponents.back();
    if (FOwner)
        FOwner->Remove(this);
}

void TComponent::Insert(TComponent* Component)
{
    FComponents.push_back(Component);
    Component->FOwner = this;
}

void TComponent::Remove(TComponent* Component)
{
    // The owner's field no longer points at the departing component.
    if (!Component->FName.empty())
        StoreField(nullptr, Component->FName);
    std::erase(FComponents, Component);
    Component->FOwner = nullptr;
}

void TComponent::StoreField(TComponent* Component, std::string_view FieldName)
{
    // While the owner is being destroyed, its fields are left as they are.
    if (Destroying())
        return;
    if (const TFieldInfo* Field = ClassType().FindField(FieldName))
        Field->Store(*this, Component);
}

void TComponent::SetName(const std::string& NewName)
{
    // This comparison is case-sensitive, so a change of case alone still goes through the checks
    // below.
    if (NewName == FName)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("\"" + NewName + "\" is not a valid component name");
    if (FOwner && !NewName.empty()) {
        TComponent* Other = FOwner->FindComponent(NewName);
        // FindComponent ignores case, and the component itself is excluded, so renaming "button1"
        // to "Button1" is allowed.
        if (Other && Other != this)
            throw EComponentError("Duplicate component name: \"" + NewName + "\"");
    }
    // The old field is cleared, then the new one stored, and only then is the name changed, so a
    // throwing store leaves FName as it was.
    if (FOwner && !FName.empty())
        FOwner->StoreField(nullptr, FName);
    if (FOwner && !NewName.empty())
        FOwner->StoreField(this, NewName);
    FName = NewName;
}

TComponent* TComponent::FindComponent(std::string_view ComponentName) const
{
    // An empty name never matches, although unnamed components have empty names.
    if (ComponentName.empty())
        return nullptr;
    for (TComponent* C : FComponents)
        if (SameText(C->FName, ComponentName))
            return C;
    return nullptr;
}

void TComponent::Loaded()
{
    FState.Exclude(csLoading);
}

bool TComponent::IsStoredValue(std::string_view ValueName) const
{
    return SameText(ValueName, "left") || SameText(ValueName, "top");
}

void TComponent::SetStoredValue(std::string_view ValueName, std::int64_t Value)
{
    // Anything other than left goes to top, so callers check IsStoredValue first; values are
    // narrowed to 16 bits, so 70000 becomes 4464.
    if (SameText(ValueName, "left"))
        FDesignLeft = static_cast<std::int16_t>(Value);
    else
        FDesignTop = static_cast<std::int16_t>(Value);
}
