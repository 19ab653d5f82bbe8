// Rulers on a real page measured with real mouse drags: the inverted line
// and start cross, the label box beside the mouse kept inside the ruler, the
// distance written with one truncated decimal, and nothing drawn once the
// button is released.
#include "SlideShowFixtures.h"

#include "pages/iEffectRulers.h"

using namespace slides_test;

namespace {

class EffectRulerTest : public SlidePageTest {
protected:
    void SetUp() override
    {
        SlidePageTest::SetUp();
        ruler = New<TiEffectRuler>("ruler", MakeRect(10, 10, 200, 150));
    }
    // Whether anything but colour shows in r.
    bool Written(const TRect& r, TColor color)
    {
        for (int y = r.Top; y < r.Top + r.Height; ++y)
            for (int x = r.Left; x < r.Left + r.Width; ++x)
                if (Composed(x, y) != color)
                    return true;
        return false;
    }

    TiEffectRuler* ruler = nullptr;
};

} // namespace

TEST_F(EffectRulerTest, TheLabelWritesTheDistanceWithOneTruncatedDecimal)
{
    EXPECT_EQ(ruler->Text(), "# m");
    EXPECT_EQ(ruler->Label(3.47), "3,4 m");
    EXPECT_EQ(ruler->Label(5.292), "5,2 m");
    EXPECT_EQ(ruler->Label(0), "0,0 m");
    EXPECT_EQ(ruler->Label(12.96), "12,9 m");
    ruler->SetText("# / #");
    EXPECT_EQ(ruler->Label(1.05), "1,0 / 1,0");
    // The box is wider above 10.
    EXPECT_EQ(ruler->LabelBox(10).Width, 36);
    EXPECT_EQ(ruler->LabelBox(10.01).Width, 41);
}

TEST_F(EffectRulerTest, ADragDrawsTheMeasureAndItsLabelUntilTheButtonIsReleased)
{
    ruler->SetScale(0.05292);
    ruler->SetBorder(true);
    ruler->SetBorderColor(clBrick);
    ruler->SetColor(clWhite);
    Start();
    EXPECT_FALSE(Written(ruler->BoundsRect(), clSand));

    MousePress(page, 30, 30);
    EXPECT_TRUE(ruler->Measuring());
    MouseMove(page, 130, 30, Qt::LeftButton);
    EXPECT_EQ(ruler->EndPoint(), MakePoint(120, 20));
    EXPECT_DOUBLE_EQ(ruler->Distance(), 100 * 0.05292);
    EXPECT_EQ(ruler->Label(ruler->Distance()), "5,2 m");
    Frames(1);
    // The measure and the start cross invert what lies under them.
    const TColor inverted = Inverted(clSand);
    EXPECT_EQ(Composed(80, 30), inverted);
    EXPECT_EQ(Composed(30, 29), inverted);
    EXPECT_EQ(Composed(29, 30), inverted);
    EXPECT_EQ(Composed(80, 31), clSand);
    // The label 10 pixels right of and below the mouse, framed, with text.
    const TRect box = MakeRect(140, 40, 36, 16);
    EXPECT_EQ(ruler->LabelBox(ruler->Distance()), box);
    EXPECT_EQ(Composed(140, 40), clBrick);
    EXPECT_EQ(Composed(175, 55), clBrick);
    EXPECT_EQ(Composed(141, 54), clWhite);
    EXPECT_EQ(Composed(176, 40), clSand);
    EXPECT_TRUE(Written(MakeRect(147, 42, 28, 13), clWhite));
    EXPECT_EQ(Shown(140, 40), clBrick);

    MouseRelease(page, 130, 30);
    EXPECT_FALSE(ruler->Measuring());
    Frames(1);
    EXPECT_FALSE(Written(ruler->BoundsRect(), clSand));
}

TEST_F(EffectRulerTest, TheLabelStaysInsideTheRulerAndOnlyTheLeftButtonMeasures)
{
    Start();
    MousePress(page, 100, 100, Qt::RightButton);
    EXPECT_FALSE(ruler->Measuring());
    MouseRelease(page, 100, 100, Qt::RightButton);

    MousePress(page, 200, 150);
    // Near the bottom right corner the box moves inside the ruler.
    EXPECT_EQ(ruler->LabelBox(0), MakeRect(210 - 36, 160 - 16, 36, 16));
    // Dragged past the ruler, the end follows the mouse.
    MouseMove(page, -15, -20, Qt::LeftButton);
    EXPECT_EQ(ruler->EndPoint(), MakePoint(-25, -30));
    EXPECT_EQ(ruler->LabelBox(1), MakeRect(10, 10, 36, 16));
    MouseRelease(page, -15, -20);
}
