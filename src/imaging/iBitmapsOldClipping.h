#pragma once
// How the page-engine buffers cut a copy, a blend or a filter to what may be
// drawn, and where the result lies in memory.
//
// A copy: the source rectangle (moved by the source's View origin) is cut to
// the source buffer, and what is cut from its left or top moves the
// destination point with it; then the destination rectangle (moved by the
// destination's View origin) is cut to the destination's ClipArea (moved the
// same way) and to the buffer itself, and what is cut from its left or top
// moves the source rectangle. With a mask the source is cut first, the mask
// rectangle follows the source's cut and size, is cut the same way, and the
// source takes over the mask's final cut and size.

#include "imaging/iBitmapsOld.h"

#include <cstdint>

// A cut copy in buffer coordinates (top-down), never empty.
struct TiBlit {
    int32_t SourceLeft = 0;
    int32_t SourceTop = 0;
    int32_t MaskLeft = 0;
    int32_t MaskTop = 0;
    int32_t DestLeft = 0;
    int32_t DestTop = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// False when nothing is left to draw (or a buffer is empty).
bool ClipBlit(const TiBitmapAbstract& source, const TRect& sourceRect,
              const TiBitmapAbstract& dest, int32_t x, int32_t y, TiBlit& blit);
bool ClipMaskedBlit(const TiBitmapAbstract& source, const TRect& sourceRect,
                    const TiBitmapAbstract& mask, const TRect& maskRect,
                    const TiBitmapAbstract& dest, int32_t x, int32_t y, TiBlit& blit);
// A filter's rectangle (moved by the View origin) cut to ClipArea and to the
// buffer; false when empty.
bool ClipFilter(const TiBitmapAbstract& buffer, const TRect& r, TRect& result);

// The memory of a top-down rectangle: rows in memory order (its bottom row
// first), Stride bytes apart.
struct TiRowRun {
    uint8_t* First = nullptr;
    int32_t Stride = 0;
};
TiRowRun RowRunOf(const TiBitmapAbstract& buffer, int32_t left, int32_t top, int32_t height);
