/*
 * Tests for TiEffect, which joins a bitmap, a mask and an FX filter chain with an optional
 * background fill and a tile choice, and paints them into a buffer within its clip area. Each
 * effect is set up through its part accessors, loaded from a TPictureFolder loader, then painted.
 * Container and load state pass from the effect down to its parts. The streaming tests read an
 * effect owned by a small registered component from component text, check every property, and
 * write it back to compare the records and the text.
 */
#include "EffectFixtures.h"

#include "imaging/EffectClasses.h"
#include "imaging/iEffects.h"
#include "components/ClassRegistry.h"
#include "components/ComponentReader.h"
#include "components/ComponentWriter.h"
#include "components/Properties.h"
#include "stream/StreamErrors.h"

#include <gtest/gtest.h>

#include <random>

using namespace effects;

namespace {

// A component owning an effect, as effect controls do.
class TEffectHolder : public TComponent {
    HEARTH_CLASS(TEffectHolder, TComponent)
    using TComponent::TComponent;
    TiEffect* Effect() { return &effect_; }

private:
    TiEffect effect_;
};

// Publishes a single property, Effect, backed by the Effect accessor. Streamed names such as
// Effect.Bitmap.FileName or Effect.FX.FXData therefore reach the effect's parts through it.
const TClassInfo& TEffectHolder::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TEffectHolder>("TEffectHolder", {
        Property("Effect", &TEffectHolder::Effect),
    });
    return info;
}

// Registers the effect classes and the holder before every read, so a read works whichever test
// runs first. A root component of another class comes back as null, which the callers check with
// ASSERT_TRUE or by dereferencing.
std::unique_ptr<TEffectHolder> ReadHolder(const std::string& text)
{
    RegisterEffectClasses();
    RegisterClasses<TEffectHolder>();
    std::unique_ptr<TComponent> component = ReadComponentText(text, "test");
    return std::unique_ptr<TEffectHolder>(dynamic_cast<TEffectHolder*>(component.release()));
}

// Fixed seeds keep the random pictures the same from run to run. Each test gets its own folder and
// a fresh effect.
class EffectTest : public ::testing::Test {
protected:
    std::mt19937 random{7};
    TPictureFolder folder;
    TiEffect effect;
};

} // namespace

TEST_F(EffectTest, ShowsTheChosenTileOfAStripWithItsMask)
{
    // Three 100-pixel tiles side by side; TileX 2 shows the third.
    const auto strip = fixtures::MakeBuffer<TiBitmap24>(300, 20, random);
    const auto maskStrip = fixtures::MakeBuffer<TiBitmap8>(300, 20, random, true);
    folder.Add("strip.efx", *strip);
    folder.Add("mask.efx", *maskStrip);
    // The bitmap and the mask are both 300 x 20 strips. The painted rectangle is 100 wide, so it
    // shows one 100-column tile of each.
    effect.Bitmap()->SetFileName("strip.efx");
    effect.Mask()->SetFileName("mask.efx");
    effect.SetTileX(2);
    effect.Load(&folder.Loader);

    const auto buffer = fixtures::MakeBuffer<TiBitmap24>(120, 30, random);
    TPixels expected = PixelsOf(*buffer);
    const TRect rect{5, 5, 100, 20};
    buffer->SetClipArea(rect); // as a page does for each control
    effect.Paint(*buffer, rect);
    for (int32_t y = rect.Top; y < rect.Top + rect.Height; ++y) {
        for (int32_t x = rect.Left; x < rect.Left + rect.Width; ++x) {
            // Content and mask are both read at column offset 200 = TileX 2 times the tile width
            // of 100. The tile width equals the rectangle's width.
            const TiPixel24 c = fixtures::PixelOf(*strip, x - rect.Left + 200, y - rect.Top);
            const int f = maskStrip->PixelAt(x - rect.Left + 200, y - rect.Top);
            // A mask byte of 0 shows the strip pixel fully. Any other byte blends it with the
            // existing pixel at weight 255 - f, as the opaque masked case does in the mask tests.
            expected.At(x, y) = f == 0 ? c : Blend(expected.At(x, y), c, 255 - f);
        }
    }
    EXPECT_TRUE(SamePixels(*buffer, expected));
}

