#pragma once
// Small bitmaps for the TiBitmap tests.

#include "core/Exceptions.h"
#include "imaging/iBitmaps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A prepared bitmap of that style and size, every pixel zero.
inline std::unique_ptr<TiBitmap> MakeBitmap(TiBitmapStyle style, int32_t width, int32_t height)
{
    auto bitmap = std::make_unique<TiBitmap>();
    bitmap->SetStyle(style);
    bitmap->SetSize(width, height);
    return bitmap;
}

// A one-row bitmap holding the colours given, left to right.
inline std::unique_ptr<TiBitmap> MakeRow(TiBitmapStyle style, const std::vector<uint32_t>& colors)
{
    auto bitmap = MakeBitmap(style, int32_t(colors.size()), 1);
    for (size_t x = 0; x < colors.size(); ++x)
        bitmap->SetPixel(int32_t(x), 0, colors[x]);
    return bitmap;
}

// Gray levels of row y, as GetPixelGray reads them.
inline std::vector<int> GrayRow(const TiBitmap& bitmap, int32_t y = 0)
{
    std::vector<int> values;
    for (int32_t x = 0; x < bitmap.ClipRead().Width; ++x)
        values.push_back(bitmap.GetPixelGray(x, y));
    return values;
}

// Pixel values of row y, as GetPixel reads them.
inline std::vector<uint32_t> ColorRow(const TiBitmap& bitmap, int32_t y = 0)
{
    std::vector<uint32_t> values;
    for (int32_t x = 0; x < bitmap.ClipRead().Width; ++x)
        values.push_back(bitmap.GetPixel(x, y));
    return values;
}

// Raw bytes of a whole ibGray8 bitmap, row after row.
inline std::vector<int> GrayBytes(const TiBitmap& bitmap)
{
    std::vector<int> bytes;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            bytes.push_back(bitmap.ScanLine(y)[x]);
    }
    return bytes;
}

// The raw 32-bit value at absolute (x, y) of an ibColor32 bitmap.
inline uint32_t LoadPixel(const TiBitmap& bitmap, int32_t x, int32_t y)
{
    uint32_t value;
    std::memcpy(&value, bitmap.ScanLine(y) + 4 * x, 4);
    return value;
}

// The message of the Exception that action raises ("" when none).
template<class TAction>
std::string ErrorOf(TAction action)
{
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    return "";
}
