#include "platform/LoopWakeUps.h"

#include "platform/Clocks.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// The kernel timer and the loop's watch on it; under the virtual clock an
// alarm (the tour runs the loop after every alarm).
struct TLoopWakeUp::Kernel {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<TClockAlarm> alarm;
};

TLoopWakeUp::TLoopWakeUp() = default;

TLoopWakeUp::~TLoopWakeUp()
{
    if (!kernel_)
        return;
    kernel_->notifier.reset();
    if (kernel_->fd >= 0)
        ::close(kernel_->fd);
}

bool TLoopWakeUp::Open()
{
    // Made at the first use: the loop must exist to watch the timer.
    if (!kernel_ && QCoreApplication::instance()) {
        kernel_ = std::make_unique<Kernel>();
        kernel_->fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (kernel_->fd >= 0) {
            kernel_->notifier = std::make_unique<QSocketNotifier>(kernel_->fd, QSocketNotifier::Read);
            QObject::connect(kernel_->notifier.get(), &QSocketNotifier::activated, [this] {
                uint64_t expirations = 0;
                // Reading clears the timer's readiness; the wake-up itself is the point.
                [[maybe_unused]] const ssize_t read = ::read(kernel_->fd, &expirations, sizeof expirations);
                armed_ = false;
            });
        }
    }
    // Without a kernel timer the loop wakes at its next message.
    return kernel_ && kernel_->fd >= 0;
}

void TLoopWakeUp::ArmIn(double seconds)
{
    // An all-zero time would disarm the timer: the soonest is one nanosecond.
    const int64_t nanoseconds =
        std::isfinite(seconds) && seconds > 1e-9 ? static_cast<int64_t>(std::min(seconds, 1e6) * 1e9) : 1;
    if (ClockIsVirtual()) {
        if (!kernel_)
            kernel_ = std::make_unique<Kernel>();
        if (!kernel_->alarm)
            kernel_->alarm = std::make_unique<TClockAlarm>([this] { armed_ = false; });
        kernel_->alarm->SetIn(std::chrono::nanoseconds(nanoseconds));
        armed_ = true;
        return;
    }
    if (!Open())
        return;
    itimerspec due{};
    due.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    due.it_value.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    timerfd_settime(kernel_->fd, 0, &due, nullptr);
    armed_ = true;
}

void TLoopWakeUp::Disarm()
{
    if (!armed_)
        return;
    armed_ = false;
    if (kernel_->alarm)
        kernel_->alarm->Cancel();
    if (kernel_->fd < 0)
        return;
    const itimerspec never{};
    timerfd_settime(kernel_->fd, 0, &never, nullptr);
}
