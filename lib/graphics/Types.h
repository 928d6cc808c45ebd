// Plain value types shared by the component library and its widget sets.
#pragma once

#include <cstdint>
#include <initializer_list>

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TSize&) const = default;
};

// Right and Bottom are exclusive bounds. Positions and sizes may be any
// 32-bit values (a window description can hold them), so the edges and
// extents computed from them saturate instead of overflowing.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static constexpr TRect FromBounds(int Left, int Top, int Width, int Height)
    {
        return {Left, Top, Saturate(std::int64_t{Left} + Width), Saturate(std::int64_t{Top} + Height)};
    }
    constexpr int Width() const { return Saturate(std::int64_t{Right} - Left); }
    constexpr int Height() const { return Saturate(std::int64_t{Bottom} - Top); }
    constexpr bool Contains(TPoint P) const
    {
        return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom;
    }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr TRect Intersect(const TRect& O) const
    {
        TRect R{Left > O.Left ? Left : O.Left, Top > O.Top ? Top : O.Top,
                Right < O.Right ? Right : O.Right, Bottom < O.Bottom ? Bottom : O.Bottom};
        if (R.IsEmpty())
            return {};
        return R;
    }
    constexpr TRect Offset(int DX, int DY) const { return {Left + DX, Top + DY, Right + DX, Bottom + DY}; }
    bool operator==(const TRect&) const = default;

private:
    static constexpr int Saturate(std::int64_t V)
    {
        return V > INT32_MAX ? INT32_MAX : (V < INT32_MIN ? INT32_MIN : static_cast<int>(V));
    }
};

// A small set of enumeration values, held as a bit mask.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Items)
    {
        for (E Item : Items)
            FBits |= Bit(Item);
    }
    static constexpr TSet FromBits(std::uint32_t Bits)
    {
        TSet S;
        S.FBits = Bits;
        return S;
    }
    constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
    constexpr TSet& Include(E Item)
    {
        FBits |= Bit(Item);
        return *this;
    }
    constexpr TSet& Exclude(E Item)
    {
        FBits &= ~Bit(Item);
        return *this;
    }
    constexpr std::uint32_t Bits() const { return FBits; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr std::uint32_t Bit(E Item) { return std::uint32_t{1} << static_cast<unsigned>(Item); }
    std::uint32_t FBits = 0;
};

// Colours: 0x00BBGGRR, or a system colour (high byte 0x80) that the widget set resolves.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnText = clSystemColor | 18;

constexpr bool IsSystemColor(TColor C) { return (static_cast<std::uint32_t>(C) & 0xFF000000u) == 0x80000000u; }

struct TRGB {
    std::uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TRGB&) const = default;
};

// A plain colour as red, green and blue; system colours must be resolved first.
constexpr TRGB PlainColorToRGB(TColor C)
{
    auto U = static_cast<std::uint32_t>(C);
    return {static_cast<std::uint8_t>(U & 0xFF), static_cast<std::uint8_t>((U >> 8) & 0xFF),
            static_cast<std::uint8_t>((U >> 16) & 0xFF)};
}

enum class TShiftStateEnum { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssTriple, ssQuad, ssAltGr, ssSuper };
using TShiftState = TSet<TShiftStateEnum>;
using enum TShiftStateEnum;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

// What a painted text needs of its font.
struct TFontDesc {
    int Height = 0;  // negative: character height in pixels; 0: the platform's default
    bool Bold = false;
    bool Italic = false;
    bool operator==(const TFontDesc&) const = default;
};
