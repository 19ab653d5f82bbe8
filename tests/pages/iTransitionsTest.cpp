// Creating transitions from their description, the random style, running
// them one step per director frame with the completion callback, and the
// limits: steps of 0 or 1, sizes of 0 or beyond the picture, pictures of
// different sizes or missing or empty.
#include "TransitionFixtures.h"

#include "animation/iDirectorsOld.h"
#include "pages/TransitionRandom.h"
#include "support/OffscreenApplication.h"
#include "support/TimerHostForm.h"

#include <map>
#include <set>
#include <stdexcept>
#include <typeinfo>

using namespace transitions;

// --- Creating transitions ---

TEST(TransitionPropertyTest, EachStyleCreatesItsClassWithTheSettingsItTakes)
{
    // Each setting gets a distinct value, and Steps = 9 differs from every default seen in the
    // next test, so each checked value can only have come from this description.
    TiTransitionProperty property;
    property.Direction = TiDirection::idUp;
    property.Color = 0x00123456;
    property.Size = 7;
    property.Steps = 9;
    property.Length = 4;
    property.Fading = 2;
    struct TCase {
        TiTransitionStyle Style;
        const char* Class;
    };
    // tsRandom has no single class here; it is checked in its own test.
    const TCase cases[] = {
        {TiTransitionStyle::tsNone, "TiTransition"},
        {TiTransitionStyle::tsPush, "TiTransitionPush"},
        {TiTransitionStyle::tsEject, "TiTransitionEject"},
        {TiTransitionStyle::tsHide, "TiTransitionHide"},
        {TiTransitionStyle::tsCover, "TiTransitionCover"},
        {TiTransitionStyle::tsCoverTwice, "TiTransitionCoverTwice"},
        {TiTransitionStyle::tsLines, "TiTransitionLines"},
        {TiTransitionStyle::tsAlpha, "TiTransitionAlpha"},
        {TiTransitionStyle::tsColor, "TiTransitionColor"},
        {TiTransitionStyle::tsTile, "TiTransitionTile"},
        {TiTransitionStyle::tsTileSmooth, "TiTransitionTileSmooth"},
    };
    for (const TCase& c : cases) {
        property.Style = c.Style;
        // Every created transition starts at step 0 with the description's 9 steps.
        const std::unique_ptr<TiTransition> transition = property.CreateTransition();
        EXPECT_EQ(transition->ClassInfo().Name(), c.Class);
        EXPECT_EQ(transition->Steps(), 9) << c.Class;
        EXPECT_EQ(transition->Step(), 0) << c.Class;
    }

    // Beyond steps, each style is checked for the settings it takes over: the cover takes
    // direction, size and colour.
    property.Style = TiTransitionStyle::tsCover;
    auto cover = property.CreateTransition();
    auto* covered = dynamic_cast<TiTransitionCover*>(cover.get());
    ASSERT_TRUE(covered);
    EXPECT_EQ(covered->Direction(), TiDirection::idUp);
    EXPECT_EQ(covered->Size(), 7);
    EXPECT_EQ(covered->Color(), 0x00123456);

    property.Style = TiTransitionStyle::tsLines;
    auto lines = property.CreateTransition();
    EXPECT_EQ(dynamic_cast<TiTransitionLines&>(*lines).Size(), 7);
    EXPECT_EQ(dynamic_cast<TiTransitionLines&>(*lines).Direction(), TiDirection::idUp);

    property.Style = TiTransitionStyle::tsColor;
    auto fade = property.CreateTransition();
    EXPECT_EQ(dynamic_cast<TiTransitionColor&>(*fade).Color(), 0x00123456);

    property.Style = TiTransitionStyle::tsTileSmooth;
    auto smooth = property.CreateTransition();
    auto& wave = dynamic_cast<TiTransitionTileSmooth&>(*smooth);
    EXPECT_EQ(wave.Size(), 7);
    EXPECT_EQ(wave.Length(), 4);
    EXPECT_EQ(wave.Fading(), 2);
    EXPECT_EQ(wave.Direction(), TiDirection::idUp);
}

