// The page-engine buffers loading real picture files through the decoders
// chosen by extension.

#include "ImageWriters.h"
#include "RegisteredDecoders.h"

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "core/iColors.h"
#include "imaging/iBitmaps.h"
#include "imaging/iBitmapsOld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <tiff.h>

namespace {

// Each test gets its own decoders_ member, built before the test body and destroyed after it, so
// nothing it sets up carries over from one test to the next.
class PageDecoding : public ::testing::Test {
protected:
    TRegisteredDecoders decoders_;
};

// Blue, green and red at (x, y) of a 24-bit buffer (top-down coordinates).
std::vector<int> Pixel(const TiBitmap24& buffer, int32_t x, int32_t y)
{
    // The pixel starts zeroed, and its first three bytes are returned in memory order: blue,
    // green, red. A PNG pixel with red 200, green 100 and blue 50 comes back as {50, 100, 200}.
    TiPixel24 pixel {};
    buffer.PixelAt(x, y, pixel);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&pixel);
    return {bytes[0], bytes[1], bytes[2]};
}

// This serves TiBitmap24 and TiBitmap8 alike. It returns the message of a caught Exception, or an
// empty string when the load succeeds; any other exception type passes through and fails the test.
template<class TBuffer>
std::string LoadError(TBuffer& buffer, const std::string& bytes, const std::string& name)
{
    TMemoryStream stream(bytes);
    try {
        buffer.LoadFromStream(stream, name);
    } catch (const Exception& error) {
        return error.what();
    }
    return "";
}

} // namespace

// Alpha is dropped, not blended: the second pixel has alpha 128 and still reads {3, 2, 1}. The
// name uses backslashes and an upper-case extension, and the PNG reader is still chosen. Bits()[0]
// is 7, the blue byte of the stored second row, so that row lies first in memory.
TEST_F(PageDecoding, PNGAlphaIsDroppedAndRowsLandBottomUp)
{
    TPngPicture picture;
    picture.Width = 2, picture.Height = 2;
    picture.ColorType = 6;
    picture.Rows = {{200, 100, 50, 0, 1, 2, 3, 128}, {9, 8, 7, 255, 0, 0, 0, 0}};
    TiBitmap24 buffer;
    ASSERT_EQ(LoadError(buffer, WritePNG(picture), "i\\layout\\Picture.PNG"), "");
    ASSERT_EQ(buffer.Width(), 2);
    EXPECT_EQ(Pixel(buffer, 0, 0), (std::vector<int> {50, 100, 200})) << "the colour as stored";
    EXPECT_EQ(Pixel(buffer, 1, 0), (std::vector<int> {3, 2, 1}));
    EXPECT_EQ(Pixel(buffer, 0, 1), (std::vector<int> {7, 8, 9}));
    EXPECT_EQ(buffer.Bits()[0], 7) << "the bottom row first in memory";
}

// 30, 60 and 90 are 1E, 3C and 5A in hex, packed with red in the highest byte. So a colour PNG
// loaded into a gray buffer must give the same value as ColorToGray8. The flat 8 by 8 gray JPEG is
// one whole block, and it is expected back exactly as 90 in every channel.
TEST_F(PageDecoding, GrayPicturesStayExactInGrayBuffers)
{
    TPngPicture gray;
    gray.Width = 3;
    gray.ColorType = 0;
    gray.Rows = {{0, 77, 255}};
    TiBitmap8 buffer;
    ASSERT_EQ(LoadError(buffer, WritePNG(gray), "mask.png"), "");
    EXPECT_EQ((std::vector<int> {buffer.PixelAt(0, 0), buffer.PixelAt(1, 0), buffer.PixelAt(2, 0)}),
              (std::vector<int> {0, 77, 255}));

    TPngPicture colour;
    colour.Width = 1;
    colour.Rows = {{30, 60, 90}};
    ASSERT_EQ(LoadError(buffer, WritePNG(colour), "mask.png"), "");
    EXPECT_EQ(buffer.PixelAt(0, 0), ColorToGray8(0x001E3C5A));

    TiBitmap24 photo;
    ASSERT_EQ(LoadError(photo, WriteJPEG(8, 8, 1, std::vector<uint8_t>(64, 90)), "photo.jpeg"), "");
    EXPECT_EQ(Pixel(photo, 4, 4), (std::vector<int> {90, 90, 90}));
}

