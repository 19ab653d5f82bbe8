// The scene engine's clocks: the stopwatch, idle-driven timers and their
// master.
#include "animation/iTimers.h"
#include "support/OffscreenApplication.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Fixture for the timer tests. It marks the application active, because active-only timers pause
// while it is inactive.
class TimersTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        Application().ActivationChanged(true);
    }
};

} // namespace

// A plain test without the fixture: counters are checked without the offscreen application.
TEST(Counters, MeasureRunningTimeAndKeepTheirStateOnReset)
{
    // The same checks run for the high-resolution and the standard clock.
    for (bool highResolution : {true, false}) {
        TiCounter counter(highResolution);
        EXPECT_EQ(counter.Time(), 0.0);
        counter.Restart();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // The lower bound sits 1 ms under the 30 ms sleep, and the upper bound keeps a slow
        // machine from failing the test.
        EXPECT_GE(counter.Time(), 0.029);
        EXPECT_LT(counter.Time(), 0.5);
        counter.Stop();
        const double stopped = counter.Time();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A stopped counter keeps its time while the real clock goes on.
        EXPECT_EQ(counter.Time(), stopped);
        counter.Reset();
        EXPECT_FALSE(counter.Running());
        EXPECT_EQ(counter.Time(), 0.0);
        counter.SetTime(2.5);
        counter.Target = 3.0;
        // Remaining is Target minus Time: 3.0 - 2.5 = 0.5.
        EXPECT_DOUBLE_EQ(counter.Remaining(), 0.5);
        counter.Start();
        // Reset on a running counter sets it back to zero but leaves it running, unlike the reset
        // of a stopped counter above.
        counter.Reset();
        EXPECT_TRUE(counter.Running());
        EXPECT_LT(counter.Time(), 0.1);
    }
}

TEST_F(TimersTest, IntervalAndFrequencyRejectNonsense)
{
    TiTimer timer(nullptr);
    EXPECT_EQ(timer.Interval(), 1.0);
    // Out-of-range intervals are clamped: both a negative value and NaN become 0.
    timer.SetInterval(-3);
    EXPECT_EQ(timer.Interval(), 0.0);
    timer.SetInterval(std::nan(""));
    EXPECT_EQ(timer.Interval(), 0.0);
    // A frequency of 0 gives an interval of 1.0 instead of a division by zero. A frequency of 25
    // gives 1/25 = 0.04 s.
    timer.SetFrequency(0);
    EXPECT_EQ(timer.Interval(), 1.0);
    timer.SetFrequency(25);
    EXPECT_DOUBLE_EQ(timer.Interval(), 0.04);
    EXPECT_DOUBLE_EQ(timer.Frequency(), 25);
}

TEST_F(TimersTest, ATimerFiresAtItsRateAndMeasuresItsRealInterval)
{
    TiTimer timer(nullptr);
    timer.SetInterval(0.04);
    int firings = 0;
    timer.OnTimer = TNotifyEvent([&](TObject*) { ++firings; });
    timer.SetEnabled(true);
    // Enabling the first timer starts the master.
    EXPECT_TRUE(TimerMaster().Running());
    RunFor(1000);
    timer.SetEnabled(false);
    // About 25 a second: never faster, a little slower on a busy machine.
    EXPECT_GE(firings, 15);
    EXPECT_LE(firings, 26);
    // RealInterval is the measured time between firings. It is allowed to be up to 15 ms off the
    // 0.04 s setting.
    EXPECT_NEAR(timer.RealInterval(), 0.04, 0.015);
    EXPECT_GT(timer.RealFrequency(), 15);
    EXPECT_FALSE(TimerMaster().Running()); // the idle handler goes with the last timer
}

TEST_F(TimersTest, PrepareRunsBeforeEachFiringAndErrorsAreSwallowed)
{
    TiTimer timer(nullptr);
    timer.SetInterval(0.02);
    std::vector<std::string> log;
    timer.OnPrepare = TNotifyEvent([&](TObject*) { log.push_back("prepare"); });
    timer.OnTimer = TNotifyEvent([&](TObject*) {
        log.push_back("timer");
        // The exception from OnTimer must not stop the timer, because the test still waits for
        // later prepare and timer entries.
        throw std::runtime_error("ignored");
    });
    timer.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return log.size() >= 4; }));
    timer.SetEnabled(false);
    // Only the first four entries are compared, because more firings may happen before the timer
    // is disabled.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
              (std::vector<std::string>{"prepare", "timer", "prepare", "timer"}));
}

TEST_F(TimersTest, AnActiveOnlyTimerPausesWhileTheProgramIsInactive)
{
    TiTimer timer(nullptr);
    timer.SetInterval(0.01);
    timer.SetActiveOnly(true);
    int firings = 0;
    std::vector<std::string> log;
    timer.OnTimer = TNotifyEvent([&](TObject*) { ++firings; });
    timer.OnActivate = TNotifyEvent([&](TObject*) { log.push_back("activate"); });
    timer.OnDeactivate = TNotifyEvent([&](TObject*) { log.push_back("deactivate"); });
    timer.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return firings >= 2; }));

    // Once the application goes inactive the timer stops counting as active, and no firing happens
    // during the 80 ms that follow.
    Application().ActivationChanged(false);
    EXPECT_FALSE(timer.IsActive());
    const int paused = firings;
    RunFor(80);
    EXPECT_EQ(firings, paused);

    Application().ActivationChanged(true);
    EXPECT_TRUE(timer.IsActive());
    ASSERT_TRUE(RunUntil([&] { return firings >= paused + 2; }));
    // Each change of activation fires its event exactly once.
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));

    // Switching ActiveOnly on while inactive takes the timer off at once.
    timer.SetActiveOnly(false);
    // With ActiveOnly off, an inactive application leaves the timer active.
    Application().ActivationChanged(false);
    EXPECT_TRUE(timer.IsActive());
    timer.SetActiveOnly(true);
    EXPECT_FALSE(timer.IsActive());
    // The application is left active, as the fixture's SetUp expects.
    Application().ActivationChanged(true);
}

TEST_F(TimersTest, EnabledWhileLoadingWaitsForLoaded)
{
    TiTimer timer(nullptr);
    // While the timer is loading, Enabled is only recorded. The timer becomes active when Loaded
    // is called.
    timer.SetLoading(true);
    timer.SetEnabled(true);
    EXPECT_FALSE(timer.IsActive());
    timer.Loaded();
    EXPECT_TRUE(timer.IsActive());
}