TEST_F(EffectTest, FillsDrawsThePictureThenFiltersWithinTheClipArea)
{
    const auto picture = fixtures::MakeBuffer<TiBitmap24>(6, 4, random);
    folder.Add("small.efx", *picture);
    effect.Bitmap()->SetFileName("small.efx");
    effect.SetFillBackground(true);
    // The fill colour is compared through PixelOfColor, which turns the colour value into the
    // buffer's pixel layout.
    effect.SetFillColor(0x102030);
    effect.FX()->SetData("TiFXInvert:");
    effect.Load(&folder.Loader);

    const auto buffer = fixtures::MakeBuffer<TiBitmap24>(30, 20, random);
    TPixels expected = PixelsOf(*buffer);
    // The rectangle is 20 x 10 but the picture only 6 x 4. The picture sits at the rectangle's
    // top-left corner and the fill covers the rest.
    const TRect rect{4, 3, 20, 10};
    buffer->SetClipArea(rect);
    effect.Paint(*buffer, rect);
    // The inversion is applied after drawing, so it acts on the picture and on the fill alike. It
    // only reaches the clip area, which equals the rectangle here.
    auto inverted = [](TiPixel24 p) { return TiPixel24{uint8_t(255 - p.Blue), uint8_t(255 - p.Green), uint8_t(255 - p.Red)}; };
    for (int32_t y = rect.Top; y < rect.Top + rect.Height; ++y) {
        for (int32_t x = rect.Left; x < rect.Left + rect.Width; ++x) {
            const bool onPicture = Inside({rect.Left, rect.Top, 6, 4}, x, y);
            expected.At(x, y) = inverted(onPicture ? fixtures::PixelOf(*picture, x - rect.Left, y - rect.Top)
                                                   : PixelOfColor(0x102030));
        }
    }
    EXPECT_TRUE(SamePixels(*buffer, expected));
}

TEST_F(EffectTest, AnInvisibleEffectDrawsNotEvenItsFill)
{
    effect.SetFillBackground(true);
    // Mask Alpha 255 suppresses the whole paint, the background fill included, even though no file
    // has been loaded at all.
    effect.Mask()->SetAlpha(255);
    const auto buffer = fixtures::MakeBuffer<TiBitmap24>(10, 10, random);
    const TPixels before = PixelsOf(*buffer);
    effect.Paint(*buffer, {0, 0, 10, 10});
    EXPECT_TRUE(SamePixels(*buffer, before));
}

TEST_F(EffectTest, PassesContainerAndMediaOnToItsParts)
{
    UseOffscreenApplication();
    TCountingContainer container;
    // One SetContainer call passes the container on to all three parts.
    effect.SetContainer(&container);
    EXPECT_EQ(effect.Bitmap()->Container(), &container);
    EXPECT_EQ(effect.FX()->Container(), &container);
    EXPECT_EQ(effect.Mask()->Container(), &container);

    // The counter is reset so that only the three setters below are counted; the test expects
    // exactly one invalidation from each.
    container.Invalidations = 0;
    effect.Mask()->SetAlpha(5);
    effect.SetTileY(1);
    effect.SetFillColor(clRed);
    EXPECT_EQ(container.Invalidations, 3);

    folder.Add("a.efx", *fixtures::MakeBuffer<TiBitmap24>(2, 2, random));
    effect.Bitmap()->SetFileName("a.efx");
    // The same file serves as bitmap and mask here, which is enough to show that Load reaches both
    // parts.
    effect.Mask()->SetFileName("a.efx");
    effect.Load(&folder.Loader);
    EXPECT_TRUE(effect.Loaded() && effect.Bitmap()->Loaded() && effect.Mask()->Loaded());
    effect.Unload();
    // Unload clears the loaded state of the effect and of both parts together.
    EXPECT_FALSE(effect.Loaded() || effect.Bitmap()->Loaded() || effect.Mask()->Loaded());
}