TEST(TransitionPropertyTest, DefaultsOfTheDescriptionAndOfTheTransitionsMadeDirectly)
{
    // A default-constructed description, before any field is set.
    const TiTransitionProperty property;
    EXPECT_EQ(property.Style, TiTransitionStyle::tsNone);
    EXPECT_EQ(property.Direction, TiDirection::idLeft);
    EXPECT_EQ(property.Color, 0);
    EXPECT_EQ(property.Size, 10);
    EXPECT_EQ(property.Steps, 20);
    EXPECT_EQ(property.Length, 10);
    EXPECT_EQ(property.Fading, 3);

    // Transitions made directly carry their own class defaults, not the description's. For
    // example, the base class has 50 steps against the description's 20, and push goes down where
    // the description says left.
    EXPECT_EQ(TiTransition().Steps(), 50);
    EXPECT_EQ(TiTransitionPush().Direction(), TiDirection::idDown);
    EXPECT_EQ(TiTransitionLines().Size(), 20);
    EXPECT_EQ(TiTransitionLines().Steps(), 15);
    EXPECT_EQ(TiTransitionAlpha().Steps(), 15);
    EXPECT_EQ(TiTransitionColor().Color(), clBlack);
    const TiTransitionCoverTwice twice;
    EXPECT_EQ(twice.Direction(), TiDirection::idLeft);
    EXPECT_EQ(twice.Size(), 1);
    EXPECT_EQ(twice.Color(), clWhite);
    const TiTransitionCover cover;
    EXPECT_EQ(cover.Direction(), TiDirection::idUp);
    EXPECT_EQ(cover.Size(), 0);
    EXPECT_EQ(TiTransitionTile().Size(), 20);
    const TiTransitionTileSmooth smooth;
    EXPECT_EQ(smooth.Size(), 20);
    EXPECT_EQ(smooth.Length(), 10);
    EXPECT_EQ(smooth.Fading(), 3);
    EXPECT_EQ(smooth.Direction(), TiDirection::idLeft);
}

TEST(TransitionPropertyTest, RandomPicksAMovingStyleOrTheCrossFadeInAnyDirection)
{
    TiTransitionProperty property;
    property.Style = TiTransitionStyle::tsRandom;
    property.Size = 5;
    property.Steps = 12;
    // Seeding first makes these 500 choices repeatable, which the end of the test relies on.
    SetTransitionRandSeed(1);
    std::set<std::string> classes;
    std::set<TiDirection> directions;
    std::vector<std::string> first;
    for (int i = 0; i < 500; ++i) {
        const auto transition = property.CreateTransition();
        classes.insert(transition->ClassInfo().Name());
        // Only push instances are checked for direction; four distinct values must turn up among
        // them.
        if (auto* push = dynamic_cast<TiTransitionPush*>(transition.get()))
            directions.insert(push->Direction());
        EXPECT_EQ(transition->Steps(), 12);
        if (i < 20)
            first.push_back(transition->ClassInfo().Name());
    }
    // The set must be exactly these seven, so in these 500 draws none, colour, tile and smooth
    // tile are never chosen.
    EXPECT_EQ(classes, (std::set<std::string>{"TiTransitionPush", "TiTransitionEject",
                                              "TiTransitionHide", "TiTransitionCover",
                                              "TiTransitionCoverTwice", "TiTransitionLines",
                                              "TiTransitionAlpha"}));
    EXPECT_EQ(directions.size(), 4u);

    // The choice follows the generator's seed.
    SetTransitionRandSeed(1);
    // Reseeding with 1 must reproduce the first 20 classes in the same order.
    for (const std::string& name : first)
        EXPECT_EQ(property.CreateTransition()->ClassInfo().Name(), name);
}

