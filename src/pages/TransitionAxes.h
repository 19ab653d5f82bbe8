#pragma once
// The four directions of the move and cover transitions as an axis and a
// sign: up and down move along the rows (a vertical axis), left and right
// along the columns; right and down run forward, toward growing coordinates,
// up and left back toward 0. A transition describes its slices once, in
// lengths along the axis, and the same description serves every direction,
// on drawing targets and in buffers alike.

#include "core/iRects.h"
#include "imaging/iAligns.h"

#include <cstdint>

class TiBitmap24;

class TTransitionAxis {
public:
    explicit TTransitionAxis(TiDirection direction);

    bool Vertical() const { return vertical_; }
    // Right and down: toward growing coordinates.
    bool Forward() const { return forward_; }

    // Of a horizontal and a vertical value (sizes or coordinates), the one
    // along the axis and the one across it.
    int32_t Along(int32_t horizontal, int32_t vertical) const { return vertical_ ? vertical : horizontal; }
    int32_t Across(int32_t horizontal, int32_t vertical) const { return vertical_ ? horizontal : vertical; }
    // The picture's visible length along the axis.
    int32_t Length(const TiBitmap24& picture) const;

    // The picture's slice [first, end) along the axis, whole across it.
    TRect Slice(const TiBitmap24& picture, int32_t first, int32_t end) const;
    // The rectangle from along over length on the axis, and from across over
    // breadth across it.
    TRect Band(int32_t along, int32_t length, int32_t across, int32_t breadth) const;
    // The point (x, y) moved by along on the axis.
    int32_t X(int32_t x, int32_t along) const { return vertical_ ? x : x + along; }
    int32_t Y(int32_t y, int32_t along) const { return vertical_ ? y + along : y; }

private:
    bool vertical_;
    bool forward_;
};
