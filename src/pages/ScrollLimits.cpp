/*
 * Applies the chosen scroll border to a drag step (dx, dy) by handing it to the matching limiting
 * routine.
 */
#include "pages/ScrollLimits.h"

void LimitScrollBy(int32_t& dx, int32_t& dy, const TRect& bounds, const TRect& moving, TiScrollBorder border)
{
    switch (border) {
    case TiScrollBorder::slNone:
        // Without a border the step is left as it came.
        break;
    case TiScrollBorder::slInside:
        LimitScroll(dx, dy, bounds, moving);
        break;
    case TiScrollBorder::slOutside:
        LimitScrollOutside(dx, dy, bounds, moving);
        break;
    }
}
