// Actions: the motion worked out from the tweening settings, and the values
// that position, size, scroll and alpha actions give their targets frame by
// frame, computed from the same formulas.
#include "iActionsTestTargets.h"

#include "core/CodePages.h"

#include <cmath>

using namespace actions_test;

namespace {

// One ComputeMotion case. Distance is the end value the motion must reach from Start, and Expected
// holds the start speed U, end speed W, acceleration A and frame count.
struct TMotionCase {
    const char* Name;
    TiTweeningStyle Tweening;
    double Easing;
    uint32_t Time;
    double Speed;
    double Distance;
    double Start;
    TiMotion Expected;
};

// start + n·u + n²·a/2, rounded halves to even: what each frame shows.
std::vector<int> FrameValues(double start, double u, double a, int frames, int end)
{
    std::vector<int> values;
    for (int n = 1; n < frames; ++n)
        values.push_back(int(std::nearbyint(start + n * u + double(n) * n * a / 2)));
    // The last frame shows the exact end value instead of the rounded formula.
    values.push_back(end);
    return values;
}

// The Left of each bounds change, in order.
std::vector<int> Lefts(const TMovingControl& control)
{
    std::vector<int> lefts;
    for (const TRect& r : control.Changes)
        lefts.push_back(r.Left);
    return lefts;
}

} // namespace

TEST(ActionMotion, FollowsTheTweeningFormulas)
{
    // Linear: 255 / 20 = 12.75 per frame. Fast start: U = 40 and A = -8 over 5 frames give 200 -
    // 100 = 100. Speed, backwards with easing: 10 frames of U = -15 and A = 1 give -150 + 50 =
    // -100. Speed cases take distance / speed frames, rounded to even, with at least 1. The three
    // degenerate cases jump the whole 30 in a single frame.
    const TMotionCase cases[] = {
        {"time, linear", TiTweeningStyle::tsTime, 0, 20, 0, 255, 0, {12.75, 12.75, 0, 20}},
        {"time, fast start", TiTweeningStyle::tsTime, -100, 5, 0, 100, 0, {40, 0, -8, 5}},
        {"time, soft start", TiTweeningStyle::tsTime, 100, 5, 0, 100, 0, {0, 40, 8, 5}},
        {"time, backwards", TiTweeningStyle::tsTime, 0, 4, 0, 0, 100, {-25, -25, 0, 4}},
        {"speed, 9.5 frames round to 10", TiTweeningStyle::tsSpeed, 0, 0, 10, 95, 0, {10, 10, 0, 10}},
        {"speed, 8.5 frames round to 8", TiTweeningStyle::tsSpeed, 0, 0, 10, 85, 0, {10, 10, 0, 8}},
        {"speed, backwards with easing", TiTweeningStyle::tsSpeed, -50, 0, 10, -100, 0, {-15, -5, 1, 10}},
        {"speed, less than a frame", TiTweeningStyle::tsSpeed, 0, 0, 10, 3, 0, {10, 10, 0, 1}},
        {"speed, nowhere to go", TiTweeningStyle::tsSpeed, 0, 0, 10, 7, 7, {0, 0, 0, 1}},
        {"none", TiTweeningStyle::tsNone, -100, 30, 10, 50, 20, {30, 30, 0, 1}},
        {"time without frames", TiTweeningStyle::tsTime, 0, 0, 10, 50, 20, {30, 30, 0, 1}},
        {"speed without speed", TiTweeningStyle::tsSpeed, 0, 30, -1, 50, 20, {30, 30, 0, 1}},
    };
    for (const TMotionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TiActionAlpha action(nullptr);
        action.Tweening = c.Tweening;
        action.Easing = c.Easing;
        action.Time = c.Time;
        action.Speed = c.Speed;
        const TiMotion motion = action.ComputeMotion(c.Distance, c.Start);
        EXPECT_DOUBLE_EQ(motion.U, c.Expected.U);
        EXPECT_DOUBLE_EQ(motion.W, c.Expected.W);
        EXPECT_DOUBLE_EQ(motion.A, c.Expected.A);
        EXPECT_EQ(motion.Frames, c.Expected.Frames);
        if (c.Tweening == TiTweeningStyle::tsTime && c.Time > 0) { // the last frame lands exactly
            EXPECT_DOUBLE_EQ(motion.ValueAt(c.Start, motion.Frames), c.Distance);
        }
        for (uint32_t n = 1; n <= motion.Frames; ++n) // the same curve as n·u + n²·a/2
            EXPECT_NEAR(motion.ValueAt(c.Start, n), c.Start + n * motion.U + double(n) * n * motion.A / 2, 1e-9);
    }

    // A frame the formula puts exactly on a half stays there (255 · 2 / 4),
    // so that it rounds to even.
    TiActionAlpha action(nullptr);
    action.Tweening = TiTweeningStyle::tsTime;
    action.Time = 4;
    // 255 · 2 / 4 = 127.5 exactly, and going backwards 255 - 127.5 = 127.5, so both directions hit
    // the half.
    EXPECT_EQ(action.ComputeMotion(255, 0).ValueAt(0, 2), 127.5);
    EXPECT_EQ(action.ComputeMotion(0, 255).ValueAt(255, 2), 127.5);
    action.Time = 20;
    for (uint32_t n = 1; n < 20; ++n)
        EXPECT_EQ(action.ComputeMotion(255, 0).ValueAt(0, n), 12.75 * n);
}

