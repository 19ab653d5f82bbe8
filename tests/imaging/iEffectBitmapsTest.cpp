/*
 * Exercises TiEffectBitmap's loading, placement, tiling, drawing styles, scroll clamping and
 * redraw requests against independently computed pixels. The fixture puts a seeded random picture
 * into a TPictureFolder under a name, points the bitmap at that name, and builds a random
 * background buffer whose pixel copy becomes the expectation. Each case loads through the folder's
 * loader, paints under a clip area, repaints the expectation with ExpectPicture, and compares the
 * two. Picture and Background must run before Load and Paint, and Unload must end each case,
 * because a second Load keeps the old picture.
 */
#include "EffectFixtures.h"

#include "imaging/iEffectBitmaps.h"

#include <gtest/gtest.h>

#include <random>

using namespace effects;

namespace {

// A loaded effect bitmap of a random picture, painted into a random buffer.
class EffectBitmapTest : public ::testing::Test {
protected:
    // Replaces the previous picture under the same name, so a loop that calls this again gets a
    // fresh picture only after Unload.
    void Picture24(int32_t width, int32_t height)
    {
        picture24 = fixtures::MakeBuffer<TiBitmap24>(width, height, random);
        folder.Add("p24.efx", *picture24);
        bitmap.SetFileName("p24.efx");
    }
    void Picture8(int32_t width, int32_t height)
    {
        picture8 = fixtures::MakeBuffer<TiBitmap8>(width, height, random, true);
        folder.Add("p8.efx", *picture8);
        bitmap.SetFileName("p8.efx");
    }
    // The buffer and its expected copy start identical, so any pixel the paint wrongly touches or
    // misses shows up as a difference.
    void Background(int32_t width, int32_t height)
    {
        buffer = fixtures::MakeBuffer<TiBitmap24>(width, height, random);
        expected = PixelsOf(*buffer);
    }

    // The expected result when the picture's top-left lies at (left, top)
    // (repeated as asked), drawn with draw(background pixel, u, v) inside
    // the clip area.
    void ExpectPicture(int32_t left, int32_t top, int32_t width, int32_t height, const TRect& clip,
                       const std::function<TiPixel24(const TiPixel24&, int32_t, int32_t)>& draw)
    {
        // Only buffer pixels are visited, so a clip area reaching past the buffer can never widen
        // the expectation.
        for (int32_t y = 0; y < expected.Height; ++y) {
            for (int32_t x = 0; x < expected.Width; ++x) {
                if (!Inside(clip, x, y))
                    continue;
                // FloorMod maps any tile origin in a repeated run to the same u, e.g. x 100 with
                // left 78 and width 32 gives u 22, as does left 110.
                const int32_t u = bitmap.RepeatHorz() ? FloorMod(x - left, width) : x - left;
                const int32_t v = bitmap.RepeatVert() ? FloorMod(y - top, height) : y - top;
                // Outside the picture, and on unrepeated axes, the background pixel stays as it
                // was.
                if (u >= 0 && v >= 0 && u < width && v < height)
                    expected.At(x, y) = draw(expected.At(x, y), u, v);
            }
        }
    }
    // Loads, paints within clip and compares with the colour picture
    // copied to (left, top).
    void PaintAndExpectCopy(const TRect& rect, const TRect& clip, int32_t tileOffsetY, int32_t tileOffsetX,
                            int32_t left, int32_t top)
    {
        // Load comes before SetClipArea and Paint on each call, and Unload at the end lets the
        // next case's Load read the newly added picture.
        bitmap.Load(&folder.Loader);
        buffer->SetClipArea(clip);
        bitmap.Paint(*buffer, rect, tileOffsetY, tileOffsetX);
        ExpectPicture(left, top, picture24->Width(), picture24->Height(), clip,
                      [&](const TiPixel24&, int32_t u, int32_t v) { return fixtures::PixelOf(*picture24, u, v); });
        EXPECT_TRUE(SamePixels(*buffer, expected));
        bitmap.Unload();
    }

