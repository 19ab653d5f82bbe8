/*
 * Tests point rounding, conversion, addition and equality, and PointInRect, which treats a real
 * rectangle as half-open.
 */
#include "core/iPoints.h"

#include <gtest/gtest.h>

TEST(Points, RoundConvertAddAndHitTest)
{
    EXPECT_EQ(PointRound(MakePointReal(2.5, -3.5)), MakePoint(2, -4)); // ties to even
    EXPECT_EQ(PointRound(MakePointReal(0.51, -0.49)), MakePoint(1, 0));
    EXPECT_EQ(PointToReal(MakePoint(3, -4)), MakePointReal(3, -4));
    EXPECT_TRUE(PointEqual(PointAdd(MakePointReal(1, 2), MakePointReal(0.5, -2)), MakePointReal(1.5, 0)));
    EXPECT_FALSE(PointEqual(MakePoint(1, 2), MakePoint(2, 1)));

    // The left and top edges belong to the rectangle, the right and bottom not.
    const TiRectReal r {0.5, 0.5, 2, 2};
    EXPECT_TRUE(PointInRect(MakePointReal(0.5, 0.5), r));
    EXPECT_TRUE(PointInRect(MakePointReal(2.49, 2.49), r));
    EXPECT_FALSE(PointInRect(MakePointReal(2.5, 1), r));
    EXPECT_FALSE(PointInRect(MakePointReal(1, 2.5), r));
    EXPECT_FALSE(PointInRect(MakePointReal(1, 0.49), r));
    // A rectangle of height 0 has no inside, so PointInRect is false for it.
    EXPECT_FALSE(PointInRect(MakePointReal(1, 1), TiRectReal {0, 0, 5, 0}));
}
