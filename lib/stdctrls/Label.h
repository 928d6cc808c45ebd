#pragma once

#include "controls/Control.h"

// A text painted by its window: the box filled with Color unless clNone,
// the caption broken at spaces to the box's width and cut at its edges.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* Owner);
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    // Whether the box is painted with a colour of its own.
    bool HasBackground() const;

    void Paint(TWSCanvas& Canvas) override;

protected:
    TSize AutoSizeExtent() override;

private:
    bool FTransparent = true;
};

// Breaks Text at spaces into lines no wider than Width, as Measure says; a
// word wider than Width stands alone on its line.
std::vector<std::string> WrapText(const std::string& Text, int Width, const std::function<int(std::string_view)>& Measure);
