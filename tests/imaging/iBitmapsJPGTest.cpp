// JPEG decoding for the scene engine: gray and colour pictures within the
// codec's tolerance, refused colour models, damaged and truncated files.

#include "ImageWriters.h"
#include "iBitmapsFixtures.h"

#include "core/Streams.h"
#include "imaging/iBitmapsJPG.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A smooth picture (JPEG keeps those close): pixel (x, y) channel c.
std::vector<uint8_t> Smooth(int width, int height, int components)
{
    // Builds the pixels row by row, with the channels of each pixel side by side, and divides each
    // term on its own; for a 16-wide, 16-high, 3-channel picture, pixel (8, 0) channel 2 is 20 +
    // 80 + 0 + 40 = 140.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                pixels.push_back(uint8_t(20 + 160 * x / width + 40 * y / height + 20 * c));
    return pixels;
}

// Takes the bitmap by reference so the caller can inspect what was loaded; the result is "" when
// LoadJPG raises no Exception.
std::string LoadError(const std::string& bytes, TiBitmap& bitmap)
{
    TMemoryStream stream(bytes);
    return ErrorOf([&] { LoadJPG(bitmap, stream); });
}

} // namespace

TEST(JPGTest, ColourPicturesComeOutBlueGreenRed)
{
    const auto pixels = Smooth(16, 16, 3);
    TiBitmap bitmap;
    ASSERT_EQ(LoadError(WriteJPEG(16, 16, 3, pixels, 100), bitmap), "");
    ASSERT_EQ(bitmap.Style(), ibColor24);
    ASSERT_EQ(bitmap.Width(), 16);
    ASSERT_EQ(bitmap.Height(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The bitmap stores blue, green, red, so p[0] is checked against source channel 2 and
            // p[2] against channel 0, within the codec's loss of 4.
            const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
            const uint8_t* q = &pixels[size_t(y * 16 + x) * 3];
            EXPECT_NEAR(p[0], q[2], 4);
            EXPECT_NEAR(p[1], q[1], 4);
            EXPECT_NEAR(p[2], q[0], 4);
        }
}

TEST(JPGTest, GrayAndProgressivePictures)
{
    const auto gray = Smooth(24, 8, 1);
    TiBitmap bitmap;
    // The last argument asks the writer for a progressive file; the gray tolerance is 3.
    ASSERT_EQ(LoadError(WriteJPEG(24, 8, 1, gray, 100, true), bitmap), "");
    ASSERT_EQ(bitmap.Style(), ibGray8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 24; ++x)
            EXPECT_NEAR(bitmap.ScanLine(y)[x], gray[size_t(y * 24 + x)], 3);
}

TEST(JPGTest, FourComponentsAreRefusedByTheLibrary)
{
    TiBitmap bitmap;
    EXPECT_EQ(LoadError(WriteJPEG(8, 8, 4, Smooth(8, 8, 4)), bitmap), "jpg - Unsupported color conversion request");
}

TEST(JPGTest, ATruncatedFileKeepsWhatWasDecoded)
{
    const auto pixels = Smooth(64, 64, 3);
    const std::string bytes = WriteJPEG(64, 64, 3, pixels, 100);
    TiBitmap bitmap;
    // Half the file still loads without an error and keeps the full size; ScanLine(0)[2] is the
    // red byte of the first pixel, matched to source channel 0.
    ASSERT_EQ(LoadError(bytes.substr(0, bytes.size() / 2), bitmap), "");
    EXPECT_EQ(bitmap.Width(), 64);
    EXPECT_NEAR(bitmap.ScanLine(0)[2], pixels[0], 4) << "the top rows arrived";
}

TEST(JPGTest, DamageGivesTheLibrarysText)
{
    const std::string good = WriteJPEG(8, 8, 1, Smooth(8, 8, 1));
    struct Case {
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        {"", "jpg - Not a JPEG file: starts with 0xff 0xd9"},
        {"GIF89a", "jpg - Not a JPEG file: starts with 0x47 0x49"},
        {good.substr(0, 4), "jpg - JPEG datastream contains no image"},
        {WriteJPEG(20000, 1, 1, std::vector<uint8_t>(20000, 0)), "jpg - image too large"},
    };
    for (const Case& c : cases) {
        // A fresh bitmap for each case, so nothing from an earlier case is left in it.
        TiBitmap bitmap;
        EXPECT_EQ(LoadError(c.bytes, bitmap), c.error);
    }
}
