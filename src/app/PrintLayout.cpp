/*
 * Converts millimetre geometry to device pixels and fits an A4 sheet into a printable area,
 * keeping its proportion.
 */
#include "app/PrintLayout.h"

#include <algorithm>
#include <cmath>

int TiPageScale::Px(double mm) const
{
    return static_cast<int>(std::lround(mm * s_));
}

TRect TiPageScale::Rect(const TiMmRect& r) const
{
    const int left = Px(r.Left), top = Px(r.Top);
    // Example at 1 px/mm: Left 0.4 and Width 0.4 give left 0 and right Px(0.8) = 1, so the width
    // is 1 instead of Px(0.4) = 0.
    return MakeRect(left, top, Px(r.Left + r.Width) - left, Px(r.Top + r.Height) - top);
}

int TiPageScale::Points(double n) const
{
    return static_cast<int>(std::lround(n * s_));
}

TiA4Fit FitA4(int width, int height, int ppiX, int ppiY)
{
    if (width <= 0 || height <= 0 || ppiX <= 0 || ppiY <= 0)
        return {};
    const double inchesWide = double(width) / ppiX, inchesHigh = double(height) / ppiY;
    double w = 0, h = 0;
    // Example: 4800 × 6600 pixels at 600 ppi is 8 × 11 in. Since 210/297 ≈ 0.707 ≤ 0.727, the
    // height decides, giving 4667 × 6600 at about 22.22 px/mm.
    if (kA4Width / kA4Height <= inchesWide / inchesHigh) {
        // The height decides.
        w = inchesHigh * kA4Width / kA4Height * ppiX;
        h = inchesHigh * ppiY;
    } else {
        w = inchesWide * ppiX;
        h = inchesWide * kA4Height / kA4Width * ppiY;
    }
    TiA4Fit fit;
    fit.Width = static_cast<int>(std::lround(w));
    fit.Height = static_cast<int>(std::lround(h));
    fit.PixelsPerMm = std::min(fit.Height / kA4Height, fit.Width / kA4Width);
    return fit;
}
