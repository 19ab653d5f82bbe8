#pragma once
// Helpers of the effect-layer tests: a picture format of their own (".efx")
// with its decoder, pictures served by a loader from a temporary folder,
// containers that count redraw requests, and pixel-by-pixel comparison of a
// composed buffer with a picture computed from the drawing formulas.

#include "iBitmapsOldFixtures.h"
#include "support/OffscreenApplication.h"
#include "support/TempFolder.h"

#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/Streams.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iBitmapsOldDecoders.h"
#include "imaging/iPersistents.h"
#include "platform/WinControls.h"
#include "resources/iLoaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace effects {

// ".efx": "EFX", width and height (two bytes each, the low byte first), bits
// per pixel (8 or 24),
// then the rows top first without padding. A file starting "BAD" fails with
// "efx - damaged picture".
inline std::string EncodePicture(const TiBitmapAbstract& picture)
{
    std::string bytes = "EFX";
    for (int32_t size : {picture.Width(), picture.Height()}) {
        bytes += char(size & 255);
        bytes += char(size >> 8);
    }
    bytes += char(picture.BytesPerPixel() * 8);
    for (int32_t y = 0; y < picture.Height(); ++y)
        bytes.append(reinterpret_cast<const char*>(picture.ScanLine(y)),
                     size_t(picture.Width() * picture.BytesPerPixel()));
    return bytes;
}

inline void DecodePicture(TStream& stream, TiDecodedImage& image)
{
    const std::string bytes = stream.ReadRest();
    if (bytes.size() < 8 || bytes.compare(0, 3, "EFX") != 0)
        throw Exception("efx - damaged picture");
    image.Width = uint8_t(bytes[3]) | uint8_t(bytes[4]) << 8;
    image.Height = uint8_t(bytes[5]) | uint8_t(bytes[6]) << 8;
    image.BitsPerPixel = uint8_t(bytes[7]);
    const size_t rowBytes = size_t(image.Width) * size_t(image.BitsPerPixel / 8);
    if (bytes.size() < 8 + rowBytes * size_t(image.Height))
        throw Exception("efx - damaged picture");
    const size_t stride = (rowBytes + 3) / 4 * 4;
    image.Bits.assign(stride * size_t(image.Height), 0);
    for (int32_t y = 0; y < image.Height; ++y)
        std::memcpy(&image.Bits[size_t(image.Height - 1 - y) * stride], &bytes[8 + size_t(y) * rowBytes],
                    rowBytes);
}

// The ".efx" decoder, registered while the object lives (other tests count
// on an empty registry).
class TEfxDecoder {
public:
    TEfxDecoder() { RegisterPageDecoder("efx", DecodePicture); }
    ~TEfxDecoder() { UnregisterPageDecoder("efx"); }
    TEfxDecoder(const TEfxDecoder&) = delete;
    TEfxDecoder& operator=(const TEfxDecoder&) = delete;
};

// Picture files in a temporary folder, and a loader reading from it.
class TPictureFolder {
public:
    TPictureFolder() { Loader.SetBaseDir(TitlePath(folder_.Path().string())); }

    void Add(const std::string& name, const std::string& bytes) { folder_.Write(name, bytes); }
    void Add(const std::string& name, const TiBitmapAbstract& picture) { Add(name, EncodePicture(picture)); }
    // The title-form full name, for loading without a loader.
    std::string FullName(const std::string& name) const { return TitlePath(folder_.File(name)); }

    TiLoader Loader;

private:
    TEfxDecoder decoder_;
    TempFolder folder_;
};

// A windowed control that counts the redraw requests it gets.
class TCountingContainer : public TWinControl {
public:
    TCountingContainer() : TWinControl(nullptr) {}
    void Invalidate() override
    {
        ++Invalidations;
        TWinControl::Invalidate();
    }
    int Invalidations = 0;
};

// A windowed control that owns a loader, as a page set does.
class TLoaderHost : public TWinControl, public TiLoaderSource {
public:
    TLoaderHost() : TWinControl(nullptr) {}
    TiLoader* Loader() override { return &OwnLoader; }
    TiLoader OwnLoader;
};

// A picture of pixels, top row first, to hold expected results.
struct TPixels {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<TiPixel24> Pixels;

    TiPixel24& At(int32_t x, int32_t y) { return Pixels[size_t(y * Width + x)]; }
    const TiPixel24& At(int32_t x, int32_t y) const { return Pixels[size_t(y * Width + x)]; }
};

inline TPixels PixelsOf(const TiBitmap24& buffer)
{
    TPixels pixels{buffer.Width(), buffer.Height(), {}};
    for (int32_t y = 0; y < buffer.Height(); ++y)
        for (int32_t x = 0; x < buffer.Width(); ++x)
            pixels.Pixels.push_back(fixtures::PixelOf(buffer, x, y));
    return pixels;
}

inline TiPixel24 Gray(uint8_t v)
{
    return {v, v, v};
}

// The blue, green and red bytes of a platform colour.
inline TiPixel24 PixelOfColor(TColor color)
{
    return {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)};
}

// Applies a per-byte rule to the three channels.
inline TiPixel24 PerByte(const TiPixel24& a, const TiPixel24& b, const std::function<uint8_t(int, int)>& rule)
{
    return {rule(a.Blue, b.Blue), rule(a.Green, b.Green), rule(a.Red, b.Red)};
}

// The convention's blend of d over s with transparency t, per byte.
inline TiPixel24 Blend(const TiPixel24& s, const TiPixel24& d, int t)
{
    return PerByte(s, d, [t](int sb, int db) { return fixtures::Blend(sb, db, t); });
}

inline int FloorMod(int a, int b)
{
    return ((a % b) + b) % b;
}

// Every pixel of the buffer equals the expected one; reports the first few
// that differ.
inline ::testing::AssertionResult SamePixels(const TiBitmap24& actual, const TPixels& expected)
{
    int wrong = 0;
    std::string report;
    for (int32_t y = 0; y < expected.Height; ++y) {
        for (int32_t x = 0; x < expected.Width; ++x) {
            const TiPixel24 a = fixtures::PixelOf(actual, x, y);
            const TiPixel24& e = expected.At(x, y);
            if (a == e)
                continue;
            if (++wrong <= 5)
                report += " (" + std::to_string(x) + "," + std::to_string(y) + "): " +
                          std::to_string(a.Blue) + "/" + std::to_string(a.Green) + "/" +
                          std::to_string(a.Red) + " instead of " + std::to_string(e.Blue) + "/" +
                          std::to_string(e.Green) + "/" + std::to_string(e.Red);
        }
    }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << report;
}

// Whether (x, y) lies in r.
inline bool Inside(const TRect& r, int32_t x, int32_t y)
{
    return x >= r.Left && y >= r.Top && x < int64_t(r.Left) + r.Width && y < int64_t(r.Top) + r.Height;
}

} // namespace effects
