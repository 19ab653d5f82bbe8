#include "core/iRects.h"

#include "core/iFunctions.h"
#include "core/iTypes.h"

#include <algorithm>
#include <limits>

namespace {

int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Integer edges are 64-bit, so they cannot overflow.
int64_t RightOf(const TRect& r)
{
    return int64_t(r.Left) + r.Width;
}

int64_t BottomOf(const TRect& r)
{
    return int64_t(r.Top) + r.Height;
}

double RightOf(const TiRectReal& r)
{
    return r.Left + r.Width;
}

double BottomOf(const TiRectReal& r)
{
    return r.Top + r.Height;
}

// The rectangle between the edges given; sizes never below 0.
template<class Rect, class Edge>
Rect FromEdges(Edge left, Edge top, Edge right, Edge bottom);

template<>
TRect FromEdges(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return {Saturate(left), Saturate(top), Saturate(std::max<int64_t>(right - left, 0)),
            Saturate(std::max<int64_t>(bottom - top, 0))};
}

template<>
TiRectReal FromEdges(double left, double top, double right, double bottom)
{
    return {left, top, std::max(right - left, 0.0), std::max(bottom - top, 0.0)};
}

TRect RectFromEdges(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return FromEdges<TRect>(left, top, right, bottom);
}

// The same algebra serves integer and real rectangles.
template<class Rect>
Rect IntersectOf(const Rect& a, const Rect& b)
{
    using Edge = decltype(RightOf(a));
    return FromEdges<Rect, Edge>(std::max<Edge>(a.Left, b.Left), std::max<Edge>(a.Top, b.Top),
                                 std::min(RightOf(a), RightOf(b)), std::min(BottomOf(a), BottomOf(b)));
}

template<class Rect>
Rect UnionOf(const Rect& a, const Rect& b)
{
    using Edge = decltype(RightOf(a));
    if (RectEmpty(a))
        return b;
    if (RectEmpty(b))
        return a;
    return FromEdges<Rect, Edge>(std::min<Edge>(a.Left, b.Left), std::min<Edge>(a.Top, b.Top),
                                 std::max(RightOf(a), RightOf(b)), std::max(BottomOf(a), BottomOf(b)));
}

// One axis of a scroll limit: a move towards higher coordinates may go as far
// as upLimit, one towards lower as far as downLimit (a limit on the wrong side
// of 0 means the edge is passed already, and the move becomes 0).
void LimitMove(int32_t& delta, int64_t downLimit, int64_t upLimit)
{
    if (delta > 0)
        delta = static_cast<int32_t>(std::clamp<int64_t>(upLimit, 0, delta));
    else if (delta < 0)
        delta = static_cast<int32_t>(std::clamp<int64_t>(downLimit, delta, 0));
}

} // namespace

TRect MakeRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return {left, top, width, height};
}

bool RectEmpty(const TRect& r)
{
    return r.Width <= 0 || r.Height <= 0;
}

bool RectEqual(const TRect& a, const TRect& b)
{
    return a == b;
}

TRect RectIntersect(const TRect& a, const TRect& b)
{
    return IntersectOf(a, b);
}

TRect RectUnion(const TRect& a, const TRect& b)
{
    return UnionOf(a, b);
}

bool RectInside(const TRect& a, const TRect& b)
{
    return a.Left >= b.Left && a.Top >= b.Top && RightOf(a) <= RightOf(b) && BottomOf(a) <= BottomOf(b);
}

bool RectDisjoint(const TRect& a, const TRect& b)
{
    return a.Left >= RightOf(b) || RightOf(a) <= b.Left || a.Top >= BottomOf(b) || BottomOf(a) <= b.Top;
}

TRect RectOffset(const TRect& r, int32_t dx, int32_t dy)
{
    return {Saturate(int64_t(r.Left) + dx), Saturate(int64_t(r.Top) + dy), r.Width, r.Height};
}

bool RectHasPoint(const TRect& r, uint32_t point)
{
    const int64_t x = static_cast<int16_t>(point & 0xFFFF);
    const int64_t y = static_cast<int16_t>(point >> 16);
    return r.Left <= x && x < RightOf(r) && r.Top <= y && y < BottomOf(r);
}

bool ClipToRect(TPoint& offset, TRect& r, const TRect& bounds)
{
    const TRect clipped = RectIntersect(r, bounds);
    offset.X = Saturate(int64_t(offset.X) + clipped.Left - r.Left);
    offset.Y = Saturate(int64_t(offset.Y) + clipped.Top - r.Top);
    r = clipped;
    return !RectEmpty(r);
}

void LimitScroll(int32_t& dx, int32_t& dy, const TRect& view, const TRect& content)
{
    LimitMove(dx, int64_t(view.Left) - content.Left, RightOf(view) - RightOf(content));
    LimitMove(dy, int64_t(view.Top) - content.Top, BottomOf(view) - BottomOf(content));
}

