#pragma once
// Helpers of the page-engine buffer tests: random pictures and masks, the
// blend of the drawing convention written straight from its definition, and
// the pixel library file of this build.

#include "imaging/iBitmapsOld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fixtures {

// floor(a / b) for b > 0 and any sign of a.
inline int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The convention: s + floor((d - s) * t / 256).
inline uint8_t Blend(int s, int d, int t)
{
    return static_cast<uint8_t>(s + FloorDiv((d - s) * t, 256));
}

// Random bytes everywhere, padding included.
inline void FillRandom(TiBitmapAbstract& buffer, std::mt19937& random)
{
    for (int32_t i = 0; i < buffer.DataSize(); ++i)
        buffer.Bits()[i] = static_cast<uint8_t>(random());
}

// Mask-like bytes: a quarter each fully transparent and fully opaque, the
// rest anything.
inline uint8_t MaskByte(std::mt19937& random)
{
    const uint32_t r = random();
    return (r & 3) == 0 ? 0 : (r & 3) == 1 ? 255 : static_cast<uint8_t>(r >> 8);
}

inline void FillMask(TiBitmapAbstract& buffer, std::mt19937& random)
{
    for (int32_t i = 0; i < buffer.DataSize(); ++i)
        buffer.Bits()[i] = MaskByte(random);
}

template<class Buffer>
std::unique_ptr<Buffer> MakeBuffer(int32_t width, int32_t height, std::mt19937& random,
                                   bool maskLike = false)
{
    auto buffer = std::make_unique<Buffer>();
    buffer->SetSize(width, height);
    if (maskLike)
        FillMask(*buffer, random);
    else
        FillRandom(*buffer, random);
    return buffer;
}

inline std::vector<uint8_t> BytesOf(const TiBitmapAbstract& buffer)
{
    return std::vector<uint8_t>(buffer.Bits(), buffer.Bits() + buffer.DataSize());
}

// A copy with the same size and bytes.
inline std::unique_ptr<TiBitmap24> Copy(const TiBitmap24& buffer)
{
    auto copy = std::make_unique<TiBitmap24>();
    buffer.CloneTo(*copy);
    return copy;
}

inline TiPixel24 PixelOf(const TiBitmap24& buffer, int32_t x, int32_t y)
{
    TiPixel24 pixel;
    buffer.PixelAt(x, y, pixel);
    return pixel;
}

inline void SetPixel(TiBitmap24& buffer, int32_t x, int32_t y, TiPixel24 pixel)
{
    std::memcpy(buffer.ScanLine(y) + 3 * x, &pixel, 3);
}

// The pixel library of this build: tests run from <build>/tests, the data
// folder is <build>/title.
inline std::string PixelLibraryPath()
{
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path().parent_path() / "title" / "i" / "data2.i").string();
}

} // namespace fixtures
