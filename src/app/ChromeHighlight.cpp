/*
 * Animates the hover highlight through an integer phase. Start sets phase 1, Step moves one frame
 * on and recomputes Amount, and Fade moves a pulse phase onto a negative fading phase. Phases
 * 2..13 form the pulse (2 gives 0.25, 8 gives -0.25), and 14 wraps back to 2. Negative phases
 * climb to 0, where the surface is still.
 */
#include "app/ChromeHighlight.h"

#include <algorithm>
#include <cmath>

void TiChromeHighlight::Start()
{
    Phase = 1;
    Amount = 0.4;
}

void TiChromeHighlight::Fade()
{
    const int p = Phase;
    if (p < 1 || p > 14)
        return;
    // Each pulse phase maps to the fading phase with the same amount. For example, 3 goes to -5
    // (both 0.1667), 7 to -2 (both -0.1667), and 1 to -7, which keeps the flash's 0.4.
    if (p <= 5)
        Phase = p - 8;
    else if (p <= 8)
        Phase = 5 - p;
    else if (p <= 11)
        Phase = p - 11;
    else
        Phase = 8 - p;
}

bool TiChromeHighlight::Step()
{
    if (Phase == 0)
        return false;
    ++Phase;
    // Fading from below stops at -3 by jumping to 0; fading from above climbs through -2 and -1 to
    // 0.
    if (Phase == -3)
        Phase = 0;
    else if (Phase >= 14)
        Phase = 2;
    Amount = HighlightAmount(Phase);
    return true;
}

double HighlightAmount(int p)
{
    if (p == 0)
        return 0;
    if (p < -6)
        return (-p - 6) * 0.15 + 0.25;
    if (p < -3)
        return (-p - 3) * 0.25 / 3;
    if (p < 0)
        return (p + 3) * 0.25 / 3 - 0.25;
    if (p <= 2)
        return (2 - p) * 0.15 + 0.25;
    if (p <= 8)
        return (1 - (p - 2) / 3.0) * 0.25;
    return ((p - 8) / 3.0 - 1) * 0.25;
}

TColor HighlightedColor(TColor color, double amount)
{
    if (amount == 0)
        return color;
    const TColor rgb = ColorToRGB(color);
    const uint32_t value = RGBToHSV(rgb) >> 24 & 0xFF;
    if (value > 50)
        amount = -amount;
    const auto shifted = [&](int shift) {
        const double moved = std::round(double(rgb >> shift & 0xFF) + amount * 128);
        return TColor(std::clamp(int(moved), 0, 255)) << shift;
    };
    return shifted(0) | shifted(8) | shifted(16);
}
