#include "classes/TypInfo.h"

#include "classes/Component.h"
#include "rtl/SysUtils.h"

#include <cctype>

bool SameText(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (std::size_t I = 0; I < A.size(); ++I)
        if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I])))
            return false;
    return true;
}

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

const TPropInfo* TClassInfo::FindProperty(std::string_view PropName) const
{
    for (const TClassInfo* C = this; C; C = C->Parent)
        for (const TPropInfo& P : C->Properties)
            if (SameText(P.Name, PropName))
                return &P;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view FieldName) const
{
    for (const TClassInfo* C = this; C; C = C->Parent)
        for (const TFieldInfo& F : C->Fields)
            if (SameText(F.Name, FieldName))
                return &F;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view MethodName) const
{
    for (const TClassInfo* C = this; C; C = C->Parent)
        for (const TMethodInfo& M : C->Methods)
            if (SameText(M.Name, MethodName))
                return &M;
    return nullptr;
}

const TClassInfo* TClassInfo::FindFieldClass(std::string_view ClassName) const
{
    for (const TClassInfo* C = this; C; C = C->Parent)
        for (const TFieldInfo& F : C->Fields)
            if (SameText(F.Class().Name, ClassName))
                return &F.Class();
    return nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo& Ancestor) const
{
    for (const TClassInfo* C = this; C; C = C->Parent)
        if (C == &Ancestor)
            return true;
    return false;
}

void Published::InvalidValue() { throw EReadError("Invalid value for property"); }
