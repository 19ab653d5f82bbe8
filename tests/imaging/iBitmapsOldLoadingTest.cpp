// Loading pictures into the page-engine buffers through the registered
// decoders: by file, stream or loader; what leaves a buffer as it was.

#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/Streams.h"
#include "iBitmapsOldFixtures.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iBitmapsOldDecoders.h"
#include "resources/iLoaders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// A made-up format: the stream's bytes are ignored; a 3 x 2 picture comes out,
// in colour or gray as the decoder is told.
class PageLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPageDecoder("tst", [this](TStream&, TiDecodedImage& image) {
            ++decoded_;
            image.Width = 3;
            image.Height = 2;
            image.BitsPerPixel = gray_ ? 8 : 24;
            const int32_t rowBytes = gray_ ? 4 : 12;
            image.Bits.assign(size_t(rowBytes) * 2, 0);
            // Bottom row first: the top row is red (0, 0, 255) or gray 90.
            for (int x = 0; x < 3; ++x) {
                if (gray_)
                    image.Bits[size_t(rowBytes + x)] = 90;
                else
                    image.Bits[size_t(rowBytes + 3 * x + 2)] = 255;
            }
        });
        RegisterPageDecoder("BAD",
                            [](TStream&, TiDecodedImage&) { throw Exception("bad picture"); });
    }
    void TearDown() override
    {
        UnregisterPageDecoder("TST");
        UnregisterPageDecoder("bad");
    }

    int decoded_ = 0;
    bool gray_ = false;
};

} // namespace

TEST_F(PageLoading, ADecoderChosenByExtensionFillsTheBuffer)
{
    TMemoryStream stream;
    stream.WriteBuffer("x", 1);
    stream.SetPosition(0);
    TiBitmap24 color;
    color.LoadFromStream(stream, "i\\pictures\\Picture.TST");
    ASSERT_EQ(color.Width(), 3);
    ASSERT_EQ(color.Height(), 2);
    EXPECT_EQ(fixtures::PixelOf(color, 1, 0), (TiPixel24 {0, 0, 255}));
    EXPECT_EQ(fixtures::PixelOf(color, 1, 1), (TiPixel24 {0, 0, 0}));

    // Colour into gray: the mean of the three bytes, rounded.
    TiBitmap8 gray;
    stream.SetPosition(0);
    gray.LoadFromStream(stream, "picture.tst");
    EXPECT_EQ(gray.PixelAt(0, 0), 85);
    // Gray into colour: every channel alike.
    gray_ = true;
    stream.SetPosition(0);
    color.LoadFromStream(stream, "picture.tst");
    EXPECT_EQ(fixtures::PixelOf(color, 2, 0), (TiPixel24 {90, 90, 90}));
}

TEST_F(PageLoading, NothingToReadLeavesTheBufferAsItWas)
{
    TiBitmap24 buffer;
    buffer.SetSize(5, 5);
    const uint8_t* bits = buffer.Bits();
    TMemoryStream empty;
    TMemoryStream some;
    some.WriteBuffer("x", 1);
    some.SetPosition(0);

    buffer.LoadFromStream(empty, "a.tst"); // empty stream
    buffer.LoadFromFile("\\no\\such\\folder\\a.tst"); // cannot be opened
    EXPECT_EQ(decoded_, 0);
    EXPECT_EQ(buffer.Bits(), bits);
    EXPECT_EQ(buffer.Width(), 5);

    // An extension without a decoder, and a decoder's error, reach the
    // caller; the buffer stays.
    try {
        buffer.LoadFromStream(some, "i\\a.Xyz");
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(),
                     "Graphic files of XYZ format are not supported or not registered");
    }
    EXPECT_THROW(buffer.LoadFromStream(some, "a.bad"), Exception);
    EXPECT_EQ(buffer.Bits(), bits);
}

TEST_F(PageLoading, FilesAndLoadersHandTheirStreamsToTheDecoder)
{
    TempFolder folder;
    const std::string name = folder.Write("pic.tst", "data");
    TiBitmap24 fromFile;
    fromFile.LoadFromFile(name);
    EXPECT_EQ(fromFile.Width(), 3);

    TiLoader loader;
    loader.SetBaseDir(TitlePath(folder.Path().string()));
    TiBitmap8 fromLoader;
    fromLoader.LoadFromLoader(loader, "pic.tst");
    EXPECT_EQ(fromLoader.Width(), 3);
    fromLoader.SetSize(1, 1);
    fromLoader.LoadFromLoader(loader, "missing.tst");
    EXPECT_EQ(fromLoader.Width(), 1);
    EXPECT_EQ(decoded_, 2);
}
