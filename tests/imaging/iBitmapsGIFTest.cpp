// Our GIF reader: the LZW decompressor (against a hand-worked stream and
// round trips through a reference encoder), interlacing, frames, extension
// blocks, the damage it tolerates and the error texts.

#include "ImageWriters.h"
#include "iBitmapsFixtures.h"

#include "core/Streams.h"
#include "imaging/iBitmapsGIF.h"

#include <gtest/gtest.h>

namespace {

const std::vector<uint8_t> FourColours = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};

TGifPicture OneFrame(uint16_t width, uint16_t height, std::vector<uint8_t> indexes)
{
    TGifPicture picture;
    picture.Width = width, picture.Height = height;
    picture.GlobalPalette = FourColours;
    TGifFrame frame;
    frame.Width = width, frame.Height = height;
    frame.Indexes = std::move(indexes);
    picture.Frames = {frame};
    return picture;
}

std::unique_ptr<TiGIFImage> Load(const std::string& bytes)
{
    auto image = std::make_unique<TiGIFImage>();
    TMemoryStream stream(bytes);
    image->LoadFromStream(stream);
    return image;
}

std::vector<uint8_t> Indexes(const TiBitmap& bitmap)
{
    std::vector<uint8_t> values;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        values.insert(values.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width());
    return values;
}

std::string LoadError(const std::string& bytes)
{
    TiGIFImage image;
    TMemoryStream stream(bytes);
    return ErrorOf([&] { image.LoadFromStream(stream); });
}

// A header with a two-colour global table, then the given blocks.
std::string WithBlocks(const std::string& blocks)
{
    return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\0\0\0\xFF\xFF\xFF", 19) + blocks;
}

const std::string TinyImage = std::string(",\0\0\0\0\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);

} // namespace

TEST(GIFTest, AHandWorkedCodeStream)
{
    // Pixels 1 1 1 1 with 2-bit codes: clear (4), 1, 6 (not in the table
    // yet: "1" plus its own first value), 1, then end (5) in 4 bits because
    // the table reached 8 entries. Packed least significant bit first.
    const std::string data("\x02\x02\x8C\x53\x00", 5);
    EXPECT_EQ(GifImageData({1, 1, 1, 1}, 2), data) << "the reference encoder agrees";
    TGifPicture picture = OneFrame(4, 1, {});
    std::string bytes = WriteGIF(picture);
    const size_t at = bytes.find(',') + 10;
    bytes = bytes.substr(0, at) + data + ";";
    const auto image = Load(bytes);
    ASSERT_EQ(image->Count(), 1);
    EXPECT_EQ(Indexes(image->Items(0).Bitmap()), (std::vector<uint8_t> {1, 1, 1, 1}));
}

TEST(GIFTest, LongStreamsRoundTripWhateverTheBlockSizes)
{
    // Runs and noise: the table fills, the codes widen to 12 bits and the
    // encoder clears and starts again.
    std::vector<uint8_t> indexes;
    uint32_t seed = 12345;
    for (int i = 0; i < 240 * 160; ++i) {
        seed = seed * 1103515245 + 12345;
        indexes.push_back(uint8_t(i % 700 < 300 ? (i / 37) & 3 : seed >> 24 & 3));
    }
    for (size_t block : {255, 7, 2, 1}) {
        SCOPED_TRACE(block);
        TGifPicture picture = OneFrame(240, 160, {});
        std::string bytes = WriteGIF(picture);
        bytes = bytes.substr(0, bytes.find(',') + 10) + GifImageData(indexes, 2, block) + ";";
        const auto image = Load(bytes);
        ASSERT_EQ(image->Count(), 1);
        EXPECT_EQ(Indexes(image->Items(0).Bitmap()), indexes);
    }
    std::vector<uint8_t> all(256 * 64);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = uint8_t(i * 7 + i / 256);
    TGifPicture wide = OneFrame(256, 64, all);
    wide.GlobalPalette.assign(768, 9);
    const auto image = Load(WriteGIF(wide));
    EXPECT_EQ(Indexes(image->Items(0).Bitmap()), all);
    EXPECT_EQ(image->Items(0).Bitmap().PaletteColor(255), 0x00090909u);
}

