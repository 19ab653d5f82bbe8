// The ruler item dragged with the real mouse: the distance measured and
// drawn while the button is held, Shift keeping one direction, the pointer
// kept inside the item.

#include "SceneFixtures.h"

#include "scenes/iRulers.h"

namespace scenes_test {
namespace {

class RulerItemTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        TiScene* scene = Scene("ruler");
        TiLayer* layer = Layer(scene);
        Fill(layer, MakeRect(0, 0, kWidth, kHeight), clWhite);
        ruler = new TiRuler(form.get());
        ruler->SetViewSizeX(kWidth);
        ruler->SetViewSizeY(kHeight);
        ruler->SetMeasureScale(0.5);
        ruler->SetColorLine(clBlue);
        ruler->SetLayer(layer);
        director->SetSceneStart(scene);
        director->DirectorStart();
    }

    TiRuler* ruler = nullptr;
};

TEST_F(RulerItemTest, ADragMeasuresAndDrawsUntilTheButtonComesUp)
{
    EXPECT_EQ(ruler->MouseCursor(), -3);
    MouseMove(display, 10, 10);
    MousePress(display, 10, 10);
    EXPECT_TRUE(ruler->Measuring());
    EXPECT_TRUE(ruler->MouseCapture());
    MouseMove(display, 40, 50, Qt::LeftButton);
    EXPECT_EQ(ruler->Delta(), MakePointReal(30, 40));
    EXPECT_EQ(ruler->MeasureText(), "25.0m"); // hypot(15, 20)
    // The squares at both ends in the line's colour, the box between.
    EXPECT_EQ(Frame(9, 9), 0x0000FFu);
    EXPECT_EQ(Frame(41, 51), 0x0000FFu);
    EXPECT_NE(Frame(25, 30), 0xFFFFFFu);

    // Beyond the item the end stays at its edge.
    MouseMove(display, 100, 50, Qt::LeftButton);
    EXPECT_EQ(ruler->Delta(), MakePointReal(kWidth - 10, 40));
    MouseRelease(display, 100, 50);
    EXPECT_FALSE(ruler->Measuring());
    EXPECT_FALSE(ruler->MouseCapture());
    EXPECT_EQ(Frame(9, 9), 0xFFFFFFu) << "drawn only while measuring";
}

TEST_F(RulerItemTest, ShiftKeepsTheLongerDirection)
{
    struct Case {
        TPoint to;
        TiPointReal delta;
    };
    for (const Case& c : {Case{{40, 20}, {30, 0}}, Case{{15, 50}, {0, 40}}, Case{{30, 30}, {0, 20}}}) {
        MouseMove(display, 10, 10);
        MousePress(display, 10, 10);
        MouseMove(display, c.to.X, c.to.Y, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(ruler->Delta(), c.delta) << c.to.X << "," << c.to.Y;
        MouseRelease(display, c.to.X, c.to.Y);
    }
}

} // namespace
} // namespace scenes_test
