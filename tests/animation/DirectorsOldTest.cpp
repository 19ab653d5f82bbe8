// The frame director: the order within a frame, rules that end, rules added
// and removed during a frame, and a timer that runs exactly while there is
// something to run.
#include "animation/iDirectorsOld.h"
#include "support/OffscreenApplication.h"
#include "support/TimerHostForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

// A rule that writes each call it gets into a shared log, so a test can compare the director's
// order of calls with an expected list. Each Tick uses up one of the ticks given at construction,
// and the rule ends on the tick that uses the last one.
class TLoggedRule : public TiRule {
public:
    // The log is held by reference and must outlive the rule. The owner is only compared by
    // pointer in IsFor. When freed is given, the destructor sets it, which lets a test see whether
    // and when the director destroyed the rule.
    TLoggedRule(std::string name, TLog& log, int ticks, TObject* owner = nullptr, bool* freed = nullptr)
        : name_(std::move(name)), log_(log), ticks_(ticks), owner_(owner), freed_(freed)
    {
    }
    ~TLoggedRule() override
    {
        if (freed_)
            *freed_ = true;
    }
    bool Tick() override
    {
        log_.push_back(name_ + " tick");
        // OnTick runs after the tick line is logged, so anything it does, such as adding or
        // removing rules, appears in the log after this rule's tick.
        if (OnTick)
            OnTick();
        // Pre-decrement: with ticks 1 the count goes to 0 and Tick returns false, so the rule ends
        // on its first tick. With ticks 3 it ends on the third.
        return --ticks_ > 0;
    }
    void Started() override { log_.push_back(name_ + " started"); }
    void Stopped() override { log_.push_back(name_ + " stopped"); }
    // With the default null owner, this rule matches only a null control.
    bool IsFor(TObject* control) override { return control == owner_; }
    std::function<void()> OnTick;

private:
    std::string name_;
    TLog& log_;
    int ticks_;
    TObject* owner_;
    bool* freed_;
};

// A frame-hook callback. The data pointer passed with the hook must point to a TLog.
void HookLog(void* data)
{
    static_cast<TLog*>(data)->push_back("hook");
}

class DirectorsOldTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseOffscreenApplication();
        form = std::make_unique<TTimerHostForm>();
        director = new TiDirectorOld(form.get());
    }
    void TearDown() override { form.reset(); }

    std::unique_ptr<TTimerHostForm> form;
    TiDirectorOld* director = nullptr;
    TLog log;
};

} // namespace

TEST_F(DirectorsOldTest, TheTimerRunsExactlyWhileThereAreRulesOrHooks)
{
    // These are the defaults: a 40 ms interval, an IntervalWait of 1, and a disabled timer while
    // nothing is registered.
    EXPECT_EQ(director->Interval(), 40u);
    EXPECT_EQ(director->Timer()->IntervalWait(), 1);
    EXPECT_FALSE(director->Timer()->Enabled());
    bool freed = false;
    director->AddRule(new TLoggedRule("a", log, 1, nullptr, &freed));
    EXPECT_TRUE(director->Timer()->Enabled());
    director->Frame();
    // Ended in its first tick: started and stopped once each, then freed.
    EXPECT_EQ(log, (TLog{"a started", "a tick", "a stopped"}));
    EXPECT_TRUE(freed);
    EXPECT_EQ(director->RuleCount(), 0);
    EXPECT_FALSE(director->Timer()->Enabled());

    // A hook on its own counts as something to run, so setting it enables the timer even with no
    // rules.
    director->SetPostFrameHook(TiFrameHook{&HookLog, &log});
    EXPECT_TRUE(director->Timer()->Enabled());
    // StopDirector turns the timer off although the hook is still set, and clearing the hook
    // afterwards does not turn it back on.
    director->StopDirector();
    EXPECT_FALSE(director->Timer()->Enabled());
    director->SetPostFrameHook({});
    EXPECT_FALSE(director->Timer()->Enabled());
}