TEST(GIFTest, PalettesAndFrameSettings)
{
    TGifPicture picture = OneFrame(3, 2, {0, 1, 2, 3, 3, 3});
    picture.BackgroundIndex = 2;
    TGifFrame second = picture.Frames[0];
    second.Left = 5, second.Top = 7;
    second.LocalPalette = {1, 2, 3, 4, 5, 6};
    second.Indexes = {1, 0, 1, 0, 1, 0};
    second.Delay = 25, second.TransparentIndex = 1, second.Disposal = 2;
    second.Comments = {"first line", "second"};
    second.LoopCount = 3;
    picture.Frames.push_back(second);
    const auto image = Load(WriteGIF(picture));
    EXPECT_EQ(image->Width, 3);
    EXPECT_EQ(image->BackgroundIndex, 2);
    EXPECT_TRUE(image->HasGlobalPalette);
    ASSERT_EQ(image->Count(), 2);

    TiGIFItem& first = image->Items(0);
    EXPECT_EQ(first.Bitmap().Style(), ibPalette8);
    EXPECT_EQ(ColorRow(first.Bitmap(), 0), (std::vector<uint32_t> {0x00FF0000, 0x0000FF00, 0x000000FF}));
    EXPECT_EQ(first.Delay, 10) << "no graphic control block: the default";
    EXPECT_FALSE(first.HasLocalPalette);

    TiGIFItem& next = image->Items(1);
    EXPECT_TRUE(next.HasLocalPalette);
    EXPECT_EQ(ColorRow(next.Bitmap(), 0), (std::vector<uint32_t> {0x00040506, 0x00010203, 0x00040506}));
    EXPECT_EQ(next.Left, 5);
    EXPECT_EQ(next.Top, 7);
    EXPECT_EQ(next.Delay, 25);
    EXPECT_TRUE(next.Transparent);
    EXPECT_EQ(next.TransparentIndex, 1);
    EXPECT_EQ(next.Disposal, 2);
    EXPECT_EQ(next.Comments.Lines(), (std::vector<std::string> {"first line", "second"}));
    EXPECT_EQ(next.LoopCount, 3);
}

TEST(GIFTest, InterlacedRowsArriveInFourPasses)
{
    // One pixel per row, so pixel k of the stream lands in the k-th row of
    // the pass order.
    std::vector<uint8_t> stream(16);
    for (uint8_t k = 0; k < 16; ++k)
        stream[k] = k;
    TGifPicture picture = OneFrame(1, 16, stream);
    picture.GlobalPalette.assign(48, 0);
    picture.Frames[0].Interlaced = true;
    const auto image = Load(WriteGIF(picture));
    EXPECT_EQ(Indexes(image->Items(0).Bitmap()),
              (std::vector<uint8_t> {0, 8, 4, 9, 2, 10, 5, 11, 1, 12, 6, 13, 3, 14, 7, 15}));
}

TEST(GIFTest, DamageThatIsTolerated)
{
    // The data ends inside the frame: the pixels decoded so far stay, the
    // rest is index 0, and there is no error.
    std::vector<uint8_t> ones(64, 3);
    const std::string whole = WriteGIF(OneFrame(8, 8, ones));
    const size_t data = whole.find(',') + 10;
    const auto cut = Load(whole.substr(0, data + 4));
    ASSERT_EQ(cut->Count(), 1);
    const auto pixels = Indexes(cut->Items(0).Bitmap());
    EXPECT_EQ(pixels[0], 3);
    EXPECT_EQ(pixels[63], 0);

    // A block of unknown type ends the frame list; a wrong introducer ends
    // the extensions (and so the list, as no image follows).
    EXPECT_EQ(Load(WithBlocks(TinyImage + "\x55" + TinyImage + ";"))->Count(), 1);
    EXPECT_EQ(Load(WithBlocks(TinyImage + "\x21\xFE\x01x\x00\x55" + TinyImage + ";"))->Count(), 1);
    // Zero bytes between blocks are skipped; a lower-case signature is fine.
    std::string lower = WithBlocks(std::string(3, '\0') + TinyImage + ";");
    lower[0] = 'g';
    EXPECT_EQ(Load(lower)->Count(), 1);
}

