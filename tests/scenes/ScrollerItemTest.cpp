// The scroll bar item bound to a layer: its thumb's place and length from
// the layer's content and clip, dragged for real with the mouse, and the
// layer and thumb moving together either way.

#include "SceneFixtures.h"

#include "scenes/iScrollers.h"

namespace scenes_test {
namespace {

class ScrollerItemTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        TiScene* scene = Scene("scrolled");
        // Content 1000 units wide, shown through a clip 250 units wide at a
        // scale of 0.08 (20 pixels).
        content = Layer(scene);
        content->SetViewScaleX(0.08);
        content->SetClip(TiLayerClip::icLayer);
        content->SetClipSizeX(250);
        content->SetClipSizeY(400);
        Fill(content, MakeRect(0, 0, 1000, 400), clBlue);
        TiLayer* bars = Layer(scene, 1);
        scroller = new TiScroller(form.get());
        scroller->SetViewPositionY(50);
        scroller->SetViewSizeX(kWidth);
        scroller->SetViewSizeY(10);
        scroller->SetLayer(bars);
        scroller->SetScrollLayer(content);
        director->SetSceneStart(scene);
        director->DirectorStart();
    }

    TiLayer* content = nullptr;
    TiScroller* scroller = nullptr;
};

TEST_F(ScrollerItemTest, TheThumbShowsTheClipsShareAndStopsAtTheEnd)
{
    EXPECT_DOUBLE_EQ(scroller->ScrollPage(), 0.25);
    EXPECT_DOUBLE_EQ(scroller->ScrollScale(), 1000);
    EXPECT_DOUBLE_EQ(scroller->ScrollPosition(), 0);
    // The thumb, red, over the first quarter of the bar.
    EXPECT_EQ(Frame(10, 55), 0xFF0000u);
    EXPECT_NE(Frame(30, 55), 0xFF0000u);

    scroller->SetScrollPosition(0.9);
    EXPECT_DOUBLE_EQ(scroller->ScrollPosition(), 0.75);
    EXPECT_DOUBLE_EQ(content->ScrollPosition().X, -750);
    scroller->SetScrollPosition(-1);
    EXPECT_DOUBLE_EQ(scroller->ScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(content->ScrollPosition().X, 0);

    // The layer scrolled another way: the thumb follows.
    content->ScrollPositionSet(MakePointReal(-500, 0));
    EXPECT_DOUBLE_EQ(scroller->ScrollPosition(), 0.5);
    EXPECT_EQ(Frame(50, 55), 0xFF0000u);
    EXPECT_NE(Frame(10, 55), 0xFF0000u);
}

TEST_F(ScrollerItemTest, DraggingTheThumbScrollsTheLayer)
{
    MouseMove(display, 10, 55);
    EXPECT_EQ(scroller->MouseCursor(), 1111);
    MousePress(display, 10, 55);
    EXPECT_TRUE(scroller->Scrolling());
    EXPECT_TRUE(scroller->MouseCapture());
    EXPECT_EQ(scroller->MouseCursor(), 1112);
    // 20 pixels of an 80-pixel bar: a quarter of the content.
    MouseMove(display, 30, 57, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(scroller->ScrollPosition(), 0.25);
    EXPECT_DOUBLE_EQ(content->ScrollPosition().X, -250);
    EXPECT_EQ(Frame(30, 55), 0xFF0000u);
    // Past the end: the thumb stops there; the capture keeps the drag.
    MouseMove(display, 79, 20, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(scroller->ScrollPosition(), 0.75);
    EXPECT_DOUBLE_EQ(content->ScrollPosition().X, -750);
    MouseRelease(display, 79, 20);
    EXPECT_FALSE(scroller->Scrolling());
    EXPECT_FALSE(scroller->MouseCapture());
    EXPECT_EQ(scroller->MouseCursor(), 1111);
    // Moving without the button no longer drags.
    MouseMove(display, 10, 55);
    EXPECT_DOUBLE_EQ(scroller->ScrollPosition(), 0.75);
}

} // namespace
} // namespace scenes_test