    // A fixed seed keeps every random picture and background the same from run to run.
    std::mt19937 random{33};
    TPictureFolder folder;
    TiEffectBitmap bitmap;
    std::unique_ptr<TiBitmap24> picture24;
    std::unique_ptr<TiBitmap8> picture8;
    std::unique_ptr<TiBitmap24> buffer;
    TPixels expected;
};

} // namespace

TEST_F(EffectBitmapTest, PlacesThePictureByAlignmentOffsetsAndTiles)
{
    struct Case {
        const char* name;
        TRect rect, clip;
        TiAlignHorz horz;
        TiAlignVert vert;
        bool coordinateParent;
        int32_t offsetX, offsetY, tileX, tileY;
        int32_t left, top; // where the picture's top-left must land
    } cases[] = {
        {"left top", {10, 8, 20, 15}, {0, 0, 60, 40}, TiAlignHorz::ihLeft, TiAlignVert::ivTop, false, 0, 0, 0, 0, 10, 8},
        {"right bottom", {10, 8, 20, 15}, {0, 0, 60, 40}, TiAlignHorz::ihRight, TiAlignVert::ivBottom, false, 0, 0, 0, 0, 23, 18},
        {"centre", {10, 8, 20, 15}, {0, 0, 60, 40}, TiAlignHorz::ihCenter, TiAlignVert::ivCenter, false, 0, 0, 0, 0, 16, 13},
        // 3 pixels wider than the control: (4 - 7) div 2 = -1.
        {"centre of a narrower control", {10, 8, 4, 3}, {0, 0, 60, 40}, TiAlignHorz::ihCenter, TiAlignVert::ivCenter, false, 0, 0, 0, 0, 9, 7},
        {"container coordinates", {10, 8, 20, 15}, {0, 0, 60, 40}, TiAlignHorz::ihLeft, TiAlignVert::ivTop, true, 3, 2, 0, 0, 3, 2},
        {"offsets and tiles", {30, 20, 20, 15}, {0, 0, 60, 40}, TiAlignHorz::ihLeft, TiAlignVert::ivTop, false, -2, 4, 1, 1, 8, 9},
        {"clipped", {10, 8, 20, 15}, {12, 9, 3, 2}, TiAlignHorz::ihLeft, TiAlignVert::ivTop, false, 0, 0, 0, 0, 10, 8},
        {"right of the clip area", {10, 8, 20, 15}, {0, 0, 20, 40}, TiAlignHorz::ihLeft, TiAlignVert::ivTop, false, 15, 0, 0, 0, 25, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh 7 x 5 picture and 60 x 40 background, so earlier cases leave
        // nothing behind.
        Picture24(7, 5);
        Background(60, 40);
        bitmap.SetAlignHorz(c.horz);
        bitmap.SetAlignVert(c.vert);
        bitmap.SetCoordinateParent(c.coordinateParent);
        bitmap.SetOffsetX(c.offsetX);
        bitmap.SetOffsetY(c.offsetY);
        // Tile offsets are whole rect sizes that Paint subtracts: in "offsets and tiles", left is
        // 30 - 2 - 20 = 8 and top is 20 + 4 - 15 = 9. "right bottom" gives 10 + 20 - 7 = 23, and
        // "centre" gives 10 + 13 / 2 = 16. With a parent coordinate system only the offsets count,
        // giving (3, 2). In "right of the clip area", left 25 lies wholly past the clip edge at
        // 20, so nothing may change.
        PaintAndExpectCopy(c.rect, c.clip, c.tileY * c.rect.Height, c.tileX * c.rect.Width, c.left, c.top);
    }
}

TEST_F(EffectBitmapTest, RepeatsOverTheWholeClipArea)
{
    struct Case {
        const char* name;
        bool horz, vert;
        TRect rect, clip;
        int32_t offsetX, offsetY;
        int32_t left, top; // one tile of the run
    } cases[] = {
        // A 32-pixel picture that would start at 110 with the clip area
        // starting at 100 is first drawn at 78.
        {"across", true, false, {110, 2, 50, 10}, {100, 0, 60, 20}, 0, 0, 78, 2},
        {"down", false, true, {110, 7, 50, 10}, {100, 3, 60, 17}, 0, 0, 110, 7},
        {"both, with offsets", true, true, {110, 7, 50, 10}, {95, 1, 70, 18}, -13, 21, 97, 28},
        {"far left of the clip area", true, true, {0, 0, 50, 10}, {100, 0, 60, 20}, -100000, -3, -100000, -3},
        {"clip area reaching far past the buffer", true, true, {0, 0, 50, 10}, {150, 5, 2000000000, 2000000000}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With both repeats set, the "both, with offsets" origin is 110 - 13 = 97 and 7 + 21 = 28.
        // Top 28 is below the 20-row buffer, so every row drawn comes from tiles above it. The
        // far-left and huge-clip cases check that painting still fills just the clip area within
        // the buffer.
        Picture24(32, 6);
        Background(200, 20);
        bitmap.SetRepeatHorz(c.horz);
        bitmap.SetRepeatVert(c.vert);
        bitmap.SetOffsetX(c.offsetX);
        bitmap.SetOffsetY(c.offsetY);
        PaintAndExpectCopy(c.rect, c.clip, 0, 0, c.left, c.top);
    }
}

TEST_F(EffectBitmapTest, DrawsEachStyleWithItsOperation)
{
    const TColor color = 0x3080F0; // red F0, green 80, blue 30
    const TiPixel24 c = PixelOfColor(color);
    auto gray = [&](int32_t u, int32_t v) { return picture8->PixelAt(u, v); };
    struct Case {
        TiEffectBitmapStyle style;
        std::function<TiPixel24(const TiPixel24&, int32_t, int32_t)> draw;
    } cases[] = {
        {TiEffectBitmapStyle::ebs8BitsCut, [&](const TiPixel24&, int32_t u, int32_t v) { return Gray(gray(u, v)); }},
        {TiEffectBitmapStyle::ebs8BitsGray, [&](const TiPixel24&, int32_t u, int32_t v) { return Gray(gray(u, v)); }},
        {TiEffectBitmapStyle::ebs8BitsWatermark,
         [&](const TiPixel24& d, int32_t u, int32_t v) {
             // A mask value of 255 leaves the background untouched, and any other value blends the
             // style colour with the background by that amount.
             const int m = gray(u, v);
             return m == 255 ? d : Blend(c, d, m);
         }},
        {TiEffectBitmapStyle::ebs8BitsMonochrome,
         [&](const TiPixel24&, int32_t u, int32_t v) {
             const int m = gray(u, v);
             // Each colour channel is scaled by m / 256, e.g. red 240 with m 128 gives 120.
             return TiPixel24{uint8_t(c.Blue * m / 256), uint8_t(c.Green * m / 256), uint8_t(c.Red * m / 256)};
         }},
    };
    // Repeated, so each style must step by the gray picture's own size.
    const TRect rect{3, 2, 30, 20};
    for (const Case& k : cases) {
        SCOPED_TRACE(TEnumInfo::Of<TiEffectBitmapStyle>().NameOf(int(k.style)));
        Picture8(9, 4);
        Background(40, 30);
        bitmap.SetStyle(k.style);
        bitmap.SetColor(color);
        bitmap.SetRepeatHorz(true);
        bitmap.SetRepeatVert(true);
        bitmap.Load(&folder.Loader);
        // The 8-bit styles load only a gray picture, never a colour one.
        ASSERT_NE(bitmap.Bitmap8(), nullptr);
        EXPECT_EQ(bitmap.Bitmap24(), nullptr);
        buffer->SetClipArea(rect);
        bitmap.Paint(*buffer, rect, 0, 0);
        // The tile origin is the rect's top-left, and the clip equals the rect, so tiles step by 9
        // and 4 only inside it.
        ExpectPicture(3, 2, 9, 4, rect, k.draw);
        EXPECT_TRUE(SamePixels(*buffer, expected));
        bitmap.Unload();
    }
}

TEST_F(EffectBitmapTest, TransparentStyleSkipsExactlyTheKeyColour)
{
    // Built by hand rather than with Picture24 so that chosen pixels can be set before the picture
    // is added to the folder.
    picture24 = fixtures::MakeBuffer<TiBitmap24>(6, 4, random);
    const TiPixel24 white{255, 255, 255};
    fixtures::SetPixel(*picture24, 0, 0, white);
    fixtures::SetPixel(*picture24, 5, 3, white);
    // These near-white pixels differ from the key colour by a single unit in one channel and must
    // still be drawn.
    fixtures::SetPixel(*picture24, 2, 1, {255, 255, 254});
    fixtures::SetPixel(*picture24, 3, 1, {254, 255, 255});
    folder.Add("key.efx", *picture24);
    bitmap.SetFileName("key.efx");
    bitmap.SetStyle(TiEffectBitmapStyle::ebs24BitsTransparent);
    bitmap.Load(&folder.Loader);
    ASSERT_NE(bitmap.Bitmap24(), nullptr);
    EXPECT_EQ(bitmap.Bitmap8(), nullptr);

    Background(10, 8);
    // No clip area is set on this fresh buffer, and the expectation treats the whole 10 x 8 buffer
    // as paintable.
    bitmap.Paint(*buffer, {2, 2, 6, 4}, 0, 0);
    ExpectPicture(2, 2, 6, 4, {0, 0, 10, 8}, [&](const TiPixel24& d, int32_t u, int32_t v) {
        const TiPixel24 s = fixtures::PixelOf(*picture24, u, v);
        return s == white ? d : s;
    });
    EXPECT_TRUE(SamePixels(*buffer, expected));
}

TEST_F(EffectBitmapTest, LoadsOnceUnloadsAndReportsTheSize)
{
    Picture24(7, 5);
    // Before any load the size reads as zero.
    EXPECT_EQ(bitmap.ImageWidth(), 0);
    bitmap.Load(&folder.Loader);
    EXPECT_TRUE(bitmap.Loaded());
    EXPECT_EQ(bitmap.ImageWidth(), 7);
    EXPECT_EQ(bitmap.ImageHeight(), 5);

    // Loading again keeps what is loaded, even when the file has changed.
    folder.Add("p24.efx", *fixtures::MakeBuffer<TiBitmap24>(3, 3, random));
    // The folder now holds a 3 x 3 picture under the same name, yet the size stays 7.
    bitmap.Load(&folder.Loader);
    EXPECT_EQ(bitmap.ImageWidth(), 7);

    bitmap.Unload();
    EXPECT_FALSE(bitmap.Loaded());
    EXPECT_EQ(bitmap.Bitmap24(), nullptr);
    EXPECT_EQ(bitmap.ImageWidth(), 0);

    // Without a loader the file is read directly.
    bitmap.SetFileName(folder.FullName("p24.efx"));
    // A null loader makes Load read the file itself from the folder's full path, which now yields
    // the 3 x 3 picture.
    bitmap.Load(nullptr);
    EXPECT_EQ(bitmap.ImageWidth(), 3);
}

TEST_F(EffectBitmapTest, ADamagedPictureLeavesNothingLoadedAndRaises)
{
    folder.Add("bad.efx", std::string("BAD"));
    bitmap.SetFileName("bad.efx");
    try {
        bitmap.Load(&folder.Loader);
        FAIL() << "no error";
    } catch (const Exception& error) {
        // A load failure raises an Exception with this message and must leave no picture behind.
        EXPECT_STREQ(error.what(), "efx - damaged picture");
    }
    EXPECT_FALSE(bitmap.Loaded());
    EXPECT_EQ(bitmap.Bitmap24(), nullptr);

    // A picture found nowhere is simply absent: nothing is drawn.
    bitmap.SetFileName("missing.efx");
    // A name the loader cannot find still counts as loaded, and painting then leaves the whole
    // buffer unchanged.
    bitmap.Load(&folder.Loader);
    EXPECT_TRUE(bitmap.Loaded());
    Background(10, 10);
    bitmap.Paint(*buffer, {0, 0, 10, 10}, 0, 0);
    EXPECT_TRUE(SamePixels(*buffer, expected));
}

TEST_F(EffectBitmapTest, ClampsAProposedScrollOfThePicture)
{
    struct Case {
        int32_t width, height, offsetX, offsetY;
        int mode;
        int32_t dx, dy, expectedDx, expectedDy;
    } cases[] = {
        // Mode 1: the picture stays inside the 100 x 80 area.
        {40, 30, 10, 10, 1, 100, 100, 50, 40},
        {40, 30, 10, 10, 1, -100, -5, -10, -5},
        {40, 30, 70, 10, 1, 5, 0, 0, 0},   // right edge already beyond the area
        {40, 30, -5, 60, 1, -3, 30, 0, 0}, // left edge already outside; bottom beyond
        {40, 30, 0, 0, 1, -3, -3, 0, 0},   // at the edge
        // Mode 2: a larger picture keeps covering the area.
        {150, 120, -20, -10, 2, 50, 50, 20, 10},
        {150, 120, -20, -10, 2, -50, -50, -30, -30},
        {150, 120, 5, 0, 2, 5, 5, 0, 0},
        {150, 120, -60, -50, 2, -5, -5, 0, 0},
        // Other modes change nothing.
        {40, 30, 70, 10, 0, 500, -500, 500, -500},
        {40, 30, 70, 10, 3, 500, -500, 500, -500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " at " << c.offsetX << "," << c.offsetY
                                          << " by " << c.dx << "," << c.dy);
        Picture24(c.width, c.height);
        bitmap.Load(&folder.Loader);
        bitmap.SetOffsetX(c.offsetX);
        bitmap.SetOffsetY(c.offsetY);
        int32_t dx = c.dx, dy = c.dy;
        // Against a 100 x 80 area, mode 1 keeps a 40 x 30 picture's x offset in 0..60 and y offset
        // in 0..50. From (10, 10), dx 100 becomes 50 and dy 100 becomes 40. Mode 2 keeps a 150 x
        // 120 picture's offsets in -50..0 and -40..0. From (-20, -10), dx -50 becomes -30. A
        // picture already past a limit gets zero movement toward that limit.
        bitmap.ClampImageScroll(dx, dy, 100, 80, c.mode);
        EXPECT_EQ(dx, c.expectedDx);
        EXPECT_EQ(dy, c.expectedDy);
        bitmap.Unload();
    }
}

TEST_F(EffectBitmapTest, AsksTheContainerToRedrawOnlyWhenSomethingChanges)
{
    UseOffscreenApplication();
    TCountingContainer container;
    bitmap.SetContainer(&container);
    auto redraws = [&](const std::function<void()>& change) {
        // Counts only the invalidations caused by the one change passed in.
        const int before = container.Invalidations;
        change();
        return container.Invalidations - before;
    };
    // A move on both axes asks for one redraw, not one for each axis.
    EXPECT_EQ(redraws([&] { bitmap.MoveBy(3, -2); }), 1);
    EXPECT_EQ(bitmap.OffsetX(), 3);
    EXPECT_EQ(bitmap.OffsetY(), -2);
    // Setting a value equal to the current one asks for no redraw: here a zero move, an x offset
    // that is already 3, white as the colour and an unchanged file name.
    EXPECT_EQ(redraws([&] { bitmap.MoveBy(0, 0); }), 0);
    EXPECT_EQ(redraws([&] { bitmap.SetOffsetX(3); }), 0);
    EXPECT_EQ(redraws([&] { bitmap.SetOffsetY(4); }), 1);
    EXPECT_EQ(redraws([&] { bitmap.SetColor(clWhite); }), 0);
    EXPECT_EQ(redraws([&] { bitmap.SetColor(clRed); }), 1);
    EXPECT_EQ(redraws([&] { bitmap.SetCoordinateParent(true); }), 1);
    EXPECT_EQ(redraws([&] { bitmap.SetAlignHorz(TiAlignHorz::ihRight); }), 1);
    EXPECT_EQ(redraws([&] { bitmap.SetRepeatVert(true); }), 1);
    // This style change is expected to ask for no redraw.
    EXPECT_EQ(redraws([&] { bitmap.SetStyle(TiEffectBitmapStyle::ebs8BitsGray); }), 0);
    EXPECT_EQ(redraws([&] { bitmap.SetFileName("a.efx"); }), 1);
    EXPECT_EQ(redraws([&] { bitmap.SetFileName("a.efx"); }), 0);
}
