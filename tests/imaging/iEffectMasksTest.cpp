/*
 * Tests for TiEffectMask, which paints content supplied through a paint callback into a 24-bit
 * buffer. The content is composed over what was already there through an 8-bit mask file and an
 * Alpha transparency. The fixture's Prepare builds random content, mask and buffer, registers the
 * mask in a TPictureFolder and records the background. Expected recomputes every pixel from those,
 * so a painted buffer can be compared whole. Cases set the file name, Alpha and offsets before
 * Load and paint afterwards; Unload clears the state for the next case.
 */
#include "EffectFixtures.h"

#include "imaging/iEffectMasks.h"

#include <gtest/gtest.h>

#include <random>

using namespace effects;

namespace {

// Content of the size of the drawing rectangle, drawn at it.
struct TContent {
    // Prepare sizes the picture to the drawing rectangle, so content pixel (x - Left, y - Top)
    // lands on buffer pixel (x, y).
    std::unique_ptr<TiBitmap24> Picture;
    // Counts the callback invocations, so a test can show that painting was skipped altogether.
    int Calls = 0;
    void Paint(TiBitmap24& buffer, const TRect& rect)
    {
        ++Calls;
        Picture->Draw(buffer, Picture->VisibleRect(), rect.Left, rect.Top);
    }
};

class EffectMaskTest : public ::testing::Test {
protected:
    // Runs at the start of every case and replaces the content, the mask file and the buffer, then
    // re-adds mask.efx. The buffer is always 50 x 40, and the background is captured before
    // anything is painted.
    void Prepare(const TRect& rect, int32_t maskWidth, int32_t maskHeight)
    {
        content.Picture = fixtures::MakeBuffer<TiBitmap24>(rect.Width, rect.Height, random);
        file = fixtures::MakeBuffer<TiBitmap8>(maskWidth, maskHeight, random, true);
        folder.Add("mask.efx", *file);
        buffer = fixtures::MakeBuffer<TiBitmap24>(50, 40, random);
        background = PixelsOf(*buffer);
        // Binds the mask's paint callback to content.Paint. Painting the mask therefore draws the
        // content and counts the call.
        mask.SetPaintCallback(MakeMethod<&TContent::Paint>(&content));
    }

    // What the composition must give at every pixel: inside the clip area
    // and the drawing rectangle, the content (c) composed over the
    // underlying picture (u) through the file's mask byte (f, -1 where the
    // mask does not reach) with the transparency alpha.
    TPixels Expected(const TRect& rect, const TRect& clip, int32_t maskLeft, int32_t maskTop, bool masked,
                     int alpha) const
    {
        // Starts from the background, so pixels outside the clip or the rectangle stay unchanged.
        // When alpha is 255, every pixel stays unchanged.
        TPixels expected = background;
        for (int32_t y = 0; y < expected.Height; ++y) {
            for (int32_t x = 0; x < expected.Width; ++x) {
                if (!Inside(clip, x, y) || !Inside(rect, x, y) || alpha == 255)
                    continue;
                const TiPixel24 u = background.At(x, y);
                const TiPixel24 c = fixtures::PixelOf(*content.Picture, x - rect.Left, y - rect.Top);
                // Mask coordinates are the rectangle-relative position shifted by maskLeft and
                // maskTop. With maskLeft -20, mx runs from -20 to 9 across the 30 columns, so f is
                // -1 in the first 20 of them.
                const int32_t mx = maskLeft + x - rect.Left, my = maskTop + y - rect.Top;
                const int f = Inside({0, 0, file->Width(), file->Height()}, mx, my) ? file->PixelAt(mx, my) : -1;
                TiPixel24& d = expected.At(x, y);
                // Transparent masked pixels keep the underlying colour when the mask is missing or
                // f + alpha reaches 255. For example, f 200 with alpha 77 gives 277, so u stays.
                // With f 100 and alpha 77, c and u blend at weight 177.
                if (!masked)
                    d = alpha == 0 ? c : Blend(u, c, 255 - alpha);
                else if (alpha == 0)
                    d = f < 0 || f == 0 ? c : Blend(u, c, 255 - f);
                else if (f < 0 || f + alpha >= 255)
                    d = u;
                else
                    d = Blend(c, u, f + alpha);
            }
        }
        return expected;
    }

