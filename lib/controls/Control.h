// Controls: components with a position in a window, and windowed controls
// that hold other controls.
#pragma once

#include "classes/Component.h"
#include "graphics/Graphics.h"
#include "widgetset/WidgetSet.h"

#include <string>
#include <vector>

class TWinControl;
class TCustomForm;

enum class TAnchorKind { akTop, akLeft, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
using enum TAnchorKind;

// Spacing around and inside a control; recorded for the toolkit's own layout.
class TControlBorderSpacing : public TPersistent {
public:
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }
    int InnerBorder() const { return FInnerBorder; }
    void SetInnerBorder(int Value) { FInnerBorder = Value; }
    void SetAround(int Value) { FAround = Value; }

private:
    int FInnerBorder = 0;
    int FAround = 0;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* Owner);
    ~TControl() override;

    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* NewParent);
    void SetParentComponent(TComponent* Parent) override;
    TCustomForm* ParentForm() const;

    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }
    void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
    void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
    void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
    void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
    virtual void SetBounds(int Left, int Top, int Width, int Height);
    // In the parent's client coordinates; Right and Bottom exclusive.
    const TRect& BoundsRect() const { return FBounds; }

    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    // Keeps the distances to the anchored sides of a parent now ParentSize large.
    void AnchorToParent(TSize ParentSize);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TColor Color() const { return FColor; }
    virtual void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    TControlBorderSpacing& BorderSpacing() { return FBorderSpacing; }

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    virtual void Click();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Painted by the window: only graphic controls draw themselves there.
    virtual void Paint(TWSCanvas&) {}
    virtual bool IsWindowed() const { return false; }
    void Invalidate();

    void Loaded() override;

protected:
    // Bounds change without moving the anchor reference.
    void ChangeBounds(const TRect& Bounds);
    virtual void BoundsChanged() {}
    void AdjustSize();
    // The size that AutoSize gives the control; the current one by default.
    virtual TSize AutoSizeExtent() { return {Width(), Height()}; }

private:
    friend class TWinControl;
    void RememberAnchorBase();

    TWinControl* FParent = nullptr;
    TRect FBounds;
    TRect FAnchorBase;
    TSize FAnchorParentSize;
    TAnchors FAnchors{akTop, akLeft};
    std::string FCaption;
    TColor FColor = clDefault;
    bool FParentColor = true;
    bool FVisible = true;
    bool FEnabled = true;
    bool FAutoSize = false;
    TFont FFont;
    TControlBorderSpacing FBorderSpacing;
};

// A control painted by its window, with no window-system window of its own.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }
};

class TWinControl : public TControl {
public:
    using TControl::TControl;
    ~TWinControl() override;

    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    bool IsWindowed() const override { return true; }
    // Child controls in stacking order, the lowest first.
    const std::vector<TControl*>& Controls() const { return FControls; }
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);
    // The topmost visible, enabled child whose box holds P, or null.
    TControl* ControlAtPos(TPoint P) const;
    virtual TSize ClientSize() const { return {Width(), Height()}; }

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value) { FTabOrder = Value; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }
    bool CanFocus() const;
    virtual void SetFocus();

    TKeyPressEvent OnKeyPress;
    // A typed character; false when the control leaves it to the window system.
    virtual bool KeyPress(char& Key);

    TWSHandle Handle() const { return FHandle; }
    bool HandleAllocated() const { return FHandle != 0; }
    // Windowed children make their window-system windows inside the parent's.
    virtual void CreateHandle(TWSHandle ParentHandle);
    virtual void DestroyHandle();

protected:
    void ClientSizeChanged();
    TWSHandle FHandle = 0;

private:
    std::vector<TControl*> FControls;
    int FTabOrder = -1;
    bool FTabStop = false;
};
