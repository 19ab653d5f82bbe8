#pragma once
// The clock of a frame animation: an engine timer of the animation's own
// that ticks every Interval milliseconds while the animation is switched on
// (Animate) and its page is shown. Switching Animate on while the page is
// hidden only marks it: the clock starts when the page has appeared
// (AfterShow) and stops when the page starts to go (BeforeHide). At the last
// frame the animation starts again with Loop, or stops.

#include "components/Components.h"

#include <cstdint>
#include <functional>

class TiTimerOld;

class TiFrameClock {
public:
    // The timer is owned by owner, which must live on a window that hosts
    // engine timers (see TiTimerOld). tick runs on each tick.
    TiFrameClock(TComponent* owner, std::function<void()> tick);
    // Stops the timer.
    ~TiFrameClock();
    TiFrameClock(const TiFrameClock&) = delete;
    TiFrameClock& operator=(const TiFrameClock&) = delete;

    uint16_t Interval() const;
    void SetInterval(uint16_t value);
    bool Animate() const { return animate_; }
    // The timer runs when value is on and the page is showing.
    void SetAnimate(bool value, bool showing);
    // After the last frame, start again (else stop).
    bool Loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }
    // On a tick at frame of count frames: whether the animation goes on to
    // the next frame. Otherwise (no frames, or the last one without Loop)
    // Animate goes off.
    bool NextFrameDue(int64_t frame, int64_t count);
    // The page has appeared: the timer runs when Animate is on.
    void PageShown();
    // The page starts to go: the timer stops.
    void PageHiding();
    TiTimerOld* Timer() const;

private:
    TComponentRef<TiTimerOld> timer_;
    bool animate_ = false;
    bool loop_ = true;
};
