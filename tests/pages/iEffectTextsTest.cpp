// Effect texts on a real page: frame, background and shadow placed as the
// settings say, fitting the control to its text and the text to the
// control, the text as lines, the pop-up text of another control, and the
// smoothed text drawn from its coverage mask.
#include "iEffectControlsFixtures.h"

#include "pages/iEffectImages.h"
#include "pages/iEffectTextImages.h"
#include "platform/Canvases.h"

#include <functional>

using namespace effects_test;

namespace {

using TPixelTest = std::function<bool(TColor)>;

int Red(TColor c) { return int(c & 255); }
int Green(TColor c) { return int((c >> 8) & 255); }
int Blue(TColor c) { return int((c >> 16) & 255); }

// Text over white covers a pixel more than half where its green drops below
// half: black text makes it dark, red text red.
bool Covered(TColor c) { return Green(c) < 128; }
bool CoveredBlack(TColor c) { return Covered(c) && Red(c) < 128; }
bool CoveredRed(TColor c) { return Covered(c) && Red(c) >= 128 && Blue(c) < 128; }
bool CoveredBlue(TColor c) { return Red(c) < 128 && Green(c) < 128 && Blue(c) >= 128; }

class EffectTextsTest : public EffectPageTest {
protected:
    template<class C = TiEffectText>
    C* NewText(const std::string& name, const TRect& bounds, const std::string& text)
    {
        auto* control = New<C>(name, bounds);
        control->Font()->SetName("DejaVu Sans");
        control->Font()->SetHeight(-16);
        control->Font()->SetColor(clBlack);
        control->SetText(text);
        return control;
    }
    // The smallest rectangle of the composed page holding every pixel in
    // area that passes test; empty when none does.
    TRect Where(const TRect& area, const TPixelTest& test)
    {
        TRect found;
        for (int y = area.Top; y < area.Top + area.Height; ++y)
            for (int x = area.Left; x < area.Left + area.Width; ++x)
                if (test(Composed(x, y)))
                    found = RectUnion(found, MakeRect(x, y, 1, 1));
        return found;
    }
    // What the system's text output needs for text in the control's font.
    static TSize Extent(TiEffectText& control, const std::string& text)
    {
        uint8_t pixel[4] = {};
        TMemoryCanvas canvas(TPixelRows::TopDown(pixel, 4, 1, 1, TPixelFormat::pf24bit));
        canvas.Font() = *control.Font();
        return canvas.TextExtent(text);
    }
};

} // namespace

TEST_F(EffectTextsTest, FrameBackgroundAndShadowSitWhereTheSettingsPutThem)
{
    page->SetColor(clWhite);
    TiEffectText* plain = NewText("plain", MakeRect(20, 20, 120, 40), "Hello");
    TiEffectText* framed = NewText("framed", MakeRect(20, 100, 120, 40), "Hello");
    framed->SetBorder(2);
    framed->SetBorderColor(clSlate);
    framed->SetBackground(true);
    framed->SetBackgroundColor(clSand);
    TiEffectText* shadowed = NewText("shadowed", MakeRect(150, 20, 120, 40), "Hello");
    shadowed->SetShadow(true);
    shadowed->SetShadowColor(clRed);
    shadowed->SetShadowOffsetX(-2);
    shadowed->SetShadowOffsetY(0);
    Start();

    // The frame's four bands and the background inside them.
    for (const TPoint& p : {MakePoint(20, 100), MakePoint(21, 139), MakePoint(139, 120), MakePoint(70, 138)})
        EXPECT_EQ(Composed(p.X, p.Y), clSlate) << p.X << "," << p.Y;
    EXPECT_EQ(Composed(22, 137), clSand);
    EXPECT_EQ(Composed(137, 137), clSand);

    // With no margins the text starts one pixel above the control's top.
    const TRect text = Where(plain->BoundsRect(), Covered);
    ASSERT_FALSE(RectEmpty(text));
    const TRect shifted = RectOffset(text, 130, 0);
    // An offset of -2: the shadow at the text's place, the text 2 pixels to
    // the right of it; nothing moves up or left.
    EXPECT_EQ(Where(shadowed->BoundsRect(), Covered).Left, shifted.Left);
    EXPECT_EQ(Where(shadowed->BoundsRect(), CoveredBlack).Left, shifted.Left + 2);
    EXPECT_EQ(Where(shadowed->BoundsRect(), CoveredRed).Left, shifted.Left);
    EXPECT_EQ(Where(shadowed->BoundsRect(), Covered).Top, shifted.Top);
}

