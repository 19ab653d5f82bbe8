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
    : Target(target), parameter_(parameter), interval_(interval), intervalWait_(intervalWait),
      thread_([this] { Run(); })
{
}

TiTimerOldThread::~TiTimerOldThread()
{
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
        readyAt_ = Clock::now();
        // A worker sleeping until its due time looks at the flag then; only
        // one already waiting for the re-arm needs waking.
        wake = waitingForReady_;
    }
    if (wake)
        wake_.notify_all();
}

void TiTimerOldThread::SetInterval(uint16_t interval)
{
    {
        std::lock_guard guard(lock_);
        interval_ = interval;
    }
    wake_.notify_all();
}

void TiTimerOldThread::Run()
{
    std::unique_lock guard(lock_);
    while (!terminated_)
        Step(guard);
}

void TiTimerOldThread::Step(std::unique_lock<std::mutex>& guard)
{
    const Clock::time_point now = Clock::now();
    Clock::time_point due = lastPost_ ? *lastPost_ + std::chrono::milliseconds(interval_.load()) : now;
    if (!ready_) {
        if (now < due) {
            wake_.wait_until(guard, due);
            return;
        }
        waitingForReady_ = true;
        wake_.wait(guard);
        waitingForReady_ = false;
        return;
    }
    // A tick already late when the window re-armed (its handler overran the
    // interval) waits IntervalWait: the window gets to its other messages
    // (input, window timers) between back-to-back ticks.
    if (lastPost_ && due <= readyAt_)
        due = readyAt_ + std::chrono::milliseconds(intervalWait_.load());
    if (now < due) {
        wake_.wait_until(guard, due);
        return;
    }
    lastPost_ = now;
    ready_ = false;
    // Posted without the lock: the window thread may re-arm at once.
    const TWindowId target = Target;
    guard.unlock();
    PostWindowMessage(target, WM_ENGINETIMER, parameter_, 0);
    guard.lock();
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
