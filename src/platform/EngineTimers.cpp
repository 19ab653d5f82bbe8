/*
 * Holds a host's engine timers as raw pointers and routes tick messages and new window handles to
 * them.
 */
#include "platform/EngineTimers.h"

#include "components/Components.h"

#include <algorithm>

TEngineTimerHost* FindEngineTimerHost(TComponent* component)
{
    // Walks the owner chain, the component itself first.
    for (; component; component = component->Owner()) {
        if (auto* host = dynamic_cast<TEngineTimerHost*>(component))
            return host;
    }
    return nullptr;
}

void TEngineTimerList::Register(TEngineTimer* timer)
{
    // Registering twice keeps one entry.
    if (!Contains(timer))
        timers_.push_back(timer);
}

void TEngineTimerList::Unregister(TEngineTimer* timer)
{
    std::erase(timers_, timer);
}

bool TEngineTimerList::Contains(const TEngineTimer* timer) const
{
    return std::find(timers_.begin(), timers_.end(), timer) != timers_.end();
}

void TEngineTimerList::Dispatch(const TMessage& message)
{
    // Compared, never dereferenced, until found in the list: the timer may
    // be gone by the time its tick arrives.
    auto* named = reinterpret_cast<TEngineTimer*>(message.WParam);
    if (Contains(named)) {
        named->HandleTick();
        return;
    }
    // Loops over a copy and rechecks membership, so a handler that unregisters a timer makes the
    // pass skip it rather than call it.
    for (TEngineTimer* timer : std::vector<TEngineTimer*>(timers_)) {
        if (Contains(timer))
            timer->HandleTick();
    }
}

void TEngineTimerList::Rebind(TWindowId window)
{
    // Same copy and recheck as Dispatch.
    for (TEngineTimer* timer : std::vector<TEngineTimer*>(timers_)) {
        if (Contains(timer))
            timer->RebindWindow(window);
    }
}
