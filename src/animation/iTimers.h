#pragma once
// The scene engine's clocks: TiCounter, a stopwatch on the high-resolution
// clock; TiTimer, a timer that fires from the application's idle time; and
// the one TiTimerMaster that drives every active TiTimer.
//
// The master runs while it has timers: whenever the message queue is empty
// it takes one step of its cycle (tick every timer and find the nearest
// due time; let the timers use the wait through OnWait; then sleep until
// that time). It sleeps in the message loop itself, woken by a kernel timer
// at the due time, so input is handled at once and an early master costs
// no processor time.

#include "components/Components.h"
#include "components/Events.h"
#include "platform/LoopWakeUps.h"

#include <cstdint>
#include <vector>

class TiCounter : public TObject {
public:
    // Without highResolution readings come from the millisecond clock.
    explicit TiCounter(bool highResolution = true);

    // Time 0, running.
    void Restart();
    // Time 0; keeps running or stopped.
    void Reset();
    void Start();
    void Stop();
    bool Running() const { return running_; }
    // Seconds: the accumulated time plus the running span.
    double Time() const;
    // When running, the span restarts first.
    void SetTime(double seconds);
    // Target − Time.
    double Remaining() const { return Target - Time(); }
    double Target = 0;
    // Ticks per second of the clock (0: the millisecond clock).
    int64_t Frequency() const { return frequency_; }

private:
    int64_t Reading() const;
    double Seconds(int64_t ticks) const;

    bool running_ = false;
    int64_t frequency_;
    int64_t start_ = 0;
    double accumulated_ = 0;
};

using TiTimerWaitEvent = TEvent<TObject*, TiCounter*>;

class TiTimer : public TComponent {
    HEARTH_CLASS(TiTimer, TComponent)
    explicit TiTimer(TComponent* owner);
    ~TiTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Seconds between firings (negative or invalid values give 0).
    double Interval() const { return interval_; }
    void SetInterval(double interval);
    // Firings per second; a value of 0 or less sets 1.
    double Frequency() const;
    void SetFrequency(double frequency);
    // Pause while the application is inactive.
    bool ActiveOnly() const { return activeOnly_; }
    void SetActiveOnly(bool activeOnly);
    // Measured average interval of the last five firings, and its inverse.
    double RealInterval() const { return realInterval_; }
    double RealFrequency() const;
    // How late the last firing was.
    double RealLag() const { return realLag_; }
    // Seconds until the next firing.
    double TimeRemaining() const { return intervalWatch_.Remaining(); }
    // Registered with the master (it fires).
    bool IsActive() const { return active_; }

    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPrepare;
    TiTimerWaitEvent OnWait;
    TNotifyEvent OnTimer;

    // One step of the master's cycle: prepares, fires when due; returns the
    // seconds until the timer is due (0 after firing).
    double Tick();
    void Loaded() override;

private:
    friend class TiTimerMaster;
    void UpdateActive();
    void Activate();
    void Deactivate();
    void ApplicationActivated(bool active);

    bool enabled_ = false;
    bool activeOnly_ = false;
    bool active_ = false;
    bool prepared_ = false;
    double interval_ = 1.0;
    int firings_ = 0;
    double realInterval_ = 0;
    double realLag_ = 0;
    TiCounter intervalWatch_;
    TiCounter measureWatch_;
    int activationHandler_ = 0;
};

class TiTimerMaster : public TObject {
public:
    void Add(TiTimer* timer);
    void Remove(TiTimer* timer);
    int Count() const { return static_cast<int>(timers_.size()); }
    // Whether the master is the application's idle handler now.
    bool Running() const { return idleHandler_ != 0; }
    // One idle call: one step of the cycle. Returns whether the master
    // wants the next step at once; otherwise it has armed the loop's
    // wake-up for the nearest due time.
    bool Idle();

private:
    void TickAll();
    void WaitAll();
    bool Present(TiTimer* timer) const;

    std::vector<TiTimer*> timers_;
    TiCounter watch_;
    TLoopWakeUp wakeUp_;
    int state_ = 0;
    int idleHandler_ = 0;
};

TiTimerMaster& TimerMaster();
