// Effect groups on a real page driven by the frame director: the eased
// movement, covering in from an edge after a delay with a line at the
// moving edge, hiding the same way back until the group is invisible,
// opening from the centre, blinking, completing a transition early, and
// the application's own clip and drawing.
#include "SlideShowFixtures.h"

#include "pages/EasedOffsets.h"
#include "pages/iEffectGroups.h"

using namespace slides_test;

namespace {

// The group lies at (20, 40, 120, 60), with a leaf-coloured member under
// it that fills it.
constexpr int kLeft = 20, kTop = 40, kWidth = 120, kHeight = 60;

class EffectGroupTest : public SlidePageTest {
protected:
    void SetUp() override
    {
        SlidePageTest::SetUp();
        member = new TSwatch(form.get(), page, "member", MakeRect(kLeft, kTop, kWidth, kHeight), clLeaf);
        group = New<TiEffectGroup>("group", MakeRect(kLeft, kTop, kWidth, kHeight));
        member->SetGroup(group);
        group->OnTransitionEject = Note("ejected");
        group->OnTransitionHide = Note("hidden");
    }
    // Covering in from the left over 6 frames, easing out, with a brick line
    // at the moving edge; hiding the same way.
    void UseCover(int delay)
    {
        for (TiEffectGroupTransition* settings : {group->TransitionEject(), group->TransitionHide()}) {
            settings->SetStyle(TiEffectGroupTransitionStyle::igCover);
            settings->SetDirection(TiDirection::idLeft);
            settings->SetSteps(6);
            settings->SetDelay(delay);
            settings->SetEasing(-100);
            settings->SetColor(clBrick);
        }
    }
    // How much of the member shows along the group's top row, from the left.
    int ShownWidth()
    {
        int width = 0;
        while (width < kWidth && Composed(kLeft + width, kTop + 10) != clSand)
            ++width;
        return width;
    }

    TSwatch* member = nullptr;
    TiEffectGroup* group = nullptr;
};

} // namespace

TEST(EasedOffsetTest, EasingShapesTheMovementButAlwaysEndsAtTheDistance)
{
    struct TCase {
        int easing;
        std::vector<int> offsets;
    };
    const TCase cases[] = {
        {0, {0, 20, 40, 60, 80, 100, 120}},
        {-100, {0, 37, 67, 90, 107, 117, 120}},
        {100, {0, 3, 13, 30, 53, 83, 120}},
    };
    for (const TCase& c : cases) {
        std::vector<int> offsets;
        for (int step = 0; step <= 6; ++step)
            offsets.push_back(EasedOffset(step, 6, 120, c.easing));
        EXPECT_EQ(offsets, c.offsets) << "easing " << c.easing;
    }
    // Evenly: integer division.
    EXPECT_EQ(EasedOffset(1, 3, 10, 0), 3);
}

TEST_F(EffectGroupTest, ACoverWaitsItsDelayThenUncoversTheMembersWithALineAtTheEdge)
{
    UseCover(10);
    Start();
    ASSERT_EQ(ShownWidth(), kWidth);
    group->EjectGroup();
    EXPECT_TRUE(group->Transition()->Running());

    const int offsets[] = {0, 37, 67, 90, 107, 117, 120};
    for (int frame = 1; frame <= 16; ++frame) {
        Frames(1);
        const int p = offsets[std::max(frame - 10, 0)];
        EXPECT_EQ(group->ClipRect(), MakeRect(0, 0, p, kHeight)) << frame;
        if (frame < 16) {
            EXPECT_TRUE(log.empty()) << frame;
            EXPECT_TRUE(group->GroupClip()) << frame;
        }
        if (p > 0 && p < kWidth) {
            // The member up to the edge, the line, then the page.
            EXPECT_EQ(Composed(kLeft + p - 2, kTop + 10), clLeaf) << frame;
            EXPECT_EQ(Composed(kLeft + p - 1, kTop + 10), clBrick) << frame;
            EXPECT_EQ(Composed(kLeft + p, kTop + 10), clSand) << frame;
        } else if (p == 0) {
            EXPECT_EQ(ShownWidth(), 0) << frame;
        }
    }
    // 16 frames: ejected, unclipped and without a line.
    EXPECT_EQ(log, (TLog{"ejected"}));
    EXPECT_FALSE(group->Transition()->Running());
    EXPECT_FALSE(group->GroupClip());
    EXPECT_EQ(director->RuleCount(), 0);
    Frames(1);
    EXPECT_EQ(ShownWidth(), kWidth);
    EXPECT_EQ(Shown(kLeft + kWidth - 1, kTop + 10), clLeaf);
}

