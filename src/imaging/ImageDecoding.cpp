/*
 * The size guard and bitmap reset that the picture readers share.
 */
#include "imaging/ImageDecoding.h"

#include "core/Exceptions.h"

void CheckImageSize(const std::string& prefix, int64_t width, int64_t height)
{
    // The sides are checked first, so the product always fits; 16384 by 16384 still fails the
    // pixel limit.
    if (width > MaxImageSide || height > MaxImageSide ||
        (width > 0 && height > 0 && width * height > MaxImagePixels))
        throw Exception(prefix + "image too large");
}

void ResetBitmap(TiBitmap& bitmap, TiBitmapStyle style, int32_t width, int32_t height)
{
    bitmap.Clear();
    bitmap.SetStyle(style);
    bitmap.SetSize(width, height);
}
