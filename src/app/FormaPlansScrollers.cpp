// The title's scroll bars, drawn the same way wherever they are: a thin
// track line, the thumb, and three grip lines across the thumb's middle.

#include "app/FormaPlans.h"

#include "imaging/iBitmapsOld.h"
#include "pages/iEffectScrollers.h"

namespace {

// Thumb fills the thumb. Line draws the grip lines and, on a disabled vertical bar, also the
// thumb's outline.
struct TBarColors {
    TColor Thumb;
    TColor Line;
};

constexpr TColor cTrackColor = 15331055;

// The states are checked in this order. A disabled bar gets its colours even while scrolling or
// under the mouse, and scrolling takes priority over hovering.
TBarColors BarColors(const TiEffectScroller& scroller)
{
    if (!scroller.Enabled())
        return {16777215, 13948631};
    if (scroller.ScrollNow())
        return {10396323, clWhite};
    if (scroller.ScrollMouseOver())
        return {1051327, clWhite};
    return {15396847, 6515566};
}

} // namespace

void TiFormaPlans::scroller_paint(TiEffectScroller* scroller, TiBitmap24* bitmap)
{
    if (!scroller || !bitmap)
        return;
    const int L = scroller->Left();
    const int T = scroller->Top();
    const int W = scroller->Width();
    const int H = scroller->Height();
    const TBarColors colors = BarColors(*scroller);
    // A vertical bar's track is a 1-pixel line down the bar's middle. The thumb spans the full
    // width, starting ScrollY pixels down and ScrollYPage pixels tall.
    if (scroller->ScrollType() == TiEffectScrollerType::isScrollY) {
        bitmap->FillRect(MakeRect(L + W / 2, T, 1, H), cTrackColor);
        const TRect thumb = MakeRect(L, T + scroller->ScrollY(), W, scroller->ScrollYPage());
        bitmap->FillRect(thumb, colors.Thumb);
        if (!scroller->Enabled()) {
            bitmap->FillRect(MakeRect(thumb.Left, thumb.Top, thumb.Width, 1), colors.Line);
            bitmap->FillRect(MakeRect(thumb.Left, thumb.Top + thumb.Height - 1, thumb.Width, 1), colors.Line);
            bitmap->FillRect(MakeRect(thumb.Left, thumb.Top, 1, thumb.Height), colors.Line);
            bitmap->FillRect(MakeRect(thumb.Left + thumb.Width - 1, thumb.Top, 1, thumb.Height), colors.Line);
        }
        // The three grip lines lie 2 pixels apart around the thumb's middle, inset 4 pixels on
        // each side. A thumb at 20 with height 30 has its middle at 35 and gets lines at 33, 35
        // and 37.
        const int centre = thumb.Top + thumb.Height / 2;
        for (const int y : {centre - 2, centre, centre + 2})
            bitmap->FillRect(MakeRect(L + 4, y, W - 8, 1), colors.Line);
        return;
    }
    // A horizontal bar is the same turned sideways: the track runs across its middle, the thumb
    // starts at ScrollX and is ScrollXPage wide, and the grip lines stand upright.
    bitmap->FillRect(MakeRect(L, T + H / 2, W, 1), cTrackColor);
    const TRect thumb = MakeRect(L + scroller->ScrollX(), T, scroller->ScrollXPage(), H);
    bitmap->FillRect(thumb, colors.Thumb);
    const int centre = thumb.Left + thumb.Width / 2;
    for (const int x : {centre - 2, centre, centre + 2})
        bitmap->FillRect(MakeRect(x, T + 4, 1, H - 8), colors.Line);
}