TEST(GIFTest, DamageGivesTheGIFTexts)
{
    struct Case {
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        {"", "TiGIFHeader.LoadFromStream - invalid GIF signature"},
        {"\x89PNG\r\n\x1a\n", "TiGIFHeader.LoadFromStream - invalid GIF signature"},
        {WithBlocks("\x21\x77\x00" + TinyImage), "TiGIFItem.ExtensionsGet - unknown extension type"},
        {WithBlocks("\x21\xFF\x0ANETSCAPE2.\x00"), "TiGIFItem.ExtensionsGet - unknown application subextension format"},
        {WithBlocks("\x21\xFF\x0BXMP DataXMP\x00"), "TiGIFItem.ExtensionsGet - unknown application subextension type"},
        {WithBlocks("\x21\xFF\x0BNETSCAPE2.0\x02\x01\x05\x00"), "TiGIFItem.ExtensionNetscapeLoad - invalid GIF data"},
        {WithBlocks("\x21\xFF\x0B" "ANIMEXTS1.0\x03\x02\x05\x00\x00"), "TiGIFItem.ExtensionNetscapeLoad - invalid GIF data"},
        {WithBlocks(std::string(",\0\0\0\0\x00\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15)),
         "TiGIFItem.LoadFromStream - image width and height must be greater then zero"},
        {WithBlocks(std::string(",\0\0\0\0\xFF\xFF\xFF\xFF\x00\x02\x02\x44\x01\x00", 15)),
         "TiGIFItem.LoadFromStream - image too large"},
        {WithBlocks(std::string(",\0\0\0\0\x01\x00\x01\x00\x00\x0C\x02\x44\x01\x00", 15)),
         "TiGIFItem.Decompress - code_clear too large"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.bytes), c.error);

    // Frames are bounded in all, not only one by one.
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += std::string(",\0\0\0\0\x00\x10\x00\x10\x00\x02\x02\x44\x01\x00", 15);
    EXPECT_EQ(LoadError(WithBlocks(many)), "TiGIFItem.LoadFromStream - image too large");

    TiGIFPalette palette;
    palette.SetBits(1);
    for (TiBitmapStyle style : {ibColor24, ibGray8}) {
        auto bitmap = MakeBitmap(style, 1, 1);
        EXPECT_EQ(ErrorOf([&] { palette.CopyTo(*bitmap); }), "TiGIFPalette.CopyTo - non-palette bitmap");
    }
}

TEST(GIFTest, LoadPicksAFrameAndSwapsItIn)
{
    TGifPicture picture = OneFrame(2, 1, {0, 1});
    for (uint8_t k : {2, 3}) {
        picture.Frames.push_back(picture.Frames[0]);
        picture.Frames.back().Indexes = {k, k};
    }
    const std::string bytes = WriteGIF(picture);
    for (const auto& [number, index] : std::vector<std::pair<int, uint8_t>> {{0, 0}, {1, 2}, {2, 3}, {10, 3}}) {
        TiBitmap bitmap;
        bitmap.SetStorage(bsDIBSection);
        TMemoryStream stream(bytes);
        LoadGIF(bitmap, stream, number);
        EXPECT_EQ(bitmap.ScanLine(0)[0], index) << number;
        EXPECT_EQ(bitmap.Storage(), bsMemory) << "the frame's own bitmap comes in";
    }
    auto kept = MakeBitmap(ibGray8, 3, 3);
    TMemoryStream empty(WithBlocks(";"));
    LoadGIF(*kept, empty, 0);
    EXPECT_EQ(kept->Width(), 3) << "no frames: the bitmap stays as it was";
}
