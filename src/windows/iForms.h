#pragma once
// The window base classes of the runtime.
//
// TiFormOld: a borderless form that starts itself at the first idle moment
// (AutoStart), can ask for a fixed display resolution while it is shown,
// tracks whether the program is the active application, runs the ticks of
// its engine timers (the tick message WM_ENGINETIMER) and hands the mouse
// wheel to the engine controls among its children. Starting it starts its
// page sets.
//
// TiFormMixed: a TiFormOld that also hosts the scene engine: its scene
// directors start before its creation event, and its scene displays get the
// wheel in their own coordinates.
//
// Both are created from their component stream: CreateForm<TiStarter>(...).

#include "platform/DisplayModes.h"
#include "platform/EngineTimers.h"
#include "platform/Forms.h"

#include <vector>

enum class TiResolution { rOriginal, r640x480, r800x600, r1024x768 };
HEARTH_ENUM_NAMES(TiResolution, "rOriginal", "r640x480", "r800x600", "r1024x768");

// The display mode chosen for a resolution: among the modes of the target
// size, the one with the highest colour depth and then refresh rate that
// does not exceed the saved mode's rate (among equals the later one). False
// when no mode has the size, or for rOriginal.
bool ChooseDisplayMode(TiResolution resolution, const TDisplayMode& saved, TDisplayModeSource& modes,
                       TDisplayMode& chosen);

class TiFormOld : public TForm, public TEngineTimerHost {
    HEARTH_CLASS(TiFormOld, TForm)
    explicit TiFormOld(TComponent* owner);
    ~TiFormOld() override;

    // True while the program is the active application.
    bool Active() const { return active_; }
    bool AutoStart() const { return autoStart_; }
    void SetAutoStart(bool value) { autoStart_ = value; }
    TiResolution Resolution() const { return resolution_; }
    void SetResolution(TiResolution resolution);
    bool SingleRun = false;
    TNotifyEvent BeforeStart;
    TNotifyEvent AfterStart;
    TNotifyEvent OnResolutionChange;
    TNotifyEvent OnActiveChange;
    // The desktop's display mode when the window was created.
    const TDisplayMode& SavedDisplayMode() const { return savedMode_; }

    // Left := (screen width − width) div 2, top likewise; the size stays.
    void CenterOnScreen();
    // BeforeStart; show; start every page set among the direct children;
    // AfterStart.
    void Start();

    // Engine timers
    void RegisterEngineTimer(TEngineTimer* timer) override;
    void UnregisterEngineTimer(TEngineTimer* timer) override;
    TWindowId EngineTimerWindow() const override { return Handle(); }
    int EngineTimerCount() const { return timers_.Count(); }

    void Dispatch(TMessage& message) override;
    void WheelMessage(const TWheelMessage& message) override;

protected:
    void AfterStreamRead() override;
    void ApplicationActivated(bool active) override;
    void ShowingChanged() override;

private:
    void ApplyDisplayMode();
    void StopWaitingForIdle();

    bool active_ = false;
    bool autoStart_ = true;
    TiResolution resolution_ = TiResolution::rOriginal;
    TDisplayMode savedMode_;
    TEngineTimerList timers_;
    int idleHook_ = 0;
};

class TiFormMixed : public TiFormOld {
    HEARTH_CLASS(TiFormMixed, TiFormOld)
    explicit TiFormMixed(TComponent* owner);
    ~TiFormMixed() override;

    // How many mixed windows live now.
    static int LiveCount();

    void WheelMessage(const TWheelMessage& message) override;

protected:
    void AfterStreamRead() override;
};