void LimitScrollOutside(int32_t& dx, int32_t& dy, const TRect& view, const TRect& content)
{
    LimitMove(dx, RightOf(view) - RightOf(content), int64_t(view.Left) - content.Left);
    LimitMove(dy, BottomOf(view) - BottomOf(content), int64_t(view.Top) - content.Top);
}

TRectBounds RectToBounds(const TRect& r)
{
    return {r.Left, r.Top, Saturate(std::max<int64_t>(RightOf(r), r.Left)),
            Saturate(std::max<int64_t>(BottomOf(r), r.Top))};
}

// --- Real rectangles ---

bool RectEmpty(const TiRectReal& r)
{
    return r.Width <= 0 || r.Height <= 0;
}

bool RectEqual(const TiRectReal& a, const TiRectReal& b)
{
    return a == b;
}

TiRectReal RectIntersect(const TiRectReal& a, const TiRectReal& b)
{
    return IntersectOf(a, b);
}

TiRectReal RectUnion(const TiRectReal& a, const TiRectReal& b)
{
    return UnionOf(a, b);
}

TRect RectRound(const TiRectReal& r)
{
    const int64_t left = Round(r.Left);
    const int64_t top = Round(r.Top);
    return {Saturate(left), Saturate(top), Saturate(Round(r.Left + r.Width) - left),
            Saturate(Round(r.Top + r.Height) - top)};
}

// --- TiRects ---

namespace {

// The pieces of p outside e, which overlaps it: the band above e over p's full
// width, then beside e to the left and to the right down to p's bottom, then
// the band below e over p's full width. Pieces of height 0 are left out; a
// side piece of width 0 is kept (it covers nothing).
std::vector<TRect> PiecesOutside(TRect p, const TRect& e)
{
    std::vector<TRect> pieces;
    auto keep = [&pieces](int64_t left, int64_t top, int64_t right, int64_t bottom) {
        if (bottom > top)
            pieces.push_back(RectFromEdges(left, top, right, bottom));
    };
    if (e.Top >= p.Top) {
        keep(p.Left, p.Top, RightOf(p), e.Top);
        p = RectFromEdges(p.Left, e.Top, RightOf(p), BottomOf(p));
    }
    if (e.Left >= p.Left)
        keep(p.Left, p.Top, e.Left, BottomOf(p));
    if (RightOf(p) >= RightOf(e))
        keep(RightOf(e), p.Top, RightOf(p), BottomOf(p));
    if (BottomOf(p) >= BottomOf(e))
        keep(p.Left, BottomOf(e), RightOf(p), BottomOf(p));
    return pieces;
}

// Cuts the pending rectangles around e, which belongs to the region. Returns
// true when e lies inside a pending rectangle: e is then redundant and the
// caller drops it (the pending list may already be cut around it, but the
// rectangle holding e covers that area).
bool CutPendingAround(std::vector<TRect>& pending, const TRect& e)
{
    size_t j = 0;
    while (j < pending.size()) {
        const TRect p = pending[j];
        if (RectDisjoint(e, p)) {
            ++j;
        } else if (RectInside(e, p)) {
            return true;
        } else if (RectInside(p, e)) {
            pending.erase(pending.begin() + static_cast<ptrdiff_t>(j));
        } else {
            const std::vector<TRect> pieces = PiecesOutside(p, e);
            // The first piece takes p's place and is looked at again (it is
            // disjoint from e now); the others wait at the end.
            if (pieces.empty()) {
                pending.erase(pending.begin() + static_cast<ptrdiff_t>(j));
            } else {
                pending[j] = pieces.front();
                pending.insert(pending.end(), pieces.begin() + 1, pieces.end());
            }
        }
    }
    return false;
}

} // namespace

void TiRects::Add(const TRect& r)
{
    rects_.push_back(r);
}

void TiRects::Include(const TRect& r)
{
    if (RectEmpty(r))
        return;
    std::vector<TRect> pending {r};
    size_t i = 0;
    while (i < rects_.size()) {
        if (CutPendingAround(pending, rects_[i]))
            rects_.erase(rects_.begin() + static_cast<ptrdiff_t>(i));
        else
            ++i;
    }
    rects_.insert(rects_.end(), pending.begin(), pending.end());
}

void TiRects::IncludeOutside(const TRect& r, const TRect& hole)
{
    if (RectEmpty(r) || RectInside(r, hole))
        return;
    // Only the part of the hole inside r counts: a hole reaching past r must
    // not make the pieces reach past r as well.
    const TRect cut = RectIntersect(hole, r);
    if (RectEmpty(cut)) {
        Include(r);
        return;
    }
    for (const TRect& piece : PiecesOutside(r, cut))
        Include(piece);
}

void TiRects::Delete(int index)
{
    CheckListIndex(index, Count());
    rects_.erase(rects_.begin() + index);
}

const TRect& TiRects::Get(int index) const
{
    CheckListIndex(index, Count());
    return rects_[index];
}

void TiRects::Set(int index, const TRect& r)
{
    CheckListIndex(index, Count());
    rects_[index] = r;
}
