#pragma once
// Straight copies between pixel memories of 24 and 32 bits, converting
// each pixel once on the way. Private to the platform layer: canvases over
// memory (the engine's buffers, the image a window paints into) take
// pictures this way instead of through a painter and temporary images.

#include "platform/PixelRows.h"

// Whether a copy between these memories is done straight: both 24 or 32
// bits (8-bit gray is not) and not the same memory (a copy within one
// buffer needs the picture taken first).
bool CanCopyPixelsStraight(const TPixelRows& source, const TPixelRows& dest);

// Copies width × height pixels from (sx, sy) of source to (dx, dy) of dest;
// the area must lie inside both. 24-bit pixels become opaque 32-bit ones,
// 32-bit pixels lose their fourth byte in 24 bits and keep it in 32.
void CopyPixels(const TPixelRows& source, int sx, int sy, const TPixelRows& dest, int dx, int dy, int width,
                int height);
