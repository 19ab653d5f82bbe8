// The virtual clock of scripted tours: it stands still until moved, window
// timers and loop wake-ups follow it instead of the system's clock, and
// alarms ring in the order of their moments, each seeing its own moment.
#include "platform/Clocks.h"
#include "platform/LoopWakeUps.h"
#include "platform/Timers.h"
#include "support/OffscreenApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Each test gets the offscreen application and a running virtual clock, and Stop in TearDown pairs
// with that Start so the virtual clock does not carry into later tests.
class ClocksTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        TVirtualClock::Start();
    }
    void TearDown() override { TVirtualClock::Stop(); }
};

} // namespace

TEST_F(ClocksTest, AlarmsRingInTheOrderOfTheirMomentsAndTheClockStandsStillBetween)
{
    // Every alarm moment below is an offset from this reading, so the checks do not depend on
    // where the virtual clock began.
    const TClockPoint start = ClockNow();
    // A real sleep checks that wall time is ignored: the virtual reading after 5 ms of sleep still
    // equals start.
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(ClockNow(), start) << "no time passes unless the tour moves the clock";
    EXPECT_EQ(RandomSeed(), RandomSeed()) << "a fixed seed";

    std::string rung;
    std::vector<TClockPoint> moments;
    // The lambdas capture rung and moments by reference; both are declared before the alarms, so
    // they are destroyed after them.
    TClockAlarm late([&] { rung += "c"; moments.push_back(ClockNow()); });
    TClockAlarm first([&] { rung += "a"; moments.push_back(ClockNow()); });
    TClockAlarm same([&] { rung += "b"; moments.push_back(ClockNow()); });
    TClockAlarm cancelled([&] { rung += "x"; });
    // late is set first but is due last, which shows that ringing follows the moment and not the
    // order of setting.
    late.SetAt(start + 30ms);
    first.SetAt(start + 10ms);
    // first and same share the 10 ms moment, so only their set order decides that "a" comes before
    // "b".
    same.SetAt(start + 10ms);
    cancelled.SetAt(start + 20ms);
    // Once cancelled, the 20 ms alarm is seen neither by NextAlarm nor by AdvanceTo, so "x" never
    // appears in rung.
    cancelled.Cancel();
    // The earliest pending moment is 10 ms; the cancelled 20 ms alarm and the 30 ms one are later.
    ASSERT_EQ(TVirtualClock::NextAlarm(), start + 10ms);

    int settled = 0;
    // Moving to 20 ms rings only the two 10 ms alarms; here the callback runs twice, the same
    // count as those alarms, while the 30 ms alarm stays pending.
    TVirtualClock::AdvanceTo(start + 20ms, [&] { ++settled; });
    EXPECT_EQ(rung, "ab") << "due by then, the one set first first";
    EXPECT_EQ(settled, 2);
    // The clock ends exactly on the target even though no alarm falls on 20 ms.
    EXPECT_EQ(ClockNow(), start + 20ms);
    TVirtualClock::AdvanceTo(start + 100ms, {});
    EXPECT_EQ(rung, "abc");
    // Each alarm read ClockNow at its own moment (10, 10, 30) and not the 100 ms target of the
    // last advance.
    EXPECT_EQ(moments, (std::vector<TClockPoint>{start + 10ms, start + 10ms, start + 30ms}));
    // With every alarm rung, NextAlarm converts to false, which means no moment is pending.
    EXPECT_FALSE(TVirtualClock::NextAlarm());
}

TEST_F(ClocksTest, WindowTimersAndLoopWakeUpsFollowTheVirtualClock)
{
    const TClockPoint start = ClockNow();
    TTimer timer(nullptr);
    timer.SetInterval(100);
    std::vector<TClockPoint> firings;
    timer.OnTimer = TNotifyEvent([&](TObject*) { firings.push_back(ClockNow()); });
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Running());
    // RunFor spins the real event loop for 150 ms, longer than the 100 ms interval, yet the timer
    // must not fire.
    RunFor(150); // real time does not fire it
    EXPECT_TRUE(firings.empty());
    TVirtualClock::AdvanceTo(start + 350ms, {});
    // Advancing to 350 ms fires the repeating timer at 100, 200 and 300; each firing sees its own
    // moment, and the next one is due at 400, beyond the target.
    EXPECT_EQ(firings, (std::vector<TClockPoint>{start + 100ms, start + 200ms, start + 300ms}));
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Running());
    // Disabling the timer removes its alarm, so nothing is left pending.
    EXPECT_FALSE(TVirtualClock::NextAlarm());

    TLoopWakeUp wakeUp;
    // ArmIn takes seconds: the clock stands at 350 ms after the last advance, and 0.05 s adds 50
    // ms, which gives the 400 ms checked next.
    wakeUp.ArmIn(0.05);
    EXPECT_TRUE(wakeUp.Armed());
    EXPECT_EQ(TVirtualClock::NextAlarm(), start + 400ms);
    TVirtualClock::AdvanceTo(start + 410ms, {});
    // Passing 400 ms fires the wake-up, which then counts as no longer armed.
    EXPECT_FALSE(wakeUp.Armed());
}
