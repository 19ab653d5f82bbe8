#include "core/Exceptions.h"
#include "core/iRects.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <random>
#include <vector>

std::ostream& operator<<(std::ostream& stream, const TRect& r)
{
    return stream << "(" << r.Left << "," << r.Top << "," << r.Width << "," << r.Height << ")";
}

TEST(Rects, IntersectUnionInsideDisjoint)
{
    const TRect a = MakeRect(0, 0, 10, 10);
    EXPECT_EQ(RectIntersect(a, MakeRect(5, -5, 10, 10)), MakeRect(5, 0, 5, 5));
    EXPECT_EQ(RectIntersect(a, MakeRect(20, 30, 5, 5)), MakeRect(20, 30, 0, 0)); // never below 0
    EXPECT_EQ(RectUnion(a, MakeRect(5, -5, 10, 10)), MakeRect(0, -5, 15, 15));
    // An empty rectangle holds nothing, wherever it lies.
    EXPECT_EQ(RectUnion(a, MakeRect(100, 100, 0, 5)), a);
    EXPECT_EQ(RectUnion(MakeRect(-50, 0, 5, -1), a), a);

    EXPECT_TRUE(RectInside(MakeRect(0, 0, 10, 10), a)); // edges may touch
    EXPECT_TRUE(RectInside(MakeRect(2, 3, 8, 7), a));
    EXPECT_FALSE(RectInside(MakeRect(2, 3, 9, 7), a));
    EXPECT_TRUE(RectDisjoint(MakeRect(10, 0, 5, 5), a)); // starts at the right edge
    EXPECT_TRUE(RectDisjoint(MakeRect(-5, 0, 5, 5), a));
    EXPECT_TRUE(RectDisjoint(MakeRect(0, 10, 5, 5), a));
    EXPECT_TRUE(RectDisjoint(MakeRect(0, -5, 5, 5), a));
    EXPECT_FALSE(RectDisjoint(MakeRect(9, 9, 5, 5), a));
    EXPECT_TRUE(RectEqual(RectOffset(a, 3, -4), MakeRect(3, -4, 10, 10)));
    EXPECT_FALSE(RectEqual(a, MakeRect(0, 0, 10, 11)));

    // Edges past the 32-bit range do not wrap round.
    const TRect far = MakeRect(std::numeric_limits<int32_t>::max() - 5, 0, 100, 10);
    EXPECT_FALSE(RectDisjoint(far, MakeRect(std::numeric_limits<int32_t>::max() - 1, 0, 1, 1)));
    EXPECT_EQ(RectToBounds(far).Right, std::numeric_limits<int32_t>::max());
}

TEST(Rects, PackedPointsAndBounds)
{
    const TRect r = MakeRect(-10, 5, 20, 10);
    auto packed = [](int x, int y) { return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16; };
    EXPECT_TRUE(RectHasPoint(r, packed(-10, 5)));
    EXPECT_TRUE(RectHasPoint(r, packed(9, 14)));
    EXPECT_FALSE(RectHasPoint(r, packed(10, 14)));
    EXPECT_FALSE(RectHasPoint(r, packed(0, 15)));
    EXPECT_FALSE(RectHasPoint(r, packed(-11, 5)));

    EXPECT_EQ(RectToBounds(r), (TRectBounds {-10, 5, 10, 15}));
    EXPECT_EQ(RectToBounds(MakeRect(3, 4, -2, 0)), (TRectBounds {3, 4, 3, 4}));
}

TEST(Rects, ClipToRectMovesTheOffsetWithTheCutEdges)
{
    TPoint offset {100, 200};
    TRect r = MakeRect(-5, -3, 20, 10);
    EXPECT_TRUE(ClipToRect(offset, r, MakeRect(0, 0, 10, 10)));
    EXPECT_EQ(r, MakeRect(0, 0, 10, 7));
    EXPECT_EQ(offset, (TPoint {105, 203}));

    // Cutting the right and bottom edges leaves the offset.
    offset = {0, 0};
    r = MakeRect(4, 4, 20, 20);
    EXPECT_TRUE(ClipToRect(offset, r, MakeRect(0, 0, 10, 10)));
    EXPECT_EQ(r, MakeRect(4, 4, 6, 6));
    EXPECT_EQ(offset, (TPoint {0, 0}));

    r = MakeRect(20, 0, 5, 5);
    EXPECT_FALSE(ClipToRect(offset, r, MakeRect(0, 0, 10, 10)));
    EXPECT_EQ(r.Width, 0);
}

