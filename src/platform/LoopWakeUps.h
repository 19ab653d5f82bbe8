#pragma once
// TLoopWakeUp: wakes the message loop at a precise moment. A loop with
// nothing to do sleeps in the kernel; when the moment comes it wakes, runs
// whatever is queued and then its idle handlers, as after any message. This
// lets an idle handler that is early for its next job give the processor
// back instead of asking to be called again at once.
//
// The moment is kept by a kernel timer on the monotonic clock (sub-millisecond,
// no polling); one wake-up can be armed at a time.

#include <memory>

class TLoopWakeUp {
public:
    TLoopWakeUp();
    ~TLoopWakeUp();
    TLoopWakeUp(const TLoopWakeUp&) = delete;
    TLoopWakeUp& operator=(const TLoopWakeUp&) = delete;

    // Arms the wake-up seconds from now, replacing an armed one (0 or less:
    // as soon as possible).
    void ArmIn(double seconds);
    void Disarm();
    bool Armed() const { return armed_; }

private:
    bool Open();

    struct Kernel;
    std::unique_ptr<Kernel> kernel_;
    bool armed_ = false;
};
