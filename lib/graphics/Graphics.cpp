/*
 * Holds the published property tables of font, brush and pen, together with their setters. Each
 * setter stores a new value only when it differs from the old one, then calls Changed, so a holder
 * hears only of real changes. In the tables, colour properties accept identifiers from
 * ColorIdents. Enumeration properties, and the font's style set, take the names listed in the
 * TEnumInfo tables.
 */
#include "graphics/Graphics.h"

const TIdentTable& ColorIdents()
{
    // A function-local static, built on the first call and shared afterwards; colour properties
    // use it to turn names such as "clRed" into values.
    static const TIdentTable Table{{
        {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
        {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
        {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
        {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
        {"clNone", clNone}, {"clDefault", clDefault},
        {"clWindow", clWindow}, {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace}, {"clBtnText", clBtnText},
    }};
    return Table;
}

namespace {

// The names are listed in the same order as the enumerators declared in Graphics.h.
const TEnumInfo FontStyleInfo{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
const TEnumInfo BrushStyleInfo{"TBrushStyle", {"bsSolid", "bsClear"}};
const TEnumInfo PenStyleInfo{"TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear"}};

// The comparison comes first, so an equal value sends no notification: setting Height to 0 on a
// new font calls nothing, while setting 12 stores it and calls Changed once.
template <class T>
void Assign(T& Field, T Value, const std::function<void()>& Changed)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

}  // namespace

const TClassInfo& TFont::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TFont", &TPersistent::ClassInfo(), nullptr, {
        Integer("Color", &TFont::SetColor, &ColorIdents()),
        Integer("Height", &TFont::SetHeight),
        Set("Style", &TFont::SetStyle, FontStyleInfo),
    }};
    return Info;
}

// Changed reaches the holder only if the holder has set OnChange.
void TFont::SetColor(TColor Value) { Assign(FColor, Value, [this] { Changed(); }); }
void TFont::SetHeight(int Value) { Assign(FHeight, Value, [this] { Changed(); }); }
void TFont::SetStyle(TFontStyles Value) { Assign(FStyle, Value, [this] { Changed(); }); }

const TClassInfo& TBrush::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TBrush", &TPersistent::ClassInfo(), nullptr, {
        Integer("Color", &TBrush::SetColor, &ColorIdents()),
        Enumeration("Style", &TBrush::SetStyle, BrushStyleInfo),
    }};
    return Info;
}

void TBrush::SetColor(TColor Value) { Assign(FColor, Value, [this] { Changed(); }); }
void TBrush::SetStyle(TBrushStyle Value) { Assign(FStyle, Value, [this] { Changed(); }); }

const TClassInfo& TPen::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TPen", &TPersistent::ClassInfo(), nullptr, {
        Integer("Color", &TPen::SetColor, &ColorIdents()),
        Enumeration("Style", &TPen::SetStyle, PenStyleInfo),
        Integer("Width", &TPen::SetWidth),
    }};
    return Info;
}

void TPen::SetColor(TColor Value) { Assign(FColor, Value, [this] { Changed(); }); }
void TPen::SetStyle(TPenStyle Value) { Assign(FStyle, Value, [this] { Changed(); }); }
void TPen::SetWidth(int Value) { Assign(FWidth, Value, [this] { Changed(); }); }
