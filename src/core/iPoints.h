#pragma once
// Points: integer pixels and real (double) positions, and the real rectangle
// they are tested against.

#include <cstdint>

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TiPointReal {
    double X = 0;
    double Y = 0;
    bool operator==(const TiPointReal&) const = default;
};

// A rectangle of doubles: left, top, width, height.
struct TiRectReal {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool operator==(const TiRectReal&) const = default;
};

TPoint MakePoint(int32_t x, int32_t y);
TiPointReal MakePointReal(double x, double y);
// Each coordinate to the nearest integer, ties to even.
TPoint PointRound(const TiPointReal& point);
TiPointReal PointToReal(const TPoint& point);
bool PointEqual(const TPoint& a, const TPoint& b);
bool PointEqual(const TiPointReal& a, const TiPointReal& b);
TiPointReal PointAdd(const TiPointReal& a, const TiPointReal& b);
// left <= x < left + width and top <= y < top + height.
bool PointInRect(const TiPointReal& point, const TiRectReal& rect);
