// The page-engine buffers with the platform's drawing targets: text drawn
// into the pixels, copies to and from canvases.

#include "iBitmapsOldFixtures.h"
#include "imaging/iBitmapsOld.h"
#include "platform/Application.h"
#include "platform/Canvases.h"
#include "platform/Clipboard.h"
#include "platform/Fonts.h"

#include <gtest/gtest.h>

#include <random>

using namespace fixtures;

namespace {

// The Application is initialized once for the suite before any font or canvas work; each test gets
// a white 14-pixel font, so its ink shows up against the black targets.
class PageCanvas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Application().Initialize(); }

    void SetUp() override
    {
        font_.SetName("DejaVu Sans");
        font_.SetHeight(-14);
        font_.SetColor(clWhite);
    }

    // A black drawing target.
    static std::unique_ptr<TiBitmap24> Target(int32_t width, int32_t height)
    {
        // SetUseDIBSection gives the buffer a drawing target, which TextOut, DC() and
        // CaptureScreen need; the plain buffers below show what happens without one.
        auto buffer = std::make_unique<TiBitmap24>();
        buffer->SetUseDIBSection(true);
        buffer->SetSize(width, height);
        return buffer;
    }

    // The smallest rectangle holding every pixel that is not black.
    static TRect Ink(const TiBitmap24& buffer)
    {
        // The bounds start inverted, so any one pixel fixes them; a pixel only at (3, 4) gives
        // MakeRect(3, 4, 1, 1), and an all-black buffer leaves right at -1 and returns an empty
        // TRect.
        int32_t left = buffer.Width(), top = buffer.Height(), right = -1, bottom = -1;
        for (int32_t y = 0; y < buffer.Height(); ++y) {
            for (int32_t x = 0; x < buffer.Width(); ++x) {
                if (PixelOf(buffer, x, y) == TiPixel24 {})
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return right < 0 ? TRect() : MakeRect(left, top, right - left + 1, bottom - top + 1);
    }

    TFont font_;
};

} // namespace

TEST_F(PageCanvas, TextIsDrawnInTheFontsColourWithinTheClipArea)
{
    auto buffer = Target(120, 40);
    buffer->TextOut(5, 5, "Hearth", font_);
    const TRect ink = Ink(*buffer);
    ASSERT_FALSE(RectEmpty(ink));
    EXPECT_GE(ink.Left, 5);
    EXPECT_GE(ink.Top, 5);
    // Text placed at row 5 with a 14-pixel font must end above row 25.
    EXPECT_LT(ink.Top + ink.Height, 5 + 20);
    // Somewhere the glyphs are solid white; the background stayed black.
    bool solid = false;
    for (int32_t y = ink.Top; y < ink.Top + ink.Height; ++y)
        for (int32_t x = ink.Left; x < ink.Left + ink.Width; ++x)
            solid = solid || PixelOf(*buffer, x, y) == TiPixel24 {255, 255, 255};
    EXPECT_TRUE(solid);
    EXPECT_EQ(PixelOf(*buffer, 119, 39), TiPixel24 {});

    // Cut by the clip area.
    auto clipped = Target(120, 40);
    // A clip 20 pixels wide keeps every glyph pixel left of x = 20, while the text itself runs on
    // past it.
    clipped->SetClipArea(MakeRect(0, 0, 20, 40));
    clipped->TextOut(5, 5, "Hearth", font_);
    const TRect cut = Ink(*clipped);
    ASSERT_FALSE(RectEmpty(cut));
    EXPECT_LE(cut.Left + cut.Width, 20);

    // A plain buffer has no drawing target: nothing is drawn.
    TiBitmap24 plain;
    plain.SetSize(120, 40);
    // Filled black by hand, so any pixel that TextOut or DrawText drew would show up in Ink.
    plain.FillRect(MakeRect(0, 0, 120, 40), clBlack);
    plain.TextOut(5, 5, "Hearth", font_);
    plain.DrawText(MakeRect(0, 0, 120, 40), "Hearth", font_, 0, true, false);
    EXPECT_TRUE(RectEmpty(Ink(plain)));
}

