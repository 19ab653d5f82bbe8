/*
 * Runs a frame animation's ticks through an engine timer owned elsewhere. SetAnimate records the
 * wish, PageShown and PageHiding start and stop the timer by it, and NextFrameDue ends it.
 */
#include "pages/FrameClocks.h"

#include "animation/iTimersOld.h"

TiFrameClock::TiFrameClock(TComponent* owner, std::function<void()> tick) : timer_(new TiTimerOld(owner))
{
    timer_->SetInterval(50);
    timer_->OnTimer = TNotifyEvent([tick = std::move(tick)](TObject*) { tick(); });
}

TiFrameClock::~TiFrameClock()
{
    if (TiTimerOld* timer = timer_) {
        timer->SetEnabled(false);
        // Cleared because the timer belongs to its owner and outlives this clock, so it must no
        // longer call tick.
        timer->OnTimer = nullptr;
    }
}

uint16_t TiFrameClock::Interval() const
{
    return timer_ ? timer_->Interval() : 0;
}

void TiFrameClock::SetInterval(uint16_t value)
{
    if (TiTimerOld* timer = timer_)
        timer->SetInterval(value);
}

void TiFrameClock::SetAnimate(bool value, bool showing)
{
    animate_ = value;
    if (TiTimerOld* timer = timer_)
        timer->SetEnabled(value && showing);
}

bool TiFrameClock::NextFrameDue(int64_t frame, int64_t count)
{
    // Frame 8 of 10 goes on, and frame 9 of 10 goes on only with Loop; with no frames it always
    // stops.
    if (count > 0 && (frame + 1 < count || loop_))
        return true;
    SetAnimate(false, false);
    return false;
}

void TiFrameClock::PageShown()
{
    if (TiTimerOld* timer = timer_)
        timer->SetEnabled(animate_);
}

void TiFrameClock::PageHiding()
{
    if (TiTimerOld* timer = timer_)
        timer->SetEnabled(false);
}

TiTimerOld* TiFrameClock::Timer() const
{
    return timer_;
}