TEST_F(ActionsFixture, AnAlphaActionFadesFrameByFrameAndEndsExactly)
{
    TFadingControl* image = NewFading(form.get(), "image", 0);
    auto action = MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsTime, 0, 20);
    action->Amount = 255;
    action->StartAction(director);
    EXPECT_TRUE(action->Running());
    EXPECT_TRUE(image->Alphas.empty()); // nothing moves before the first frame
    EXPECT_EQ(RunFrames(), 20);
    ASSERT_EQ(image->Alphas.size(), 20u);
    // 12.75 rounds to 13, 25.5 rounds to the even 26, 38.25 to 38, and 51 is exact.
    EXPECT_EQ(std::vector<int>(image->Alphas.begin(), image->Alphas.begin() + 4), (std::vector<int>{13, 26, 38, 51}));
    EXPECT_EQ(image->Alphas, FrameValues(0, 12.75, 0, 20, 255));
    EXPECT_FALSE(action->Running());
}

TEST_F(ActionsFixture, APositionActionMovesAlongAStraightLineWithEasing)
{
    // Fast start, soft stop: 36, 28, 20, 12 and 4 pixels.
    TMovingControl* box = NewMoving(form.get(), "box", MakeRect(0, 10, 20, 30));
    auto right = MakeAction<TiActionPosition>(box, TiTweeningStyle::tsTime, -100, 5);
    right->X = 100;
    right->Y = 10;
    // Only X changes, since Y is already 10. With U = 40 and A = -8, frame 1 gives 40 - 4 = 36 and
    // frame 2 gives 80 - 16 = 64.
    right->StartAction(director);
    RunFrames();
    EXPECT_EQ(Lefts(*box), (std::vector<int>{36, 64, 84, 96, 100}));
    for (const TRect& r : box->Changes) // one bounds change per frame, size kept
        EXPECT_EQ(MakeRect(r.Left, 10, 20, 30), r);

    // A diagonal move: both axes arrive together.
    box->Changes.clear();
    auto diagonal = MakeAction<TiActionPosition>(box, TiTweeningStyle::tsTime, 0, 5);
    diagonal->X = 130;
    diagonal->Y = 50;
    diagonal->StartAction(director);
    RunFrames();
    std::vector<TRect> expected;
    // From (100, 10) to (130, 50) over 5 frames is 6 and 8 pixels per frame.
    for (int n = 1; n <= 5; ++n)
        expected.push_back(MakeRect(100 + 6 * n, 10 + 8 * n, 20, 30));
    EXPECT_EQ(box->Changes, expected);
}