TEST_F(EffectGroupTest, HidingRunsTheMovementBackAndEndsWithTheGroupInvisible)
{
    UseCover(0);
    group->TransitionHide()->SetAlpha(128);
    Start();
    group->HideGroup();
    EXPECT_EQ(group->Transition()->State(), TiEffectGroupTransitionState::igHide);
    EXPECT_EQ(ShownWidth(), kWidth);
    // The same curve the other way: fast at first, softly at the end.
    const int widths[] = {83, 53, 30, 13, 3};
    for (int width : widths) {
        Frames(1);
        EXPECT_EQ(group->ClipRect().Width, width);
        EXPECT_EQ(ShownWidth(), width);
        // The line is blended with transparency 128 over the member.
        EXPECT_EQ(Composed(kLeft + width - 1, kTop + 10), BlendColor(clBrick, clLeaf, 128));
    }
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (TLog{"hidden"}));
    EXPECT_FALSE(group->Visible());
    EXPECT_FALSE(group->GroupClip());
    // Invisible with its group, the member is neither drawn nor hit.
    Frames(1);
    EXPECT_EQ(ShownWidth(), 0);
    EXPECT_EQ(page->ControlAtPos(MakePoint(kLeft + 10, kTop + 10)), nullptr);

    // Ejecting makes the group visible again.
    log.clear();
    group->EjectGroup();
    EXPECT_TRUE(group->Visible());
    Frames(6);
    EXPECT_EQ(log, (TLog{"ejected"}));
    EXPECT_EQ(ShownWidth(), kWidth);
}

TEST_F(EffectGroupTest, CoverIntoOpensFromTheCentreLineAndStroboBlinks)
{
    TiEffectGroupTransition* settings = group->TransitionEject();
    settings->SetStyle(TiEffectGroupTransitionStyle::igCoverInto);
    settings->SetDirection(TiDirection::idUp);
    settings->SetSteps(3);
    settings->SetColor(clBrick);
    Start();
    group->EjectGroup();
    Frames(1);
    // Half the height is 30; a third of it each frame, both ways.
    EXPECT_EQ(group->ClipRect(), MakeRect(0, 20, kWidth, 20));
    EXPECT_EQ(Composed(kLeft + 5, kTop + 20), clBrick);
    EXPECT_EQ(Composed(kLeft + 5, kTop + 30), clLeaf);
    EXPECT_EQ(Composed(kLeft + 5, kTop + 39), clBrick);
    EXPECT_EQ(Composed(kLeft + 5, kTop + 19), clSand);
    EXPECT_EQ(Composed(kLeft + 5, kTop + 40), clSand);
    Frames(2);
    EXPECT_EQ(log, (TLog{"ejected"}));

    settings->SetStyle(TiEffectGroupTransitionStyle::igStrobo);
    settings->SetSteps(4);
    group->EjectGroup();
    std::vector<bool> visible;
    page->Render(); // frame 0, before the director's first
    for (int frame = 0; frame <= 4; ++frame) {
        if (frame > 0)
            Frames(1);
        visible.push_back(Composed(kLeft + 5, kTop + 5) == clLeaf);
    }
    // Off on even frames, on on odd ones, and on at the end.
    EXPECT_EQ(visible, (std::vector<bool>{false, true, false, true, true}));
}

