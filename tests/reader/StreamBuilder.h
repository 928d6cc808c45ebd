// Writes small window descriptions byte by byte, for tests that need a
// stream the description compiler would never produce.
#pragma once

#include "classes/Reader.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TStreamBuilder {
public:
    // The signature, then the root record's class and instance name.
    static TStreamBuilder Root(std::string_view Class, std::string_view Name, std::string_view Signature = "TPF0")
    {
        TStreamBuilder B;
        B.FBytes.append(Signature);
        return B.Object(Class, Name);
    }

    // The head of an object record; its properties follow.
    TStreamBuilder& Object(std::string_view Class, std::string_view Name)
    {
        return Short(Class).Short(Name);
    }
    // Ends a property list or a child list.
    TStreamBuilder& End() { return Byte(0); }
    // An object record with no properties left and no children.
    TStreamBuilder& EndObject() { return End().End(); }

    // An integer in the smallest form that holds it, as the compiler writes it.
    TStreamBuilder& Int(std::string_view Prop, std::int32_t Value)
    {
        if (Value >= -128 && Value <= 127)
            return Int8(Prop, static_cast<std::int8_t>(Value));
        if (Value >= -32768 && Value <= 32767)
            return Int16(Prop, static_cast<std::int16_t>(Value));
        return Int32(Prop, Value);
    }
    TStreamBuilder& Int8(std::string_view Prop, std::int8_t Value)
    {
        return Name(Prop).Type(TValueType::vaInt8).LE(static_cast<std::uint8_t>(Value), 1);
    }
    TStreamBuilder& Int16(std::string_view Prop, std::int16_t Value)
    {
        return Name(Prop).Type(TValueType::vaInt16).LE(static_cast<std::uint16_t>(Value), 2);
    }
    TStreamBuilder& Int32(std::string_view Prop, std::int32_t Value)
    {
        return Name(Prop).Type(TValueType::vaInt32).LE(static_cast<std::uint32_t>(Value), 4);
    }
    TStreamBuilder& Str(std::string_view Prop, std::string_view Text)
    {
        return Name(Prop).Type(TValueType::vaString).Short(Text);
    }
    TStreamBuilder& LStr(std::string_view Prop, std::string_view Text)
    {
        Name(Prop).Type(TValueType::vaLString).LE(static_cast<std::uint32_t>(Text.size()), 4);
        FBytes.append(Text);
        return *this;
    }
    TStreamBuilder& Ident(std::string_view Prop, std::string_view Identifier)
    {
        return Name(Prop).Type(TValueType::vaIdent).Short(Identifier);
    }
    TStreamBuilder& Bool(std::string_view Prop, bool Value)
    {
        return Name(Prop).Type(Value ? TValueType::vaTrue : TValueType::vaFalse);
    }
    TStreamBuilder& Set(std::string_view Prop, std::initializer_list<std::string_view> Members)
    {
        Name(Prop).Type(TValueType::vaSet);
        for (std::string_view M : Members)
            Short(M);
        return End();
    }
    TStreamBuilder& Nil(std::string_view Prop) { return Name(Prop).Type(TValueType::vaNil); }
    // A property with any type byte, and the payload bytes as given.
    TStreamBuilder& Raw(std::string_view Prop, std::uint8_t TypeByte, std::string_view Payload = {})
    {
        Name(Prop).Byte(TypeByte);
        FBytes.append(Payload);
        return *this;
    }

    const std::string& Bytes() const { return FBytes; }
    operator std::string_view() const { return FBytes; }

private:
    TStreamBuilder& Byte(std::uint8_t B)
    {
        FBytes.push_back(static_cast<char>(B));
        return *this;
    }
    TStreamBuilder& LE(std::uint32_t Value, int Size)
    {
        for (int I = 0; I < Size; ++I)
            Byte(static_cast<std::uint8_t>(Value >> (8 * I)));
        return *this;
    }
    TStreamBuilder& Short(std::string_view S)
    {
        Byte(static_cast<std::uint8_t>(S.size()));
        FBytes.append(S);
        return *this;
    }
    TStreamBuilder& Name(std::string_view Prop) { return Short(Prop); }
    TStreamBuilder& Type(TValueType T) { return Byte(static_cast<std::uint8_t>(T)); }

    std::string FBytes;
};