TEST_F(ActionsFixture, ASpeedActionRoundsItsFramesAndLandsOnTheEnd)
{
    TMovingControl* box = NewMoving(form.get(), "box", MakeRect(0, 0, 10, 10));
    auto action = MakeAction<TiActionPosition>(box, TiTweeningStyle::tsSpeed, 0, 0, 10);
    action->X = 95;
    action->StartAction(director);
    EXPECT_EQ(action->FrameCount(), 10u); // 9.5 frames round to the even 10
    RunFrames();
    // The tenth frame lands on 95, not on 10 · 10.
    EXPECT_EQ(Lefts(*box), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 95}));

    // A move shorter than half a frame still reaches its end.
    box->Changes.clear();
    // From 95 to 98 is 0.3 frames at speed 10, which becomes a single frame. It is applied inside
    // StartAction, and no rule is left behind.
    action->X = 98;
    action->StartAction(director);
    EXPECT_EQ(Lefts(*box), (std::vector<int>{98}));
    EXPECT_EQ(director->RuleCount(), 0);
}

TEST_F(ActionsFixture, SizeAndScrollActionsAnimateTheirOwnValues)
{
    TMovingControl* panel = NewMoving(form.get(), "panel", MakeRect(5, 6, 10, 10));
    auto size = MakeAction<TiActionSize>(panel, TiTweeningStyle::tsTime, 0, 2);
    size->X = 30;
    size->Y = 50;
    size->StartAction(director);
    RunFrames();
    // The size goes from 10×10 to 30×50 in 2 frames: 20×30, then 30×50, and the position stays at
    // (5, 6).
    EXPECT_EQ(panel->Changes, (std::vector<TRect>{MakeRect(5, 6, 20, 30), MakeRect(5, 6, 30, 50)}));

    TScrollingControl* list = NewScrolling(form.get(), "list");
    auto scroll = MakeAction<TiActionScroll>(list, TiTweeningStyle::tsTime, 0, 4);
    scroll->Y = -40;
    scroll->StartAction(director);
    RunFrames();
    // From 0 to -40 over 4 frames is -10 per frame on the Y offset.
    EXPECT_EQ(list->Offsets, (std::vector<TPoint>{{0, -10}, {0, -20}, {0, -30}, {0, -40}}));

    EXPECT_EQ(size->DisplayName(), CodePageFromUtf8("rozmiar"));
    EXPECT_EQ(scroll->DisplayName(), CodePageFromUtf8("przewijanie"));
}

TEST_F(ActionsFixture, EachActionTakesOnlyTheTargetsItCanAnimate)
{
    TMovingControl* box = NewMoving(form.get(), "box", MakeRect(0, 0, 10, 10));
    TFadingControl* image = NewFading(form.get(), "image", 0);
    TScrollingControl* list = NewScrolling(form.get(), "list");

    TiActionAlpha alpha(nullptr);
    alpha.SetActionFor(image);
    // An alpha action needs a fading control, so the moving box is refused and the earlier target
    // stays.
    alpha.SetActionFor(box); // ignored: keeps the image
    EXPECT_EQ(alpha.ActionFor(), image);
    alpha.SetActionFor(nullptr);
    EXPECT_EQ(alpha.ActionFor(), nullptr);

    TiActionScroll scroll(nullptr);
    scroll.SetActionFor(box);
    EXPECT_EQ(scroll.ActionFor(), nullptr);
    scroll.SetActionFor(list);
    EXPECT_EQ(scroll.ActionFor(), list);

    TiActionPosition position(nullptr);
    position.SetActionFor(director); // not a control
    EXPECT_EQ(position.ActionFor(), nullptr);
    // Unlike the director, the image is a control, so a position action accepts it.
    position.SetActionFor(image);
    EXPECT_EQ(position.ActionFor(), image);

    // Without a target or without a director nothing runs.
    TiActionPosition idle(nullptr);
    idle.Tweening = TiTweeningStyle::tsNone;
    idle.X = 50;
    idle.StartAction(director);
    EXPECT_FALSE(idle.Running());
    idle.SetActionFor(box);
    // Even with a target, a null director applies nothing and adds no rule.
    idle.StartAction(nullptr);
    EXPECT_TRUE(box->Changes.empty());
    EXPECT_EQ(director->RuleCount(), 0);
}

