#pragma once
// The program's clock, and the seam that lets a scripted tour run the
// program on time of its own.
//
// Normally ClockNow is the system's monotonic clock and nothing here does
// anything else. A tour switches to the virtual clock: time then stands still
// until the tour moves it on, and whatever waits for a moment (window timers,
// engine timer workers, wake-ups of the message loop, the silent sound
// device) sets a TClockAlarm instead of waiting on the system's clock. The
// tour rings the alarms in order of their moments as it moves the clock, so
// the program sees the same sequence of ticks on a slow and on a fast
// machine. Alarms are set and rung on the user-interface thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

using TClock = std::chrono::steady_clock;
using TClockPoint = TClock::time_point;

// Now, on the program's clock.
TClockPoint ClockNow();
bool ClockIsVirtual();

// A seed for random choices: fresh each time normally, always the same
// under the virtual clock.
uint32_t RandomSeed();

// A callback at a moment of the virtual clock. Destroying it cancels it.
class TClockAlarm {
public:
    explicit TClockAlarm(std::function<void()> ring);
    ~TClockAlarm();
    TClockAlarm(const TClockAlarm&) = delete;
    TClockAlarm& operator=(const TClockAlarm&) = delete;

    // Rings at that moment (at once when the clock moves on, if it is past).
    void SetAt(TClockPoint moment);
    void SetIn(std::chrono::nanoseconds delay) { SetAt(ClockNow() + delay); }
    void Cancel();
    bool Set() const { return set_; }
    TClockPoint Moment() const { return moment_; }
    uint64_t Order() const { return order_; }

private:
    friend class TVirtualClock;
    std::function<void()> ring_;
    TClockPoint moment_{};
    uint64_t order_ = 0; // alarms due at the same moment ring in the order they were set
    bool set_ = false;
};

// The tour's side: switching the clock and moving it on.
class TVirtualClock {
public:
    // Switches the program to the virtual clock, standing at a fixed moment.
    static void Start();
    // Back to the system's clock; alarms still set stay silent.
    static void Stop();
    // The moment the nearest alarm is due, if any is set.
    static std::optional<TClockPoint> NextAlarm();
    // Moves the clock on to moment: every alarm due by then rings at its own
    // moment, earliest first, and afterEachAlarm runs after each one (the
    // tour lets the program handle what the alarm started).
    static void AdvanceTo(TClockPoint moment, const std::function<void()>& afterEachAlarm);
};
