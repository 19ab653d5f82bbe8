// TiControl: published properties, lookups, invalidation, bounds and
// visibility, media, page notifications, groups, z-order and painting
// outside a container. Mouse handling and drag-scrolling are in
// iControlsMouse.cpp.

#include "pages/iControls.h"

#include "imaging/iBitmapsOld.h"
#include "pages/ControlProperties.h"
#include "pages/iContainers.h"
#include "pages/iPages.h"
#include "platform/Canvases.h"
#include "platform/MenuClients.h"

#include <algorithm>

namespace {

// The first container from start up the parent chain (start included), and
// where start's client area lies in it.
TiContainer* ContainerFrom(TWinControl* start, TPoint& offset)
{
    // The offset adds up the Left and Top of every window passed before the container: start at
    // (10,20) inside a panel at (5,5) gives (15,25).
    offset = MakePoint(0, 0);
    for (TWinControl* window = start; window; window = window->Parent()) {
        if (auto* container = dynamic_cast<TiContainer*>(window))
            return container;
        offset.X += window->Left();
        offset.Y += window->Top();
    }
    return nullptr;
}

// Whether making group the group of control would close a loop of groups.
bool WouldLoop(const TControl* control, const TiGroup* group)
{
    // Walks up from group through the groups of groups; if control turns up, the assignment would
    // close a loop. A null group never loops.
    for (const TControl* link = group; link; link = GroupOf(link)) {
        if (link == control)
            return true;
    }
    return false;
}

} // namespace

// --- Lookups ---

TiContainer* FindContainer(const TControl* control)
{
    TPoint offset;
    // The search starts at the parent, because a control's bounds are in its parent's coordinates.
    return control ? ContainerFrom(control->Parent(), offset) : nullptr;
}

TiPages* FindPageSet(const TControl* control)
{
    for (TWinControl* window = control ? control->Parent() : nullptr; window; window = window->Parent()) {
        if (auto* pages = dynamic_cast<TiPages*>(window))
            return pages;
    }
    return nullptr;
}

TiLoader* FindLoader(const TControl* control)
{
    TiPages* pages = FindPageSet(control);
    return pages ? pages->Loader() : nullptr;
}

TiDirectorOld* FindDirector(const TControl* control)
{
    TiPages* pages = FindPageSet(control);
    return pages ? pages->Director() : nullptr;
}

TiGroup* GroupOf(const TControl* control)
{
    // Only these two control kinds have a group; every other control ends the chain.
    if (auto* windowless = dynamic_cast<const TiControl*>(control))
        return windowless->Group();
    if (auto* windowed = dynamic_cast<const TiWinControl*>(control))
        return windowed->Group();
    return nullptr;
}

bool IsVisibleChain(const TControl* control)
{
    // A control counts as visible only when it and every group above it are visible.
    for (; control; control = GroupOf(control)) {
        if (!control->Visible())
            return false;
    }
    return true;
}

bool InvalidateInContainer(const TControl* control, const TRect& r)
{
    TPoint offset;
    TiContainer* container = control ? ContainerFrom(control->Parent(), offset) : nullptr;
    if (!container)
        return false;
    // The rectangle moves from parent coordinates into container coordinates.
    container->InvalidateRect(RectOffset(r, offset.X, offset.Y));
    return true;
}

bool InvalidateDifferenceInContainer(const TControl* control, const TRect& a, const TRect& b)
{
    TPoint offset;
    TiContainer* container = control ? ContainerFrom(control->Parent(), offset) : nullptr;
    if (!container)
        return false;
    container->InvalidateDifference(RectOffset(a, offset.X, offset.Y), RectOffset(b, offset.X, offset.Y));
    return true;
}

// --- TiControl ---

const TClassInfo& TiControl::StaticClassInfo()
{
    static const TClassInfo info =
        TClassInfo::Make<TiControl>("TiControl", SharedControlProperties<TiControl>({
        Property("Align", &TiControl::Align, &TiControl::SetAlign),
        Property("OnScroll", &TiControl::OnScroll),
        Property("ScrollNow", &TiControl::ScrollNow).NotStored(),
        Property("ScrollCursor", &TiControl::ScrollCursor, &TiControl::SetScrollCursor),
        Property("ScrollGroup", &TiControl::ScrollGroup, &TiControl::SetScrollGroup),
        Property("ScrollSelf", &TiControl::ScrollSelf, &TiControl::SetScrollSelf),
        Property("ScrollWindow", &TiControl::ScrollWindow, &TiControl::SetScrollWindow),
        Property("ScrollBorder", &TiControl::ScrollBorder, &TiControl::SetScrollBorder),
        Property("OnTouchMenu", &TiControl::OnTouchMenu, &TiControl::SetOnTouchMenu),
        Property("OnTouchContext", &TiControl::OnTouchContext, &TiControl::SetOnTouchContext),
        Property("OnTouchContextText", &TiControl::touchContextText_),
        Property("Categories", &TiControl::categories_),
        Property("TagString", &TiControl::TagString),
        Property("TagReal", &TiControl::TagReal),
    }));
    return info;
}