TEST(TransitionPropertyTest, AssignCopiesEverySetting)
{
    // Every value differs from the description's defaults, so any field that Assign failed to copy
    // would show up in the comparisons.
    TiTransitionProperty source;
    source.Style = TiTransitionStyle::tsTileSmooth;
    source.Direction = TiDirection::idDown;
    source.Color = clWhite;
    source.Size = 1;
    source.Steps = 2;
    source.Length = 3;
    source.Fading = 4;
    TiTransitionProperty copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Style, source.Style);
    EXPECT_EQ(copy.Direction, source.Direction);
    EXPECT_EQ(copy.Color, source.Color);
    EXPECT_EQ(copy.Size, source.Size);
    EXPECT_EQ(copy.Steps, source.Steps);
    EXPECT_EQ(copy.Length, source.Length);
    EXPECT_EQ(copy.Fading, source.Fading);
}

// --- Running on a director ---

namespace {

// Counts the completion callbacks and what the transition showed.
struct TFinishLog {
    // Counted before the transition is freed or the exception is thrown, so neither stops the call
    // from being recorded.
    int Calls = 0;
    TiTransition* Finished = nullptr;
    bool Raise = false;
    bool Free = false;

    // Adapts the plain callback: data is the log. The order is count, record the pointer, free if
    // asked, then throw if asked, so a freed transition can still be thrown past.
    static void Record(void* data, TiTransition* transition)
    {
        auto* log = static_cast<TFinishLog*>(data);
        ++log->Calls;
        log->Finished = transition;
        if (log->Free)
            delete transition;
        if (log->Raise)
            throw std::runtime_error("handler failed");
    }
    // The handler carries this pointer, so the log has to outlive the transition's use of it. The
    // fixture member does, and log = {} between cases also clears Raise and Free.
    TiTransitionFinished Handler() { return {&TFinishLog::Record, this}; }
};

class TransitionRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        form = std::make_unique<TTimerHostForm>();
        // The director is created on the form; TearDown resets the form.
        director = new TiDirectorOld(form.get());
    }
    void TearDown() override { form.reset(); }

    // Registers the transition's rule as Start does for an owner on a page set.
    void Run(TiTransition& transition) { director->AddRule(&transition.Rule()); }

    std::unique_ptr<TTimerHostForm> form;
    TiDirectorOld* director = nullptr;
    TFinishLog log;
};

} // namespace

TEST_F(TransitionRunTest, ATransitionOfNStepsShowsFramesZeroToNAndFinishesOnTheFrameAfter)
{
    // With N steps the sequence is step 0 when the transition joins, N frames reaching steps 1
    // through N, and then one more frame that finishes. For example, 4 steps take 5 Frame calls,
    // and the callback runs on the fifth.
    for (int steps : {1, 4}) {
        TiTransitionAlpha transition;
        transition.SetSteps(steps);
        transition.SetStep(3); // joining the director starts it at step 0
        // Resets the counts and the pointer from the previous pass.
        log = {};
        transition.OnFinished = log.Handler();
        Run(transition);
        EXPECT_EQ(transition.Step(), 0);
        for (int frame = 1; frame <= steps; ++frame) {
            director->Frame();
            EXPECT_EQ(transition.Step(), frame);
            EXPECT_EQ(log.Calls, 0);
        }
        director->Frame();
        EXPECT_EQ(log.Calls, 1);
        EXPECT_EQ(log.Finished, &transition);
        EXPECT_EQ(director->RuleCount(), 0);
        // The rule belongs to the transition: the director left it alone.
        EXPECT_EQ(transition.Rule().Director(), nullptr);
    }
}

TEST_F(TransitionRunTest, StyleNoneAndTransitionsWithoutStepsFinishOnTheirFirstFrame)
{
    // Style none finishes on its first frame even with 20 steps set.
    TiTransition none;
    none.SetSteps(20);
    TiTransitionPush noSteps;
    noSteps.SetSteps(0);
    TiTransitionTile negative;
    negative.SetSteps(-3);
    for (TiTransition* transition : std::initializer_list<TiTransition*>{&none, &noSteps, &negative}) {
        log = {};
        transition->OnFinished = log.Handler();
        Run(*transition);
        director->Frame();
        EXPECT_EQ(log.Calls, 1) << transition->ClassInfo().Name();
        EXPECT_EQ(director->RuleCount(), 0);
    }
}