TEST_F(EffectGroupTest, StoppingCompletesATransitionAtOnce)
{
    TiPage* other = NewPage("other", clSky);
    UseCover(0);
    Start();
    group->EjectGroup();
    Frames(2);
    // A hide while the eject runs: the eject completes first.
    group->HideGroup();
    EXPECT_EQ(log, (TLog{"ejected"}));
    EXPECT_TRUE(group->Transition()->Running());
    EXPECT_EQ(director->RuleCount(), 1);
    Frames(2);

    // Leaving the page completes the hide: the group is invisible.
    GoTo(other);
    EXPECT_EQ(log, (TLog{"ejected", "hidden"}));
    EXPECT_FALSE(group->Visible());
    EXPECT_EQ(director->RuleCount(), 0);

    // An eject stopped half way ends uncovered.
    GoTo(page);
    group->EjectGroup();
    Frames(2);
    GoTo(other);
    EXPECT_EQ(log, (TLog{"ejected", "hidden", "ejected"}));
    EXPECT_FALSE(group->GroupClip());
    GoTo(page);
    EXPECT_EQ(ShownWidth(), kWidth);
}

TEST_F(EffectGroupTest, WithoutADirectorNoTransitionStarts)
{
    pages->SetDirector(nullptr);
    page->SetRefreshByDirector(false);
    UseCover(0);
    Start();
    group->HideGroup();
    EXPECT_FALSE(group->Transition()->Running());
    EXPECT_TRUE(group->Visible());
    EXPECT_TRUE(log.empty());
}

TEST_F(EffectGroupTest, TheApplicationCanNarrowTheMembersClipAndDrawTheGroup)
{
    group->OnPaintRect = TiEffectGroupOnPaintRect([](TiEffectGroup* sender, TRect& rect) {
        rect = MakeRect(sender->Left(), sender->Top(), 50, sender->Height());
    });
    group->OnPaint = TiEffectGroupOnPaint([](TiEffectGroup* sender, TiBitmap24* buffer) {
        buffer->FillRect(MakeRect(sender->Left() + 100, sender->Top(), 10, 10), clSlate);
    });
    group->SendToBack();
    Start();
    EXPECT_EQ(ShownWidth(), 50);
    EXPECT_EQ(Shown(kLeft + 105, kTop + 5), clSlate);
    // Outside the narrowed clip the member is not hit: the group under it is.
    EXPECT_EQ(page->ControlAtPos(MakePoint(kLeft + 10, kTop + 20)), member);
    EXPECT_EQ(page->ControlAtPos(MakePoint(kLeft + 60, kTop + 20)), group);
}

TEST_F(EffectGroupTest, StepsAndStepAreKeptInRange)
{
    TiEffectGroupTransition* transition = group->Transition();
    transition->SetSteps(0);
    EXPECT_EQ(transition->Steps(), 1);
    transition->SetDelay(3);
    transition->SetStep(10);
    EXPECT_EQ(transition->Step(), 4);
    transition->SetStep(-2);
    EXPECT_EQ(transition->Step(), 0);
    transition->SetStep(2);
    transition->SetStyle(TiEffectGroupTransitionStyle::igCoverInto);
    EXPECT_EQ(transition->Step(), 0);
    transition->SetDelay(-10); // no range left: the step stays 0
    EXPECT_EQ(transition->Step(), 0);
}

TEST_F(EffectGroupTest, AFinishingHandlerMayFreeTheGroup)
{
    UseCover(0);
    Start();
    group->OnTransitionHide = TNotifyEvent([this](TObject*) {
        delete group;
        group = nullptr;
    });
    group->HideGroup();
    Frames(7);
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(director->RuleCount(), 0);
    EXPECT_EQ(member->Group(), nullptr);
}
