// Filter chains and their text. The texts of the table below are also the
// seeds of the FXData fuzz target: with HEARTH_WRITE_SEEDS set to a folder
// (fuzz/corpus), they are written to its subfolder "fxdata".

#include "iBitmapsOldFixtures.h"

#include "imaging/Conversions.h"
#include "imaging/iEffectFX.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// One row of the chain table. text is passed to SetData; written is what GetData must then return,
// or, for a broken row, the exact EConvertError message.
struct TChainCase {
    const char* seed;     // the seed's file name
    std::string text;
    std::string written;  // the chain's text once read; the error for broken ones
    bool broken = false;
};

// Built once on first call as a function-local static, so every test and the seed writer see the
// same rows. The rows expect unknown, mis-cased and base class names to be dropped, a missing
// colon or trailing ';' to read as well, and a leading '+' to be written without it.
const std::vector<TChainCase>& ChainCases()
{
    static const std::vector<TChainCase> cases = {
        {"lightness.txt", "TiFXLightness:-50,-50,-50", "TiFXLightness:-50,-50,-50"},
        {"lighten-then-gray.txt", "TiFXLightness:20,20,20;TiFXSaturation:0", "TiFXLightness:20,20,20;TiFXSaturation:0"},
        {"all.txt", "TiFXGrayscale:;TiFXInvert:;TiFXContrast:1,-2,3;TiFXAddition:+4,5,-6;TiFXSaturation:300",
         "TiFXGrayscale:;TiFXInvert:;TiFXContrast:1,-2,3;TiFXAddition:4,5,-6;TiFXSaturation:300"},
        {"unknown-then-invert.txt", "TiFXUnknown:1;TiFXInvert:", "TiFXInvert:"},
        {"letter-case.txt", "tifxinvert:;TIFXGRAYSCALE:", ""},
        {"base-classes.txt", "TiFX:;TiFXRGB:1,2,3;TiFXAmount:4", ""},
        {"no-colon.txt", "TiFXInvert", "TiFXInvert:"},
        {"ignored-params.txt", "TiFXGrayscale:whatever;TiFXInvert:", "TiFXGrayscale:;TiFXInvert:"},
        {"trailing-separator.txt", "TiFXInvert:;", "TiFXInvert:"},
        {"empty.txt", "", ""},
        {"bad-number.txt", "TiFXSaturation:x", "'x' is not a valid integer value", true},
        {"missing-number.txt", "TiFXInvert:;TiFXContrast:1,2", "'' is not a valid integer value", true},
        {"too-many-numbers.txt", "TiFXAddition:1,2,3,4", "'3,4' is not a valid integer value", true},
        {"too-large.txt", "TiFXLightness:1,2,99999999999", "'99999999999' is not a valid integer value", true},
    };
    return cases;
}

} // namespace

TEST(EffectFX, ReadsAndWritesChainTexts)
{
    // When the variable is unset, no seeds are written but every check still runs.
    const char* folder = std::getenv("HEARTH_WRITE_SEEDS");
    for (const TChainCase& c : ChainCases()) {
        SCOPED_TRACE(c.text);
        TiEffectFX fx;
        // A known chain is set first so the broken rows can show that a failed SetData leaves it
        // unchanged.
        fx.SetData("TiFXInvert:");
        if (c.broken) {
            try {
                fx.SetData(c.text);
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& error) {
                // The message must match exactly, quoted part included. For "1,2,3,4" the third
                // number takes the rest of the text, '3,4', and fails there.
                EXPECT_EQ(error.what(), c.written);
            }
            // The chain that was there stays.
            EXPECT_EQ(fx.GetData(), "TiFXInvert:");
        } else {
            fx.SetData(c.text);
            EXPECT_EQ(fx.GetData(), c.written);
            // HasFilters must agree with whether anything is written. Chains that read to nothing,
            // such as the letter-case, base-class and empty rows, therefore count as having no
            // filters.
            EXPECT_EQ(fx.HasFilters(), !c.written.empty());
        }
        if (folder) {
            // Seeds go into the fxdata subfolder, which is created if it is missing. The raw text
            // is written in binary mode so its bytes stay as they are.
            const std::filesystem::path path = std::filesystem::path(folder) / "fxdata" / c.seed;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << c.text;
        }
    }
}

TEST(EffectFX, ListsItsFiltersInOrder)
{
    TiEffectFX fx;
    fx.SetData("TiFXContrast:1,2,3;TiFXInvert:;TiFXContrast:4,5,6");
    // ASSERT is used so that the Filters(n) calls below never run on a shorter list.
    ASSERT_EQ(fx.Count(), 3);
    EXPECT_EQ(fx.Filters(0).ClassName(), "TiFXContrast");
    EXPECT_EQ(fx.Filters(1).ClassName(), "TiFXInvert");
    EXPECT_EQ(fx.Filters(2).GetParams(), "4,5,6");
    // An index one past the last filter throws EListError.
    EXPECT_THROW(fx.Filters(3), EListError);
}

TEST(EffectFX, AppliesItsFiltersInOrderWithinTheClipArea)
{
    // Lightness 20, 20, 20 then saturation 0: lightened, then gray.
    std::mt19937 random(12);
    const auto buffer = fixtures::MakeBuffer<TiBitmap24>(20, 12, random);
    const auto before = fixtures::Copy(*buffer);
    const TRect clip{2, 3, 11, 6};
    buffer->SetClipArea(clip);
    TiEffectFX fx;
    fx.SetData("TiFXLightness:20,20,20;TiFXSaturation:0");
    fx.Apply(*buffer, clip);

    // Expected lightness per channel is i + (255 - i) * 20 / 256, using integer division and
    // capped at 255. For example, i = 100 gives 100 + 3100 / 256 = 100 + 12 = 112.
    auto lighten = [](int i) { return std::min(255, i + (255 - i) * 20 / 256); };
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            const TiPixel24 p = fixtures::PixelOf(*before, x, y);
            TiPixel24 expected = p;
            // TRect holds Left, Top, Width and Height, so the clip covers x 2..12 and y 3..8.
            // Pixels outside it must keep their values from before.
            if (x >= clip.Left && y >= clip.Top && x < clip.Left + clip.Width && y < clip.Top + clip.Height) {
                // Saturation 0 then leaves the truncated mean of the three lightened channels in
                // all three channels.
                const auto g = uint8_t((lighten(p.Blue) + lighten(p.Green) + lighten(p.Red)) / 3);
                expected = {g, g, g};
            }
            ASSERT_EQ(fixtures::PixelOf(*buffer, x, y), expected) << x << "," << y;
        }
    }
}
