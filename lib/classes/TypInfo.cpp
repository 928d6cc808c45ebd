/*
 * Provides the case-insensitive lookups over run-time class tables. Each lookup walks from a class
 * up through its Parent chain, so an entry in a derived class hides a same-named one in an
 * ancestor. FindFieldClass matches on the class of a component field instead of the field's name.
 * InvalidValue turns a rejected property value into an EReadError.
 */
#include "classes/TypInfo.h"

#include "classes/Component.h"
#include "rtl/SysUtils.h"

#include <cctype>

// Lengths are checked first, so names of different length never match even if one is a prefix of
// the other.
bool SameText(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (std::size_t I = 0; I < A.size(); ++I)
        if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I])))
            return false;
    return true;
}

// Returns the position of the first matching name; the position is the enumeration's value.
std::optional<int> TEnumInfo::IndexOf(std::string_view Name) const
{
    for (std::size_t I = 0; I < Names.size(); ++I)
        if (SameText(Names[I], Name))
            return static_cast<int>(I);
    return std::nullopt;
}

std::optional<std::int32_t> TIdentTable::Find(std::string_view Name) const
{
    for (const auto& [Ident, Value] : Entries)
        if (SameText(Ident, Name))
            return Value;
    return std::nullopt;
}

namespace {

// The first entry of a table of this class or of an ancestor whose name
// (as Key gives it) matches, without regard to case.
template <class Entry, class NameOf>
const Entry* FindInChain(const TClassInfo* Class, std::vector<Entry> TClassInfo::*Table, std::string_view Name, NameOf Key)
{
    // Searches the class's own table before its ancestors' and stops at the first match, which is
    // how derived entries override inherited ones.
    for (const TClassInfo* C = Class; C; C = C->Parent)
        for (const Entry& E : C->*Table)
            if (SameText(Key(E), Name))
                return &E;
    return nullptr;
}

// One generic key function serves the property, field and method tables, which all have a Name
// member.
auto NameOf = [](const auto& Entry) { return Entry.Name; };

}  // namespace

const TPropInfo* TClassInfo::FindProperty(std::string_view PropName) const
{
    return FindInChain(this, &TClassInfo::Properties, PropName, NameOf);
}

const TFieldInfo* TClassInfo::FindField(std::string_view FieldName) const
{
    return FindInChain(this, &TClassInfo::Fields, FieldName, NameOf);
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view MethodName) const
{
    return FindInChain(this, &TClassInfo::Methods, MethodName, NameOf);
}

const TClassInfo* TClassInfo::FindFieldClass(std::string_view ClassName) const
{
    // The key here is the name of the field's class, so this finds which component class a
    // description may name; the first field of that class supplies it.
    const TFieldInfo* Field =
        FindInChain(this, &TClassInfo::Fields, ClassName, [](const TFieldInfo& F) { return F.Class().Name; });
    return Field ? &Field->Class() : nullptr;
}

// Thrown from the property setters when a value has the wrong component class or handler
// signature.
void Published::InvalidValue() { throw EReadError("Invalid value for property"); }
