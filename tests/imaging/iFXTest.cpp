/*
 * Tests for the TiFX filter classes. They check each filter's Apply against the matching
 * TiBitmap24 operation, the reading and writing of parameter text, captions, Create and Assign.
 * They also cover the exact conversion errors for malformed numbers. Finally, they check the
 * prototype list used to find filters by name, which holds the six named filters but not TiFX,
 * TiFXAmount or TiFXRGB.
 */
#include "iBitmapsOldFixtures.h"

#include "core/CodePages.h"
#include "imaging/Conversions.h"
#include "imaging/iFX.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

TEST(FX, EachFilterAppliesItsOperationWithItsParameters)
{
    struct Case {
        // make builds a filter with its parameters set. operation makes the same change directly
        // on a bitmap, for comparison.
        std::function<std::unique_ptr<TiFX>()> make;
        std::function<void(TiBitmap24&)> operation;
    } cases[] = {
        {[] { return std::make_unique<TiFX>(); }, [](TiBitmap24&) {}},
        {[] { return std::make_unique<TiFXGrayscale>(); }, [](TiBitmap24& b) { b.Grayscale(); }},
        {[] { return std::make_unique<TiFXInvert>(); }, [](TiBitmap24& b) { b.Invert(); }},
        {[] {
             auto fx = std::make_unique<TiFXSaturation>();
             fx->Amount = 300;
             return fx;
         },
         [](TiBitmap24& b) { b.Saturation(300); }},
        {[] {
             auto fx = std::make_unique<TiFXLightness>();
             fx->R = 40, fx->G = -70, fx->B = 9;
             return fx;
         },
         [](TiBitmap24& b) { b.Lightness(40, -70, 9); }},
        {[] {
             auto fx = std::make_unique<TiFXContrast>();
             fx->R = -30, fx->G = 80, fx->B = 0;
             return fx;
         },
         [](TiBitmap24& b) { b.Contrast(-30, 80, 0); }},
        {[] {
             auto fx = std::make_unique<TiFXAddition>();
             fx->R = 25, fx->G = -5, fx->B = 60;
             return fx;
         },
         [](TiBitmap24& b) { b.AddRGB(25, -5, 60); }},
    };
    std::mt19937 random(4);
    for (const Case& c : cases) {
        const std::unique_ptr<TiFX> fx = c.make();
        SCOPED_TRACE(fx->ClassName());
        const auto buffer = fixtures::MakeBuffer<TiBitmap24>(16, 9, random);
        // The clip area is set before copying, so both bitmaps start alike. Apply is given a 2 x 2
        // rectangle inside the clip, yet the bytes must equal the whole-bitmap operation's. The
        // rectangle therefore narrows nothing beyond what the direct call does.
        buffer->SetClipArea({3, 2, 9, 5});
        const auto direct = fixtures::Copy(*buffer);
        fx->Apply(*buffer, {5, 3, 2, 2});
        c.operation(*direct);
        EXPECT_EQ(fixtures::BytesOf(*buffer), fixtures::BytesOf(*direct));
    }
}