TEST_F(TransitionRunTest, AStepSetBeyondTheLastEndsTheTransition)
{
    TiTransitionHide transition;
    transition.SetSteps(5);
    transition.OnFinished = log.Handler();
    Run(transition);
    // The step is moved past the end only after the transition has joined the director; the very
    // next frame then ends it.
    transition.SetStep(9);
    director->Frame();
    EXPECT_EQ(log.Calls, 1);
    EXPECT_EQ(director->RuleCount(), 0);
}

TEST_F(TransitionRunTest, AFailingCallbackRunsOnceAndTheTransitionStillEnds)
{
    TiTransitionAlpha transition;
    transition.SetSteps(1);
    // With 1 step, the first frame shows step 1 and the second finishes and throws from Frame. The
    // third frame must neither call the callback again nor find the rule still registered.
    log.Raise = true;
    transition.OnFinished = log.Handler();
    Run(transition);
    director->Frame();
    EXPECT_THROW(director->Frame(), std::runtime_error);
    director->Frame();
    EXPECT_EQ(log.Calls, 1);
    EXPECT_EQ(director->RuleCount(), 0);
}

TEST_F(TransitionRunTest, TheCallbackMayFreeTheTransition)
{
    // Allocated with new; the callback's delete is its only release.
    auto* transition = new TiTransitionCover();
    transition->SetSteps(1);
    log.Free = true;
    transition->OnFinished = log.Handler();
    Run(*transition);
    director->Frame();
    // The second frame finishes the transition and the callback frees it; the rule count must
    // still drop to zero afterward.
    director->Frame();
    EXPECT_EQ(log.Calls, 1);
    EXPECT_EQ(director->RuleCount(), 0);
}

TEST_F(TransitionRunTest, FreeingARunningTransitionStopsIt)
{
    auto transition = std::make_unique<TiTransitionPush>();
    transition->OnFinished = log.Handler();
    Run(*transition);
    EXPECT_EQ(director->RuleCount(), 1);
    // Destroying the transition takes its rule off the director, so a later frame calls nothing.
    transition.reset();
    EXPECT_EQ(director->RuleCount(), 0);
    director->Frame();
    EXPECT_EQ(log.Calls, 0);
}

TEST_F(TransitionRunTest, AnOwnerOutsideAnyPageSetNeverAdvances)
{
    TRecordingControl owner(10, 10);
    TiTransitionAlpha transition;
    transition.SetOwner(&owner);
    transition.OnFinished = log.Handler();
    // Start finds no page set above the owner and so joins no director; a frame from an unrelated
    // director does not move the transition.
    transition.Start();
    EXPECT_EQ(transition.Rule().Director(), nullptr);
    director->Frame();
    EXPECT_EQ(transition.Step(), 0);
    EXPECT_EQ(log.Calls, 0);
}

// --- Limits ---

namespace {

struct TPictures {
    const char* Name;
    int SW, SH, TW, TH; // -1: no picture; 0: an empty one
};
constexpr TPictures kPictures[] = {
    {"equal", 12, 10, 12, 10},    {"larger source", 15, 13, 6, 5}, {"larger target", 6, 5, 15, 13},
    {"source only", 12, 10, -1, -1}, {"target only", -1, -1, 12, 10}, {"none", -1, -1, -1, -1},
    {"empty source", 0, 0, 12, 10},  {"empty target", 12, 10, 0, 0},  {"one pixel", 1, 1, 1, 1},
};

// Only the width chooses between no picture, an empty one and a real one; the height is used only
// for the real one.
std::unique_ptr<TiBitmap24> PictureOf(int width, int height, unsigned seed)
{
    if (width < 0)
        return nullptr;
    if (width == 0)
        return std::make_unique<TiBitmap24>();
    return MakePicture(width, height, seed);
}

// All twelve styles, including the random one.
constexpr TiTransitionStyle kStyles[] = {
    TiTransitionStyle::tsNone,  TiTransitionStyle::tsPush,       TiTransitionStyle::tsEject,
    TiTransitionStyle::tsHide,  TiTransitionStyle::tsCover,      TiTransitionStyle::tsCoverTwice,
    TiTransitionStyle::tsLines, TiTransitionStyle::tsAlpha,      TiTransitionStyle::tsColor,
    TiTransitionStyle::tsTile,  TiTransitionStyle::tsTileSmooth, TiTransitionStyle::tsRandom};

} // namespace

