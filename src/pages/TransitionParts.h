#pragma once
// Parts of pictures as the transitions copy them: rows [first, end) and
// columns [first, end) of a picture, copied to a drawing target or into a
// buffer. Sizes are the pictures' visible sizes; an empty part copies
// nothing.

#include "core/iRects.h"

#include <cstdint>

class TCanvas;
class TiBitmap24;

// Rows first .. end - 1, the whole width.
TRect PictureRows(const TiBitmap24& picture, int32_t first, int32_t end);
// Columns first .. end - 1, the whole height.
TRect PictureColumns(const TiBitmap24& picture, int32_t first, int32_t end);
// into := picture, drawn whole (its view and clip area reset to the whole
// picture); without a picture a black one of the size of sizeOf. False, and
// into left as it is, when there is neither.
bool CopyPicture(TiBitmap24& into, const TiBitmap24* picture, const TiBitmap24* sizeOf);
// A plain block copy of part of picture to (x, y) of the drawing target.
void CopyToDC(TCanvas& dc, TiBitmap24& picture, const TRect& part, int32_t x, int32_t y);
// The same part copied into buffer at (x, y), within its clip area.
void CopyToBuffer(TiBitmap24& buffer, const TiBitmap24& picture, const TRect& part, int32_t x,
                  int32_t y);
