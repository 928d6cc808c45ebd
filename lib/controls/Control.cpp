/*
 * Builds the class-information tables for controls and implements their geometry, anchoring,
 * auto-sizing, repainting and parent–child links. A control remembers an anchor base: its bounds
 * and its parent's client size when they were last set outside loading. When a windowed parent's
 * client size changes, ClientSizeChanged re-anchors every child from that base. While loading,
 * neither repaints nor the base are taken; Loaded does both once all properties are in.
 * InsertControl and RemoveControl keep a parent's child list and each child's FParent in step.
 */
#include "controls/Control.h"

#include "forms/Form.h"

#include <algorithm>
#include <cstdint>

namespace {
// Names are in TAnchorKind order, so a name's index is the element's position in the set.
const TEnumInfo AnchorKindInfo{"TAnchorKind", {"akTop", "akLeft", "akRight", "akBottom"}};
}

const TClassInfo& TControlBorderSpacing::ClassInfo()
{
    using namespace Published;
    // Built once on first call; the TPersistent parent lets property lookups continue up the
    // chain.
    static const TClassInfo Info{"TControlBorderSpacing", &TPersistent::ClassInfo(), nullptr, {
        Integer("InnerBorder", &TControlBorderSpacing::SetInnerBorder),
        Integer("Around", &TControlBorderSpacing::SetAround),
    }};
    return Info;
}

const TClassInfo& TControl::ClassInfo()
{
    using namespace Published;
    // The cast selects the non-const Font overload, which Object needs as a getter returning a
    // mutable reference.
    static const TClassInfo Info{"TControl", &TComponent::ClassInfo(), nullptr, {
        Integer("Left", &TControl::SetLeft),
        Integer("Top", &TControl::SetTop),
        Integer("Width", &TControl::SetWidth),
        Integer("Height", &TControl::SetHeight),
        Set("Anchors", &TControl::SetAnchors, AnchorKindInfo),
        Boolean("AutoSize", &TControl::SetAutoSize),
        String("Caption", &TControl::SetCaption),
        Integer("Color", &TControl::SetColor, &ColorIdents()),
        Boolean("ParentColor", &TControl::SetParentColor),
        Boolean("Visible", &TControl::SetVisible),
        Boolean("Enabled", &TControl::SetEnabled),
        Object("Font", static_cast<TFont& (TControl::*)()>(&TControl::Font)),
        Object("BorderSpacing", &TControl::BorderSpacing),
        Event("OnClick", &TControl::OnClick),
        Event("OnMouseDown", &TControl::OnMouseDown),
        Event("OnMouseUp", &TControl::OnMouseUp),
    }};
    return Info;
}

TControl::TControl(TComponent* Owner) : TComponent(Owner)
{
    // A font change can alter the auto-size extent, so it resizes before repainting.
    FFont.OnChange = [this] {
        AdjustSize();
        Invalidate();
    };
}

TControl::~TControl()
{
    // Detaches from the parent so its child list never holds a destroyed control.
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* NewParent)
{
    // Re-setting the same parent is a no-op, so it does not move the control to the top of the
    // stacking order.
    if (NewParent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    if (NewParent)
        NewParent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* Parent)
{
    // Only windowed components can hold controls; other parents are ignored.
    if (auto* Win = dynamic_cast<TWinControl*>(Parent))
        SetParent(Win);
}

// Walks to the topmost control; null when that root is not a form.
TCustomForm* TControl::ParentForm() const
{
    const TControl* C = this;
    while (C->FParent)
        C = C->FParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(C));
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    // Negative sizes become 0, e.g. SetBounds(10, 20, -5, 30) gives a width of 0.
    ChangeBounds(TRect::FromBounds(Left, Top, std::max(Width, 0), std::max(Height, 0)));
    // During loading the anchor base is taken in Loaded, so the order in which Left, Width or
    // Anchors are read does not matter.
    if (!Loading())
        RememberAnchorBase();
}

void TControl::ChangeBounds(const TRect& Bounds)
{
    // Equal bounds cause no repaint and no BoundsChanged call.
    if (Bounds == FBounds)
        return;
    Invalidate();
    FBounds = Bounds;
    BoundsChanged();
    Invalidate();
}

void TControl::RememberAnchorBase()
{
    FAnchorBase = FBounds;
    // Without a parent the reference size is zero.
    FAnchorParentSize = FParent ? FParent->ClientSize() : TSize{};
}

void TControl::SetAnchors(TAnchors Value)
{
    FAnchors = Value;
    if (!Loading())
        RememberAnchorBase();
}