TEST(Rects, LimitScrollKeepsContentInsideOrCovering)
{
    struct Case {
        TRect view, content;
        int dx, dy;
        int insideDx, insideDy;   // LimitScroll
        int outsideDx, outsideDy; // LimitScrollOutside
    };
    const TRect view = MakeRect(0, 0, 100, 100);
    for (const Case& c : {
             // A small box inside the view: moves until its edges touch the view's.
             Case{view, MakeRect(10, 20, 30, 30), 100, 100, 60, 50, 0, 0},
             Case{view, MakeRect(10, 20, 30, 30), -100, -5, -10, -5, 0, 0},
             Case{view, MakeRect(70, 70, 30, 30), 5, 5, 0, 0, 0, 0}, // touching already
             // Already past an edge: a move further that way becomes 0.
             Case{view, MakeRect(-10, 0, 30, 30), -3, 0, 0, 0, 0, 0},
             Case{view, MakeRect(-10, 0, 30, 30), 3, 0, 3, 0, 3, 0},
             // Large content behind the view: moves until it would uncover the view.
             Case{view, MakeRect(-50, -20, 300, 300), 80, 80, 0, 0, 50, 20},
             Case{view, MakeRect(-50, -20, 300, 300), -200, -500, 0, 0, -150, -180},
             Case{view, MakeRect(-50, 0, 300, 300), 10, 10, 0, 0, 10, 0},
         }) {
        SCOPED_TRACE(testing::Message() << c.content << " by " << c.dx << "," << c.dy);
        int32_t dx = c.dx, dy = c.dy;
        LimitScroll(dx, dy, c.view, c.content);
        EXPECT_EQ(dx, c.insideDx);
        EXPECT_EQ(dy, c.insideDy);
        dx = c.dx;
        dy = c.dy;
        LimitScrollOutside(dx, dy, c.view, c.content);
        EXPECT_EQ(dx, c.outsideDx);
        EXPECT_EQ(dy, c.outsideDy);
    }
}

TEST(Rects, RealRectangles)
{
    const TiRectReal a {0.5, 0.5, 2, 2};
    EXPECT_EQ(RectIntersect(a, TiRectReal {1.5, 0, 5, 1}), (TiRectReal {1.5, 0.5, 1, 0.5}));
    EXPECT_EQ(RectIntersect(a, TiRectReal {5, 5, 1, 1}).Width, 0);
    EXPECT_EQ(RectUnion(a, TiRectReal {1.5, 0, 5, 1}), (TiRectReal {0.5, 0, 6, 2.5}));
    EXPECT_EQ(RectUnion(a, TiRectReal {9, 9, 0, 1}), a);
    EXPECT_TRUE(RectEqual(a, TiRectReal {0.5, 0.5, 2, 2}));

    // Left 0.5 → 0, right 2.5 → 2; top 1.5 → 2, bottom 3.5 → 4.
    EXPECT_EQ(RectRound(TiRectReal {0.5, 1.5, 2, 2}), MakeRect(0, 2, 2, 2));
    EXPECT_EQ(RectRound(TiRectReal {-0.4, 2.6, 1.2, 0.8}), MakeRect(0, 3, 1, 0));
}

namespace {

// Which pixels of a small grid a set of rectangles covers.
constexpr int gridSize = 24;
using TCoverage = std::vector<bool>;

void Cover(TCoverage& coverage, const TRect& r, bool covered = true)
{
    for (int y = std::max(r.Top, 0); y < std::min(r.Top + r.Height, gridSize); ++y)
        for (int x = std::max(r.Left, 0); x < std::min(r.Left + r.Width, gridSize); ++x)
            coverage[y * gridSize + x] = covered;
}

TCoverage CoverageOf(const TiRects& region)
{
    TCoverage coverage(gridSize * gridSize);
    for (const TRect& r : region)
        Cover(coverage, r);
    return coverage;
}

std::vector<TRect> Rects(const TiRects& region)
{
    return {region.begin(), region.end()};
}

// A rectangle within the grid, sometimes empty or reaching past it.
TRect RandomRect(std::mt19937& random)
{
    auto coordinate = [&] { return int(random() % (gridSize + 4)) - 2; };
    auto size = [&] { return int(random() % 14) - 1; };
    return MakeRect(coordinate(), coordinate(), size(), size());
}

} // namespace

