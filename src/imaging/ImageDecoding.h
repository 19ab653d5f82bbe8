#pragma once
// What every picture reader shares: the largest picture it accepts, and the
// fresh start of the bitmap it decodes into.
//
// Picture files come from archives and folders we do not control, so a reader
// checks the size a header claims before it allocates anything for it: a
// damaged or hostile header must not make the program reserve gigabytes.

#include "imaging/iBitmaps.h"

#include <cstdint>
#include <string>

// Neither side may exceed this many pixels...
constexpr int64_t MaxImageSide = 16384;
// ...and the whole picture not this many (64 MiB at 32 bits a pixel).
constexpr int64_t MaxImagePixels = 16 * 1024 * 1024;

// Raises prefix + "image too large" when the size is beyond the limits above.
// A size of 0 or less is left to the reader (each has its own text for it).
void CheckImageSize(const std::string& prefix, int64_t width, int64_t height);

// Empties the bitmap (its storage stays) and prepares it afresh at the
// style and size, so the pixels are allocated once.
void ResetBitmap(TiBitmap& bitmap, TiBitmapStyle style, int32_t width, int32_t height);