TEST(EffectStreams, ReadAndWriteTheEffectsSettings)
{
    const auto holder = ReadHolder(
        "object TEffectHolder\r\n"
        "  Effect.Bitmap.FileName = 'i\\layout\\bg.png'\r\n"
        "  Effect.Bitmap.AlignHorz = ihCenter\r\n"
        "  Effect.Bitmap.AlignVert = ivBottom\r\n"
        "  Effect.Bitmap.RepeatHorz = True\r\n"
        "  Effect.Bitmap.Style = ebs8BitsWatermark\r\n"
        "  Effect.Bitmap.Color = clRed\r\n"
        "  Effect.Bitmap.CoordinateParent = True\r\n"
        "  Effect.Mask.Alpha = 128\r\n"
        "  Effect.Mask.FileName = 'i\\layout\\mask.png'\r\n"
        "  Effect.FX.FXData = (\r\n"
        "    'TiFXLightness:-50,-50,-50')\r\n"
        "  Effect.FillBackground = True\r\n"
        "  Effect.FillColor = 16777215\r\n"
        "  Effect.TileX = 2\r\n"
        "  Effect.TileY = 1\r\n"
        "end\r\n");
    ASSERT_TRUE(holder);
    TiEffect& effect = *holder->Effect();
    EXPECT_EQ(effect.Bitmap()->FileName(), "i\\layout\\bg.png");
    EXPECT_EQ(effect.Bitmap()->AlignHorz(), TiAlignHorz::ihCenter);
    EXPECT_EQ(effect.Bitmap()->AlignVert(), TiAlignVert::ivBottom);
    EXPECT_TRUE(effect.Bitmap()->RepeatHorz());
    EXPECT_FALSE(effect.Bitmap()->RepeatVert());
    EXPECT_EQ(effect.Bitmap()->Style(), TiEffectBitmapStyle::ebs8BitsWatermark);
    EXPECT_EQ(effect.Bitmap()->Color(), clRed);
    EXPECT_TRUE(effect.Bitmap()->CoordinateParent());
    EXPECT_EQ(effect.Mask()->Alpha(), 128);
    EXPECT_EQ(effect.Mask()->FileName(), "i\\layout\\mask.png");
    EXPECT_EQ(effect.FX()->GetData(), "TiFXLightness:-50,-50,-50");
    EXPECT_TRUE(effect.FillBackground());
    // The numeric value 16777215 must read back equal to clWhite.
    EXPECT_EQ(effect.FillColor(), clWhite);
    EXPECT_EQ(effect.TileX(), 2);
    EXPECT_EQ(effect.TileY(), 1);

    // Written back, the settings read the same; the filter chain is one
    // string in a list.
    const TStreamObject record = WriteComponentRecord(*holder);
    const TStreamProperty* fx = record.FindProperty("Effect.FX.FXData");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->Value, TStreamValue::StringList({"TiFXLightness:-50,-50,-50"}));
    // Round trip: the text written from the re-read holder must equal the text written from the
    // first one.
    const auto again = ReadHolder(WriteComponentText(*holder));
    EXPECT_EQ(WriteComponentText(*again), WriteComponentText(*holder));

    // Defaults are not written, nor an empty chain.
    const auto plain = ReadHolder("object TEffectHolder\r\nend\r\n");
    EXPECT_TRUE(WriteComponentRecord(*plain).Properties.empty());
    // clWhite for the bitmap colour and clBlack for the fill colour are therefore the default
    // values that writing leaves out.
    EXPECT_EQ(plain->Effect()->Bitmap()->Color(), clWhite);
    EXPECT_EQ(plain->Effect()->FillColor(), clBlack);
}

TEST(EffectStreams, ABadFilterChainStopsTheStreamNamingThePlace)
{
    // Each expected message has four parts: the name "test" given to ReadComponentText, the line
    // number, the property path, and the conversion or type message. A bare string, or a list
    // holding a number, is rejected by its type before any chain is parsed.
    struct Case {
        const char* value;
        const char* error;
    } cases[] = {
        {"('TiFXSaturation:x')", "test: line 2: property Effect.FX.FXData: 'x' is not a valid integer value"},
        {"('TiFXContrast:1,2')", "test: line 2: property Effect.FX.FXData: '' is not a valid integer value"},
        {"'TiFXInvert:'", "test: line 2: property Effect.FX.FXData: list expected, string found"},
        {"(5)", "test: line 2: property Effect.FX.FXData: string expected, int8 found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        try {
            ReadHolder(std::string("object TEffectHolder\r\n  Effect.FX.FXData = ") + c.value + "\r\nend\r\n");
            ADD_FAILURE() << "no error";
        } catch (const EStreamFormatError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
    // An empty list sets nothing.
    EXPECT_FALSE(ReadHolder("object TEffectHolder\r\n  Effect.FX.FXData = ()\r\nend\r\n")->Effect()->FX()->HasFilters());
}
