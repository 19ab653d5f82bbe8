// The text item: its text drawn into a picture of the text's size, directly
// or four times larger and filtered down, shown in the frame; a transparent
// fill lets what lies below show between the letters.

#include "SceneFixtures.h"

#include "scenes/iTexts.h"

namespace scenes_test {
namespace {

class TextItemTest : public SceneTest {
protected:
    TiText* StartText(TiTextQuality quality, bool transparent = false)
    {
        TiScene* scene = Scene("text");
        TiLayer* layer = Layer(scene);
        Fill(layer, MakeRect(0, 0, kWidth, kHeight), clRed);
        auto* text = new TiText(form.get());
        text->SetViewPositionX(4);
        text->SetViewPositionY(4);
        text->SetViewSizeAuto(true);
        text->Font()->SetName("DejaVu Sans");
        text->Font()->SetHeight(-16);
        text->SetFillColor(clBlue);
        text->SetFillTransparent(transparent);
        text->SetTextQuality(quality);
        text->SetText("Hm");
        text->SetLayer(layer);
        director->SetSceneStart(scene);
        director->DirectorStart();
        return text;
    }

    // Pixels of the text's rectangle in the frame: letters (light), fill
    // (blue), what lies below (red), and the rest (edges between). The
    // frame's pixels hold a platform colour's red in the low byte.
    struct TCount {
        int light = 0, blue = 0, red = 0, between = 0;
    };
    TCount Count(const TiText& text)
    {
        TCount count;
        const TRect r = text.ScreenRect();
        for (int y = r.Top; y < r.Top + r.Height; ++y) {
            for (int x = r.Left; x < r.Left + r.Width; ++x) {
                const uint32_t p = Frame(x, y);
                if (p == 0x0000FFu)
                    ++count.blue;
                else if (p == 0xFF0000u)
                    ++count.red;
                else if ((p & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p >> 16) > 0xC0)
                    ++count.light;
                else
                    ++count.between;
            }
        }
        return count;
    }

    // The size the text measures with the font height times factor.
    TPoint Measured(int factor)
    {
        TiGraphic probe;
        probe.SetSize(1, 1);
        probe.SetUseDIB(true);
        probe.SetDrawKind(TiGraphic::kMemory);
        probe.SetFillStyle(TiGraphicFillStyle::idCopy);
        EXPECT_TRUE(probe.Prepare());
        if (!probe.LockCanvas()) {
            ADD_FAILURE() << "no canvas";
            return {};
        }
        probe.Canvas()->Font().SetName("DejaVu Sans");
        probe.Canvas()->Font().SetHeight(-16 * factor);
        probe.UnlockCanvas();
        return probe.MeasureText("Hm", MakePoint(1, 1), 1);
    }
};

TEST_F(TextItemTest, PlainTextIsDrawnAtTheMeasuredSize)
{
    TiText* text = StartText(TiTextQuality::itNone);
    ASSERT_TRUE(text->Prepared());
    const TPoint size = Measured(1);
    EXPECT_EQ(text->TextGraphic().Width(), size.X);
    EXPECT_EQ(text->TextGraphic().Height(), size.Y);
    EXPECT_EQ(text->ViewSize(), MakePointReal(size.X, size.Y));
    const TCount count = Count(*text);
    EXPECT_GT(count.light, 10) << "letters";
    EXPECT_GT(count.blue, count.light) << "fill between them";
    EXPECT_EQ(count.red, 0);
    EXPECT_EQ(Frame(4 + size.X + 1, 5), 0xFF0000u) << "nothing drawn beside the text";
}

TEST_F(TextItemTest, SupersampledTextIsFilteredDownToAQuarter)
{
    TiText* text = StartText(TiTextQuality::itHigh);
    ASSERT_TRUE(text->Prepared());
    const TPoint large = Measured(4);
    EXPECT_EQ(text->TextGraphic().Width(), (large.X - 1) / 4 + 1);
    EXPECT_EQ(text->TextGraphic().Height(), (large.Y - 1) / 4 + 1);
    const TCount count = Count(*text);
    EXPECT_GT(count.light, 5);
    // Filtering leaves soft edges: mixtures of letter and fill.
    EXPECT_GT(count.between, count.light / 2);
}

TEST_F(TextItemTest, ATransparentFillShowsWhatLiesBelowAndChangesRedraw)
{
    TiText* text = StartText(TiTextQuality::itNone, true);
    TCount count = Count(*text);
    EXPECT_GT(count.light, 10);
    EXPECT_GT(count.red, count.light) << "the fill is the colour key";
    EXPECT_EQ(count.blue, 0);

    // A longer text makes a wider picture at once.
    const int32_t width = text->TextGraphic().Width();
    text->SetText("Hm Hm");
    EXPECT_GT(text->TextGraphic().Width(), width);
    EXPECT_EQ(text->ViewSizeX(), text->TextGraphic().Width());
    text->Font()->SetColor(clBlack);
    int dark = 0;
    const TRect r = text->ScreenRect();
    for (int y = r.Top; y < r.Top + r.Height; ++y)
        for (int x = r.Left; x < r.Left + r.Width; ++x)
            dark += Frame(x, y) == 0;
    EXPECT_GT(dark, 10) << "black letters now, the white fill keyed out";
    EXPECT_GT(Count(*text).red, dark);
}

} // namespace
} // namespace scenes_test