TEST_F(DirectorsOldTest, AFrameRunsTimerEventHooksAndRulesInOrder)
{
    director->OnTimer = TNotifyEvent([&](TObject*) { log.push_back("timer"); });
    director->SetPreFrameHook(TiFrameHook{&HookLog, &log});
    auto* first = new TLoggedRule("first", log, 1);   // ends now: the next takes its index
    auto* second = new TLoggedRule("second", log, 5);
    director->AddRule(first);
    director->AddRule(second);
    // A rule added during the frame is ticked in the same frame.
    second->OnTick = [&] {
        // When second ticks, first has already been taken off, so the count is 1. Once late is
        // added the count is 2, so late is added only once.
        if (director->RuleCount() == 1)
            director->AddRule(new TLoggedRule("late", log, 5));
    };
    log.clear();
    director->Frame();
    // Expected order: the OnTimer event, then the pre-frame hook, then the rules by index. First
    // is stopped right after its own tick. Late gets Started inside AddRule and is still ticked in
    // this frame.
    EXPECT_EQ(log, (TLog{"timer", "hook", "first tick", "first stopped", "second tick", "late started",
                         "late tick"}));
    EXPECT_EQ(director->RuleCount(), 2);
}

TEST_F(DirectorsOldTest, RulesRemovedForAControlOrFreedLeaveCleanly)
{
    TObject page;
    TObject other;
    bool keptFreed = false;
    director->AddRule(new TLoggedRule("p1", log, 5, &page));
    auto* kept = new TLoggedRule("o", log, 5, &other, &keptFreed);
    // With AutoFree off, taking the rule off the director must leave it alive. This is checked
    // through keptFreed below.
    kept->AutoFree = false;
    director->AddRule(kept);
    director->AddRule(new TLoggedRule("p2", log, 5, &page));
    log.clear();
    // Only rules whose IsFor matches the page are stopped, in the order they were added. The rule
    // for the other control stays.
    director->RemoveRulesFor(&page);
    EXPECT_EQ(log, (TLog{"p1 stopped", "p2 stopped"}));
    EXPECT_EQ(director->RuleCount(), 1);

    // A rule without AutoFree is not freed by the director; Free takes it
    // off (Stopped runs once) and destroys it once.
    director->RemoveRule(kept);
    EXPECT_FALSE(keptFreed);
    // The rule is added again so that Free can be seen to take it off the director as well as
    // destroy it.
    director->AddRule(kept);
    log.clear();
    kept->Free();
    EXPECT_EQ(log, (TLog{"o stopped"}));
    EXPECT_TRUE(keptFreed);
    EXPECT_EQ(director->RuleCount(), 0);
}

TEST_F(DirectorsOldTest, ARuleRemovingAnEarlierRuleDoesNotSkipTheNext)
{
    auto* a = new TLoggedRule("a", log, 5);
    auto* b = new TLoggedRule("b", log, 5);
    auto* c = new TLoggedRule("c", log, 5);
    director->AddRule(a);
    director->AddRule(b);
    director->AddRule(c);
    // When b ticks it removes a, which sits before b. Its index must not make the director skip c
    // in this same frame.
    b->OnTick = [&] { director->RemoveRule(a); };
    log.clear();
    director->Frame();
    // "a stopped" comes between b's and c's ticks, so RemoveRule calls Stopped at once, in the
    // middle of the frame.
    EXPECT_EQ(log, (TLog{"a tick", "b tick", "a stopped", "c tick"}));
}

TEST_F(DirectorsOldTest, TheTimerDrivesFramesUntilTheLastRuleEnds)
{
    // A short interval keeps the three timer-driven frames quick.
    director->SetInterval(10);
    int frames = 0;
    director->OnTimer = TNotifyEvent([&](TObject*) { ++frames; });
    director->AddRule(new TLoggedRule("r", log, 3));
    // RunUntil drives the event loop. The director disables its timer by itself once its only rule
    // has ended.
    ASSERT_TRUE(RunUntil([&] { return !director->Timer()->Enabled(); }));
    // One OnTimer call per frame, and a rule built with 3 ticks ends on the third frame.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(director->RuleCount(), 0);
}
