/*
 * Implements the two window bases declared in iForms.h. TiFormOld reads its stream, centres itself
 * and, with AutoStart, starts from a one-shot idle handler. A requested resolution switches the
 * display through ChooseDisplayMode, and the saved desktop mode comes back when the program is
 * left or the form is destroyed. Engine-timer messages go to the form's timer list and the wheel
 * goes to its child controls. TiFormMixed adds a shared count of live instances, starts its scene
 * directors after the base's stream handling and also hands the wheel to scene displays.
 */
#include "windows/iForms.h"

#include "platform/Application.h"
#include "platform/FormClients.h"
#include "components/Properties.h"
#include "platform/Screens.h"


namespace {

// One counter for all TiFormMixed instances, raised in the constructor and lowered in the
// destructor, so LiveCount reports the windows alive right now.
int& MixedWindows()
{
    static int count = 0;
    return count;
}

// Only the three fixed sizes yield true; rOriginal leaves width and height untouched and returns
// false.
bool TargetSize(TiResolution resolution, int& width, int& height)
{
    switch (resolution) {
    case TiResolution::r640x480:
        width = 640, height = 480;
        return true;
    case TiResolution::r800x600:
        width = 800, height = 600;
        return true;
    case TiResolution::r1024x768:
        width = 1024, height = 768;
        return true;
    case TiResolution::rOriginal:
        break;
    }
    return false;
}

} // namespace

bool ChooseDisplayMode(TiResolution resolution, const TDisplayMode& saved, TDisplayModeSource& modes,
                       TDisplayMode& chosen)
{
    int width = 0;
    int height = 0;
    if (!TargetSize(resolution, width, height))
        return false;
    bool found = false;
    TDisplayMode best; // depth 0 and rate 0 to start with
    TDisplayMode mode;
    // A mode replaces the current best only if its depth and its rate are both at least the best's
    // and its rate stays within the saved rate. Example with a saved rate of 75 and the 800 × 600
    // modes 16@60, 32@60, 32@85, 32@75 in that order: 16@60 is taken, then 32@60, 32@85 is skipped
    // and 32@75 wins. The result depends on enumeration order: after 16@75 has been taken, a later
    // 32@60 fails the rate test.
    for (int index = 0; modes.Mode(index, mode); ++index) {
        if (mode.Width == width && mode.Height == height && mode.BitsPerPixel >= best.BitsPerPixel &&
            mode.Frequency >= best.Frequency && mode.Frequency <= saved.Frequency) {
            best = mode;
            found = true;
        }
    }
    if (found)
        chosen = best;
    return found;
}

// --- TiFormOld ---

const TClassInfo& TiFormOld::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiFormOld>("TiFormOld", {
        Property("AutoStart", &TiFormOld::AutoStart, &TiFormOld::SetAutoStart),
        Property("Resolution", &TiFormOld::Resolution, &TiFormOld::SetResolution),
        Property("SingleRun", &TiFormOld::SingleRun),
        Property("BeforeStart", &TiFormOld::BeforeStart),
        Property("AfterStart", &TiFormOld::AfterStart),
        Property("OnResolutionChange", &TiFormOld::OnResolutionChange),
        Property("OnActiveChange", &TiFormOld::OnActiveChange),
    });
    return info;
}

TiFormOld::TiFormOld(TComponent* owner) : TForm(owner), savedMode_(DisplayModes().RegistryMode())
{
    SetBorderStyle(TBorderStyle::bsNone);
}

TiFormOld::~TiFormOld()
{
    // The idle handler captures this, so it is removed before anything else is torn down.
    StopWaitingForIdle();
    // Timers leave the list as they go: let them go while the form is whole.
    DestroyComponents();
    // Only a form that still holds a fixed resolution changed the display, so only then is the
    // desktop mode put back.
    if (resolution_ != TiResolution::rOriginal)
        DisplayModes().Apply(savedMode_);
}

void TiFormOld::AfterStreamRead()
{
    TForm::AfterStreamRead();
    CenterOnScreen();
    // In the designer, or without AutoStart, no idle handler is set and Start must be called from
    // outside.
    if (!autoStart_ || IsDesigning())
        return;
    idleHook_ = Application().AddIdleHandler([this](bool&) {
        StopWaitingForIdle();
        Start();
    });
    // Keeps the application from showing the form by itself; it appears only through Start.
    Application().ShowMainForm = false;
}

