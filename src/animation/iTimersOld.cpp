#include "animation/iTimersOld.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "components/Properties.h"

std::string TimerOldWithoutFormText()
{
    return CodePageFromUtf8("TiTimerOld może być używany tylko na TiForm.");
}

// --- TiTimerOldThread ---

TiTimerOldThread::TiTimerOldThread(uint16_t interval, uint16_t intervalWait, TWindowId target, intptr_t parameter)
    : Target(target), parameter_(parameter), interval_(interval), intervalWait_(intervalWait)
{
    if (ClockIsVirtual()) {
        alarm_ = std::make_unique<TClockAlarm>([this] { StepVirtual(); });
        StepVirtual();
    } else {
        thread_ = std::thread([this] { Run(); });
    }
}

TiTimerOldThread::~TiTimerOldThread()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard guard(lock_);
        terminated_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TiTimerOldThread::SetReady(bool ready)
{
    bool wake = false;
    {
        // Under the lock, so the worker cannot miss the change between
        // looking at the flag and going to sleep.
        std::lock_guard guard(lock_);
        ready_ = ready;
        readyAt_ = ClockNow();
        // A worker sleeping until its due time looks at the flag then; only
        // one already waiting for the re-arm needs waking.
        wake = waitingForReady_;
    }
    if (wake)
        wake_.notify_all();
    if (alarm_)
        StepVirtual();
}

void TiTimerOldThread::SetInterval(uint16_t interval)
{
    {
        std::lock_guard guard(lock_);
        interval_ = interval;
    }
    wake_.notify_all();
    if (alarm_)
        StepVirtual();
}

void TiTimerOldThread::Run()
{
    std::unique_lock guard(lock_);
    while (!terminated_)
        Step(guard);
}

TiTimerOldThread::TPlan TiTimerOldThread::Plan(Clock::time_point now) const
{
    Clock::time_point due = lastPost_ ? *lastPost_ + std::chrono::milliseconds(interval_.load()) : now;
    if (!ready_)
        return now < due ? TPlan{TPlan::Sleep, due} : TPlan{TPlan::AwaitReady};
    // A tick already late when the window re-armed (its handler overran the
    // interval) waits IntervalWait: the window gets to its other messages
    // (input, window timers) between back-to-back ticks.
    if (lastPost_ && due <= readyAt_)
        due = readyAt_ + std::chrono::milliseconds(intervalWait_.load());
    return now < due ? TPlan{TPlan::Sleep, due} : TPlan{TPlan::Post, now};
}

void TiTimerOldThread::Step(std::unique_lock<std::mutex>& guard)
{
    const TPlan plan = Plan(ClockNow());
    if (plan.Kind == TPlan::Sleep) {
        wake_.wait_until(guard, plan.Until);
        return;
    }
    if (plan.Kind == TPlan::AwaitReady) {
        waitingForReady_ = true;
        wake_.wait(guard);
        waitingForReady_ = false;
        return;
    }
    lastPost_ = plan.Until;
    ready_ = false;
    // Posted without the lock: the window thread may re-arm at once.
    const TWindowId target = Target;
    guard.unlock();
    PostWindowMessage(target, WM_ENGINETIMER, parameter_, 0);
    guard.lock();
}

void TiTimerOldThread::StepVirtual()
{
    const TPlan plan = Plan(ClockNow());
    alarm_->Cancel();
    // Until the window re-arms there is nothing to wake for: SetReady steps.
    if (plan.Kind == TPlan::Sleep && ready_)
        alarm_->SetAt(plan.Until);
    if (plan.Kind != TPlan::Post)
        return;
    const Clock::time_point posted = plan.Until;
    lastPost_.emplace(posted);
    ready_ = false;
    PostWindowMessage(Target, WM_ENGINETIMER, parameter_, 0);
}

// --- TiTimerOld ---

const TClassInfo& TiTimerOld::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTimerOld>("TiTimerOld", {
        Property("Enabled", &TiTimerOld::Enabled, &TiTimerOld::SetEnabled),
        Property("Interval", &TiTimerOld::Interval, &TiTimerOld::SetInterval),
        Property("IntervalWait", &TiTimerOld::IntervalWait, &TiTimerOld::SetIntervalWait),
        Property("OnTimer", &TiTimerOld::OnTimer),
    });
    return info;
}

TiTimerOld::TiTimerOld(TComponent* owner) : TComponent(owner), host_(FindEngineTimerHost(owner))
{
    if (!host_)
        throw Exception(TimerOldWithoutFormText());
}

TiTimerOld::~TiTimerOld()
{
    StopWorker();
}

void TiTimerOld::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (IsDesigning())
        return;
    if (enabled)
        StartWorker();
    else
        StopWorker();
}

void TiTimerOld::StartWorker()
{
    resting_ = false;
    worker_ = std::make_unique<TiTimerOldThread>(interval_, intervalWait_, host_->EngineTimerWindow(),
                                                 reinterpret_cast<intptr_t>(static_cast<TEngineTimer*>(this)));
    host_->RegisterEngineTimer(this);
}

void TiTimerOld::StopWorker()
{
    worker_.reset();
    host_->UnregisterEngineTimer(this);
}

void TiTimerOld::SetInterval(uint16_t interval)
{
    interval_ = interval;
    if (worker_)
        worker_->SetInterval(interval);
}

void TiTimerOld::SetIntervalWait(uint16_t intervalWait)
{
    intervalWait_ = intervalWait;
    if (worker_)
        worker_->SetIntervalWait(intervalWait);
}

void TiTimerOld::HandleTick()
{
    // A tick the worker is not waiting for (a tick for every timer of the
    // window) is not run.
    if (worker_ && worker_->Ready())
        return;
    // The worker is re-armed even when the handler raises (the error then
    // goes on to the standard handling) or when there is no handler yet.
    struct Rearm {
        TiTimerOld* timer;
        ~Rearm()
        {
            if (timer->restAfterTick_)
                timer->resting_ = true;
            else if (timer->worker_)
                timer->worker_->SetReady(true);
            timer->restAfterTick_ = false;
        }
    } rearm{this};
    restAfterTick_ = false;
    if (OnTimer && enabled_)
        OnTimer(this);
}

void TiTimerOld::RebindWindow(TWindowId window)
{
    if (!worker_)
        return;
    worker_->Target = window;
    resting_ = false;
    worker_->SetReady(true);
}

void TiTimerOld::Wake()
{
    restAfterTick_ = false;
    if (!resting_)
        return;
    resting_ = false;
    if (worker_)
        worker_->SetReady(true);
}