TEST(TransitionLimitsTest, EveryStyleRunsAndPaintsWithinItsClipWhateverTheSettingsAndPictures)
{
    // A buffer larger than the rectangle: nothing may be drawn outside it.
    const TRect rect = MakeRect(4, 3, 10, 8);
    // 9 picture sets, 12 styles, 5 step counts and 4 sizes make 2160 transitions, each painted at
    // every step in its range.
    for (const TPictures& pictures : kPictures) {
        auto source = PictureOf(pictures.SW, pictures.SH, 1);
        auto target = PictureOf(pictures.TW, pictures.TH, 2);
        for (TiTransitionStyle style : kStyles) {
            for (int steps : {-2, 0, 1, 2, 5}) {
                for (int size : {-4, 0, 1, 40}) {
                    TiTransitionProperty property;
                    property.Style = style;
                    property.Steps = steps;
                    property.Size = size;
                    property.Length = size;
                    // Fading gets -1 for a negative size and otherwise size % 7, so 40 gives 5,
                    // while 1 and 0 give themselves.
                    property.Fading = size < 0 ? -1 : size % 7;
                    auto transition = property.CreateTransition();
                    TRecordingControl owner(rect.Width, rect.Height);
                    transition->SetOwner(&owner);
                    transition->SetSource(source.get());
                    transition->SetTarget(target.get());
                    transition->Start();
                    // Steps run from one before the first up to two past the end; for example,
                    // steps 5 gives -1 through 7, and steps -2 gives -1 through 2.
                    for (int step = -1; step <= std::max(steps, 0) + 2; ++step) {
                        transition->SetStep(step);
                        const TModel painted = PaintedInBuffer(*transition, 20, 16, rect);
                        TModel outside = painted;
                        // Refilling the rectangle with the marker leaves only what lies outside
                        // it, which must still be all marker; any pixel painted outside fails the
                        // test.
                        outside.Fill(rect, kMarker, MakeRect(0, 0, 20, 16));
                        ASSERT_TRUE(outside == TModel(20, 16, kMarker))
                            << pictures.Name << " " << transition->ClassInfo().Name() << " steps "
                            << steps << " size " << size << " step " << step;
                        // The result on a drawing target is not checked; only the painting itself
                        // has to complete.
                        PaintedOnDC(*transition, 20, 16);
                    }
                }
            }
        }
    }
}

TEST(TransitionLimitsTest, WithoutStepsTheOnlyFrameIsTheTarget)
{
    auto source = MakePicture(12, 10, 1);
    auto target = MakePicture(12, 10, 2);
    const TModel T = TModel::Of(*target);
    const TRect rect = MakeRect(0, 0, 12, 10);
    for (TiTransitionStyle style : kStyles) {
        // None and random are left out of these checks.
        if (style == TiTransitionStyle::tsNone || style == TiTransitionStyle::tsRandom)
            continue;
        // Steps of 0 and -1 are both expected to paint the target alone.
        for (int steps : {0, -1}) {
            TiTransitionProperty property;
            property.Style = style;
            property.Steps = steps;
            property.Size = 3;
            auto transition = property.CreateTransition();
            transition->SetSource(source.get());
            transition->SetTarget(target.get());
            transition->Start();
            const std::string name = transition->ClassInfo().Name();
            EXPECT_FRAME(PaintedInBuffer(*transition, 12, 10, rect), T, name + " in a buffer");
            // The double wipe paints buffers only.
            if (style != TiTransitionStyle::tsCoverTwice) {
                EXPECT_FRAME(PaintedOnDC(*transition, 12, 10), T, name + " on a drawing target");
            }
        }
    }
}
