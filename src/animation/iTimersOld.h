#pragma once
// TiTimerOld: the page engine's timer. A worker thread of its own posts the
// tick message to the window that hosts the timer, at most every Interval
// milliseconds and never before the window has handled the previous tick;
// the window runs OnTimer on the user-interface thread. A slow handler thus
// delays the next tick instead of letting ticks queue up.
//
// A TiTimerOld must be owned, directly or through its owners, by a window
// that hosts engine timers (TiFormOld); anywhere else its creation raises
// "TiTimerOld może być używany tylko na TiForm.".

#include "components/Components.h"
#include "platform/Clocks.h"
#include "platform/EngineTimers.h"
#include "components/Events.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The text of the error raised for a timer without a hosting window (in the
// engine's code page).
std::string TimerOldWithoutFormText();

// The worker: sleeps until the next tick is due and the window has handled
// the previous one, then posts the tick; nothing else. It never polls: the
// window thread wakes it when it re-arms it or changes its settings. Under
// the virtual clock there is no thread: an alarm takes the same steps on the
// window's thread.
class TiTimerOldThread {
public:
    TiTimerOldThread(uint16_t interval, uint16_t intervalWait, TWindowId target, intptr_t parameter);
    ~TiTimerOldThread(); // asks the loop to end and waits for it
    TiTimerOldThread(const TiTimerOldThread&) = delete;
    TiTimerOldThread& operator=(const TiTimerOldThread&) = delete;

    // Whether the worker may post the next tick: cleared when it posts one,
    // set by the window thread once it has handled it.
    bool Ready() const { return ready_; }
    void SetReady(bool ready);
    void SetInterval(uint16_t interval);
    // The pause before a tick that was already late when the window
    // re-armed the worker (the worker never polls).
    void SetIntervalWait(uint16_t intervalWait) { intervalWait_ = intervalWait; }
    uint16_t IntervalWait() const { return intervalWait_; }
    std::atomic<TWindowId> Target;

private:
    using Clock = TClock;
    // What the worker does next (Until: the moment to sleep until, or of the post).
    struct TPlan {
        enum { Post, Sleep, AwaitReady } Kind;
        Clock::time_point Until{};
    };
    TPlan Plan(Clock::time_point now) const;
    void Run();
    // Posts the tick when it is due; otherwise sleeps until it is, or until
    // something changes. Called with the lock held.
    void Step(std::unique_lock<std::mutex>& guard);
    // The same step under the virtual clock: posts, or sets the alarm.
    void StepVirtual();

    const intptr_t parameter_;
    std::atomic<bool> ready_{true};
    std::atomic<uint16_t> interval_;
    std::atomic<uint16_t> intervalWait_;
    std::optional<Clock::time_point> lastPost_;
    Clock::time_point readyAt_;
    bool waitingForReady_ = false;
    std::mutex lock_;
    std::condition_variable wake_;
    bool terminated_ = false;
    std::unique_ptr<TClockAlarm> alarm_;
    std::thread thread_;
};

class TiTimerOld : public TComponent, public TEngineTimer {
    HEARTH_CLASS(TiTimerOld, TComponent)
    explicit TiTimerOld(TComponent* owner);
    ~TiTimerOld() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    uint16_t Interval() const { return interval_; }
    void SetInterval(uint16_t interval);
    uint16_t IntervalWait() const { return intervalWait_; }
    void SetIntervalWait(uint16_t intervalWait);
    TNotifyEvent OnTimer;

    // Whether a worker runs (the timer is enabled and hosted).
    bool HasWorker() const { return worker_ != nullptr; }

    // Resting: asked for while a tick is handled, that tick does not re-arm
    // the worker, which then sleeps (the timer stays enabled) until Wake.
    // Wake during the tick cancels the request; after it, the next tick
    // comes at once (after IntervalWait).
    void RestAfterTick() { restAfterTick_ = true; }
    void Wake();
    bool Resting() const { return resting_; }

    // TEngineTimer
    void HandleTick() override;
    void RebindWindow(TWindowId window) override;

private:
    void StartWorker();
    void StopWorker();

    bool enabled_ = false;
    bool restAfterTick_ = false;
    bool resting_ = false;
    uint16_t interval_ = 50;
    uint16_t intervalWait_ = 5;
    TEngineTimerHost* host_ = nullptr;
    std::unique_ptr<TiTimerOldThread> worker_;
};