TEST_F(EffectTextsTest, AutoSizingFitsTheControlToItsTextMarginsAndShadow)
{
    TiEffectText* text = NewText("text", MakeRect(10, 10, 300, 100), "Hello");
    text->SetTextMarginX(5);
    text->SetTextMarginY(4);
    text->SetAutoWidth(true);
    const TSize extent = Extent(*text, "Hello");
    EXPECT_EQ(text->Width(), 10 + extent.Width);
    EXPECT_EQ(text->Height(), 100);
    text->SetAutoHeight(true);
    EXPECT_EQ(text->Height(), 8 + extent.Height);
    text->SetShadowOffsetX(-3);
    text->SetShadow(true);
    EXPECT_EQ(text->Width(), 10 + extent.Width + 3);
    EXPECT_EQ(text->Height(), 8 + extent.Height + 1);

    // An empty text leaves the size alone.
    text->SetText("");
    text->SetTextMarginX(20);
    EXPECT_EQ(text->Width(), 10 + extent.Width + 3);
}

TEST_F(EffectTextsTest, FitTextKeepsTheWholeWordsThatFitFollowedByAnEllipsis)
{
    TiEffectText* text = NewText("text", MakeRect(10, 10, 150, 40), "Short words.");
    text->SetTextWrap(true);
    text->FitText();
    EXPECT_EQ(text->Text(), "Short words.");

    const std::string long_ = "one two three four five six seven eight nine ten eleven twelve";
    text->SetText(long_);
    text->FitText();
    const std::string fitted = text->Text();
    ASSERT_GT(fitted.size(), 6u);
    const std::string kept = fitted.substr(0, fitted.size() - 6);
    EXPECT_EQ(fitted.substr(kept.size()), " [...]");
    // Whole words from the start, and the next word would not fit.
    ASSERT_EQ(long_.compare(0, kept.size(), kept), 0);
    EXPECT_EQ(long_[kept.size()], ' ');
    const size_t next = long_.find(' ', kept.size() + 1);
    text->SetText(long_.substr(0, next) + " [...]");
    const std::string withNext = text->Text();
    text->FitText();
    EXPECT_NE(text->Text(), withNext);
}

TEST_F(EffectTextsTest, TheTextAsLinesAndAsOneString)
{
    TiEffectText* text = NewText("text", MakeRect(10, 10, 150, 40), "first\r\nsecond");
    EXPECT_EQ(text->TextEdit()->Lines(), (std::vector<std::string>{"first", "second"}));
    text->TextEdit()->Add("third");
    EXPECT_EQ(text->Text(), "first\r\nsecond\r\nthird");
    text->TextEdit()->Clear();
    EXPECT_EQ(text->Text(), "");
}

TEST_F(EffectTextsTest, APopUpTextTakesTheLinesOfTheControlUnderTheMouseAndFitsThem)
{
    TiEffectImage* image = New<TiEffectImage>("image", MakeRect(10, 10, 40, 40));
    TiEffectText* popup = NewText("popup", MakeRect(0, 0, 10, 10), "");
    popup->SetVisible(false);
    popup->SetAutoWidth(true);
    popup->SetAutoHeight(true);
    image->SetOnTouchContext(popup);
    image->OnTouchContextText().Add("Roof");
    image->OnTouchContextText().Add("Walls");
    Start();

    MouseMove(page, 20, 20);
    EXPECT_EQ(popup->Text(), "Roof\r\nWalls");
    EXPECT_EQ(popup->Width(), std::max(Extent(*popup, "Roof").Width, Extent(*popup, "Walls").Width));
    EXPECT_EQ(popup->Height(), 2 * Extent(*popup, "Roof").Height);
}

TEST_F(EffectTextsTest, ASmoothedTextPaintsItsCoverageMaskInItsColour)
{
    page->SetColor(clWhite);
    auto* text = NewText<TiEffectTextImage>("text", MakeRect(20, 20, 160, 50), "Hello");
    text->SetSmooth(4);
    text->SetColor(clBlue);
    text->SetTextMarginX(10);
    text->SetTextMarginY(5);
    EXPECT_EQ(text->CoverageMask(), nullptr); // not loaded yet
    Start();

    const TiBitmap8* mask = text->CoverageMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Width(), 140);
    EXPECT_EQ(mask->Height(), 40);
    const TRect inside = MakeRect(30, 25, 140, 40);
    const TRect drawn = Where(text->BoundsRect(), CoveredBlue);
    ASSERT_FALSE(RectEmpty(drawn));
    EXPECT_TRUE(RectInside(drawn, inside));
    EXPECT_EQ(Where(text->BoundsRect(), [](TColor c) { return c != clWhite && !Blue(c); }), TRect());

    // A shadow at (3, 0): the shadow's own colour shows beside the text.
    text->SetShadowColor(clRed);
    text->SetShadow(true);
    text->SetShadowOffsetX(3);
    text->SetShadowOffsetY(0);
    EXPECT_EQ(Where(text->BoundsRect(), CoveredRed).Left, drawn.Left + 3);

    // Resized, the mask is made again for the new room.
    text->SetBounds(20, 20, 100, 50);
    EXPECT_EQ(text->CoverageMask()->Width(), 80);

    // Margins that leave no room: no mask, nothing drawn.
    text->SetTextMarginX(50);
    EXPECT_EQ(text->CoverageMask(), nullptr);
    EXPECT_EQ(Where(text->BoundsRect(), [](TColor c) { return c != clWhite; }), TRect());
}
