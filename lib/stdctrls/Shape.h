#pragma once

#include "controls/Control.h"

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
using enum TShapeType;

// A figure painted by its window: filled with its brush, outlined with its pen.
class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* Owner);
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    TBrush& Brush() { return FBrush; }
    TPen& Pen() { return FPen; }
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value);

    void Paint(TWSCanvas& Canvas) override;

private:
    TBrush FBrush;
    TPen FPen;
    TShapeType FShape = stRectangle;
};
