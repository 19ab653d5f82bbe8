// TiBitmap::LoadFromStream and ConvertStyle with the real readers and the
// quantiser plugged in.

#include "ImageWriters.h"
#include "RegisteredDecoders.h"
#include "iBitmapsFixtures.h"

#include "core/Streams.h"

#include <gtest/gtest.h>

#include <tiff.h>

namespace {

// Each test builds a fresh fixture, so the real decoders and the quantiser are registered before
// the test body runs and removed again when it ends.
class SceneDecoding : public ::testing::Test {
protected:
    TRegisteredDecoders decoders_;
};

// One row of two pixels given as red, green and blue bytes, pure red then pure green, which read
// back as 0x00FF0000 and 0x0000FF00.
TPngPicture RedGreenPNG()
{
    TPngPicture picture;
    picture.Width = 2;
    picture.Rows = {{255, 0, 0, 0, 255, 0}};
    return picture;
}

// Both samples equal level, so the pixel read back shows which page of a multi-page TIFF was
// decoded.
TTiffPage GrayPage(uint8_t level)
{
    TTiffPage page;
    page.Width = 2;
    page.Rows = {{level, level}};
    return page;
}

} // namespace

TEST_F(SceneDecoding, EveryFormatIsRecognisedByItsFirstBytes)
{
    TBmpPicture bmp;
    bmp.Rows = {{1, 2, 3}};
    TGifPicture gif;
    gif.GlobalPalette = {0, 0, 0, 9, 9, 9};
    gif.Frames.resize(2);
    gif.Frames[0].Indexes = {0};
    gif.Frames[1].Indexes = {1};
    struct Case {
        std::string bytes;
        int32_t number;
        TiBitmapStyle style;
        uint32_t pixel;
    };
    // number picks the picture inside the file: TIFF page 1 is GrayPage(6), giving 0x00060606, and
    // GIF frame 1 holds index 1, the palette entry 9, 9, 9; the BMP bytes 1, 2, 3 are blue, green,
    // red, giving 0x00030201.
    const Case cases[] = {
        {WriteBMP(bmp), 0, ibColor24, 0x00030201},
        {WriteJPEG(8, 8, 1, std::vector<uint8_t>(64, 200)), 0, ibGray8, 0x00C8C8C8},
        {WritePNG(RedGreenPNG()), 0, ibColor24, 0x00FF0000},
        {WriteTIFF({GrayPage(5), GrayPage(6)}), 1, ibGray8, 0x00060606},
        {WriteGIF(gif), 1, ibPalette8, 0x00090909},
    };
    for (const Case& c : cases) {
        // The picture starts after other data: the readers work from the
        // stream's position.
        TMemoryStream stream("archive header" + c.bytes);
        // "archive header" is 14 characters long, so the position lands on the picture's first
        // byte.
        stream.SetPosition(14);
        TiBitmap bitmap;
        bitmap.LoadFromStream(stream, c.number);
        EXPECT_EQ(bitmap.Style(), c.style);
        EXPECT_EQ(bitmap.GetPixel(0, 0), c.pixel);
    }
    TMemoryStream text(std::string("just text"));
    TiBitmap bitmap;
    // Bytes that match none of the registered formats end in this error text.
    EXPECT_EQ(ErrorOf([&] { bitmap.LoadFromStream(text, 0); }), "bitmap load doesn't support that format");
}

TEST_F(SceneDecoding, TheBitmapKeepsItsStorage)
{
    TiBitmap bitmap;
    bitmap.SetStorage(bsDIBSection);
    TMemoryStream stream(WritePNG(RedGreenPNG()));
    bitmap.LoadFromStream(stream, 0);
    EXPECT_EQ(bitmap.Storage(), bsDIBSection);
    EXPECT_EQ(ColorRow(bitmap), (std::vector<uint32_t> {0x00FF0000, 0x0000FF00}));
}

TEST_F(SceneDecoding, ConvertStyleQuantisesToPalettes)
{
    const auto bitmap = MakeRow(ibColor24, {0x00FF0000, 0x0000FF00, 0x00FF0000});
    // The expected red 0xF8 and green 0xFC keep only the top five and six bits of 0xFF.
    bitmap->ConvertStyle(ibPalette4);
    EXPECT_EQ(bitmap->Style(), ibPalette4);
    EXPECT_EQ(ColorRow(*bitmap), (std::vector<uint32_t> {0x00F80000, 0x0000FC00, 0x00F80000}));
}
