/*
 * Provides a stopwatch and a timer that fires during the application's idle time, with one master
 * object driving every active timer. TiCounter reads the clock in nanoseconds or milliseconds and
 * adds running spans into an accumulated time. A TiTimer registers with the master when it is
 * enabled and, if ActiveOnly, while the application is active. The master installs itself as the
 * idle handler on the first Add and removes itself with the last Remove. Its state_ cycles: 0
 * ticks every timer, 1 offers the wait to OnWait, 2 arms the loop wake-up. Its watch_ Target holds
 * the nearest due time across these steps.
 */
#include "animation/iTimers.h"

#include "platform/Application.h"
#include "platform/Clocks.h"
#include "components/Properties.h"

#include <algorithm>
#include <chrono>
#include <cmath>

// --- TiCounter ---

TiCounter::TiCounter(bool highResolution) : frequency_(highResolution ? 1000000000 : 0) {}

// The unit follows frequency_: nanoseconds when it is nonzero, milliseconds otherwise. Seconds
// divides by the same choice, so 1500 millisecond ticks give 1.5 s.
int64_t TiCounter::Reading() const
{
    using namespace std::chrono;
    const auto now = ClockNow().time_since_epoch();
    if (frequency_)
        return duration_cast<nanoseconds>(now).count();
    return duration_cast<milliseconds>(now).count();
}

double TiCounter::Seconds(int64_t ticks) const
{
    return frequency_ ? static_cast<double>(ticks) / static_cast<double>(frequency_)
                      : static_cast<double>(ticks) / 1000.0;
}

void TiCounter::Restart()
{
    accumulated_ = 0;
    running_ = true;
    start_ = Reading();
}

void TiCounter::Reset()
{
    accumulated_ = 0;
    start_ = Reading();
}

void TiCounter::Start()
{
    if (running_)
        return;
    running_ = true;
    start_ = Reading();
}

void TiCounter::Stop()
{
    if (!running_)
        return;
    // Folding the span into accumulated_ keeps it in Time after stopping. A later Start begins a
    // fresh span.
    accumulated_ += Seconds(Reading() - start_);
    running_ = false;
}

double TiCounter::Time() const
{
    return accumulated_ + (running_ ? Seconds(Reading() - start_) : 0.0);
}

void TiCounter::SetTime(double seconds)
{
    // Restarting the span drops the time already run, so it is not added on top of the new value.
    if (running_)
        start_ = Reading();
    accumulated_ = seconds;
}

// --- TiTimer ---

const TClassInfo& TiTimer::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiTimer>("TiTimer", {
        Property("Interval", &TiTimer::Interval, &TiTimer::SetInterval),
        Property("Frequency", &TiTimer::Frequency, &TiTimer::SetFrequency).NotStored(),
        Property("ActiveOnly", &TiTimer::ActiveOnly, &TiTimer::SetActiveOnly),
        Property("Enabled", &TiTimer::Enabled, &TiTimer::SetEnabled),
        Property("RealInterval", &TiTimer::RealInterval),
        Property("RealFrequency", &TiTimer::RealFrequency),
        Property("RealLag", &TiTimer::RealLag),
        Property("OnActivate", &TiTimer::OnActivate),
        Property("OnDeactivate", &TiTimer::OnDeactivate),
        Property("OnPrepare", &TiTimer::OnPrepare),
        Property("OnWait", &TiTimer::OnWait),
        Property("OnTimer", &TiTimer::OnTimer),
    });
    return info;
}

TiTimer::TiTimer(TComponent* owner) : TComponent(owner)
{
    intervalWatch_.Target = interval_;
    activationHandler_ = Application().AddActivationHandler([this](bool active) { ApplicationActivated(active); });
}

TiTimer::~TiTimer()
{
    Application().RemoveActivationHandler(activationHandler_);
    if (active_)
        Deactivate();
}

void TiTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    UpdateActive();
}

void TiTimer::SetInterval(double interval)
{
    // NaN, infinities and negatives all become 0, and an interval of 0 makes the timer due on
    // every tick.
    if (!std::isfinite(interval) || interval < 0)
        interval = 0;
    interval_ = interval;
    intervalWatch_.Target = interval;
}

double TiTimer::Frequency() const
{
    return interval_ > 0 ? 1.0 / interval_ : 0.0;
}

void TiTimer::SetFrequency(double frequency)
{
    // The negated test also catches NaN. A frequency of 4 gives an interval of 0.25 s.
    if (!(frequency > 0))
        frequency = 1;
    SetInterval(1.0 / frequency);
}

void TiTimer::SetActiveOnly(bool activeOnly)
{
    if (activeOnly == activeOnly_)
        return;
    activeOnly_ = activeOnly;
    UpdateActive();
}

double TiTimer::RealFrequency() const
{
    return realInterval_ > 0 ? 1.0 / realInterval_ : 0.0;
}

void TiTimer::Loaded()
{
    TComponent::Loaded();
    UpdateActive();
}

void TiTimer::UpdateActive()
{
    // Nothing registers while loading or designing. Loaded calls this again afterwards, so
    // streamed-in settings take effect then.
    if (IsLoading() || IsDesigning())
        return;
    const bool wanted = enabled_ && (!activeOnly_ || Application().Active());
    if (wanted && !active_)
        Activate();
    else if (!wanted && active_)
        Deactivate();
}

