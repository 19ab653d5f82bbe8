#pragma once
// A plain window that hosts engine timers, for tests of folders below the
// window classes (a TiTimerOld or TiDirectorOld needs such a window among
// its owners). Header-only.

#include "platform/EngineTimers.h"
#include "platform/Forms.h"

class TTimerHostForm : public TForm, public TEngineTimerHost {
public:
    TTimerHostForm() : TForm(nullptr) {}
    ~TTimerHostForm() override { DestroyComponents(); }

    void RegisterEngineTimer(TEngineTimer* timer) override { timers_.Register(timer); }
    void UnregisterEngineTimer(TEngineTimer* timer) override { timers_.Unregister(timer); }
    TWindowId EngineTimerWindow() const override { return Handle(); }
    int EngineTimerCount() const { return timers_.Count(); }

    void Dispatch(TMessage& message) override
    {
        if (message.Msg == WM_ENGINETIMER)
            timers_.Dispatch(message);
    }

private:
    TEngineTimerList timers_;
};
