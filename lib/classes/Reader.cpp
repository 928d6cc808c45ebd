/*
 * Reads a binary window description into an existing root component. After a four-byte signature
 * come the root's class name and name, then its properties as name and value records ended by a
 * zero byte, then child records, also ended by a zero byte. Each child record holds a class name,
 * a name, properties and children of its own. Children are created from the root's field classes
 * or the global registry and are owned by the root at any depth. Component references are resolved
 * once the whole stream is read, and Loaded runs on every created component only at the very end.
 */
#include "classes/Reader.h"

#include "classes/Component.h"
#include "rtl/SysUtils.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The root's direct children are read at depth 0, so at most 32 levels of components can lie below
// the root.
constexpr int MaxNesting = 32;

// A function-local static, so registering from another static initialiser finds the vector already
// constructed.
std::vector<const TClassInfo*>& Registry()
{
    static std::vector<const TClassInfo*> Classes;
    return Classes;
}

// Every out-of-bounds read raises this same generic error.
[[noreturn]] void ReadFailure() { throw EReadError("Read Error"); }

class TReader {
public:
    TReader(std::string_view Stream, TComponent& Root) : FData(Stream), FRoot(Root) {}

    void ReadRoot(const std::function<bool(std::string_view)>& NameTaken)
    {
        // A stream shorter than four bytes, or with another signature, is rejected before anything
        // is read.
        if (FData.size() < 4 || std::memcmp(FData.data(), "TPF0", 4) != 0)
            throw EReadError("Invalid Filer Signature");
        FPos = 4;
        // Skipped, but its length is still checked against the stream.
        ReadShortString();  // the class name: the lookup has chosen the description already
        std::string Name = ReadShortString();
        std::string Unique = Name;
        // A taken name gets a numbered suffix: if "Form1" and "Form1_1" are in use, the root
        // becomes "Form1_2"; an empty name skips the loop.
        for (int Suffix = 1; !Unique.empty() && NameTaken(Unique); ++Suffix)
            Unique = Name + "_" + std::to_string(Suffix);
        FRoot.SetName(Unique);
        FRoot.SetLoading();
        // The root goes first into FLoaded, so Loaded reaches it before its children.
        FLoaded.push_back(&FRoot);
        ReadProperties(FRoot, FRoot);
        ReadChildren(FRoot, 0);
        // Runs after every child exists, so a reference may name a component that comes later in
        // the stream.
        ResolveReferences();
        // If anything throws before this point, no component gets Loaded, and the children created
        // so far stay owned by the root.
        for (TComponent* C : FLoaded)
            C->Loaded();
    }

private:
    // A component-valued property waiting for its target. Instance may be a sub-object reached
    // through a dotted path, while Component is the record's component, used in error messages.
    struct TReference {
        TPersistent* Instance;
        TComponent* Component;
        std::string PropName;
        const TPropInfo* Prop;
        std::string Target;
    };

    std::uint8_t ReadByte()
    {
        if (FPos >= FData.size())
            ReadFailure();
        return static_cast<std::uint8_t>(FData[FPos++]);
    }

    std::string ReadBytes(std::size_t Count)
    {
        // Written as a subtraction so that a huge Count cannot wrap FPos + Count; FPos never
        // exceeds the size.
        if (Count > FData.size() - FPos)
            ReadFailure();
        std::string Bytes(FData.substr(FPos, Count));
        FPos += Count;
        return Bytes;
    }

    std::uint32_t ReadLE(int Size)
    {
        std::uint32_t Value = 0;
        // Little-endian: the bytes 0x34 0x12 give 0x1234.
        for (int I = 0; I < Size; ++I)
            Value |= static_cast<std::uint32_t>(ReadByte()) << (8 * I);
        return Value;
    }

    // A length byte, then that many bytes, so at most 255.
    std::string ReadShortString() { return ReadBytes(ReadByte()); }

    TValueType ReadValueType() { return static_cast<TValueType>(ReadByte()); }

    bool ReadInteger(TValueType Type, std::int64_t& Value)
    {
        switch (Type) {
        // Each width is sign-extended: a vaInt8 byte of 0xFF yields -1.
        case TValueType::vaInt8: Value = static_cast<std::int8_t>(ReadByte()); return true;
        case TValueType::vaInt16: Value = static_cast<std::int16_t>(ReadLE(2)); return true;
        case TValueType::vaInt32: Value = static_cast<std::int32_t>(ReadLE(4)); return true;
        default: return false;
        }
    }