// Example: base Left 10, Right 60, parent width 200, so the distance is 140. With the parent now
// 300, left+right gives 10..160, right alone gives 110..160, and left alone or no anchors keeps
// 10..60. With the parent at 50, left+right gives 10..10, since the right edge may not pass the
// left.
void TControl::AnchorToParent(TSize ParentSize)
{
    // In 64 bits: a description may hold positions near the ends of the 32-bit range.
    auto Clamp = [](std::int64_t V) {
        return static_cast<int>(std::clamp<std::int64_t>(V, INT32_MIN, INT32_MAX));
    };
    auto Span = [&](bool Low, bool High, std::int64_t BaseLow, std::int64_t BaseHigh, std::int64_t BaseParent,
                    std::int64_t Parent) {
        const std::int64_t Distance = BaseParent - BaseHigh;  // to the far side, negative when past it
        if (High && Low)
            return std::pair{Clamp(BaseLow), Clamp(std::max(Parent - Distance, BaseLow))};
        if (High)
            return std::pair{Clamp(Parent - Distance - (BaseHigh - BaseLow)), Clamp(Parent - Distance)};
        return std::pair{Clamp(BaseLow), Clamp(BaseHigh)};
    };
    auto [L, R] = Span(FAnchors.Contains(akLeft), FAnchors.Contains(akRight), FAnchorBase.Left, FAnchorBase.Right,
                       FAnchorParentSize.Width, ParentSize.Width);
    auto [T, B] = Span(FAnchors.Contains(akTop), FAnchors.Contains(akBottom), FAnchorBase.Top, FAnchorBase.Bottom,
                       FAnchorParentSize.Height, ParentSize.Height);
    // ChangeBounds leaves the base untouched, so repeated resizes are always measured from the
    // same base and do not drift.
    ChangeBounds({L, T, R, B});
}

void TControl::SetCaption(const std::string& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    AdjustSize();
    Invalidate();
}

void TControl::SetColor(TColor Value)
{
    // Clears ParentColor before the early return, so setting even the current colour makes it
    // explicit.
    FParentColor = false;
    if (Value == FColor)
        return;
    FColor = Value;
    Invalidate();
}

void TControl::SetParentColor(bool Value)
{
    FParentColor = Value;
    Invalidate();
}

void TControl::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    Invalidate();
}

// Changes no painting; it only affects hit-testing and focus.
void TControl::SetEnabled(bool Value) { FEnabled = Value; }

void TControl::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustSize();
}

void TControl::AdjustSize()
{
    // Auto-sizing waits until loading ends and needs a widget set to measure with.
    if (!FAutoSize || Loading() || !WidgetSet)
        return;
    TSize S = AutoSizeExtent();
    ChangeBounds(TRect::FromBounds(Left(), Top(), S.Width, S.Height));
    // The auto-sized bounds become the new anchor base.
    RememberAnchorBase();
}

void TControl::Loaded()
{
    TComponent::Loaded();
    AdjustSize();
    // The base now reflects the final bounds read from the description.
    RememberAnchorBase();
}

void TControl::Invalidate()
{
    if (Loading())
        return;
    TCustomForm* Form = ParentForm();
    // Repaints the whole form window; does nothing until the form has a handle.
    if (Form && Form->HandleAllocated() && WidgetSet)
        WidgetSet->Invalidate(Form->Handle());
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

const TClassInfo& TGraphicControl::ClassInfo()
{
    static const TClassInfo Info{"TGraphicControl", &TControl::ClassInfo()};
    return Info;
}

const TClassInfo& TWinControl::ClassInfo()
{
    using namespace Published;
    static const TClassInfo Info{"TWinControl", &TControl::ClassInfo(), nullptr, {
        Integer("TabOrder", &TWinControl::SetTabOrder),
        Boolean("TabStop", &TWinControl::SetTabStop),
        Event("OnKeyPress", &TWinControl::OnKeyPress),
    }};
    return Info;
}

TWinControl::~TWinControl()
{
    // Iterates a copy, since SetParent erases each control from FControls through RemoveControl.
    for (TControl* C : std::vector(FControls))
        C->SetParent(nullptr);
}

void TWinControl::InsertControl(TControl* Control)
{
    // Appended last, so a newly inserted control is topmost.
    FControls.push_back(Control);
    Control->FParent = this;
    // A windowed child gets its handle at once if this control already has one; otherwise it is
    // created later through CreateHandle.
    if (auto* Win = dynamic_cast<TWinControl*>(Control); Win && HandleAllocated())
        Win->CreateHandle(FHandle);
    Control->Invalidate();
}

void TWinControl::RemoveControl(TControl* Control)
{
    // Invalidates while the parent link still exists, so the owning form can still be found.
    Control->Invalidate();
    std::erase(FControls, Control);
    Control->FParent = nullptr;
}

TControl* TWinControl::ControlAtPos(TPoint P) const
{
    // Scans from the topmost child down, so overlapping children resolve to the one drawn last.
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
        if ((*It)->Visible() && (*It)->Enabled() && (*It)->BoundsRect().Contains(P))
            return *It;
    return nullptr;
}

bool TWinControl::CanFocus() const { return Visible() && Enabled(); }

void TWinControl::SetFocus()
{
    if (HandleAllocated() && WidgetSet)
        WidgetSet->SetFocus(FHandle);
}

bool TWinControl::KeyPress(char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
    // Hands the key on to the window system after the handler has run.
    return false;
}

void TWinControl::CreateHandle(TWSHandle ParentHandle)
{
    // Creates no handle itself; passes the same ParentHandle on to each windowed child.
    for (TControl* C : FControls)
        if (auto* Win = dynamic_cast<TWinControl*>(C))
            Win->CreateHandle(ParentHandle);
}

void TWinControl::DestroyHandle()
{
    for (TControl* C : FControls)
        if (auto* Win = dynamic_cast<TWinControl*>(C))
            Win->DestroyHandle();
    // Children are released first, then HandleAllocated becomes false for this control.
    FHandle = 0;
}

void TWinControl::ClientSizeChanged()
{
    const TSize Size = ClientSize();
    // Every child, windowed or not, re-anchors against the new client size.
    for (TControl* C : FControls)
        C->AnchorToParent(Size);
}