TEST(FX, ParametersCaptionsAndCopies)
{
    struct Case {
        std::unique_ptr<TiFX> fx;
        const char* params; // read, then written back
        const char* caption;
    };
    // Captions are held in a code page and converted to UTF-8 for comparison. TiFX, TiFXAmount and
    // TiFXRGB all report the same base caption.
    Case cases[] = {
        {std::make_unique<TiFX>(), "", "Efekt nicości"},
        {std::make_unique<TiFXGrayscale>(), "", "Skala szarości"},
        {std::make_unique<TiFXInvert>(), "", "Negatyw"},
        {std::make_unique<TiFXAmount>(), "-7", "Efekt nicości"},
        {std::make_unique<TiFXSaturation>(), "128", "Nasycenie"},
        {std::make_unique<TiFXRGB>(), "1,2,3", "Efekt nicości"},
        {std::make_unique<TiFXLightness>(), "-50,-50,-50", "Jasność"},
        {std::make_unique<TiFXContrast>(), "0,2147483647,-2147483648", "Kontrast"},
        {std::make_unique<TiFXAddition>(), "255,0,-255", "Dodawanie barw"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.fx->ClassName());
        c.fx->SetParams(c.params);
        EXPECT_EQ(c.fx->GetParams(), c.params);
        EXPECT_EQ(CodePageToUtf8(c.fx->GetCaption()), c.caption);
        // A new instance is of the same class with its parameters zeroed;
        // Assign copies them back.
        const std::unique_ptr<TiFX> copy = c.fx->Create();
        EXPECT_EQ(copy->ClassName(), c.fx->ClassName());
        // Zeroed parameters are written as "", "0" or "0,0,0", depending on how many numbers the
        // class holds.
        EXPECT_TRUE(copy->GetParams().empty() || copy->GetParams() == "0" || copy->GetParams() == "0,0,0");
        copy->Assign(*c.fx);
        EXPECT_EQ(copy->GetParams(), c.params);
    }

    // Parameters pass between filters of the same kind only.
    TiFXLightness lightness;
    TiFXContrast contrast;
    contrast.SetParams("4,5,6");
    // Lightness and Contrast take each other's three values. Assigning Contrast to Saturation
    // leaves it at 0, and Lightness keeps its own values when given a Saturation.
    lightness.Assign(contrast);
    EXPECT_EQ(lightness.GetParams(), "4,5,6");
    TiFXSaturation saturation;
    saturation.Assign(contrast);
    EXPECT_EQ(saturation.GetParams(), "0");
    lightness.Assign(saturation);
    EXPECT_EQ(lightness.GetParams(), "4,5,6");
}

TEST(FX, MalformedNumbersRaiseTheConversionError)
{
    struct Case {
        std::unique_ptr<TiFX> fx;
        const char* params;
        const char* error;
    };
    Case cases[] = {
        {std::make_unique<TiFXSaturation>(), "", "'' is not a valid integer value"},
        {std::make_unique<TiFXSaturation>(), "x", "'x' is not a valid integer value"},
        {std::make_unique<TiFXSaturation>(), " 5", "' 5' is not a valid integer value"},
        {std::make_unique<TiFXSaturation>(), "2147483648", "'2147483648' is not a valid integer value"},
        {std::make_unique<TiFXLightness>(), "1,2", "'' is not a valid integer value"},
        {std::make_unique<TiFXLightness>(), "1", "'' is not a valid integer value"},
        {std::make_unique<TiFXContrast>(), "1,2,3,4", "'3,4' is not a valid integer value"},
        {std::make_unique<TiFXAddition>(), "1,,3", "'' is not a valid integer value"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(std::string(c.fx->ClassName()) + ":" + c.params);
        try {
            c.fx->SetParams(c.params);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
    // Filters without parameters take any text.
    TiFXInvert invert;
    EXPECT_NO_THROW(invert.SetParams("anything"));
}

TEST(FX, PrototypesAreTheSixFilterClassesInOrder)
{
    std::vector<std::string> names;
    // The order of FXPrototypes is checked as well as the names it contains.
    for (const TiFXPrototype& prototype : FXPrototypes())
        names.push_back(prototype.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"TiFXGrayscale", "TiFXInvert", "TiFXLightness", "TiFXContrast",
                                               "TiFXAddition", "TiFXSaturation"}));
    ASSERT_NE(FindFXPrototype("TiFXContrast"), nullptr);
    EXPECT_EQ(FindFXPrototype("TiFXContrast")->ClassName(), "TiFXContrast");
    // Lookup is case-sensitive, and base classes such as TiFXRGB are not found.
    EXPECT_EQ(FindFXPrototype("tifxcontrast"), nullptr);
    EXPECT_EQ(FindFXPrototype("TiFXRGB"), nullptr);
}
