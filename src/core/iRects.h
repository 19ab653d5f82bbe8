#pragma once
// Rectangles and regions made of rectangles.
//
// A rectangle is left, top, WIDTH and HEIGHT (not right and bottom); it is
// empty when its width or height is 0 or less. Edges are computed in 64 bits,
// so rectangles near the 32-bit limits cannot overflow.

#include "core/Objects.h"
#include "core/iPoints.h"

#include <cstdint>
#include <vector>

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TRect&) const = default;
};

static_assert(sizeof(TRect) == 16, "a rectangle is four 32-bit integers");

// The name the scene engine uses for the same rectangle.
using TiRect = TRect;

// A rectangle given by its edges: left, top, right, bottom (right and bottom
// lie just outside it).
struct TRectBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const TRectBounds&) const = default;
};

TRect MakeRect(int32_t left, int32_t top, int32_t width, int32_t height);
bool RectEmpty(const TRect& r);
bool RectEqual(const TRect& a, const TRect& b);
// The common part; width and height never below 0.
TRect RectIntersect(const TRect& a, const TRect& b);
// The smallest rectangle holding both (an empty one holds nothing, so the
// union with it is the other).
TRect RectUnion(const TRect& a, const TRect& b);
// a lies wholly inside b; edges may touch.
bool RectInside(const TRect& a, const TRect& b);
// a and b do not overlap.
bool RectDisjoint(const TRect& a, const TRect& b);
TRect RectOffset(const TRect& r, int32_t dx, int32_t dy);
// point packs x in its low 16 bits and y in its high 16 bits (both signed).
bool RectHasPoint(const TRect& r, uint32_t point);
// Cuts r to bounds. When r's left or top moves, offset moves by as much (so
// it keeps pointing at the same source pixel). False when nothing is left;
// the empty result then has width or height 0.
bool ClipToRect(TPoint& offset, TRect& r, const TRect& bounds);
// Reduces a proposed move (dx, dy) of content so that it stays inside view:
// no edge of content passes the same edge of view. A move towards an edge
// already passed becomes 0.
void LimitScroll(int32_t& dx, int32_t& dy, const TRect& view, const TRect& content);
// The mirror: content (larger than its view) keeps covering view; no edge of
// view comes to lie outside content.
void LimitScrollOutside(int32_t& dx, int32_t& dy, const TRect& view, const TRect& content);
// The edges; a width or height of 0 or less gives right = left or bottom = top.
TRectBounds RectToBounds(const TRect& r);

// The same for real rectangles.
bool RectEmpty(const TiRectReal& r);
bool RectEqual(const TiRectReal& a, const TiRectReal& b);
TiRectReal RectIntersect(const TiRectReal& a, const TiRectReal& b);
TiRectReal RectUnion(const TiRectReal& a, const TiRectReal& b);
// Left and top rounded; width and height so that the right and bottom edges
// are rounded too (ties to even).
TRect RectRound(const TiRectReal& r);

// A region: a list of rectangles, kept free of repeated area when added with
// Include (the pieces of one Include may still overlap each other a little,
// which only means that area is drawn twice).
class TiRects : public TObject {
public:
    // Appends as is.
    void Add(const TRect& r);
    // Adds the part of r not covered yet: present rectangles that r covers
    // are dropped, and r is cut into pieces around the others.
    void Include(const TRect& r);
    // Includes the part of r outside hole.
    void IncludeOutside(const TRect& r, const TRect& hole);
    void Delete(int index);
    void Clear() { rects_.clear(); }
    int Count() const { return static_cast<int>(rects_.size()); }
    const TRect& Get(int index) const;
    void Set(int index, const TRect& r);

    auto begin() const { return rects_.begin(); }
    auto end() const { return rects_.end(); }

private:
    std::vector<TRect> rects_;
};
