// The application: messages posted from other threads, the idle hook,
// activation, the standard handling of errors, and window timers.
#include "platform/Application.h"
#include "platform/Timers.h"
#include "platform/WinControls.h"
#include "support/OffscreenApplication.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Window that logs each dispatched message as one integer, Msg * 1000 + WParam; WM_USER + 1 with
// WParam 7 is logged as (WM_USER + 1) * 1000 + 7, so one vector checks both the message and its
// order.
class TMessageLog : public TWinControl {
public:
    TMessageLog() : TWinControl(nullptr) {}
    void Dispatch(TMessage& message) override { Received.push_back(message.Msg * 1000 + message.WParam); }
    std::vector<intptr_t> Received;
};

} // namespace

TEST(Application, MessagesPostedFromOtherThreadsArriveInOrderOnTheWindowThread)
{
    UseOffscreenApplication();
    auto window = std::make_unique<TMessageLog>();
    const TWindowId handle = window->Handle();
    // The worker captures only the handle by value, never the window object, so the other thread
    // touches nothing but PostWindowMessage.
    std::thread worker([handle] {
        for (int i = 0; i < 50; ++i)
            PostWindowMessage(handle, WM_USER + 1, i);
    });
    // Joining first means all 50 posts are queued before the loop runs, so what follows checks
    // their order rather than their timing.
    worker.join();
    // ASSERT rather than EXPECT, so the loop below never indexes past the end of a short Received.
    ASSERT_TRUE(RunUntil([&] { return window->Received.size() == 50; }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(window->Received[static_cast<size_t>(i)], (WM_USER + 1) * 1000 + i);
    // A handle whose window is gone takes nothing.
    window.reset();
    EXPECT_FALSE(PostWindowMessage(handle, WM_USER));
}

TEST(Application, IdleHandlersRunWhenTheQueueIsEmptyAndAgainWhileTheyWantMore)
{
    UseOffscreenApplication();
    int eager = 0;
    int calm = 0;
    // Setting done to false asks to be called again, so while this handler is registered the idle
    // handlers keep running without the loop waiting.
    const int eagerId = Application().AddIdleHandler([&](bool& done) {
        ++eager;
        done = false;
    });
    const int calmId = Application().AddIdleHandler([&](bool&) { ++calm; });
    RunFor(50);
    Application().RemoveIdleHandler(eagerId);
    // The eager handler kept the loop from waiting; the calm one ran with it.
    EXPECT_GT(eager, 20);
    // Both handlers run on every idle pass, so their counts match exactly.
    EXPECT_EQ(calm, eager);
    const int calmBefore = calm;
    RunFor(50);
    // Alone, the calm handler lets the loop wait: a handful of calls at most.
    EXPECT_LT(calm - calmBefore, 10);
    Application().RemoveIdleHandler(calmId);
}

TEST(Application, AHandlerMayRemoveItselfWhileIdleRuns)
{
    UseOffscreenApplication();
    int once = 0;
    int id = 0;
    // The lambda captures id by reference, so it sees the value assigned here when it later
    // removes itself.
    id = Application().AddIdleHandler([&](bool&) {
        ++once;
        Application().RemoveIdleHandler(id);
    });
    RunFor(30);
    EXPECT_EQ(once, 1);
}

TEST(Application, ActivationIsToldToEveryHandlerAndErrorsAreShown)
{
    UseOffscreenApplication();
    std::vector<bool> told;
    const int id = Application().AddActivationHandler([&](bool active) { told.push_back(active); });
    // Handlers are told each change in call order, and Active() follows the last value passed.
    Application().ActivationChanged(false);
    EXPECT_FALSE(Application().Active());
    Application().ActivationChanged(true);
    Application().RemoveActivationHandler(id);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));

    TMessageBoxAnswers boxes;
    Application().Title = "Tytuł";
    // RunHandler reports the thrown message in an error box; the recorded texts show a full stop
    // added only when the text lacks one.
    RunHandler([] { throw std::runtime_error("Bad iStorage file format"); });
    RunHandler([] { throw std::runtime_error("Ends in a full stop."); });
    ASSERT_EQ(boxes.Requests.size(), 2u);
    EXPECT_EQ(boxes.Requests[0].Text, "Bad iStorage file format.");
    EXPECT_EQ(boxes.Requests[1].Text, "Ends in a full stop.");
    EXPECT_EQ(boxes.Requests[0].Flags, MB_OK | MB_ICONERROR);
    Application().Title = "Hearth";
}

TEST(WindowTimers, ATimerFiresWhileEnabledWithAnInterval)
{
    UseOffscreenApplication();
    TTimer timer(nullptr);
    // A new timer starts enabled with a 1000 ms interval, so it is disabled before the handler and
    // the shorter interval are set.
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    timer.SetEnabled(false);
    int firings = 0;
    QElapsedTimer clock;
    timer.OnTimer = TNotifyEvent([&](TObject*) { ++firings; });
    timer.SetInterval(20);
    RunFor(60);
    // While disabled, 60 ms at a 20 ms interval gives no firings.
    EXPECT_EQ(firings, 0);
    clock.start();
    timer.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return firings >= 3; }));
    // Three firings 20 ms apart take about 60 ms; 55 leaves a little slack for timer jitter.
    EXPECT_GE(clock.elapsed(), 55);
    // An interval of 0 stops the timer: Running() turns false and no firings arrive in the next 60
    // ms.
    timer.SetInterval(0);
    EXPECT_FALSE(timer.Running());
    const int stopped = firings;
    RunFor(60);
    EXPECT_EQ(firings, stopped);
}
