#pragma once
// TTimer: a window timer. While Enabled and Interval is above 0 it fires
// OnTimer every Interval milliseconds on the user-interface thread, from the
// message loop (a slow handler delays the next firing; firings do not pile
// up).

#include "components/Components.h"
#include "components/Events.h"

#include <cstdint>
#include <memory>

class TTimerClock; // the toolkit timer behind it (private to the platform layer)

class TTimer : public TComponent {
    HEARTH_CLASS(TTimer, TComponent)
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t interval);
    TNotifyEvent OnTimer;

    // Whether the timer is counting now.
    bool Running() const;
    // One firing (the clock calls it).
    void Fire();

private:
    void Update();

    bool enabled_ = true;
    uint32_t interval_ = 1000;
    std::unique_ptr<TTimerClock> clock_;
};
