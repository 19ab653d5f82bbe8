// TiWinControl: the cascades of media, page notifications and the wheel
// down the tree of engine controls; invalidation in the enclosing container.

#include "pages/iControls.h"

#include "pages/ControlProperties.h"

// Takes the shared control properties and adds OnResize and Categories, which is streamed straight
// from the field.
const TClassInfo& TiWinControl::StaticClassInfo()
{
    static const TClassInfo info =
        TClassInfo::Make<TiWinControl>("TiWinControl", SharedControlProperties<TiWinControl>({
        Property("OnResize", &TiWinControl::OnResize),
        Property("Categories", &TiWinControl::categories_),
    }));
    return info;
}

TiWinControl::TiWinControl(TComponent* owner) : TWinControl(owner) {}

TiWinControl::~TiWinControl()
{
    // Removes itself from the group's member list, so the group keeps no entry for it.
    if (TiGroup* group = group_)
        group->RemoveMember(this);
}

std::vector<TComponentRef<TControl>> TiWinControl::EngineChildren() const
{
    // Returns a snapshot of references. Non-engine children are left out, and a child destroyed
    // during a cascade reads as null.
    std::vector<TComponentRef<TControl>> children;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        if (dynamic_cast<TiControl*>(child) || dynamic_cast<TiWinControl*>(child))
            children.emplace_back(child);
    }
    return children;
}

// --- Group ---

void TiWinControl::SetGroup(TiGroup* group)
{
    // The old bounds are taken first. Nothing is redrawn when the group does not change or the
    // control is being destroyed.
    const TRect before = BoundsRect();
    if (!MoveToGroup(this, group_, group) || IsDestroying())
        return;
    InvalidateInContainer(this, before);
    InvalidateInContainer(this, BoundsRect());
}

void TiWinControl::AttachGroup(TiGroup* group)
{
    // Only the field is set: the group keeps the member list.
    group_ = group;
}

// --- Mouse ---

void TiWinControl::MouseEnter()
{
    DoMouseEnter();
}

void TiWinControl::MouseLeave()
{
    DoMouseLeave();
}

void TiWinControl::DoMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TiWinControl::DoMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TiWinControl::FormMouseWheel(const TWheelMessage& message)
{
    DispatchMouseWheel(message);
}

// --- Painting and invalidation ---

void TiWinControl::PaintHandler(TCanvas& canvas)
{
    PaintTo(canvas);
}

void TiWinControl::PaintInto(TiBitmap24&) {}

void TiWinControl::InvalidateLocal(const TRect& r)
{
    // A visible window repaints its own area. A hidden one asks the enclosing container to compose
    // that area, in the parent's coordinates.
    if (Visible())
        InvalidateRect(r);
    else
        InvalidateInContainer(this, RectOffset(r, Left(), Top()));
}

void TiWinControl::Invalidate()
{
    TWinControl::Invalidate();
    // A hidden window shows nothing of its own: the container under it
    // composes the area without it.
    if (!Visible())
        InvalidateInContainer(this, BoundsRect());
}

void TiWinControl::SetBounds(int left, int top, int width, int height)
{
    // Unchanged bounds return early, so nothing is composed again.
    if (left == Left() && top == Top() && width == Width() && height == Height())
        return;
    const TRect before = BoundsRect();
    TWinControl::SetBounds(left, top, width, height);
    // Both the old and the new area are composed, so the area the move uncovers is also redrawn.
    InvalidateInContainer(this, before);
    InvalidateInContainer(this, BoundsRect());
}

// --- Cascades ---

namespace {

// Each engine child in turn: a windowless one gets onControl, a windowed one
// onWindow.
template<class OnControl, class OnWindow>
void Cascade(const std::vector<TComponentRef<TControl>>& children, OnControl onControl, OnWindow onWindow)
{
    // A null reference casts to null and matches neither branch, so destroyed children are
    // skipped.
    for (TControl* child : children) {
        if (auto* windowless = dynamic_cast<TiControl*>(child))
            onControl(*windowless);
        else if (auto* windowed = dynamic_cast<TiWinControl*>(child))
            onWindow(*windowed);
    }
}

} // namespace

void TiWinControl::LoadSelf(TiLoader*) {}

void TiWinControl::UnloadSelf() {}

void TiWinControl::LoadAll(TiLoader* loader)
{
    // Own media loads first, then the children's. loaded_ becomes true only after the whole
    // subtree has loaded.
    LoadSelf(loader);
    Cascade(EngineChildren(), [loader](TiControl& c) { c.Load(loader); }, [loader](TiWinControl& w) { w.LoadAll(loader); });
    loaded_ = true;
}

void TiWinControl::UnloadAll()
{
    // loaded_ is cleared before anything unloads. Own media unloads before the children's.
    loaded_ = false;
    UnloadSelf();
    Cascade(EngineChildren(), [](TiControl& c) { c.Unload(); }, [](TiWinControl& w) { w.UnloadAll(); });
}

void TiWinControl::DispatchMouseWheel(const TWheelMessage& message)
{
    Cascade(EngineChildren(), [&message](TiControl& c) { c.MouseWheel(message); },
            [&message](TiWinControl& w) { w.DispatchMouseWheel(message); });
}

void TiWinControl::BeforeShowAll()
{
    // hidden_ is cleared before the children hear BeforeShow.
    hidden_ = false;
    Cascade(EngineChildren(), [](TiControl& c) { c.BeforeShow(); }, [](TiWinControl& w) { w.BeforeShowAll(); });
}

void TiWinControl::AfterShowAll()
{
    Cascade(EngineChildren(), [](TiControl& c) { c.AfterShow(); }, [](TiWinControl& w) { w.AfterShowAll(); });
}

void TiWinControl::BeforeHideAll()
{
    Cascade(EngineChildren(), [](TiControl& c) { c.BeforeHide(); }, [](TiWinControl& w) { w.BeforeHideAll(); });
}

void TiWinControl::AfterHideAll()
{
    // hidden_ is set before the children hear AfterHide.
    hidden_ = true;
    Cascade(EngineChildren(), [](TiControl& c) { c.AfterHide(); }, [](TiWinControl& w) { w.AfterHideAll(); });
}
