/*
 * Keeps a TTimer firing through a private clock object that wraps two mechanisms: a QTimer, or a
 * TClockAlarm when the program's clock is virtual. Each setter that changes a value calls Update.
 * Update stops the clock and starts it again only while enabled, with an interval above 0 and
 * outside design mode. Every firing goes through RunHandler into Fire, which calls OnTimer.
 */
#include "platform/Timers.h"

#include "platform/Application.h"
#include "platform/Clocks.h"
#include "components/Properties.h"

#include <QTimer>

// The toolkit's timer, or under the virtual clock an alarm that sets itself
// again one interval after each firing.
class TTimerClock {
public:
    explicit TTimerClock(TTimer* owner)
        : alarm_([this, owner] {
              // Re-arming before the handler runs means a handler that calls stop cancels this new
              // alarm. Re-arming after it would start the timer again behind the handler's back.
              alarm_.SetIn(interval_);
              RunHandler([owner] { owner->Fire(); });
          })
    {
        timer_.setTimerType(Qt::PreciseTimer);
        // The timer itself is the connection's context, so the connection ends when the timer is
        // destroyed.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [owner] { RunHandler([owner] { owner->Fire(); }); });
    }

    void start(int milliseconds)
    {
        // Which mechanism runs is decided at each start, not at construction.
        if (ClockIsVirtual()) {
            interval_ = std::chrono::milliseconds(milliseconds);
            alarm_.SetIn(interval_);
        } else {
            timer_.start(milliseconds);
        }
    }

    void stop()
    {
        // Both are stopped, because either one may be the one that was started.
        timer_.stop();
        alarm_.Cancel();
    }

    bool isActive() const { return timer_.isActive() || alarm_.Set(); }

private:
    QTimer timer_;
    std::chrono::milliseconds interval_{0};
    TClockAlarm alarm_;
};

const TClassInfo& TTimer::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TTimer>("TTimer", {
        Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled),
        Property("Interval", &TTimer::Interval, &TTimer::SetInterval),
        Property("OnTimer", &TTimer::OnTimer),
    });
    return info;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), clock_(std::make_unique<TTimerClock>(this))
{
    // Applies the defaults (enabled, 1000 ms) at once, so a new timer counts unless designing.
    Update();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Update();
}

void TTimer::SetInterval(uint32_t interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    Update();
}

void TTimer::Update()
{
    // Stopping first makes any change restart the count from now.
    clock_->stop();
    // QTimer takes an int, so larger intervals are clamped: 3000000000 ms becomes 2147483647.
    if (enabled_ && interval_ > 0 && !IsDesigning())
        clock_->start(static_cast<int>(std::min<uint32_t>(interval_, 0x7FFFFFFF)));
}

bool TTimer::Running() const
{
    return clock_->isActive();
}

void TTimer::Fire()
{
    // A firing with no handler does nothing.
    if (OnTimer)
        OnTimer(this);
}
