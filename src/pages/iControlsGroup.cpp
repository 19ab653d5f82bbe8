// TiGroup: members, clipping, member scrolling and moving with the group.

#include "pages/iControls.h"

#include "core/Exceptions.h"
#include "components/Properties.h"

#include <algorithm>

// Builds the class description once, on first call. ScrollX and ScrollY are NotStored, so they are
// never written to the stream; on load, SetScrollX and SetScrollY only record the value.
const TClassInfo& TiGroup::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiGroup>("TiGroup", {
        Property("OnScrollGroup", &TiGroup::OnScrollGroup),
        Property("GroupClip", &TiGroup::GroupClip, &TiGroup::SetGroupClip),
        Property("ScrollMembers", &TiGroup::ScrollMembers, &TiGroup::SetScrollMembers),
        Property("ScrollX", &TiGroup::ScrollX, &TiGroup::SetScrollX).NotStored(),
        Property("ScrollY", &TiGroup::ScrollY, &TiGroup::SetScrollY).NotStored(),
    });
    return info;
}

TiGroup::TiGroup(TComponent* owner) : TiControl(owner) {}

// Each member is detached through AttachGroup, which sets no group and redraws nothing. The
// dynamic_cast picks the windowless or windowed base, because each keeps its own group field.
TiGroup::~TiGroup()
{
    for (TControl* member : members_) {
        if (auto* windowless = dynamic_cast<TiControl*>(member))
            windowless->AttachGroup(nullptr);
        else if (auto* windowed = dynamic_cast<TiWinControl*>(member))
            windowed->AttachGroup(nullptr);
    }
    members_.clear();
    scrollers_.clear();
}

// --- Members ---

void TiGroup::AddMember(TControl* control)
{
    // A null control is ignored. The linear search keeps each control at most once, so adding it
    // twice leaves one entry.
    if (!control)
        return;
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [control](const TComponentRef<TControl>& m) { return m.Get() == control; });
    if (found == members_.end())
        members_.emplace_back(control);
}

void TiGroup::RemoveMember(TControl* control)
{
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [control](const TComponentRef<TControl>& m) { return m.Get() == control; });
    if (found != members_.end())
        members_.erase(found);
}

