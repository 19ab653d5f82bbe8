/*
 * Builds, converts, compares and adds integer and real points, and tests a real point against a
 * real rectangle.
 */
#include "core/iPoints.h"

#include "core/iFunctions.h"

TPoint MakePoint(int32_t x, int32_t y)
{
    return {x, y};
}

TiPointReal MakePointReal(double x, double y)
{
    return {x, y};
}

TPoint PointRound(const TiPointReal& point)
{
    return {Round(point.X), Round(point.Y)};
}

TiPointReal PointToReal(const TPoint& point)
{
    return {double(point.X), double(point.Y)};
}

bool PointEqual(const TPoint& a, const TPoint& b)
{
    return a == b;
}

bool PointEqual(const TiPointReal& a, const TiPointReal& b)
{
    return a == b;
}

TiPointReal PointAdd(const TiPointReal& a, const TiPointReal& b)
{
    return {a.X + b.X, a.Y + b.Y};
}

bool PointInRect(const TiPointReal& point, const TiRectReal& rect)
{
    // Half-open: a point on the right or bottom edge is outside, and a width or height of 0 or
    // less holds no point.
    return rect.Left <= point.X && point.X < rect.Left + rect.Width && rect.Top <= point.Y &&
           point.Y < rect.Top + rect.Height;
}