TiControl::TiControl(TComponent* owner) : TControl(owner) {}

TiControl::~TiControl()
{
    beingDestroyed_ = true;
    // Destroyed in the middle of a scroll that set its own cursor, the control puts the saved
    // screen cursor back.
    if (scrollNow_ && scrollCursor_)
        SetScreenCursor(savedCursor_);
    if (TiGroup* group = group_)
        group->RemoveMember(this);
    group_ = nullptr;
    TWinControl* parent = Parent();
    // When the parent itself is being torn down, nothing is composed again.
    if (!parent || parent->IsDestroying())
        return;
    // Leave the parent now, while the container that has to compose the
    // area again can still be found.
    const TRect area = BoundsRect();
    TPoint offset;
    // Held as a reference and checked after SetParent, so the container is used only if it is
    // still there.
    TComponentRef<TiContainer> container = ContainerFrom(parent, offset);
    SetParent(nullptr);
    if (container)
        container->InvalidateRect(RectOffset(area, offset.X, offset.Y));
}

// --- Invalidation ---

void TiControl::InvalidateArea(const TRect& r)
{
    // Outside any container, a visible control asks its parent window to repaint r.
    if (!InvalidateInContainer(this, r) && Parent() && Visible())
        Parent()->InvalidateRect(r);
}

void TiControl::Invalidate()
{
    if (!InvalidateInContainer(this, GetVisibleRect()))
        TControl::Invalidate();
}

void TiControl::Repaint()
{
    Invalidate();
    TiContainer* container = FindContainer(this);
    // The window is updated at once only when nothing defers drawing; with AutoRefresh off, the
    // repaint waits for the owner's flush.
    if (Parent() && (!container || container->AutoRefresh()))
        Parent()->Update();
}

void TiControl::InvalidateIn(TWinControl* parent)
{
    TPoint offset;
    if (TiContainer* container = ContainerFrom(parent, offset))
        container->InvalidateRect(RectOffset(GetVisibleRect(), offset.X, offset.Y));
}

void TiControl::InvalidateLocal(const TRect& r, bool unclipped)
{
    // r is in the control's own coordinates: (0,0,10,10) on a control at Left 30, Top 40 becomes
    // (30,40,40,50). Unless unclipped is set, it is then cut to the group's clip.
    TRect area = RectOffset(r, Left(), Top());
    if (!unclipped)
        area = RectIntersect(area, GetVisibleRect());
    if (!InvalidateInContainer(this, area))
        TControl::Invalidate();
}

TRect TiControl::GetVisibleRect() const
{
    if (TiGroup* group = group_)
        return RectIntersect(BoundsRect(), group->GetClipRect());
    return BoundsRect();
}

void TiControl::SetBounds(int left, int top, int width, int height)
{
    if (left == Left() && top == Top() && width == Width() && height == Height())
        return;
    // Outside a container, the base class moves the control and repaints.
    if (!FindContainer(this)) {
        TControl::SetBounds(left, top, width, height);
        return;
    }
    // The container composes both areas from its buffer: the window's own
    // repaint of a moved control is not wanted.
    const TRect before = GetVisibleRect();
    // Both the area that was left and the area that is now covered are composed again.
    ApplyBounds(left, top, width, height);
    InvalidateInContainer(this, before);
    InvalidateInContainer(this, GetVisibleRect());
}

void TiControl::VisibleChanged()
{
    // Inside one of the page engine's windows, only the visible area is composed again.
    if (dynamic_cast<TiWinControl*>(Parent()))
        Invalidate();
    else
        TControl::VisibleChanged();
}

// --- Scroll position ---

int TiControl::GetScrollX() const
{
    return 0;
}

int TiControl::GetScrollY() const
{
    return 0;
}

void TiControl::SetScrollX(int) {}

void TiControl::SetScrollY(int) {}

// --- Media and page notifications ---

void TiControl::Load(TiLoader*)
{
    loaded_ = true;
}

void TiControl::Unload()
{
    loaded_ = false;
}