    void ReadChildren(TComponent& Parent, int Depth)
    {
        // A zero length ends the list; any other byte is the length of the next child's class
        // name.
        while (std::uint8_t Length = ReadByte()) {
            if (Depth >= MaxNesting)
                throw EReadError("Components nested too deeply");
            ReadComponent(Parent, ReadBytes(Length), Depth);
        }
    }

    void ReadComponent(TComponent& Parent, const std::string& ClassName, int Depth)
    {
        // Classes of the root's published fields are tried before the global registry.
        const TClassInfo* Class = FRoot.ClassType().FindFieldClass(ClassName);
        if (!Class)
            Class = FindRegisteredClass(ClassName);
        if (!Class || !Class->Create)
            throw EClassNotFound("Class \"" + ClassName + "\" not found");
        // The child is owned by the root, not by Parent; Parent only reaches SetParentComponent.
        TComponent* Child = Class->Create(&FRoot);
        Child->SetLoading();
        FLoaded.push_back(Child);
        Child->SetParentComponent(&Parent);
        // Naming stores the child into the root's field of that name, which throws if the field
        // holds another type.
        Child->SetName(ReadShortString());
        ReadProperties(*Child, *Child);
        ReadChildren(*Child, Depth + 1);
    }

    void ReadProperties(TPersistent& Instance, TComponent& Component)
    {
        while (std::uint8_t Length = ReadByte()) {
            std::string PropName = ReadBytes(Length);
            try {
                ReadProperty(Instance, Component, PropName);
            } catch (const Exception& E) {
                // A failure on a property of Button1 named Caption reads "Error reading
                // Button1.Caption: " followed by the original message.
                throw EReadError(ErrorReading(Component, PropName, E.Message()));
            }
        }
    }

    static std::string ErrorReading(const TComponent& Component, std::string_view PropName, std::string_view Message)
    {
        // Unnamed components are identified by their class name.
        std::string Who = Component.Name().empty() ? std::string(Component.ClassName()) : Component.Name();
        return "Error reading " + Who + "." + std::string(PropName) + ": " + std::string(Message);
    }

    void ReadProperty(TPersistent& Instance, TComponent& Component, const std::string& PropName)
    {
        TPersistent* Target = &Instance;
        std::string_view Rest = PropName;
        // Each dotted prefix must name an object-valued property: for "Font.Size" the Font object
        // is fetched, then Size is looked up on it.
        for (auto Dot = Rest.find('.'); Dot != std::string_view::npos; Dot = Rest.find('.')) {
            const TPropInfo* Holder = Target->ClassType().FindProperty(Rest.substr(0, Dot));
            if (!Holder || Holder->Kind != TPropKind::Object)
                throw EReadError("Invalid property path");
            Target = Holder->Object(*Target);
            Rest.remove_prefix(Dot + 1);
        }
        const TPropInfo* Prop = Target->ClassType().FindProperty(Rest);
        if (!Prop) {
            // Unknown names fall back to stored values, and only on the record's own component,
            // not on a sub-object; the value must be an integer.
            if (Target != &Component || !Component.IsStoredValue(Rest))
                throw EReadError("Unknown property \"" + PropName + "\"");
            std::int64_t Value;
            if (!ReadInteger(ReadValueType(), Value))
                Published::InvalidValue();
            Component.SetStoredValue(Rest, Value);
            return;
        }
        // An object property can only be reached through a dotted path, never assigned directly.
        if (Prop->Kind == TPropKind::Object)
            Published::InvalidValue();
        if (!Prop->Set)
            throw EReadError("Property is read-only");
        // The full dotted name is passed on, so a deferred reference reports it.
        ReadValue(*Target, Component, PropName, *Prop);
    }

