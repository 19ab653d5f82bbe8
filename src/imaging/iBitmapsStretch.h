#pragma once
// Resampling a whole bitmap into the whole of another, in integers only:
// positions are fixed point with 24 fraction bits, weights have 12.
//
// smSampled picks source pixels; smFiltered averages the source pixels a
// destination pixel covers when reducing and interpolates linearly between
// neighbours when enlarging. Rows travel in the intermediate forms of the
// style conversion (8-bit gray or 32-bit colour, all four bytes filtered
// alike); the horizontal pass works on single rows, the vertical pass then
// combines them.

#include "imaging/iBitmaps.h"

// Both bitmaps prepared, of different sizes. Raises "stretch style not
// supported" for any mode other than smSampled and smFiltered.
void StretchBitmap(const TiBitmap& source, TiBitmap& dest, int mode);
