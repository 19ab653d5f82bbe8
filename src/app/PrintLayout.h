#pragma once
// Page geometry of printouts: an A4 sheet laid out in millimetres from its
// top-left corner, drawn at a scale in device pixels per millimetre, and
// fitted into a printer's printable area.

#include "core/iRects.h"

// A4, in millimetres.
inline constexpr double kA4Width = 210.0;
inline constexpr double kA4Height = 297.0;

// A rectangle in millimetres.
struct TiMmRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// Millimetres to device pixels at s pixels per millimetre.
class TiPageScale {
public:
    explicit TiPageScale(double pixelsPerMm) : s_(pixelsPerMm) {}

    double PixelsPerMm() const { return s_; }
    // A length or coordinate, rounded to the nearest pixel.
    int Px(double mm) const;
    // Each edge rounded on its own, the size being the difference, so that
    // rectangles that touch in millimetres touch in pixels.
    TRect Rect(const TiMmRect& r) const;
    // The sheet's size in pixels.
    int PageWidth() const { return Px(kA4Width); }
    int PageHeight() const { return Px(kA4Height); }
    // A font size of n × s points, rounded (the content fonts use n = 2).
    int Points(double n) const;

private:
    double s_;
};

// The A4 sheet fitted into a printable area of width × height pixels at
// ppiX × ppiY pixels per inch, its proportion kept.
struct TiA4Fit {
    int Width = 0;
    int Height = 0;
    double PixelsPerMm = 0;
};
TiA4Fit FitA4(int width, int height, int ppiX, int ppiY);
