// Scrollers on a real page bound to a group of controls: the thumb fitted
// to the members, real drags of the thumb and wheel turns moving the members,
// the thumb following the members when they move otherwise, hits on the
// thumb only, and the built-in drawing in its three states.
#include "SlideShowFixtures.h"

#include "pages/iEffectScrollers.h"

using namespace slides_test;

namespace {

const TColor kDragged = 7837597;
const TColor kHovered = 3501779;

// A group at (20, 20, 100, 100) whose two members, leaf above brick, span
// twice its height; a vertical scroller as tall as the group beside it.
class EffectScrollerTest : public SlidePageTest {
protected:
    void SetUp() override
    {
        SlidePageTest::SetUp();
        group = New<TiGroup>("group", MakeRect(20, 20, 100, 100));
        for (TSwatch* member : {new TSwatch(form.get(), page, "upper", MakeRect(20, 20, 100, 100), clLeaf),
                                new TSwatch(form.get(), page, "lower", MakeRect(20, 120, 100, 100), clBrick)})
            member->SetGroup(group);
        scroller = New<TiEffectScroller>("scroller", MakeRect(130, 20, 12, 100));
        scroller->SetScrollType(TiEffectScrollerType::isScrollY);
        scroller->SetScrollGroupControl(group);
    }

    TiGroup* group = nullptr;
    TiEffectScroller* scroller = nullptr;
};

} // namespace

TEST_F(EffectScrollerTest, DraggingTheThumbMovesTheMembersByTheRatio)
{
    // Members twice the group's height: a thumb of half the track.
    EXPECT_EQ(scroller->ScrollYPage(), 50);
    EXPECT_EQ(scroller->ScrollY(), 0);
    EXPECT_DOUBLE_EQ(scroller->VertRatio(), 2.0);
    Start();
    EXPECT_EQ(Composed(135, 40), BlendColor(clBlack, clSand, 230));

    MouseMove(page, 136, 30);
    EXPECT_TRUE(scroller->ScrollMouseOver());
    Frames(1);
    EXPECT_EQ(Composed(135, 40), kHovered);
    MousePress(page, 136, 30);
    MouseMove(page, 136, 40, Qt::LeftButton);
    // 10 thumb pixels are 20 members' pixels.
    EXPECT_EQ(scroller->ScrollY(), 10);
    EXPECT_EQ(group->ScrollY(), -20);
    Frames(1);
    EXPECT_EQ(Composed(50, 99), clLeaf);
    EXPECT_EQ(Composed(50, 100), clBrick);
    EXPECT_EQ(Composed(50, 119), clBrick);
    EXPECT_EQ(Composed(50, 120), clSand); // the group clips its members
    EXPECT_EQ(Composed(135, 45), kDragged);

    // The thumb stops at the end of the track; the mouse goes on.
    MouseMove(page, 136, 200, Qt::LeftButton);
    EXPECT_EQ(scroller->ScrollY(), 50);
    EXPECT_EQ(group->ScrollY(), -100);
    // Across the axis nothing moves.
    EXPECT_EQ(group->ScrollX(), 0);
    MouseRelease(page, 136, 200);
    Frames(1);
    EXPECT_EQ(Composed(50, 30), clBrick);
    EXPECT_EQ(Composed(135, 95), BlendColor(clBlack, clSand, 230));
}

TEST_F(EffectScrollerTest, TheWheelMovesTheThumbTwelvePixelsPerNotchAndAHorizontalScrollerIgnoresIt)
{
    auto* across = New<TiEffectScroller>("across", MakeRect(20, 125, 100, 10));
    across->SetScrollGroupControl(group);
    EXPECT_EQ(across->ScrollXPage(), 100); // the members fit across
    Start();
    MouseWheel(page, 60, 60, -240); // two notches towards the user: down
    EXPECT_EQ(scroller->ScrollY(), 24);
    EXPECT_EQ(group->ScrollY(), -48);
    MouseWheel(page, 60, 60, 120);
    EXPECT_EQ(scroller->ScrollY(), 12);
    EXPECT_EQ(group->ScrollY(), -24);
    EXPECT_EQ(across->ScrollX(), 0);
    EXPECT_EQ(group->ScrollX(), 0);
    Frames(1);
    EXPECT_EQ(Composed(50, 20 + 100 - 24), clBrick);
}

TEST_F(EffectScrollerTest, TheThumbFollowsTheMembersAndOnlyTheThumbIsHit)
{
    Start();
    group->SetScrollY(-40);
    EXPECT_EQ(scroller->ScrollY(), 20);
    EXPECT_EQ(page->ControlAtPos(MakePoint(136, 50)), scroller);
    EXPECT_EQ(page->ControlAtPos(MakePoint(136, 30)), nullptr);
    EXPECT_EQ(page->ControlAtPos(MakePoint(136, 100)), nullptr);

    // Setting the thumb keeps it on the track and leaves the group alone.
    scroller->SetScrollY(90);
    EXPECT_EQ(scroller->ScrollY(), 50);
    EXPECT_EQ(group->ScrollY(), -40);
    scroller->SetScrollYPage(-5);
    EXPECT_EQ(scroller->ScrollYPage(), 0);

    // Unbound, the group's moves no longer reach it.
    scroller->SetScrollGroupControl(nullptr);
    group->SetScrollY(0);
    EXPECT_EQ(scroller->ScrollY(), 50);
}

TEST_F(EffectScrollerTest, TheBuiltInBarIsATrackAndAThumbAndOnPaintReplacesIt)
{
    Start();
    const TColor line = BlendColor(clBlack, clSand, 178);
    // The thumb's edges and the track below it, through the middle.
    EXPECT_EQ(Composed(131, 20), line);
    EXPECT_EQ(Composed(131, 69), line);
    EXPECT_EQ(Composed(136, 72), line);
    EXPECT_EQ(Composed(136, 119), line);
    EXPECT_EQ(Composed(135, 72), clSand);
    EXPECT_EQ(Composed(136, 70), clSand);

    scroller->OnPaint = TiEffectScrollerOnPaint([](TiEffectScroller* sender, TiBitmap24* buffer) {
        buffer->FillRect(sender->BoundsRect(), clSlate);
    });
    scroller->Invalidate();
    Frames(1);
    EXPECT_EQ(Composed(136, 100), clSlate);
}