    std::mt19937 random{51};
    TPictureFolder folder;
    TiEffectMask mask;
    TContent content;
    std::unique_ptr<TiBitmap8> file;
    std::unique_ptr<TiBitmap24> buffer;
    TPixels background;
};

} // namespace

TEST_F(EffectMaskTest, ComposesTheContentThroughMaskAndTransparency)
{
    struct Case {
        const char* name;
        bool masked;
        int alpha;
        TRect rect, clip;
        bool coordinateParent;
        int32_t offsetX, offsetY, tileX, tileY;
        // In these rows maskLeft = tileX * Width - offsetX (30 - 7 = 23) and maskTop = tileY *
        // Height - offsetY (0 + 3 = 3). With coordinateParent the rectangle's own position counts
        // too: 5 - 2 = 3 and 4 - 1 = 3.
        int32_t maskLeft, maskTop; // where the mask's part for the rectangle starts
    } cases[] = {
        {"opaque, unmasked", false, 0, {5, 4, 30, 20}, {0, 0, 50, 40}, false, 0, 0, 0, 0, 0, 0},
        {"half transparent, unmasked", false, 128, {5, 4, 30, 20}, {0, 0, 50, 40}, false, 0, 0, 0, 0, 0, 0},
        {"masked", true, 0, {5, 4, 30, 20}, {0, 0, 50, 40}, false, 0, 0, 0, 0, 0, 0},
        {"masked and transparent", true, 77, {5, 4, 30, 20}, {0, 0, 50, 40}, false, 0, 0, 0, 0, 0, 0},
        {"rectangle reaching out of the clip area", true, 0, {-3, -2, 30, 20}, {4, 3, 20, 10}, false, 0, 0, 0, 0, 0, 0},
        {"transparent, reaching out of the clip area", true, 200, {20, 25, 30, 20}, {0, 0, 40, 35}, false, 0, 0, 0, 0, 0, 0},
        {"offsets and tiles", true, 0, {5, 4, 30, 20}, {0, 0, 50, 40}, false, 7, -3, 1, 0, 23, 3},
        {"mask ends inside the rectangle", true, 90, {5, 4, 30, 20}, {0, 0, 50, 40}, false, 20, 0, 0, 0, -20, 0},
        {"container coordinates", true, 0, {5, 4, 30, 20}, {0, 0, 50, 40}, true, 2, 1, 0, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rebuilds everything with a 40 x 30 mask, so no case sees another's drawing.
        Prepare(c.rect, 40, 30);
        // An empty file name means no mask, which the next lines check as a null MaskImage after
        // Load.
        mask.SetFileName(c.masked ? "mask.efx" : "");
        mask.SetAlpha(uint8_t(c.alpha));
        mask.SetCoordinateParent(c.coordinateParent);
        mask.SetOffsetX(c.offsetX);
        mask.SetOffsetY(c.offsetY);
        mask.Load(&folder.Loader);
        ASSERT_EQ(mask.MaskImage() != nullptr, c.masked);
        buffer->SetClipArea(c.clip);
        // Paint takes the vertical tile offset before the horizontal one. Each offset is the tile
        // number times the rectangle's height or width.
        mask.Paint(*buffer, c.rect, c.tileY * c.rect.Height, c.tileX * c.rect.Width);
        EXPECT_TRUE(SamePixels(*buffer, Expected(c.rect, c.clip, c.maskLeft, c.maskTop, c.masked, c.alpha)));
        // Unloading before the next case makes the next Load read the file again under the new
        // settings.
        mask.Unload();
    }
}

TEST_F(EffectMaskTest, DrawsNothingWhenInvisibleOrWithoutContent)
{
    const TRect rect{5, 4, 30, 20};
    Prepare(rect, 40, 30);
    // With Alpha 255 the callback must not be called at all, and the buffer keeps its background.
    mask.SetAlpha(255);
    mask.Paint(*buffer, rect, 0, 0);
    EXPECT_EQ(content.Calls, 0);
    EXPECT_TRUE(SamePixels(*buffer, background));

    // A mask with neither a callback nor a file, painted at Alpha 128, leaves the buffer unchanged
    // as well.
    TiEffectMask bare;
    bare.SetAlpha(128);
    bare.Paint(*buffer, rect, 0, 0);
    EXPECT_TRUE(SamePixels(*buffer, background));
}

TEST_F(EffectMaskTest, KeepsTheMaskInvertedExactlyWhileOpaque)
{
    const TRect rect{5, 4, 30, 20};
    Prepare(rect, 30, 20);
    mask.SetFileName("mask.efx");
    mask.Load(&folder.Loader);
    // Reads the mask as the effect holds it, to compare with the file's bytes either as they are
    // or inverted.
    auto held = [&](int32_t x, int32_t y) { return mask.MaskImage()->PixelAt(x, y); };
    auto heldAsFile = [&](bool inverted) {
        for (int32_t y = 0; y < file->Height(); ++y)
            for (int32_t x = 0; x < file->Width(); ++x)
                if (held(x, y) != (inverted ? 255 - file->PixelAt(x, y) : file->PixelAt(x, y)))
                    return false;
        return true;
    };
    // Before any SetAlpha, and again at Alpha 0, the held mask is the file inverted. Any nonzero
    // Alpha holds it as the file is, and every switch must be exact.
    EXPECT_TRUE(heldAsFile(true));
    mask.SetAlpha(128);
    EXPECT_TRUE(heldAsFile(false));
    mask.SetAlpha(200);
    EXPECT_TRUE(heldAsFile(false));
    mask.SetAlpha(0);
    EXPECT_TRUE(heldAsFile(true));

    // So what is drawn depends only on the file and Alpha.
    mask.SetAlpha(128);
    // Painting after those toggles must match Expected for a freshly loaded mask, so the repeated
    // inversions lose nothing.
    mask.Paint(*buffer, rect, 0, 0);
    EXPECT_TRUE(SamePixels(*buffer, Expected(rect, {0, 0, 50, 40}, 0, 0, true, 128)));

    // Loaded while transparent: held as the file is.
    mask.Unload();
    mask.Load(&folder.Loader);
    EXPECT_TRUE(heldAsFile(false));
}

TEST_F(EffectMaskTest, ADamagedMaskIsLeftOut)
{
    const TRect rect{5, 4, 30, 20};
    Prepare(rect, 30, 20);
    // "BAD" is not a readable picture. Load still reports Loaded, but no mask image is held, the
    // width is 0, and painting matches the unmasked opaque case.
    folder.Add("bad.efx", std::string("BAD"));
    mask.SetFileName("bad.efx");
    mask.Load(&folder.Loader);
    EXPECT_TRUE(mask.Loaded());
    EXPECT_EQ(mask.MaskImage(), nullptr);
    EXPECT_EQ(mask.ImageWidth(), 0);
    mask.Paint(*buffer, rect, 0, 0);
    EXPECT_TRUE(SamePixels(*buffer, Expected(rect, {0, 0, 50, 40}, 0, 0, false, 0)));
}

TEST_F(EffectMaskTest, ScrollsAgainstTheMasksSize)
{
    Prepare({0, 0, 10, 10}, 40, 30);
    mask.SetFileName("mask.efx");
    mask.Load(&folder.Loader);
    // After MoveBy(10, 10), an upward request of -100 is cut to -10, the 10 already moved. The
    // test expects the rightward request of 100 to come back as 50.
    mask.MoveBy(10, 10);
    int32_t dx = 100, dy = -100;
    mask.ClampImageScroll(dx, dy, 100, 80, 1);
    EXPECT_EQ(dx, 50);
    EXPECT_EQ(dy, -10);
}
