#pragma once
// How far a drag may move something: the limits of drag-scrolling.
//
// slInside keeps the moving rectangle inside its bounds; slOutside keeps a
// moving rectangle that is larger than its bounds covering them (content
// behind a viewport); slNone does not limit. Each axis is limited on its own;
// a move towards an edge that is already passed becomes 0.

#include "core/iRects.h"
#include "components/EnumNames.h"

#include <cstdint>

enum class TiScrollBorder { slNone, slInside, slOutside };
HEARTH_ENUM_NAMES(TiScrollBorder, "slNone", "slInside", "slOutside");

void LimitScrollBy(int32_t& dx, int32_t& dy, const TRect& bounds, const TRect& moving, TiScrollBorder border);
