#include "platform/Timers.h"

#include "platform/Application.h"
#include "components/Properties.h"

#include <QTimer>

class TTimerClock : public QTimer {
public:
    explicit TTimerClock(TTimer* owner)
    {
        setTimerType(Qt::PreciseTimer);
        connect(this, &QTimer::timeout, this, [owner] { RunHandler([owner] { owner->Fire(); }); });
    }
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
    clock_->stop();
    if (enabled_ && interval_ > 0 && !IsDesigning())
        clock_->start(static_cast<int>(std::min<uint32_t>(interval_, 0x7FFFFFFF)));
}

bool TTimer::Running() const
{
    return clock_->isActive();
}

void TTimer::Fire()
{
    if (OnTimer)
        OnTimer(this);
}