TEST(TiRects, IncludeKeepsWhatIsThereAndAddsThePiecesOutside)
{
    TiRects region;
    region.Include(MakeRect(0, 0, 10, 10));
    region.Include(MakeRect(5, 5, 10, 10));
    EXPECT_EQ(Rects(region), (std::vector<TRect> {MakeRect(0, 0, 10, 10), MakeRect(10, 5, 5, 10),
                                                  MakeRect(5, 10, 10, 5)}));
    // Already covered: nothing is added. Empty: ignored.
    region.Include(MakeRect(2, 2, 5, 5));
    region.Include(MakeRect(50, 50, 0, 10));
    EXPECT_EQ(region.Count(), 3);
    // A rectangle covering everything is all that stays.
    region.Include(MakeRect(-1, -1, 20, 20));
    EXPECT_EQ(Rects(region), (std::vector<TRect> {MakeRect(-1, -1, 20, 20)}));

    // A rectangle inside the new one is dropped for it.
    TiRects inner;
    inner.Include(MakeRect(4, 4, 2, 2));
    inner.Include(MakeRect(0, 0, 10, 10));
    EXPECT_EQ(Rects(inner), (std::vector<TRect> {MakeRect(0, 0, 10, 10)}));

    // The band above, the side down to the bottom, the band below: the side
    // piece and the band below share (0, 8)-(4, 12).
    TiRects cut;
    cut.Include(MakeRect(4, 4, 4, 4));
    cut.Include(MakeRect(0, 2, 6, 10));
    EXPECT_EQ(Rects(cut), (std::vector<TRect> {MakeRect(4, 4, 4, 4), MakeRect(0, 2, 6, 2),
                                               MakeRect(0, 4, 4, 8), MakeRect(0, 8, 6, 4)}));

    // Side pieces are kept for their height even when their width is 0.
    TiRects edges;
    edges.Include(MakeRect(0, 0, 10, 10));
    edges.Include(MakeRect(0, 5, 10, 10));
    EXPECT_EQ(Rects(edges), (std::vector<TRect> {MakeRect(0, 0, 10, 10), MakeRect(0, 5, 0, 10),
                                                 MakeRect(10, 5, 0, 10), MakeRect(0, 10, 10, 5)}));
}

TEST(TiRects, IncludedAreaIsCoveredExactlyAndNewPiecesAvoidOldRectangles)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
        TiRects region;
        TCoverage expected(gridSize * gridSize);
        for (int step = 0; step < 12; ++step) {
            const TRect r = RandomRect(random);
            const std::vector<TRect> before = Rects(region);
            region.Include(r);
            if (!RectEmpty(r))
                Cover(expected, r);
            ASSERT_EQ(CoverageOf(region), expected) << "including " << r;

            // The rectangles kept from before stay first, unchanged; what was
            // added overlaps none of them.
            const std::vector<TRect> after = Rects(region);
            size_t kept = 0;
            for (const TRect& old : before) {
                if (kept < after.size() && after[kept] == old)
                    ++kept;
            }
            for (size_t i = kept; i < after.size(); ++i) {
                EXPECT_GT(after[i].Height, 0) << after[i];
                for (size_t k = 0; k < kept; ++k)
                    ASSERT_TRUE(RectDisjoint(after[i], after[k])) << after[i] << " overlaps " << after[k];
            }
        }
    }
}

TEST(TiRects, IncludeOutsideLeavesTheHoleOut)
{
    TiRects region;
    region.IncludeOutside(MakeRect(0, 0, 10, 10), MakeRect(3, 3, 4, 4));
    // The band below is cut around the side pieces already there.
    EXPECT_EQ(Rects(region), (std::vector<TRect> {MakeRect(0, 0, 10, 3), MakeRect(0, 3, 3, 7),
                                                  MakeRect(7, 3, 3, 7), MakeRect(0, 7, 0, 3),
                                                  MakeRect(3, 7, 4, 3), MakeRect(10, 7, 0, 3)}));
    TiRects none;
    none.IncludeOutside(MakeRect(2, 2, 3, 3), MakeRect(0, 0, 10, 10));
    none.IncludeOutside(MakeRect(2, 2, 0, 3), MakeRect(50, 50, 1, 1));
    EXPECT_EQ(none.Count(), 0);
    // A hole that misses r leaves r whole, and nothing reaches past r.
    TiRects whole;
    whole.IncludeOutside(MakeRect(0, 0, 10, 10), MakeRect(20, 20, 5, 5));
    EXPECT_EQ(Rects(whole), (std::vector<TRect> {MakeRect(0, 0, 10, 10)}));

    std::mt19937 random(99);
    for (int round = 0; round < 2000; ++round) {
        const TRect r = RandomRect(random), hole = RandomRect(random);
        TiRects outside;
        outside.IncludeOutside(r, hole);
        TCoverage expected(gridSize * gridSize);
        if (!RectEmpty(r)) {
            Cover(expected, r);
            if (!RectEmpty(hole))
                Cover(expected, hole, false);
        }
        ASSERT_EQ(CoverageOf(outside), expected) << r << " outside " << hole;
    }
}

TEST(TiRects, ListOperations)
{
    TiRects region;
    region.Clear(); // an empty region stays empty
    EXPECT_EQ(region.Count(), 0);
    region.Add(MakeRect(0, 0, 5, 5));
    region.Add(MakeRect(0, 0, 5, 5)); // Add takes it as it is
    region.Set(1, MakeRect(1, 1, 1, 1));
    EXPECT_EQ(region.Get(1), MakeRect(1, 1, 1, 1));
    region.Delete(0);
    EXPECT_EQ(Rects(region), (std::vector<TRect> {MakeRect(1, 1, 1, 1)}));
    EXPECT_THROW(region.Get(1), EListError);
    EXPECT_THROW(region.Set(-1, MakeRect(0, 0, 1, 1)), EListError);
    EXPECT_THROW(region.Delete(1), EListError);
    region.Clear();
    EXPECT_EQ(region.Count(), 0);
}
