// ISO 8859-1 text written readably in UTF-8 source: Latin1(u8"activité")
// gives the bytes of the Latin-1 string, converted at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N>
struct TLatin1Literal {
    std::array<char, N> Bytes{};
    std::size_t Size = 0;
    constexpr std::string_view View() const { return {Bytes.data(), Size}; }
    constexpr const char* c_str() const { return Bytes.data(); }
    operator std::string() const { return std::string(View()); }
    constexpr operator std::string_view() const { return View(); }
};

template <std::size_t N>
consteval TLatin1Literal<N> Latin1(const char8_t (&Utf8)[N])
{
    TLatin1Literal<N> Out;
    for (std::size_t I = 0; I + 1 < N; ++I) {
        unsigned C = Utf8[I];
        if (C >= 0x80) {
            // Only two-byte sequences C2 and C3 map into Latin-1.
            if ((C != 0xC2 && C != 0xC3) || I + 2 >= N)
                throw "character outside ISO 8859-1";
            C = ((C & 0x1F) << 6) | (static_cast<unsigned>(Utf8[++I]) & 0x3F);
        }
        Out.Bytes[Out.Size++] = static_cast<char>(C);
    }
    return Out;
}