// The second load resizes the buffer to 3 by 2. The stored RGB (7, 8, 9) at x 2 of the top row
// reads {9, 8, 7}. A PNG cut to half its size must raise an error and leave the earlier picture's
// size and pixels untouched.
TEST_F(PageDecoding, APictureTakesTheBufferOverAndADamagedOneLeavesItAlone)
{
    TPngPicture small;
    small.Width = 1;
    small.Rows = {{30, 60, 90}};
    TPngPicture wide;
    wide.Width = 3, wide.Height = 2;
    wide.Rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};
    TiBitmap24 buffer;
    ASSERT_EQ(LoadError(buffer, WritePNG(small), "a.png"), "");
    ASSERT_EQ(LoadError(buffer, WritePNG(wide), "b.png"), "");
    EXPECT_EQ(buffer.Width(), 3);
    EXPECT_EQ(buffer.Height(), 2);
    EXPECT_EQ(Pixel(buffer, 2, 0), (std::vector<int> {9, 8, 7}));
    EXPECT_EQ(Pixel(buffer, 0, 1), (std::vector<int> {12, 11, 10}));

    std::string damaged = WritePNG(small);
    damaged.resize(damaged.size() / 2);
    EXPECT_NE(LoadError(buffer, damaged, "c.png"), "");
    EXPECT_EQ(buffer.Width(), 3);
    EXPECT_EQ(Pixel(buffer, 2, 0), (std::vector<int> {9, 8, 7}));
}

// The 0xFF fill covers 16 rows of 16 bytes each (15 pixel bytes plus one padding byte). So the
// last check proves that the loader writes the padding as zero rather than leaving it alone.
TEST_F(PageDecoding, JPEGRowsLandBottomUpWithZeroPadding)
{
    // 5 pixels a row leave one padding byte in a 24-bit buffer; the top
    // eight rows are one colour, the bottom eight another (whole JPEG blocks,
    // so the colours stay apart).
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 5; ++x)
            pixels.insert(pixels.end(), {uint8_t(y < 8 ? 200 : 20), 60, uint8_t(y < 8 ? 30 : 220)});
    TiBitmap24 buffer;
    buffer.SetSize(5, 16);
    std::memset(buffer.Bits(), 0xFF, 16 * 16); // the rows land in this memory
    ASSERT_EQ(LoadError(buffer, WriteJPEG(5, 16, 3, pixels), "photo.jpg"), "");
    ASSERT_EQ(buffer.Width(), 5);
    ASSERT_EQ(buffer.Height(), 16);
    // JPEG is lossy, so each channel may be off by up to 6.
    const auto near = [](std::vector<int> got, std::vector<int> want) {
        for (size_t i = 0; i < want.size(); ++i)
            if (std::abs(got[i] - want[i]) > 6)
                return false;
        return true;
    };
    EXPECT_TRUE(near(Pixel(buffer, 4, 0), {30, 60, 200})) << "top row, blue green red";
    EXPECT_TRUE(near(Pixel(buffer, 0, 15), {220, 60, 20})) << "bottom row";
    EXPECT_TRUE(near({buffer.Bits()[0], buffer.Bits()[1], buffer.Bits()[2]}, {220, 60, 20})) << "the bottom row first in memory";
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(buffer.Bits()[row * 16 + 15], 0) << "padding of row " << row;
}

// The GIF's first frame is palette index 1, the colour (10, 20, 30), read as {30, 20, 10}; the
// second frame, index 0, must not show. BMP rows are already stored blue first, so its bytes 1, 2,
// 3 come back unchanged.
TEST_F(PageDecoding, TheOtherFormatsThroughTheSameReaders)
{
    TGifPicture gif;
    gif.GlobalPalette = {0, 0, 0, 10, 20, 30};
    gif.Frames.resize(2);
    gif.Frames[0].Indexes = {1};
    gif.Frames[1].Indexes = {0};
    TBmpPicture bmp;
    bmp.Rows = {{1, 2, 3}};
    TTiffPage lzw;
    lzw.SamplesPerPixel = 3;
    lzw.Photometric = PHOTOMETRIC_RGB;
    lzw.Compression = COMPRESSION_LZW;
    lzw.Rows = {{10, 20, 30}};
    const std::pair<std::string, std::string> files[] = {
        {WriteGIF(gif), "a.gif"}, {WriteBMP(bmp), "a.bmp"}, {WriteTIFF({lzw}), "a.tif"}};
    for (const auto& [bytes, name] : files) {
        TiBitmap24 buffer;
        ASSERT_EQ(LoadError(buffer, bytes, name), "") << name;
        const std::vector<int> expected = name == "a.bmp" ? std::vector<int> {1, 2, 3} : std::vector<int> {30, 20, 10};
        EXPECT_EQ(Pixel(buffer, 0, 0), expected) << name;
    }
}

// The PNG bytes are handed to the BMP reader only because of the name, so the load fails with that
// reader's message and the fresh buffer stays empty. An extension with no reader gives the
// unsupported-format message. TiBitmap with a 0 argument reads the same bytes as PNG, and
// 0x00010203 holds red 1 in its third byte.
TEST_F(PageDecoding, TheExtensionChoosesTheReader)
{
    TPngPicture picture;
    picture.Rows = {{1, 2, 3}};
    const std::string png = WritePNG(picture);
    TiBitmap24 buffer;
    EXPECT_EQ(LoadError(buffer, png, "picture.bmp"), "bmp - gbm_guess_filetype failed");
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(LoadError(buffer, png, "picture.pcx"), "Graphic files of PCX format are not supported or not registered");

    // The scene engine goes by the data instead.
    TiBitmap bitmap;
    TMemoryStream stream(png);
    bitmap.LoadFromStream(stream, 0);
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x00010203u);
}
