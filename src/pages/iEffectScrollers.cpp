/*
 * Ties a thumb to a TiGroup, converting between thumb pixels and the group's member pixels through
 * one ratio per axis. Binding registers the scroller with the group and fits the thumb from the
 * group's bounds and its members' bounds, and GroupScrolled refits it whenever the members move. A
 * drag or a wheel turn goes through ScrollBy, which moves the thumb along its axis and shifts the
 * members to minus the thumb's position times the ratio; ClampScroll keeps a drag along the axis
 * and on the track. While a stream is read, binding waits for Loaded.
 */
#include "pages/iEffectScrollers.h"

#include "imaging/iBitmapsOld.h"
#include "components/Properties.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The thumb's colours: dragged, under the mouse, and (black at the
// transparency kIdleAlpha) at rest.
constexpr TColor kDraggedColor = 7837597;
constexpr TColor kHoveredColor = 3501779;
constexpr uint8_t kLineAlpha = 178;
constexpr uint8_t kIdleAlpha = 230;

int Rounded(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

const TClassInfo& TiEffectScroller::StaticClassInfo()
{
    using C = TiEffectScroller;
    static const TClassInfo info = TClassInfo::Make<C>("TiEffectScroller", {
        Property("OnPaint", &C::OnPaint),
        Property("ScrollGroupControl", &C::ScrollGroupControl, &C::SetScrollGroupControl),
        Property("ScrollType", &C::ScrollType, &C::SetScrollType),
        Property("ScrollX", &C::ScrollX, &C::SetScrollX),
        Property("ScrollY", &C::ScrollY, &C::SetScrollY),
        Property("ScrollXPage", &C::ScrollXPage, &C::SetScrollXPage),
        Property("ScrollYPage", &C::ScrollYPage, &C::SetScrollYPage),
        Property("ScrollMouseOver", &C::ScrollMouseOver).NotStored(),
    });
    return info;
}

TiEffectScroller::TiEffectScroller(TComponent* owner) : TiControl(owner) {}

TiEffectScroller::~TiEffectScroller()
{
    if (TiGroup* group = group_)
        group->RemoveScroller(this);
}

// --- Binding ---

void TiEffectScroller::SetScrollGroupControl(TiGroup* group)
{
    if (group == group_.Get())
        return;
    // The old group drops this scroller before the new one is stored, so the scroller is
    // registered with at most one group at a time.
    if (TiGroup* old = group_)
        old->RemoveScroller(this);
    group_ = group;
    // While the stream is read the group may not have its members yet.
    if (group && !IsLoading())
        Bind();
}

void TiEffectScroller::Loaded()
{
    TiControl::Loaded();
    if (group_)
        Bind();
}

void TiEffectScroller::Bind()
{
    TiGroup* group = group_;
    // Registration comes first, then the group recalculates its scroll data, and only then is the
    // thumb fitted from it.
    group->AddScroller(this);
    group->RecalcScroll();
    UpdateFromGroup();
}

TiEffectScroller::TAxisFit TiEffectScroller::FitAxis(int track, int groupStart, int groupLength, int membersStart,
                                                     int membersLength)
{
    // Members that fit the track leave the thumb filling it.
    TAxisFit fit;
    // A track of 0 or less, or members no longer than the track, leave Position 0 and Ratio 1,
    // with the thumb as long as the track.
    if (track <= 0 || track >= membersLength) {
        fit.Page = track;
        return fit;
    }
    // With a track of 100, a group length of 200, and members 800 long starting 320 before the
    // group: Page is floor(100·200/800) = 25, Position is round(320·100/800) = 40, and Ratio is 8.
    fit.Page = static_cast<int>(std::floor(double(track) * groupLength / membersLength));
    fit.Position = Rounded(double(groupStart - membersStart) * track / membersLength);
    fit.Ratio = double(membersLength) / track;
    return fit;
}

void TiEffectScroller::UpdateFromGroup()
{
    TiGroup* group = group_;
    if (!group)
        return;
    const TRect members = group->MembersBounds();
    const TAxisFit horz = FitAxis(Width(), group->Left(), group->Width(), members.Left, members.Width);
    // The page is set before the position because SetScrollX clamps against Width() minus the
    // page.
    SetScrollXPage(horz.Page);
    SetScrollX(horz.Position);
    horzRatio_ = horz.Ratio;
    const TAxisFit vert = FitAxis(Height(), group->Top(), group->Height(), members.Top, members.Height);
    SetScrollYPage(vert.Page);
    SetScrollY(vert.Position);
    vertRatio_ = vert.Ratio;
}

void TiEffectScroller::GroupScrolled()
{
    UpdateFromGroup();
}

// --- Thumb ---

void TiEffectScroller::SetScrollType(TiEffectScrollerType value)
{
    if (value == scrollType_)
        return;
    scrollType_ = value;
    Invalidate();
}

void TiEffectScroller::SetThumb(int& field, int value, int limit)
{
    // Clamped to 0..limit and repainted only on a change. For the page setters the limit is int's
    // maximum, so only negatives are cut. When the page is longer than the track the limit is
    // negative, and the position becomes 0.
    value = std::max(0, std::min(value, limit));
    if (value == field)
        return;
    field = value;
    Invalidate();
}

void TiEffectScroller::SetScrollX(int value)
{
    SetThumb(scrollX_, value, Width() - scrollXPage_);
}

void TiEffectScroller::SetScrollY(int value)
{
    SetThumb(scrollY_, value, Height() - scrollYPage_);
}

void TiEffectScroller::SetScrollXPage(int value)
{
    SetThumb(scrollXPage_, value, std::numeric_limits<int>::max());
}

void TiEffectScroller::SetScrollYPage(int value)
{
    SetThumb(scrollYPage_, value, std::numeric_limits<int>::max());
}

TRect TiEffectScroller::ThumbRect() const
{
    if (scrollType_ == TiEffectScrollerType::isScrollX)
        return MakeRect(scrollX_, 0, scrollXPage_, Height());
    return MakeRect(0, scrollY_, Width(), scrollYPage_);
}

// --- Mouse ---

bool TiEffectScroller::HitTest(int x, int y) const
{
    if (!TiControl::HitTest(x, y))
        return false;
    const TRect thumb = ThumbRect();
    // The far edges are summed in 64 bits so that a thumb near the end of int's range does not
    // overflow the comparison.
    return x >= thumb.Left && y >= thumb.Top && int64_t(x) < int64_t(thumb.Left) + thumb.Width &&
           int64_t(y) < int64_t(thumb.Top) + thumb.Height;
}

bool TiEffectScroller::CanScroll() const
{
    return true;
}

void TiEffectScroller::ClampScroll(int& dx, int& dy, TiScrollBorder border)
{
    TiControl::ClampScroll(dx, dy, border);
    // Unbound, only the base limits apply.
    if (!group_)
        return;
    if (scrollType_ == TiEffectScrollerType::isScrollX)
        dy = 0;
    else
        dx = 0;
    // Keeps scrollX_ + dx within 0..Width() − page: with position 10, page 30 and width 100, dx
    // may range from −10 to 60.
    dx = std::min(std::max(dx, -scrollX_), Width() - scrollXPage_ - scrollX_);
    dy = std::min(std::max(dy, -scrollY_), Height() - scrollYPage_ - scrollY_);
}

void TiEffectScroller::ScrollBy(int& dx, int& dy, TiScrollBorder border)
{
    TiControl::ScrollBy(dx, dy, border);
    TiGroup* group = group_;
    if (!group)
        return;
    // The amounts as the base left them move the thumb.
    scrollX_ += dx;
    scrollY_ += dy;
    // The members' shift becomes minus the thumb's position in members'
    // pixels.
    if (scrollType_ == TiEffectScrollerType::isScrollX)
        group->ShiftMembers(-Rounded(scrollX_ * horzRatio_) - group->ScrollX(), 0, TiScrollBorder::slOutside);
    else
        group->ShiftMembers(0, -Rounded(scrollY_ * vertRatio_) - group->ScrollY(), TiScrollBorder::slOutside);
    Invalidate();
}

void TiEffectScroller::MouseWheel(const TWheelMessage& message)
{
    int dx = 0;
    // A delta of 120 gives dy = −12, moving the thumb 12 pixels back; a negative delta moves it
    // forward. dx stays 0.
    int dy = -(message.Delta / 10);
    ScrollBy(dx, dy, TiScrollBorder::slNone);
}

void TiEffectScroller::DoMouseEnter()
{
    // The flag selects the hovered colour in PaintBar.
    scrollMouseOver_ = true;
    Invalidate();
    TiControl::DoMouseEnter();
}

void TiEffectScroller::DoMouseLeave()
{
    scrollMouseOver_ = false;
    Invalidate();
    TiControl::DoMouseLeave();
}

void TiEffectScroller::DoLButtonDown(const TMouseMessage& message)
{
    // The drag state is read before and after the base handles the press, and the thumb is
    // repainted only when that state changed, since its colour shows dragging.
    const bool dragging = ScrollNow();
    TiControl::DoLButtonDown(message);
    if (ScrollNow() != dragging)
        Invalidate();
}

void TiEffectScroller::DoLButtonUp(const TMouseMessage& message)
{
    const bool dragging = ScrollNow();
    TiControl::DoLButtonUp(message);
    if (ScrollNow() != dragging)
        Invalidate();
}

// --- Drawing ---

void TiEffectScroller::Paint(TiBitmap24& buffer)
{
    if (OnPaint) {
        // A handler replaces the built-in drawing entirely.
        OnPaint(this, &buffer);
        return;
    }
    PaintBar(buffer);
}

void TiEffectScroller::PaintBar(TiBitmap24& buffer) const
{
    // Along the axis and across it: a horizontal bar is a vertical one with
    // the axes swapped.
    const bool vertical = scrollType_ == TiEffectScrollerType::isScrollY;
    const int start = vertical ? Top() : Left();
    const int length = vertical ? Height() : Width();
    const int side = vertical ? Left() : Top();
    const int thickness = vertical ? Width() : Height();
    const int position = vertical ? scrollY_ : scrollX_;
    const int page = vertical ? scrollYPage_ : scrollXPage_;
    // The track line is one pixel thick and runs through the middle of the bar's thickness.
    const int centre = side + thickness / 2;
    const auto bar = [vertical](int along, int alongLength, int across, int acrossLength) {
        return vertical ? MakeRect(across, along, acrossLength, alongLength)
                        : MakeRect(along, across, alongLength, acrossLength);
    };
    const auto line = [&buffer](const TRect& r) { buffer.FillRectAlpha(r, clBlack, kLineAlpha); };

    // With position 10 and page 30 along the axis: the track line runs for 8 pixels, a cap sits at
    // 10, the body covers 26 pixels from 12, a cap sits at 39, and the track resumes at 42.
    line(bar(start, position - 2, centre, 1));
    line(bar(start + position, 1, side, thickness));
    const TRect body = bar(start + position + 2, page - 4, side, thickness);
    // Dragged wins over hovered; at rest the body is black blended with kIdleAlpha.
    if (ScrollNow())
        buffer.FillRect(body, kDraggedColor);
    else if (scrollMouseOver_)
        buffer.FillRect(body, kHoveredColor);
    else
        buffer.FillRectAlpha(body, clBlack, kIdleAlpha);
    line(bar(start + position + page - 1, 1, side, thickness));
    // Reaches past the end; the clip keeps it inside the scroller.
    line(bar(start + position + page + 2, length, centre, 1));
}