void TiControl::Reload()
{
    // Only a loaded control reloads, and it uses its page set's loader, which is null outside a
    // page set.
    if (!loaded_)
        return;
    Unload();
    Load(FindLoader(this));
}

void TiControl::MouseWheel(const TWheelMessage&) {}

void TiControl::FormMouseWheel(const TWheelMessage& message)
{
    MouseWheel(message);
}

void TiControl::BeforeShow()
{
    // showing_ is on from BeforeShow until AfterHide, so it is already true in AfterShow and still
    // true in BeforeHide.
    showing_ = true;
}

void TiControl::AfterShow() {}

void TiControl::BeforeHide() {}

void TiControl::AfterHide()
{
    showing_ = false;
}

void TiControl::GroupScrolled() {}

void TiControl::ShowContextText(const std::string&) {}

// --- Group ---

bool MoveToGroup(TControl* control, TComponentRef<TiGroup>& membership, TiGroup* group)
{
    // Moving to the same group or to a group that would loop changes nothing and returns false.
    if (group == membership.Get() || WouldLoop(control, group))
        return false;
    if (TiGroup* old = membership)
        old->RemoveMember(control);
    membership = group;
    if (group)
        group->AddMember(control);
    return true;
}

void TiControl::SetGroup(TiGroup* group)
{
    // The area is taken before the move, since the new group can change the clip and so the
    // visible rectangle.
    const TRect before = GetVisibleRect();
    // A control being destroyed still changes group but asks for no repaint.
    if (!MoveToGroup(this, group_, group) || IsDestroying())
        return;
    InvalidateArea(before);
    InvalidateArea(GetVisibleRect());
}

void TiControl::AttachGroup(TiGroup* group)
{
    group_ = group;
}

// --- Touch ---

void TiControl::SetOnTouchMenu(TComponent* item)
{
    // Only menu items are kept; anything else clears the link.
    touchMenu_ = dynamic_cast<TMenuItemClient*>(item) ? item : nullptr;
}

// --- Z-order ---

void TiControl::PlaceAbove(TControl* sibling)
{
    TWinControl* parent = Parent();
    if (!parent || !sibling || sibling == this || sibling->Parent() != parent)
        return;
    // The controls above sibling are collected, this one excepted. Bringing this control to the
    // front and then those controls again leaves it just above sibling: A S B T C becomes A S T B
    // C.
    std::vector<TComponentRef<TControl>> above;
    bool passed = false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (passed && control != this)
            above.emplace_back(control);
        passed = passed || control == sibling;
    }
    BringToFront();
    for (TControl* control : above) {
        if (control)
            control->BringToFront();
    }
}

void TiControl::PlaceAboveGroup(TiGroup* group)
{
    TWinControl* parent = Parent();
    if (!parent || !group)
        return;
    // Searching from the top, the first control that is the group or one of its windowless members
    // is the one this control goes just above.
    for (int i = parent->ControlCount() - 1; i >= 0; --i) {
        TControl* control = parent->Controls(i);
        if (control == this)
            continue;
        const bool member = dynamic_cast<TiControl*>(control) && GroupOf(control) == group;
        if (control == group || member) {
            PlaceAbove(control);
            return;
        }
    }
}

// --- Painting outside a container ---

void TiControl::PaintControl(TCanvas& canvas)
{
    // The buffer reaches from the parent's origin to the control's far
    // corner, so that Paint draws the control at its own bounds.
    const int64_t right = int64_t(Left()) + Width();
    const int64_t bottom = int64_t(Top()) + Height();
    // A control that lies wholly left of or above the parent's origin, or has no size, is not
    // painted.
    if (right < 1 || bottom < 1 || Width() < 1 || Height() < 1)
        return;
    TiBitmap24 buffer;
    buffer.SetUseDIBSection(true);
    // A control at Left 10 with Width 50 gets a buffer 60 wide, and covers its columns 10 to 59.
    buffer.SetSize(int32_t(right), int32_t(bottom));
    const TRect area = RectIntersect(BoundsRect(), MakeRect(0, 0, buffer.Width(), buffer.Height()));
    if (RectEmpty(area))
        return;
    // The canvas's coordinates are the control's own.
    canvas.CopyTo(RectOffset(area, -Left(), -Top()), buffer.PixelRows(), area.Left, area.Top);
    buffer.SetClipArea(area);
    Paint(buffer);
    // The painted area goes back to the canvas, and a focus rectangle is then drawn round the
    // whole control.
    canvas.Draw(area.Left - Left(), area.Top - Top(), buffer.PixelRows(), area);
    canvas.DrawFocusRect(MakeRect(0, 0, Width(), Height()));
}
