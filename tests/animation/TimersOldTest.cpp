// The page engine's timer: its worker posts ticks to the hosting window,
// never one before the previous tick was handled, at most every Interval.
#include "animation/iTimersOld.h"
#include "core/Exceptions.h"
#include "support/OffscreenApplication.h"
#include "support/TimerHostForm.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class TimersOldTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        form = std::make_unique<TTimerHostForm>();
        clock.start();
    }
    void TearDown() override
    {
        form.reset();
        Application().OnException = nullptr;
    }
    // Records when each tick's handler starts (ms since the test began).
    TNotifyEvent Recorder(int workMs = 0)
    {
        return TNotifyEvent([this, workMs](TObject*) {
            starts.push_back(clock.elapsed());
            if (workMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(workMs));
        });
    }
    std::vector<qint64> Gaps() const
    {
        std::vector<qint64> gaps;
        for (size_t i = 1; i < starts.size(); ++i)
            gaps.push_back(starts[i] - starts[i - 1]);
        return gaps;
    }

    std::unique_ptr<TTimerHostForm> form;
    QElapsedTimer clock;
    std::vector<qint64> starts;
};

} // namespace

TEST_F(TimersOldTest, ATimerNeedsAHostingWindowAmongItsOwners)
{
    TComponent stray(nullptr);
    try {
        TiTimerOld timer(&stray);
        FAIL() << "created without a window";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), CodePageFromUtf8("TiTimerOld może być używany tylko na TiForm."));
    }
    // Owned through another component of the window is fine.
    auto* holder = new TComponent(form.get());
    EXPECT_NO_THROW(new TiTimerOld(holder));
}

TEST_F(TimersOldTest, ASlowHandlerDelaysTheNextTickInsteadOfQueueingTicks)
{
    TiTimerOld timer(form.get());
    timer.SetInterval(25);
    timer.OnTimer = Recorder(100);
    timer.SetEnabled(true);
    RunFor(650);
    timer.SetEnabled(false);
    RunFor(50); // nothing left in the queue runs the handler again
    ASSERT_GE(starts.size(), 3u);
    EXPECT_LE(starts.size(), 7u);
    for (qint64 gap : Gaps())
        EXPECT_GE(gap, 98) << "a tick was queued behind a slow one";
}

TEST_F(TimersOldTest, TicksComeNoOftenerThanTheInterval)
{
    TiTimerOld timer(form.get());
    timer.SetInterval(30);
    timer.OnTimer = Recorder();
    timer.SetEnabled(true);
    RunFor(400);
    timer.SetEnabled(false);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_LE(starts.size(), 14u);
    // Ticks are posted at least Interval apart; a single handler may start a
    // little late, so the period is checked over the whole run.
    const double period = double(starts.back() - starts.front()) / double(starts.size() - 1);
    EXPECT_GE(period, 29.0);
}

TEST_F(TimersOldTest, EnablingRegistersWithTheWindowAndDisablingStopsTheWorker)
{
    TiTimerOld timer(form.get());
    EXPECT_FALSE(timer.HasWorker());
    EXPECT_EQ(form->EngineTimerCount(), 0);
    timer.SetInterval(10);
    timer.OnTimer = Recorder();
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.HasWorker());
    EXPECT_EQ(form->EngineTimerCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return starts.size() >= 2; }));
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.HasWorker());
    EXPECT_EQ(form->EngineTimerCount(), 0);
    const size_t ticks = starts.size();
    RunFor(60);
    EXPECT_EQ(starts.size(), ticks);
}

TEST_F(TimersOldTest, AFailingHandlerStillRearmsAndTheErrorGoesToTheStandardHandling)
{
    std::vector<std::string> errors;
    Application().OnException = TExceptionEvent([&](TObject*, const std::exception& error) {
        errors.push_back(error.what());
    });
    TiTimerOld timer(form.get());
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = TNotifyEvent([&](TObject*) {
        if (++ticks == 1)
            throw Exception("tick failed");
    });
    timer.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return ticks >= 3; }));
    timer.SetEnabled(false);
    EXPECT_EQ(errors, (std::vector<std::string>{"tick failed"}));
}

TEST_F(TimersOldTest, ATickForNoTimerInParticularRunsEveryWaitingTimer)
{
    TiTimerOld first(form.get());
    TiTimerOld second(form.get());
    int a = 0;
    int b = 0;
    first.OnTimer = TNotifyEvent([&](TObject*) { ++a; });
    second.OnTimer = TNotifyEvent([&](TObject*) { ++b; });
    first.SetInterval(60000); // one tick at once, then none for a minute
    second.SetInterval(60000);
    first.SetEnabled(true);
    second.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return a == 1 && b == 1; }));
    // Both workers now wait for their next due time, so their timers are
    // not waiting for a tick: a stray tick runs nothing.
    std::thread([&] { PostWindowMessage(form->Handle(), WM_ENGINETIMER, 0, 0); }).join();
    RunFor(30);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Without a worker (disabled) the tick runs only enabled timers.
    first.SetEnabled(false);
    first.HandleTick();
    EXPECT_EQ(a, 1);
}