void TiTimer::Activate()
{
    // The watches are reset before Add, so the first firing comes one full interval after
    // activation and the measurement starts empty.
    intervalWatch_.Restart();
    firings_ = 0;
    realInterval_ = 0;
    measureWatch_.Restart();
    active_ = true;
    TimerMaster().Add(this);
}

void TiTimer::Deactivate()
{
    active_ = false;
    TimerMaster().Remove(this);
}

void TiTimer::ApplicationActivated(bool active)
{
    if (active) {
        if (OnActivate)
            OnActivate(this);
        // Deactivating first makes UpdateActive activate afresh, restarting the interval and the
        // measurement after the application returns.
        if (enabled_ && activeOnly_) {
            if (active_)
                Deactivate();
            UpdateActive();
        }
    } else {
        if (OnDeactivate)
            OnDeactivate(this);
        // Only ActiveOnly timers leave. Other timers keep firing while the application is
        // inactive.
        if (active_ && activeOnly_)
            Deactivate();
    }
}

double TiTimer::Tick()
{
    // OnPrepare runs once per cycle, on the first Tick after activation or after a firing;
    // prepared_ is cleared again below. Handler exceptions are swallowed so one timer cannot stop
    // the master's loop.
    if (!prepared_) {
        prepared_ = true;
        if (OnPrepare) {
            try {
                OnPrepare(this);
            } catch (...) {
            }
        }
    }
    const double remaining = intervalWatch_.Remaining();
    if (remaining > 0)
        return remaining;
    // Every fifth firing the measured time is averaged: 0.5 s over five firings gives a
    // RealInterval of 0.1 s.
    if (++firings_ >= 5) {
        realInterval_ = measureWatch_.Time() / 5;
        firings_ = 0;
        measureWatch_.Restart();
    }
    // The lateness is only recorded. The interval restarts from now, so the next firing is not
    // brought forward by it.
    realLag_ = -remaining;
    intervalWatch_.Restart();
    if (OnTimer) {
        try {
            OnTimer(this);
        } catch (...) {
        }
    }
    prepared_ = false;
    return 0;
}

// --- TiTimerMaster ---

TiTimerMaster& TimerMaster()
{
    static TiTimerMaster* master = new TiTimerMaster; // lives as long as the program
    return *master;
}

void TiTimerMaster::Add(TiTimer* timer)
{
    if (Present(timer))
        return;
    timers_.push_back(timer);
    // The handler reports done when Idle returns false, that is, when the wake-up has been armed
    // for a later time.
    if (!idleHandler_)
        idleHandler_ = Application().AddIdleHandler([this](bool& done) {
            done = !Idle();
        });
}

void TiTimerMaster::Remove(TiTimer* timer)
{
    std::erase(timers_, timer);
    // Removing the last timer also resets the cycle and disarms the wake-up, so a later Add starts
    // with ticking.
    if (timers_.empty() && idleHandler_) {
        Application().RemoveIdleHandler(idleHandler_);
        idleHandler_ = 0;
        state_ = 0;
        wakeUp_.Disarm();
    }
}

bool TiTimerMaster::Present(TiTimer* timer) const
{
    return std::find(timers_.begin(), timers_.end(), timer) != timers_.end();
}

bool TiTimerMaster::Idle()
{
    // Once the nearest due time passes during the wait or sleep steps, the cycle goes back to
    // ticking.
    if (state_ != 0 && watch_.Remaining() <= 0)
        state_ = 0;
    switch (state_) {
    case 0:
        TickAll();
        return true;
    case 1:
        WaitAll();
        return true;
    default: {
        // Every timer has had its wait: sleep in the loop until the nearest
        // one is due (a message arriving meanwhile is handled at once).
        state_ = 0;
        const double remaining = watch_.Remaining();
        if (remaining <= 0)
            return true;
        wakeUp_.ArmIn(remaining);
        return false;
    }
    }
}

void TiTimerMaster::TickAll()
{
    watch_.Restart();
    // The 50 ms target caps each sleep. Each timer due earlier lowers it: at Time 0.01, a timer
    // due in 0.02 sets Target 0.03.
    watch_.Target = 0.05;
    // Timers may leave (or join) while they fire.
    for (TiTimer* timer : std::vector<TiTimer*>(timers_)) {
        if (!Present(timer))
            continue;
        const double due = timer->Tick();
        if (watch_.Remaining() > due)
            watch_.Target = due + watch_.Time();
    }
    // After any firing, due is 0 and Remaining is not positive, so state_ stays 0 and the next
    // idle call ticks again.
    if (watch_.Remaining() > 0)
        state_ = 1;
}

void TiTimerMaster::WaitAll()
{
    for (TiTimer* timer : std::vector<TiTimer*>(timers_)) {
        if (!Present(timer))
            continue;
        if (timer->OnWait) {
            try {
                // The handler gets watch_ and may use the time left before the nearest due time.
                // After each handler, the loop checks whether that time has passed.
                timer->OnWait(timer, &watch_);
            } catch (...) {
            }
        }
        if (watch_.Remaining() <= 0) {
            state_ = 0;
            return;
        }
    }
    state_ = 2;
}
