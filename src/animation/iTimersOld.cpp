#include "animation/iTimersOld.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "components/Properties.h"

#include <chrono>

namespace {

// The millisecond tick count (a monotonic clock).
uint64_t TickCount()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

std::string TimerOldWithoutFormText()
{
    return CodePageFromUtf8("TiTimerOld może być używany tylko na TiForm.");
}

// --- TiTimerOldThread ---

TiTimerOldThread::TiTimerOldThread(uint16_t interval, uint16_t intervalWait, TWindowId target, intptr_t parameter)
    : Interval(interval), IntervalWait(intervalWait), Target(target), parameter_(parameter),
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

void TiTimerOldThread::Sleep(int ms)
{
    std::unique_lock guard(lock_);
    wake_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return terminated_; });
}

void TiTimerOldThread::Run()
{
    uint64_t lastPost = 0;
    for (;;) {
        {
            std::lock_guard guard(lock_);
            if (terminated_)
                return;
        }
        const uint64_t now = TickCount();
        const uint16_t interval = Interval;
        const bool due = Ready && now >= lastPost + interval;
        if (!due) {
            Sleep(IntervalWait);
            continue;
        }
        const auto elapsed = static_cast<uint16_t>(lastPost == 0 ? 0 : now - lastPost);
        lastPost = now;
        Ready = false;
        PostWindowMessage(Target, WM_ENGINETIMER, parameter_, 0);
        Sleep(elapsed < interval ? interval - elapsed : 1);
    }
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
        worker_->Interval = interval;
}

void TiTimerOld::SetIntervalWait(uint16_t intervalWait)
{
    intervalWait_ = intervalWait;
    if (worker_)
        worker_->IntervalWait = intervalWait;
}

void TiTimerOld::HandleTick()
{
    // A tick the worker is not waiting for (a tick for every timer of the
    // window) is not run.
    if (worker_ && worker_->Ready)
        return;
    // The worker is re-armed even when the handler raises (the error then
    // goes on to the standard handling) or when there is no handler yet.
    struct Rearm {
        TiTimerOld* timer;
        ~Rearm()
        {
            if (timer->worker_)
                timer->worker_->Ready = true;
        }
    } rearm{this};
    if (OnTimer && enabled_)
        OnTimer(this);
}

void TiTimerOld::RebindWindow(TWindowId window)
{
    if (!worker_)
        return;
    worker_->Target = window;
    worker_->Ready = true;
}
