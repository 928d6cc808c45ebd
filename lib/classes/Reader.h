// Reads a window description (a binary component stream) into a window.
#pragma once

#include <functional>
#include <string_view>

class TComponent;

enum class TValueType : unsigned char {
    vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5,
    vaString = 6, vaIdent = 7, vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11,
    vaLString = 12, vaNil = 13,
};

// Reads Stream into Root: its name (made unique with "_1", "_2"... while
// NameTaken says it is in use), its properties, then its child components,
// owned by Root. Throws EReadError, EClassNotFound or EComponentError.
void ReadDescription(std::string_view Stream, TComponent& Root,
                     const std::function<bool(std::string_view)>& NameTaken);

// Classes that descriptions may name beyond the window's own field classes.
struct TClassInfo;
void RegisterClass(const TClassInfo& Class);
const TClassInfo* FindRegisteredClass(std::string_view Name);