void TiFormOld::StopWaitingForIdle()
{
    if (idleHook_)
        Application().RemoveIdleHandler(idleHook_);
    // Resetting to 0 lets this run twice, once from the idle handler and again from the
    // destructor, without removing anything a second time.
    idleHook_ = 0;
}

void TiFormOld::CenterOnScreen()
{
    SetBounds((Screen().Width() - Width()) / 2, (Screen().Height() - Height()) / 2, Width(), Height());
}

void TiFormOld::Start()
{
    if (BeforeStart)
        BeforeStart(this);
    Show();
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* pages = dynamic_cast<TFormPageSet*>(Controls(i)))
            pages->FormStart();
    }
    if (AfterStart)
        AfterStart(this);
}

void TiFormOld::SetResolution(TiResolution resolution)
{
    if (resolution == resolution_)
        return;
    resolution_ = resolution;
    // In the designer the value is only stored and the display is left alone.
    if (IsDesigning())
        return;
    // The client size is read before the mode change and set again afterwards, so the content area
    // keeps its size across the switch before the form is re-centred.
    const int width = ClientWidth();
    const int height = ClientHeight();
    ApplyDisplayMode();
    SetFormStyle(resolution == TiResolution::rOriginal ? TFormStyle::fsNormal : TFormStyle::fsStayOnTop);
    SetClientWidth(width);
    SetClientHeight(height);
    CenterOnScreen();
    if (OnResolutionChange)
        OnResolutionChange(this);
}

void TiFormOld::ApplyDisplayMode()
{
    if (resolution_ == TiResolution::rOriginal) {
        DisplayModes().Apply(savedMode_);
        return;
    }
    TDisplayMode chosen;
    // When no mode of the target size exists, the display stays as it is, but resolution_ still
    // records the request.
    if (ChooseDisplayMode(resolution_, savedMode_, DisplayModes(), chosen))
        DisplayModes().Apply(chosen);
}

void TiFormOld::ApplicationActivated(bool active)
{
    active_ = active;
    // Leaving the program gives the desktop its own mode back; it is not
    // asked for again on return.
    if (!active && resolution_ != TiResolution::rOriginal)
        SetResolution(TiResolution::rOriginal);
    if (OnActiveChange)
        OnActiveChange(this);
}

// --- Engine timers ---

void TiFormOld::RegisterEngineTimer(TEngineTimer* timer)
{
    timers_.Register(timer);
}

void TiFormOld::UnregisterEngineTimer(TEngineTimer* timer)
{
    timers_.Unregister(timer);
}

void TiFormOld::Dispatch(TMessage& message)
{
    // Tick messages are consumed by the timer list and never reach TForm::Dispatch.
    if (message.Msg == WM_ENGINETIMER)
        timers_.Dispatch(message);
    else
        TForm::Dispatch(message);
}

void TiFormOld::ShowingChanged()
{
    timers_.Rebind(Handle());
    TForm::ShowingChanged();
}

void TiFormOld::WheelMessage(const TWheelMessage& message)
{
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* client = dynamic_cast<TFormWheelClient*>(Controls(i)))
            client->FormMouseWheel(message);
    }
    TForm::WheelMessage(message);
}

// --- TiFormMixed ---

const TClassInfo& TiFormMixed::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiFormMixed>("TiFormMixed", {});
    return info;
}

TiFormMixed::TiFormMixed(TComponent* owner) : TiFormOld(owner)
{
    ++MixedWindows();
}

TiFormMixed::~TiFormMixed()
{
    --MixedWindows();
}

int TiFormMixed::LiveCount()
{
    return MixedWindows();
}

void TiFormMixed::AfterStreamRead()
{
    TiFormOld::AfterStreamRead();
    // This walks Components (owned objects, not just child controls), so directors anywhere in the
    // ownership list start, after the base has set up the auto start.
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* director = dynamic_cast<TFormSceneDirector*>(Components(i)))
            director->DirectorStart();
    }
}

void TiFormMixed::WheelMessage(const TWheelMessage& message)
{
    TiFormOld::WheelMessage(message);
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* display = dynamic_cast<TFormSceneDisplay*>(Controls(i)))
            display->DisplayMouseWheel(message, Controls(i)->ScreenToClient(message.Pos));
    }
}
