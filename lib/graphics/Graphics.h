// Font, brush and pen: objects held by controls and set through dotted
// property names ("Font.Height", "Brush.Color").
#pragma once

#include "classes/Component.h"
#include "graphics/Types.h"

#include <functional>

// TSet keeps each style as bit 1 shifted by the enumerator's value: fsBold is bit 0 and
// fsStrikeOut bit 3, so {fsBold, fsItalic} has Bits() equal to 3.
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
using enum TFontStyle;

enum class TBrushStyle { bsSolid, bsClear };
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
using enum TPenStyle;

const TIdentTable& ColorIdents();

// Tells its holder about every change.
class TGraphicsObject : public TPersistent {
public:
    // Set by the object's holder; TShape, for one, points its brush's and pen's OnChange at
    // Invalidate. When it is empty, changes go unheard.
    std::function<void()> OnChange;

protected:
    // The setters in Graphics.cpp call this only after a value has actually changed.
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
};

class TFont : public TGraphicsObject {
public:
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    // Reduces the font to what painting needs: height, bold and italic; underline, strike-out and
    // the colour are not carried.
    TFontDesc Desc() const { return {FHeight, FStyle.Contains(fsBold), FStyle.Contains(fsItalic)}; }

private:
    // clWindowText is a system colour (high byte 0x80), so default text takes whatever colour the
    // widget set resolves it to.
    TColor FColor = clWindowText;
    int FHeight = 0;
    TFontStyles FStyle;
};

class TBrush : public TGraphicsObject {
public:
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);

private:
    // A new brush fills solid white; a new pen draws solid black, one pixel wide.
    TColor FColor = clWhite;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
};

class TPen : public TGraphicsObject {
public:
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);

private:
    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    int FWidth = 1;
};
