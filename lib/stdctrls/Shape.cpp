/*
 * Paints TShape as a rectangle, filled with its brush and framed with its pen, and repaints it
 * whenever the brush, the pen or the shape type changes.
 */
#include "stdctrls/Shape.h"

namespace {
const TEnumInfo ShapeTypeInfo{"TShapeType", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}};
}

TShape::TShape(TComponent* Owner) : TGraphicControl(Owner)
{
    SetBounds(0, 0, 65, 65);
    // Brush and pen are members, so the captured this stays valid for as long as their callbacks
    // can run.
    FBrush.OnChange = [this] { Invalidate(); };
    FPen.OnChange = [this] { Invalidate(); };
}

const TClassInfo& TShape::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TShape", &TGraphicControl::ClassInfo(), &CreateComponent<TShape>, {
        Object("Brush", &TShape::Brush),
        Object("Pen", &TShape::Pen),
        Enumeration("Shape", &TShape::SetShape, ShapeTypeInfo),
    }};
    return Info;
}

void TShape::SetShape(TShapeType Value)
{
    FShape = Value;
    Invalidate();
}

void TShape::Paint(TWSCanvas& Canvas)
{
    // Only rectangles are drawn; the other figures have no use here yet.
    const TRect Box = BoundsRect();
    if (FBrush.Style() != TBrushStyle::bsClear)
        Canvas.FillRect(Box, FBrush.Color());
    if (FPen.Style() != psClear)
        for (int I = 0; I < FPen.Width() && I * 2 < Box.Width() && I * 2 < Box.Height(); ++I)
            Canvas.FrameRect({Box.Left + I, Box.Top + I, Box.Right - I, Box.Bottom - I}, FPen.Color());
}