// The index is checked against the live list. For example, index 3 with three members throws "List
// index out of bounds (3)".
TControl* TiGroup::Members(int index) const
{
    if (index < 0 || index >= MemberCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return members_[static_cast<size_t>(index)];
}

// Starts from an empty rectangle and unions each member's bounds into it. Entries whose control is
// gone read as null and are skipped.
TRect TiGroup::MembersBounds() const
{
    TRect bounds;
    for (TControl* member : members_) {
        if (member)
            bounds = RectUnion(bounds, member->BoundsRect());
    }
    return bounds;
}

// --- Scrollers ---

void TiGroup::AddScroller(TiControl* scroller)
{
    const auto found = std::find_if(scrollers_.begin(), scrollers_.end(),
                                    [scroller](const TComponentRef<TiControl>& s) { return s.Get() == scroller; });
    // The scroller is added only when it is not null and not already listed, so GroupScrolled
    // reaches each scroller once per shift.
    if (scroller && found == scrollers_.end())
        scrollers_.emplace_back(scroller);
}

void TiGroup::RemoveScroller(TiControl* scroller)
{
    const auto found = std::find_if(scrollers_.begin(), scrollers_.end(),
                                    [scroller](const TComponentRef<TiControl>& s) { return s.Get() == scroller; });
    if (found != scrollers_.end())
        scrollers_.erase(found);
}

// --- Clipping ---

TRect TiGroup::GetClipRect() const
{
    // Without GroupClip, members are clipped to the visible rectangle only. With it, ClipRect is
    // moved into parent coordinates and intersected. For example, a group at (100, 50) with
    // ClipRect (10, 10, 80, 40) clips to (110, 60, 80, 40) inside the visible rectangle.
    const TRect visible = GetVisibleRect();
    if (!groupClip_)
        return visible;
    return RectIntersect(visible, RectOffset(clipRect_, Left(), Top()));
}

void TiGroup::SetClipRect(const TRect& r)
{
    if (r == clipRect_)
        return;
    // The old clip area is taken before clipRect_ changes, so the area it no longer covers can be
    // composed again.
    const TRect before = RectOffset(clipRect_, Left(), Top());
    clipRect_ = r;
    // While GroupClip is off, ClipRect does not affect drawing, so the new value is stored without
    // redrawing.
    if (!groupClip_)
        return;
    // When there is a container, both one-sided differences are composed. Otherwise the whole
    // group is invalidated.
    const TRect after = RectOffset(clipRect_, Left(), Top());
    // What was clipped and is not any more, and the other way round.
    if (InvalidateDifferenceInContainer(this, before, after))
        InvalidateDifferenceInContainer(this, after, before);
    else
        Invalidate();
}

void TiGroup::SetGroupClip(bool value)
{
    if (value == groupClip_)
        return;
    groupClip_ = value;
    // Turning GroupClip on or off only changes what lies inside the bounds but outside ClipRect,
    // so only that part is composed. Without a container, the whole group is invalidated.
    if (!InvalidateDifferenceInContainer(this, BoundsRect(), RectOffset(clipRect_, Left(), Top())))
        Invalidate();
}

// --- Member scrolling ---

void TiGroup::SetScrollX(int value)
{
    if (value == scrollX_)
        return;
    // ShiftMembers moves members by the difference, for example from 10 to 30 by 20, and adds its
    // move to scrollX_. The assignment after it then stores exactly value.
    if (!IsLoading())
        ShiftMembers(value - scrollX_, 0, TiScrollBorder::slNone);
    scrollX_ = value;
}

void TiGroup::SetScrollY(int value)
{
    if (value == scrollY_)
        return;
    if (!IsLoading())
        ShiftMembers(0, value - scrollY_, TiScrollBorder::slNone);
    scrollY_ = value;
}

void TiGroup::RecalcScroll()
{
    // The scroll is the offset of the members' union from the group's corner. For example, group
    // Left 100 and members' Left 80 give ScrollX -20.
    const TRect members = MembersBounds();
    scrollX_ = members.Left - Left();
    scrollY_ = members.Top - Top();
}

void TiGroup::ClampMembers(int& dx, int& dy, TiScrollBorder border)
{
    // The members' limit applies only when the group drags them and has any. They are measured
    // against the group's own bounds.
    if (scrollMembers_ && !members_.empty())
        LimitScrollBy(dx, dy, BoundsRect(), MembersBounds(), border);
    // A group that also moves itself is further limited by its own group's bounds, or else by its
    // parent's client area. With neither, the limit uses an empty rectangle.
    if (!ScrollSelf())
        return;
    TRect bounds;
    if (TiGroup* group = Group())
        bounds = group->BoundsRect();
    else if (Parent())
        bounds = MakeRect(0, 0, Parent()->Width(), Parent()->Height());
    LimitScrollBy(dx, dy, bounds, BoundsRect(), border);
}

void TiGroup::ShiftMembers(int dx, int dy, TiScrollBorder border)
{
    // movingSelf_ is set while the group moves itself. TiGroup::SetBounds calls ShiftMembers, and
    // without this guard the members would be moved a second time.
    if (movingSelf_)
        return;
    ClampMembers(dx, dy, border);
    // The loop walks a copy of the list, so a member's SetBounds that changes membership does not
    // disturb the iteration.
    for (TControl* member : std::vector<TComponentRef<TControl>>(members_.begin(), members_.end())) {
        if (member)
            member->SetBounds(member->Left() + dx, member->Top() + dy, member->Width(), member->Height());
    }
    // The scroll accumulates the move after ClampMembers has limited it, not the move that was
    // asked for.
    scrollX_ += dx;
    scrollY_ += dy;
    // The scrollers are also walked from a copy.
    for (TiControl* scroller : std::vector<TComponentRef<TiControl>>(scrollers_.begin(), scrollers_.end())) {
        if (scroller)
            scroller->GroupScrolled();
    }
    if (ScrollSelf()) {
        movingSelf_ = true;
        SetBounds(Left() + dx, Top() + dy, Width(), Height());
        movingSelf_ = false;
    }
    if (OnScrollGroup)
        OnScrollGroup(this, dx, dy);
}

// --- TiControl ---

void TiGroup::Paint(TiBitmap24&) {}

bool TiGroup::CanScroll() const
{
    // A group can be dragged when the base flags allow it or when it shifts its members.
    return TiControl::CanScroll() || scrollMembers_;
}

void TiGroup::ScrollBy(int& dx, int& dy, TiScrollBorder border)
{
    // The base call limits dx and dy and leaves the move it made. The members are then shifted by
    // that move, limited again inside ShiftMembers.
    TiControl::ScrollBy(dx, dy, border);
    if (scrollMembers_)
        ShiftMembers(dx, dy, border);
}

void TiGroup::SetBounds(int left, int top, int width, int height)
{
    // The shift is taken before the base SetBounds changes Left and Top. For example, moving from
    // Left 100 to 130 shifts the members by 30.
    const int dx = left - Left();
    const int dy = top - Top();
    TiControl::SetBounds(left, top, width, height);
    // While the stream is read the group has no members yet, and its
    // position is not a shift of them.
    if (!IsLoading())
        ShiftMembers(dx, dy, TiScrollBorder::slNone);
}