    void ReadValue(TPersistent& Target, TComponent& Component, const std::string& PropName, const TPropInfo& Prop)
    {
        const TValueType Type = ReadValueType();
        std::int64_t Number = 0;
        switch (Prop.Kind) {
        case TPropKind::Integer:
            // An integer may also be written as an identifier when the property has a name table.
            if (!ReadInteger(Type, Number)) {
                if (Type != TValueType::vaIdent || !Prop.Idents)
                    Published::InvalidValue();
                auto Named = Prop.Idents->Find(ReadShortString());
                if (!Named)
                    Published::InvalidValue();
                Number = *Named;
            }
            Prop.Set(Target, Number);
            return;
        case TPropKind::Enumeration: {
            if (Type != TValueType::vaIdent)
                Published::InvalidValue();
            // Enumeration values are given by name and stored as their index.
            auto Index = Prop.Values->IndexOf(ReadShortString());
            if (!Index)
                Published::InvalidValue();
            Prop.Set(Target, std::int64_t{*Index});
            return;
        }
        case TPropKind::Boolean:
            if (Type != TValueType::vaFalse && Type != TValueType::vaTrue)
                Published::InvalidValue();
            Prop.Set(Target, std::int64_t{Type == TValueType::vaTrue});
            return;
        case TPropKind::Set: {
            if (Type != TValueType::vaSet)
                Published::InvalidValue();
            std::uint32_t Bits = 0;
            while (true) {
                std::string Member = ReadShortString();
                if (Member.empty())
                    break;
                auto Index = Prop.Values->IndexOf(Member);
                if (!Index)
                    throw EReadError("Invalid Property Value");
                // Each member sets the bit at its index, so members at indices 0 and 2 give 5; an
                // empty name ends the set.
                Bits |= std::uint32_t{1} << *Index;
            }
            Prop.Set(Target, std::int64_t{Bits});
            return;
        }
        case TPropKind::String:
            if (Type == TValueType::vaString)
                Prop.Set(Target, ReadShortString());
            else if (Type == TValueType::vaLString)
                Prop.Set(Target, ReadBytes(ReadLE(4)));
            else
                Published::InvalidValue();
            return;
        case TPropKind::Component:
            if (Type == TValueType::vaNil)
                Prop.Set(Target, static_cast<TComponent*>(nullptr));
            else if (Type == TValueType::vaIdent)
                FReferences.push_back({&Target, &Component, PropName, &Prop, ReadShortString()});
            else
                Published::InvalidValue();
            return;
        case TPropKind::Event:
            if (Type == TValueType::vaNil) {
                Prop.Set(Target, TEventValue{});
            } else if (Type == TValueType::vaIdent) {
                // Handlers come from the root's published methods and are bound to the root,
                // whichever component the event belongs to.
                const TMethodInfo* Method = FRoot.ClassType().FindMethod(ReadShortString());
                if (!Method)
                    Published::InvalidValue();
                Prop.Set(Target, Method->Bind(FRoot));
            } else {
                Published::InvalidValue();
            }
            return;
        case TPropKind::Object:
            Published::InvalidValue();
        }
    }

    void ResolveReferences()
    {
        for (const TReference& R : FReferences) {
            try {
                // Targets are searched among the components the root owns, which covers every
                // component created from the stream, without regard to case.
                TComponent* Found = FRoot.FindComponent(R.Target);
                if (!Found)
                    throw EReadError("Unresolved reference to \"" + R.Target + "\"");
                R.Prop->Set(*R.Instance, Found);
            } catch (const Exception& E) {
                // Errors raised by the setter are also wrapped with the name of the referencing
                // component and the property.
                throw EReadError(ErrorReading(*R.Component, R.PropName, E.Message()));
            }
        }
    }

    std::string_view FData;
    std::size_t FPos = 0;
    TComponent& FRoot;
    std::vector<TComponent*> FLoaded;
    std::vector<TReference> FReferences;
};

}  // namespace

// A one-shot reader over the stream; NameTaken decides which root names are already in use.
void ReadDescription(std::string_view Stream, TComponent& Root, const std::function<bool(std::string_view)>& NameTaken)
{
    TReader(Stream, Root).ReadRoot(NameTaken);
}

void RegisterClass(const TClassInfo& Class)
{
    // Registering the same class again, or another class whose name differs only in case, keeps
    // the first entry.
    if (!FindRegisteredClass(Class.Name))
        Registry().push_back(&Class);
}

const TClassInfo* FindRegisteredClass(std::string_view Name)
{
    // A linear search that ignores case.
    for (const TClassInfo* C : Registry())
        if (SameText(C->Name, Name))
            return C;
    return nullptr;
}
