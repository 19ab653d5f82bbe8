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
#include "platform/EngineTimers.h"
#include "components/Events.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// The text of the error raised for a timer without a hosting window (in the
// engine's code page).
std::string TimerOldWithoutFormText();

// The worker: sleeps, reads the clock and the ready flag and posts ticks;
// nothing else.
class TiTimerOldThread {
public:
    TiTimerOldThread(uint16_t interval, uint16_t intervalWait, TWindowId target, intptr_t parameter);
    ~TiTimerOldThread(); // asks the loop to end and waits for it
    TiTimerOldThread(const TiTimerOldThread&) = delete;
    TiTimerOldThread& operator=(const TiTimerOldThread&) = delete;

    // Set by the window thread once it has handled a tick; the worker
    // posts the next tick only after that.
    std::atomic<bool> Ready{true};
    std::atomic<uint16_t> Interval;
    std::atomic<uint16_t> IntervalWait;
    std::atomic<TWindowId> Target;

private:
    void Run();
    // Sleeps ms milliseconds unless asked to end meanwhile.
    void Sleep(int ms);

    const intptr_t parameter_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool terminated_ = false;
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

    // TEngineTimer
    void HandleTick() override;
    void RebindWindow(TWindowId window) override;

private:
    void StartWorker();
    void StopWorker();

    bool enabled_ = false;
    uint16_t interval_ = 50;
    uint16_t intervalWait_ = 5;
    TEngineTimerHost* host_ = nullptr;
    std::unique_ptr<TiTimerOldThread> worker_;
};