TEST_F(ActionsFixture, AnActionAtItsEndAlreadyCompletesWithoutTouchingTheTarget)
{
    TMovingControl* box = NewMoving(form.get(), "box", MakeRect(40, 50, 10, 10));
    TiActionSet set;
    int completions = 0;
    set.OnComplete = TiActionSetCallback{[](void* data, TiActionSet*) { ++*static_cast<int*>(data); }, &completions};
    auto action = MakeAction<TiActionPosition>(box, TiTweeningStyle::tsTime, 0, 10);
    // The target is already at (40, 50), so there is zero distance to cover.
    action->X = 40;
    action->Y = 50;
    set.AddAction(action.get());
    set.StartSet(director);
    EXPECT_TRUE(box->Changes.empty());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(action->Running());
    EXPECT_EQ(director->RuleCount(), 0);
}

TEST_F(ActionsFixture, StoppingOrRestartingLeavesTheTargetWhereItIs)
{
    TFadingControl* image = NewFading(form.get(), "image", 0);
    auto action = MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsTime, 0, 4);
    action->Amount = 100;
    action->StartAction(director);
    director->Frame();
    director->Frame();
    // 0 to 100 over 4 frames: 25, then 50.
    EXPECT_EQ(image->Alpha, 50);

    // Started again: from the current value, over the whole time again
    // (62.5 and 87.5 round to the even 62 and 88).
    image->Alphas.clear();
    // From 50 to 100 over 4 frames is 12.5 per frame. A single rule afterwards means the restart
    // replaced the old rule instead of adding a second one.
    action->StartAction(director);
    EXPECT_EQ(director->RuleCount(), 1);
    EXPECT_EQ(action->Snapshot()->ClassName(), "TiActionAlpha");
    RunFrames();
    EXPECT_EQ(image->Alphas, (std::vector<int>{62, 75, 88, 100}));

    // Detached: stops where it is, without the end value.
    image->Alphas.clear();
    action->Amount = 0;
    // From 100 to 0 over 4 frames is -25 per frame, so one frame gives 75.
    action->StartAction(director);
    director->Frame();
    action->DetachAction();
    EXPECT_FALSE(action->Running());
    EXPECT_EQ(director->RuleCount(), 0);
    EXPECT_EQ(image->Alphas, (std::vector<int>{75}));

    // The director drops the rules of a control whose page hides.
    action->StartAction(director);
    director->Frame();
    director->RemoveRulesFor(image);
    EXPECT_FALSE(action->Running());
    EXPECT_EQ(image->Alpha, 56); // 75 - 18.75, rounded
    // No frames run afterwards, because RemoveRulesFor took the action's rule off.
    EXPECT_EQ(RunFrames(), 0);
}

TEST_F(ActionsFixture, ATargetOrActionThatGoesWhileRunningIsLetGo)
{
    TFadingControl* image = NewFading(form.get(), "image", 0);
    auto action = MakeAction<TiActionAlpha>(image, TiTweeningStyle::tsTime, 0, 4);
    action->Amount = 200;
    action->StartAction(director);
    director->Frame();
    // Deleting the target clears ActionFor while the action keeps running for its remaining 3
    // frames.
    delete image;
    EXPECT_EQ(action->ActionFor(), nullptr);
    EXPECT_EQ(RunFrames(), 3); // the rest of the frames apply nothing
    EXPECT_FALSE(action->Running());

    TFadingControl* other = NewFading(form.get(), "other", 0);
    action->SetActionFor(other);
    action->StartAction(director);
    // Destroying a started action takes its rule off the director before any frame has run.
    action.reset();
    EXPECT_EQ(director->RuleCount(), 0);
    EXPECT_TRUE(other->Alphas.empty());
}
