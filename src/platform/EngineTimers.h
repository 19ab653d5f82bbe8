#pragma once
// Engine timers and the windows that host them.
//
// An engine timer's worker thread posts the tick message to a window; the
// window runs the tick on the user-interface thread and the timer re-arms
// its worker afterwards. The timer lives in the page engine (animation), the
// window in the window classes (windows); they meet here:
//
//   - TEngineTimer is the timer as the window sees it;
//   - TEngineTimerHost is the window as the timer sees it: it keeps a list
//     of registered timers, tells them its handle, and dispatches the tick
//     message WM_ENGINETIMER (first parameter: the timer) to them.

#include "platform/Messages.h"

#include <vector>

class TComponent;

// The tick message (1459).
constexpr uint32_t WM_ENGINETIMER = 0x5B3;

class TEngineTimer {
public:
    virtual ~TEngineTimer() = default;
    // A tick for this timer arrived (user-interface thread).
    virtual void HandleTick() = 0;
    // The host's window has this handle from now on: post there, re-armed.
    virtual void RebindWindow(TWindowId window) = 0;

protected:
    TEngineTimer() = default;
    TEngineTimer(const TEngineTimer&) = default;
    TEngineTimer& operator=(const TEngineTimer&) = default;
};

class TEngineTimerHost {
public:
    virtual ~TEngineTimerHost() = default;
    // Adds the timer to the list (once).
    virtual void RegisterEngineTimer(TEngineTimer* timer) = 0;
    virtual void UnregisterEngineTimer(TEngineTimer* timer) = 0;
    // Where the ticks are posted.
    virtual TWindowId EngineTimerWindow() const = 0;

protected:
    TEngineTimerHost() = default;
    TEngineTimerHost(const TEngineTimerHost&) = default;
    TEngineTimerHost& operator=(const TEngineTimerHost&) = default;
};

// The list of timers a host keeps, and the dispatch of the tick message.
class TEngineTimerList {
public:
    void Register(TEngineTimer* timer);
    void Unregister(TEngineTimer* timer);
    int Count() const { return static_cast<int>(timers_.size()); }
    bool Contains(const TEngineTimer* timer) const;
    // Runs a tick message: the timer it names when that is in the list,
    // otherwise every timer of the list.
    void Dispatch(const TMessage& message);
    // Gives every timer the window's handle (re-arming them).
    void Rebind(TWindowId window);

private:
    std::vector<TEngineTimer*> timers_;
};

// The host among component and its owners (nearest first), or null.
TEngineTimerHost* FindEngineTimerHost(TComponent* component);