TEST_F(PageCanvas, FormattedTextIsAlignedAndMeasured)
{
    const TRect box = MakeRect(0, 0, 200, 30);
    auto left = Target(200, 30), centre = Target(200, 30), right = Target(200, 30);
    // The fourth argument picks the alignment: 0 left, 1 centre, 2 right. In a 200-wide box the
    // centred ink's middle lands within 6 pixels of 100.
    left->DrawText(box, "Dom", font_, 0, true, false);
    centre->DrawText(box, "Dom", font_, 1, true, false);
    right->DrawText(box, "Dom", font_, 2, true, false);
    const TRect l = Ink(*left), c = Ink(*centre), r = Ink(*right);
    EXPECT_LT(l.Left, 10);
    EXPECT_NEAR(c.Left + c.Width / 2, 100, 6);
    EXPECT_GT(r.Left + r.Width, 190);

    // MeasureText reads width as the space allowed and writes back the measured size, so width is
    // reset to 300 before each call.
    int32_t width = 300, height = 0;
    left->MeasureText(width, height, "Dom", font_, 0, true, false);
    const int32_t short_ = width;
    EXPECT_GT(height, 10);
    EXPECT_LT(height, 30);
    width = 300;
    left->MeasureText(width, height, "Dom i ogrod", font_, 0, true, false);
    EXPECT_GT(width, short_);
    // Broken between words to a narrow width: more lines, taller.
    int32_t narrow = 40, tall = 0, single = 0, wide = 400;
    left->MeasureText(wide, single, "Dom i ogrod przy lesie", font_, 0, false, false);
    // With 40 pixels and the last flag set, the phrase is broken between words over several lines,
    // so it measures taller than twice the single-line height.
    left->MeasureText(narrow, tall, "Dom i ogrod przy lesie", font_, 0, false, true);
    EXPECT_GT(tall, 2 * single);
    // A buffer without a drawing target still measures.
    TiBitmap24 plain;
    int32_t plainWidth = 300, plainHeight = 0;
    plain.MeasureText(plainWidth, plainHeight, "Dom", font_, 0, true, false);
    // Measuring needs no drawing target: the plain buffer gives the same width as the target did.
    EXPECT_EQ(plainWidth, short_);
}

TEST_F(PageCanvas, PixelsGoToAndComeFromCanvases)
{
    std::mt19937 random(3);
    auto picture = Target(16, 10);
    FillRandom(*picture, random);
    auto screen = Target(40, 30);

    // Drawn at (4, 3), so each source pixel (x, y) lands at (x + 4, y + 3).
    picture->DrawToDC(*screen->DC(), 4, 3);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 16; ++x)
            ASSERT_EQ(PixelOf(*screen, x + 4, y + 3), PixelOf(*picture, x, y));

    // Only the 3-by-2 source rectangle at (2, 1) is copied to (30, 20): source (4, 2) lands at
    // (32, 21), and (33, 21) is past the copied width, so it stays black.
    picture->DrawRectToDC(*screen->DC(), MakeRect(2, 1, 3, 2), 30, 20);
    EXPECT_EQ(PixelOf(*screen, 30, 20), PixelOf(*picture, 2, 1));
    EXPECT_EQ(PixelOf(*screen, 32, 21), PixelOf(*picture, 4, 2));
    EXPECT_EQ(PixelOf(*screen, 33, 21), TiPixel24 {});

    // Twice the size, nearest pixels.
    auto big = Target(8, 8);
    // A 4-by-4 source stretched to 8-by-8 halves the coordinates: destination (2, 5) takes source
    // (1, 2).
    picture->StretchToDC(*big->DC(), MakeRect(0, 0, 4, 4), MakeRect(0, 0, 8, 8));
    EXPECT_EQ(PixelOf(*big, 7, 7), PixelOf(*picture, 3, 3));
    EXPECT_EQ(PixelOf(*big, 2, 5), PixelOf(*picture, 1, 2));

    // Back from the canvas into a buffer.
    auto back = Target(16, 10);
    // Reads back exactly the rectangle drawn at (4, 3), so the whole data must match the picture.
    back->CopyFromDC(*screen->DC(), MakeRect(4, 3, 16, 10), 0, 0);
    EXPECT_EQ(BytesOf(*back), BytesOf(*picture));
}

TEST_F(PageCanvas, TheVisiblePartGoesOnTheClipboardAndTheScreenIntoTargets)
{
    std::mt19937 random(5);
    // Made without a drawing target, yet it can still be put on the clipboard.
    auto picture = MakeBuffer<TiBitmap24>(9, 6, random);
    picture->CopyToClipboard();
    auto pasted = Target(9, 6);
    int width = 0, height = 0;
    ASSERT_TRUE(PasteImageFromClipboard(pasted->PixelRows(), width, height));
    EXPECT_EQ(width, 9);
    EXPECT_EQ(height, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 9; ++x)
            ASSERT_EQ(PixelOf(*pasted, x, y), PixelOf(*picture, x, y));

    // A capture takes the rectangle's size; a plain buffer cannot capture.
    auto shot = Target(1, 1);
    // The capture resizes the 1-by-1 target to the rectangle's 30 by 16.
    shot->CaptureScreen(MakeRect(10, 20, 30, 16));
    EXPECT_EQ(shot->Width(), 30);
    EXPECT_EQ(shot->Height(), 16);
    TiBitmap24 plain;
    plain.CaptureScreen(MakeRect(0, 0, 30, 16));
    EXPECT_TRUE(plain.IsEmpty());
}
