/*
 * Runs the scene engine's frame loop. A director owns the frame graphic and three cross-fade
 * bitmaps, built by PreparedSet once a display is initialised, and drives frames from a
 * low-resolution timer or a high-resolution one. Each frame applies a pending scene change,
 * prepares the active layers with the time elapsed, then renders the dirty area and presents it.
 * Scene changes go through SceneRequest and SceneChangeApply, optionally cross-fading snapshots of
 * the old and new scene while the busy count holds input off. inFrame_ keeps frames from nesting.
 */
#include "scenes/iDirectors.h"

#include "animation/iTimers.h"
#include "core/Exceptions.h"
#include "imaging/PixelLibrary.h"
#include "imaging/iBitmaps.h"
#include "imaging/iGraphics.h"
#include "media/Mp3Library.h"
#include "media/VideoCodecLibrary.h"
#include "media/iMixers.h"
#include "platform/Canvases.h"
#include "platform/Cursors.h"
#include "platform/FontFiles.h"
#include "components/Properties.h"
#include "platform/SystemVersion.h"
#include "platform/Timers.h"
#include "resources/iFilers.h"
#include "scenes/iDisplays.h"
#include "scenes/iItems.h"
#include "scenes/iScenes.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Rounds to the nearest integer, ties to even.
double RoundEven(double value)
{
    // The current rounding mode is saved and restored, so callers keep theirs; with FE_TONEAREST,
    // nearbyint sends 2.5 to 2 and 3.5 to 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double result = std::nearbyint(value);
    std::fesetround(mode);
    return result;
}

} // namespace

std::string FixedText(double value, int decimals)
{
    // scale ends as 10 to the power decimals.
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Worked: 0.125 with 2 decimals is 12.5 units, rounded to 12, padded to 012 and printed as
    // 0.12. A negative value that rounds to 0 prints without a sign.
    const long long units = static_cast<long long>(RoundEven(value * double(scale)));
    std::string digits = std::to_string(units < 0 ? -units : units);
    // Padding to decimals + 1 digits keeps a digit before the point: 5 units with 2 decimals
    // become 005, then 0.05.
    while (digits.size() < size_t(decimals) + 1)
        digits.insert(digits.begin(), '0');
    if (decimals > 0)
        digits.insert(digits.end() - decimals, '.');
    return units < 0 ? "-" + digits : digits;
}

std::string FrameRateText(double rate)
{
    return FixedText(rate, 2);
}

// --- Class ---

const TClassInfo& TiDirector::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiDirector>("TiDirector", {
        Property("SceneStart", &TiDirector::SceneStart, &TiDirector::SetSceneStart),
        Property("SceneFinish", &TiDirector::SceneFinish, &TiDirector::SetSceneFinish),
        Property("PrepareAuto", &TiDirector::PrepareAuto, &TiDirector::SetPrepareAuto),
        Property("ViewPositionX", &TiDirector::ViewPositionX, &TiDirector::SetViewPositionX),
        Property("ViewPositionY", &TiDirector::ViewPositionY, &TiDirector::SetViewPositionY),
        Property("ViewScaleX", &TiDirector::ViewScaleX, &TiDirector::SetViewScaleX),
        Property("ViewScaleY", &TiDirector::ViewScaleY, &TiDirector::SetViewScaleY),
        Property("FrameInterval", &TiDirector::FrameInterval, &TiDirector::SetFrameInterval),
        Property("FrameFPS", &TiDirector::FrameFPS, &TiDirector::SetFrameFPS).NotStored(),
        Property("FrameWidth", &TiDirector::FrameWidth, &TiDirector::SetFrameWidth),
        Property("FrameHeight", &TiDirector::FrameHeight, &TiDirector::SetFrameHeight),
        Property("FrameTimer", &TiDirector::FrameTimer, &TiDirector::SetFrameTimer),
        Property("FramePlay", &TiDirector::FramePlay, &TiDirector::SetFramePlay),
        Property("FrameRenderer", &TiDirector::FrameRenderer, &TiDirector::SetFrameRenderer),
        Property("Filer", &TiDirector::Filer),
        Property("Display", &TiDirector::Display, &TiDirector::SetDisplay),
        Property("Mixer", &TiDirector::Mixer, &TiDirector::SetMixer),
        Property("SystemPath", &TiDirector::SystemPath, &TiDirector::SetSystemPath),
        Property("SystemLoad", &TiDirector::SystemLoad, &TiDirector::SetSystemLoad),
        Property("Fonts", &TiDirector::Fonts),
        Property("FontsLoad", &TiDirector::FontsLoad, &TiDirector::SetFontsLoad),
        Property("DebugFrameRate", &TiDirector::DebugFrameRate, &TiDirector::SetDebugFrameRate),
        Property("OnFramePrepare", &TiDirector::OnFramePrepare),
        Property("OnPreparedRestore", &TiDirector::OnPreparedRestore),
    });
    return info;
}

TiDirector::TiDirector(TComponent* owner)
    : TComponent(owner), clock_(std::make_unique<TiCounter>(true)), standardTimer_(std::make_unique<TTimer>(nullptr)),
      frameTimer_(std::make_unique<TiTimer>(nullptr)), filer_(std::make_unique<TiDirectorFiler>())
{
    // The clock runs from construction, so time_ has a base before DirectorStart restarts it.
    clock_->Restart();
    standardTimer_->SetEnabled(false);
    // The standard timer takes whole milliseconds and the high-resolution one seconds, so a 16.7
    // ms interval is 17 here and 0.0167 below.
    standardTimer_->SetInterval(uint32_t(std::lround(frameInterval_)));
    standardTimer_->OnTimer = TNotifyEvent([this](TObject*) {
        // The standard timer may tick while paused; it steps frames only while FramePlay is on.
        if (!IsDestroying() && framePlay_)
            FrameStep();
    });
    frameTimer_->SetInterval(frameInterval_ / 1000);
    frameTimer_->SetActiveOnly(false);
    frameTimer_->OnPrepare = TNotifyEvent([this](TObject*) {
        if (!FrameAllowed(true, true))
            return;
        // inFrame_ makes FrameAllowed turn away any frame started from inside this one. The change
        // is applied before and after preparing, so a scene requested during preparation is shown
        // before this frame renders.
        inFrame_ = true;
        SceneChangeApply();
        FramePrepare();
        SceneChangeApply();
        inFrame_ = false;
    });
    frameTimer_->OnTimer = TNotifyEvent([this](TObject*) {
        if (!FrameAllowed(true, true))
            return;
        inFrame_ = true;
        // Rendering is a callback of its own after preparation and draws only what is dirty.
        FrameRendered();
        inFrame_ = false;
    });
    frameTimer_->OnWait = TiTimerWaitEvent([this](TObject*, TiCounter* counter) {
        // Idle work runs in the wait before the next tick, bounded by the counter passed in.
        if (counter)
            FrameIdle(*counter);
    });
    fonts_.OnChange = [this] {
        // A change to the font list re-registers all fonts only while FontsLoad is on.
        if (!fontsLoad_)
            return;
        FontsUnregister();
        FontsRegister();
    };
}

TiDirector::~TiDirector()
{
    // The timers stop first so no frame starts during teardown.
    standardTimer_->SetEnabled(false);
    frameTimer_->SetEnabled(false);
    if (mixer_)
        mixer_->RemoveFiler(filer_.get());
    if (fontsLoad_)
        FontsUnregister();
    fonts_.OnChange = nullptr;
    // Listeners hear of the end while the display, graphics and scenes still exist.
    notifies_.Notify(this, kDirectorDestroying);
    framePlay_ = false;
    // Dropping the display also unprepares; Unprepare then releases whatever is left.
    SetDisplay(nullptr);
    Unprepare();
    // Iterated over a copy so the loop holds if a scene leaves scenes_ as it is detached.
    for (TiScene* scene : std::vector<TiScene*>(scenes_))
        scene->SetDirector(nullptr);
}

// --- Settings ---

TiScene* TiDirector::SceneStart() const
{
    return sceneStart_;
}

void TiDirector::SetSceneStart(TiScene* scene)
{
    sceneStart_ = scene;
}

TiScene* TiDirector::SceneFinish() const
{
    return sceneFinish_;
}

void TiDirector::SetSceneFinish(TiScene* scene)
{
    sceneFinish_ = scene;
}

TiScene* TiDirector::ScenePending() const
{
    return pending_;
}

TiDisplay* TiDirector::Display() const
{
    return display_;
}

TiMixer* TiDirector::Mixer() const
{
    return mixer_;
}

void TiDirector::SetFrameInterval(double milliseconds)
{
    // Clamped to 1 to 10000 ms: 0.5 becomes 1, and 20000 becomes 10000.
    const double value = std::clamp(milliseconds, 1.0, 10000.0);
    if (value == frameInterval_)
        return;
    frameInterval_ = value;
    standardTimer_->SetInterval(uint32_t(std::lround(value)));
    frameTimer_->SetInterval(value / 1000);
}

void TiDirector::SetFrameFPS(double fps)
{
    // Rates below 0.1 are raised to 0.1, so 0 or a negative rate gives the slowest interval, 10000
    // ms; 60 fps gives 16.67 ms.
    SetFrameInterval(1000 / std::max(fps, 0.1));
}

template <class Change>
void TiDirector::Reprepared(Change change)
{
    // The change runs while unprepared, so the graphics rebuilt afterwards have the new size or
    // renderer; a director that was not prepared stays unprepared.
    const bool was = prepared_;
    PreparedSet(false);
    change();
    if (was)
        PreparedSet(true);
}

void TiDirector::SetFrameWidth(int32_t width)
{
    // Zero or negative sizes throw before anything changes.
    if (width <= 0)
        throw Exception("FrameWidth must be grater then 0.");
    if (width != frameWidth_)
        Reprepared([&] { frameWidth_ = width; });
}

void TiDirector::SetFrameHeight(int32_t height)
{
    if (height <= 0)
        throw Exception("FrameHeight must be grater then 0.");
    if (height != frameHeight_)
        Reprepared([&] { frameHeight_ = height; });
}

void TiDirector::SetFrameRenderer(TiDirectorRenderer renderer)
{
    // Systems whose major version is below 5 get irBitmapDC whatever was asked.
    if (renderer != TiDirectorRenderer::irBitmapDC && SystemVersion().Major < 5)
        renderer = TiDirectorRenderer::irBitmapDC;
    if (renderer == renderer_)
        return;
    const uint8_t kindBefore = DrawKind();
    Reprepared([&] {
        // The display sets itself up for the renderer it is initialised with.
        if (display_)
            display_->InitialisedSet(false);
        renderer_ = renderer;
    });
    // Items are prepared again only when the draw kind changed; a switch between renderers of the
    // same kind keeps them.
    if (DrawKind() != kindBefore)
        ItemsReprepare();
}

// Items draw only into frame graphics of the kind they were prepared for:
// after a change between memory and surface frames every prepared item,
// cached ones included, prepares again for the new kind.
void TiDirector::ItemsReprepare()
{
    for (TiScene* scene : std::vector<TiScene*>(scenes_)) {
        for (int i = 0; i < scene->LayerCount(); ++i) {
            TiLayer* layer = scene->LayerGet(i);
            for (int k = 0; k < layer->ItemCount(); ++k) {
                TiItem* item = layer->ItemGet(k);
                // Unprepared items are left alone; they build for the current kind when they next
                // prepare.
                if (!item->Prepared())
                    continue;
                // Turning each item off and on makes it drop its graphics of the old kind and
                // build ones of the new.
                item->PreparedSet(false);
                item->PreparedSet(true);
            }
        }
    }
}

void TiDirector::SetFrameTimer(TiDirectorTimer timer)
{
    frameTimerKind_ = timer;
    TimersUpdate();
}

void TiDirector::SetFramePlay(bool play)
{
    framePlay_ = play;
    TimersUpdate();
}

void TiDirector::TimersUpdate()
{
    // The low timer runs whenever it is chosen and checks FramePlay on each tick. The high timer
    // runs only when chosen, playing and prepared. PreparedSet calls this, so preparing starts the
    // high timer.
    standardTimer_->SetEnabled(frameTimerKind_ == TiDirectorTimer::idLow);
    frameTimer_->SetEnabled(frameTimerKind_ == TiDirectorTimer::idHigh && framePlay_ && prepared_);
}

void TiDirector::SetDisplay(TiDisplay* display)
{
    if (display == display_.Get())
        return;
    // The frame graphic was built for the old display, so the director unprepares before swapping.
    PreparedSet(false);
    if (TiDisplay* old = display_) {
        // display_ is cleared before the old display is told, so a call back into
        // SetDisplay(nullptr) from DirectorLink returns at the first check.
        display_ = nullptr;
        old->DirectorLink(nullptr);
    }
    if (display) {
        // A display linked to another director is taken from it first, so a display serves one
        // director at a time.
        if (TiDirector* other = display->Director())
            other->SetDisplay(nullptr);
        display_ = display;
        display->DirectorLink(this);
        // Without PrepareAuto the director waits for an explicit PreparedSet(true).
        if (prepareAuto_)
            PreparedSet(true);
    }
}

void TiDirector::SetMixer(TiMixer* mixer)
{
    if (mixer == mixer_.Get())
        return;
    // The filer moves with the mixer: it is removed from the old one and added to the new.
    if (mixer_)
        mixer_->RemoveFiler(filer_.get());
    mixer_ = mixer;
    if (mixer)
        mixer->AddFiler(filer_.get());
}

std::string TiDirector::SystemFolder() const
{
    return filer_->FilePath(systemPath_);
}

void TiDirector::SetSystemLoad(bool load)
{
    systemLoad_ = load;
    // While loading, the flag is only stored; Loaded applies it after the other properties are
    // read.
    if (IsLoading())
        return;
    // Both libraries are unloaded even when turning on, so they load afresh from the current
    // SystemFolder.
    UnloadCodecLibrary();
    UnloadMp3Library();
    if (!load)
        return;
    // The codec library loads first; if it throws, the MP3 library is not tried either.
    try {
        LoadCodecLibrary(SystemFolder());
        LoadMp3Library(SystemFolder());
    } catch (...) {
        // A library that is missing leaves its decoder off.
    }
}

void TiDirector::SetFontsLoad(bool load)
{
    fontsLoad_ = load;
    // While loading, registration waits for Loaded.
    if (load && !IsLoading())
        FontsRegister();
}

void TiDirector::FontsRegister()
{
    for (int i = 0; i < fonts_.Count(); ++i) {
        if (fonts_[i].empty())
            continue;
        const std::string path = filer_->FilePath(fonts_[i]);
        // Only paths the system accepted are recorded, so FontsUnregister removes exactly those.
        if (AddFontResource(path) > 0)
            fontsRegistered_.push_back(path);
    }
}

void TiDirector::FontsUnregister()
{
    for (const std::string& path : fontsRegistered_)
        RemoveFontResource(path);
    fontsRegistered_.clear();
}

void TiDirector::Loaded()
{
    TComponent::Loaded();
    // Settings whose effects were held back during loading apply here, after the base class
    // finishes.
    if (systemLoad_)
        SetSystemLoad(true);
    if (fontsLoad_)
        FontsRegister();
}

void TiDirector::ViewSet(TiPointReal position, TiPointReal scale)
{
    // An unchanged view leaves the layers and the frame alone.
    if (position == viewPosition_ && scale == viewScale_)
        return;
    viewPosition_ = position;
    viewScale_ = scale;
    // Every layer, shown or not, so none starts from an old view.
    for (TiScene* scene : scenes_) {
        for (int i = 0; i < scene->LayerCount(); ++i)
            scene->LayerGet(i)->TransformUpdate();
    }
    // Not deferred, so while paused this draws at once through FrameStep.
    FrameInvalidateAll(false);
}

// --- Preparation ---

uint8_t TiDirector::DrawKind() const
{
    // Only irSurfaceX draws into surfaces; every other renderer draws into memory.
    return renderer_ == TiDirectorRenderer::irSurfaceX ? TiGraphic::kSurface : TiGraphic::kMemory;
}

bool TiDirector::PrepareFrameGraphic()
{
    // Built aside and kept only when Prepare succeeds, so a failure leaves frameGraphic_ as it
    // was.
    auto graphic = std::make_unique<TiGraphic>();
    graphic->SetDisplay(display_);
    graphic->SetUseDIB(true);
    graphic->SetDrawKind(DrawKind());
    graphic->SetFillStyle(TiGraphicFillStyle::idCopy);
    graphic->SetSize(frameWidth_, frameHeight_);
    graphic->SetBounds(MakeRect(0, 0, frameWidth_, frameHeight_));
    if (!graphic->Prepare())
        return false;
    graphic->SetFillColor(clBlack);
    frameGraphic_ = std::move(graphic);
    return true;
}

void TiDirector::PreparedSet(bool prepared)
{
    if (prepared && !prepared_) {
        // The display is initialised first. Preparing needs it initialised and a frame graphic;
        // otherwise the director stays unprepared without an error.
        if (display_)
            display_->InitialisedSet(true);
        if (display_ && display_->Initialised() && PrepareFrameGraphic()) {
            // Called while prepared_ is still false, so FrameStep returns at once and the whole
            // frame is only marked dirty for the first frame.
            FrameInvalidateAll(false);
            // The three cross-fade pictures are 32-bit bitmaps of the frame size; TransitionBlend
            // relies on their shared layout.
            for (auto* bitmap : {&transitionCurrent_, &transitionStart_, &transitionEnd_}) {
                *bitmap = std::make_unique<TiBitmap>();
                (*bitmap)->SetStyle(ibColor32);
                (*bitmap)->SetSize(frameWidth_, frameHeight_);
            }
            prepared_ = true;
            // Listeners are told only after everything is built and prepared_ is set.
            notifies_.Notify(this, kDirectorPrepared);
        }
    } else if (!prepared) {
        Unprepare();
    }
    // Runs on every path, so the high timer follows the outcome.
    TimersUpdate();
}

void TiDirector::Unprepare()
{
    if (prepared_) {
        // Listeners are told while the director still counts as prepared.
        notifies_.Notify(this, kDirectorUnpreparing);
        prepared_ = false;
    }
    transitionCurrent_.reset();
    transitionStart_.reset();
    transitionEnd_.reset();
    frameGraphic_.reset();
    // The whole frame is marked dirty for when the director is prepared again; FrameStep does
    // nothing meanwhile.
    FrameInvalidateAll(false);
}

void TiDirector::DirectorStart()
{
    // Subscenes are resolved for every scene before the first one is shown.
    for (TiScene* scene : scenes_)
        scene->SubscenesResolve();
    if (sceneStart_) {
        // Mode 1 never starts a cross-fade, and the change applies at once rather than on the next
        // frame.
        SceneRequest(sceneStart_, 1);
        SceneChangeApply();
    }
    // The clock restarts after the start scene is shown, so the first frame's elapsed time counts
    // from here.
    clock_->Restart();
    TimeUpdate();
}

void TiDirector::SurfacesRestored()
{
    // Listeners hear first, then each scene restores its prepared state, then the frame is redrawn
    // before OnPreparedRestore runs.
    notifies_.Notify(this, kDirectorSurfacesRestored);
    for (TiScene* scene : scenes_)
        scene->PreparedRestore();
    FrameInvalidateAll(false);
    CallSwallowed(OnPreparedRestore, this);
}

// --- Time ---

double TiDirector::FrameRemaining() const
{
    // Returns 0 while the high-resolution timer is off.
    return frameTimer_->Enabled() ? frameTimer_->TimeRemaining() : 0;
}

void TiDirector::TimeUpdate()
{
    time_ = clock_->Time();
    // While the high timer runs, the time left before its next tick is added, so time_ is the
    // moment that tick is due.
    if (frameTimer_->IsActive())
        time_ += frameTimer_->TimeRemaining();
}

// --- Frames ---

bool TiDirector::FrameAllowed(bool testPlay, bool testDisplay) const
{
    // Frames are refused during destruction, inside another frame, or while unprepared. testPlay
    // adds the FramePlay check, and testDisplay adds, for irSurfaceX only, that the display can
    // draw.
    if (IsDestroying() || inFrame_ || !prepared_ || (testPlay && !framePlay_))
        return false;
    if (testDisplay && renderer_ == TiDirectorRenderer::irSurfaceX && display_ && !display_->CanDraw())
        return false;
    return true;
}

void TiDirector::FrameRendered()
{
    // Nothing dirty means no render and no present.
    if (RectEmpty(dirty_))
        return;
    // renderDirtyOnly_ holds only for this render and is reset even when it throws, so direct
    // FrameRender calls draw the whole frame.
    renderDirtyOnly_ = true;
    try {
        FrameRender();
    } catch (...) {
        renderDirtyOnly_ = false;
        throw;
    }
    renderDirtyOnly_ = false;
    if (display_)
        display_->FramePresent();
    // The dirty area is cleared only after the present.
    FrameValidate();
}

void TiDirector::FrameStep()
{
    // FramePlay is not tested, because paused invalidation and the low timer both come through
    // here.
    if (!FrameAllowed(false, true))
        return;
    inFrame_ = true;
    // Uses the same order as the high timer's prepare and render callbacks, in one call.
    try {
        SceneChangeApply();
        FramePrepare();
        SceneChangeApply();
        FrameRendered();
    } catch (...) {
        // inFrame_ is reset before rethrowing, so one failed frame does not block all later ones.
        inFrame_ = false;
        throw;
    }
    inFrame_ = false;
}

void TiDirector::FramePrepare()
{
    const double previous = time_;
    TimeUpdate();
    // dt is the difference of two TimeUpdate readings: 1.00 then 1.05 gives 0.05.
    const double dt = time_ - previous;
    // Set before the work so FrameRender does not prepare a second time.
    framePrepared_ = true;
    // While a cross-fade advances, OnFramePrepare and the layers are held; on the call that ends
    // it they run as usual.
    if (transitionRunning_ && TransitionAdvance())
        return;
    CallSwallowed(OnFramePrepare, this, dt);
    // Iterated over a copy so the loop holds if layers_ changes during preparation.
    for (TiLayer* layer : std::vector<TiLayer*>(layers_))
        layer->LayerFramePrepare(dt);
}

void TiDirector::DrawLayers()
{
    // Drawn in layers_ order, which LayerActiveSet keeps sorted.
    for (TiLayer* layer : layers_) {
        if (layer->Visible())
            layer->LayerDraw();
    }
}

bool TiDirector::FirstDrawCovers(const TRect& area) const
{
    // Only the first visible item of the first visible layer that has one is asked; if it does not
    // cover the area, nothing later is checked.
    for (const TiLayer* layer : layers_) {
        if (!layer->Visible())
            continue;
        for (int i = 0; i < layer->ItemCount(); ++i) {
            const TiItem* item = layer->ItemGet(i);
            if (item->Visible())
                return item->CoversOpaquely(area);
        }
    }
    return false;
}

// Items draw through the frame graphic's Bounds, so a dirty part drawn
// again gives the pixels a whole frame would. A surface renderer draws into
// a fresh back surface, and a cross-fade or the debug frame rate covers
// the whole frame: those draw all of it.
TRect TiDirector::RenderArea() const
{
    const TRect frame = MakeRect(0, 0, frameWidth_, frameHeight_);
    // A dirty rectangle reaching past the frame is cut back to it.
    if (!renderDirtyOnly_ || transitionRunning_ || debugFrameRate_ || renderer_ == TiDirectorRenderer::irSurfaceX)
        return frame;
    return RectIntersect(dirty_, frame);
}

void TiDirector::FrameRender()
{
    // Throws rather than drawing into a missing frame graphic.
    if (!prepared_)
        throw Exception("TiDirector not prepared in TiDirector.FrameRender");
    // A render without a preceding prepare, such as a direct call, prepares first.
    if (!framePrepared_)
        FramePrepare();
    const bool onSurface = renderer_ == TiDirectorRenderer::irSurfaceX;
    if (onSurface)
        frameGraphic_->BindToDisplay(true);
    const TRect area = RenderArea();
    frameGraphic_->SetBounds(area);
    frameGraphic_->SetFillColor(clBlack);
    // A cross-fade picture, or a first item that covers the area, leaves
    // nothing of the black to show.
    if (!transitionRunning_ && !FirstDrawCovers(area)) {
        // A full-frame area is cleared with Fill; a smaller area is cleared only through the
        // image, and only when there is one.
        if (area == MakeRect(0, 0, frameWidth_, frameHeight_))
            frameGraphic_->Fill();
        else if (frameGraphic_->Image())
            frameGraphic_->Image()->DrawFillRect(ColorFromPlatform(clBlack, 0), area);
    }
    if (transitionRunning_)
        TransitionRender();
    else
        DrawLayers();
    // The rate shows only with the high timer on and the canvas locked, at 10, 10 with two
    // decimals.
    if (debugFrameRate_ && frameTimer_->Enabled() && frameGraphic_->LockCanvas()) {
        frameGraphic_->Canvas()->TextOut(10, 10, FrameRateText(frameTimer_->RealFrequency()));
        frameGraphic_->UnlockCanvas();
    }
    if (onSurface) {
        frameGraphic_->BindToDisplay(false);
        // The blank surface stands in again until the next frame binds.
        frameGraphic_->Prepare();
    }
}

void TiDirector::FrameIdle(TiCounter& counter)
{
    // Idle work needs FramePlay but not a drawable display.
    if (!FrameAllowed(true, false))
        return;
    bool more = true;
    // Rounds repeat while any item asks for more, and stop as soon as the counter has run out,
    // even in the middle of a round.
    while (more) {
        more = false;
        // Iterated over a copy so items may add or remove themselves while idling.
        for (TiItem* item : std::vector<TiItem*>(idleItems_)) {
            if (item->DoFrameIdle(counter))
                more = true;
            if (counter.Remaining() < 0)
                return;
        }
    }
}

void TiDirector::FrameInvalidate(const TRect& rect, bool defer)
{
    // Empty or inverted rectangles add nothing.
    if (rect.Width <= 0 || rect.Height <= 0)
        return;
    dirty_ = RectEmpty(dirty_) ? rect : RectUnion(dirty_, rect);
    // While paused, a non-deferred invalidation draws at once; while playing, the next frame picks
    // it up.
    if (!defer && !framePlay_)
        FrameStep();
}

void TiDirector::FrameInvalidateAll(bool defer)
{
    FrameInvalidate(MakeRect(0, 0, frameWidth_, frameHeight_), defer);
}

// --- Scenes ---

void TiDirector::SceneJoin(TiScene* scene)
{
    scenes_.push_back(scene);
}

void TiDirector::SceneLeave(TiScene* scene)
{
    std::erase(scenes_, scene);
    // A pending change to a scene that leaves is dropped.
    if (pending_.Get() == scene)
        pending_ = nullptr;
}

TiScene* TiDirector::SceneGet(int index) const
{
    if (index < 0 || index >= SceneCount())
        throw Exception("TiScene index (" + std::to_string(index) + ") is out of bounds (0.." +
                        std::to_string(SceneCount() - 1) + ") in TiDirector.SceneGet.");
    return scenes_[size_t(index)];
}

void TiDirector::SceneRequest(TiScene* scene, int mode)
{
    if (!scene)
        return;
    // Each request takes the busy state once. It is released when the change applies without a
    // fade, or when the fade ends.
    pending_ = scene;
    BusyBegin();
    // Mode 0 always fades, mode 1 never does, and any other mode follows the scene's
    // TransitionEnabled.
    if (mode == 0 || (mode != 1 && scene->TransitionEnabled()))
        TransitionStart(scene->TransitionSteps());
}

void TiDirector::SceneChangeApply()
{
    TiScene* scene = pending_;
    if (!scene)
        return;
    // Cleared first: showing a scene may start a frame, which must not
    // apply the change a second time.
    pending_ = nullptr;
    // All scenes are hidden, over a copy, before the new one shows.
    for (TiScene* each : std::vector<TiScene*>(scenes_))
        each->ShownSet(false);
    scene->ShownSet(true);
    if (transitionRunning_) {
        // With a fade, the end picture is drawn from the scene just shown, and the blend starts at
        // the start picture.
        if (transitionEnd_)
            FrameSnapshot(*transitionEnd_);
        TransitionBlend(0);
    } else {
        BusyEnd();
    }
    // The next render prepares again for the new scene.
    framePrepared_ = false;
}

TiLayer* TiDirector::LayerGet(int index) const
{
    if (index < 0 || index >= LayerCount())
        throw Exception("TiLayer index (" + std::to_string(index) + ") is out of bounds (0.." +
                        std::to_string(LayerCount() - 1) + ") in TiDirector.LayerGet.");
    return layers_[size_t(index)];
}

void TiDirector::LayerActiveSet(TiLayer* layer, bool active)
{
    if (layer->Director() != this)
        throw Exception("TiLayer's TiDirector differs from Self in TiDirector.LayerActiveSet.");
    // Removed first so a layer is listed once however often it is activated.
    std::erase(layers_, layer);
    if (!active)
        return;
    layers_.push_back(layer);
    // Equal depths keep their scene's order: the layers of one scene join in
    // that order.
    std::stable_sort(layers_.begin(), layers_.end(), LayerDrawsBefore);
}

bool TiDirector::ViewToScene(TiPointReal& point) const
{
    // A zero scale cannot be undone, so the point stays unchanged.
    if (viewScale_.X == 0 || viewScale_.Y == 0)
        return false;
    // Undoes the view: position (100, 0) and scale 2 turn (300, 40) into (100, 20).
    point = MakePointReal((point.X - viewPosition_.X) / viewScale_.X, (point.Y - viewPosition_.Y) / viewScale_.Y);
    return true;
}

void TiDirector::StartItemsCollect(std::vector<TiItem*>& list) const
{
    for (const TiScene* scene : scenes_) {
        for (int l = 0; l < scene->LayerCount(); ++l) {
            const TiLayer* layer = scene->LayerGet(l);
            for (int i = 0; i < layer->ItemCount(); ++i) {
                TiItem* item = layer->ItemGet(i);
                // An item is collected when it or its scene asks to prepare at start; the list is
                // appended to, not cleared.
                if (item->PrepareStart() || scene->PrepareStart())
                    list.push_back(item);
            }
        }
    }
}

// --- Cross-fade ---

void TiDirector::TransitionStart(int32_t steps)
{
    transitionRunning_ = true;
    transitionStep_ = 0;
    // Zero or negative step counts become 1.
    transitionSteps_ = steps > 0 ? steps : 1;
    // The start picture is the frame as it stands before the change.
    if (transitionStart_)
        FrameSnapshot(*transitionStart_);
}

void TiDirector::FrameSnapshot(TiBitmap& bitmap)
{
    // When unprepared, nothing is drawn and the bitmap keeps its contents; the same holds when the
    // snapshot graphic cannot be prepared.
    if (!prepared_)
        return;
    auto snapshot = std::make_unique<TiGraphic>();
    snapshot->SetDisplay(display_);
    snapshot->SetMemorySurface(true);
    snapshot->SetDrawKind(DrawKind());
    snapshot->SetFillStyle(TiGraphicFillStyle::idCopy);
    snapshot->SetSize(frameWidth_, frameHeight_);
    snapshot->SetBounds(MakeRect(0, 0, frameWidth_, frameHeight_));
    snapshot->SetFillColor(clBlack);
    if (!snapshot->Prepare())
        return;
    snapshot->Fill();
    // The snapshot is swapped in as frameGraphic_ so DrawLayers paints into it, then swapped back
    // below. Exceptions while drawing are swallowed, so the swap back always happens.
    std::swap(frameGraphic_, snapshot);
    try {
        DrawLayers();
    } catch (...) {
    }
    if (frameGraphic_->LockMemory() && frameGraphic_->Image())
        bitmap.DrawBitmap(*frameGraphic_->Image(), MakePoint(0, 0));
    frameGraphic_->UnlockAll();
    std::swap(frameGraphic_, snapshot);
}

void TiDirector::TransitionBlend(double x)
{
    if (!transitionCurrent_ || !transitionStart_ || !transitionEnd_)
        return;
    // The end picture over the start one with a constant transparency
    // (none at x = 0), through the pixel routines: both pictures are read
    // once and the blend written once. The three pictures are frame-sized
    // bitmaps of one layout, rows top down; their alpha bytes are never shown.
    const int alpha = x > 0 ? static_cast<int>(RoundEven(255 - x * 255)) : 255;
    const int32_t rowBytes = transitionCurrent_->RowBytes();
    // The copy covers frameHeight_ rows of RowBytes each, the whole bitmap.
    if (alpha == 255)
        std::memcpy(transitionCurrent_->ScanLine(0), transitionStart_->ScanLine(0),
                    size_t(rowBytes) * size_t(frameHeight_));
    else
        AlphaRowsCopy(transitionEnd_->ScanLine(0), rowBytes, transitionStart_->ScanLine(0), rowBytes,
                      transitionCurrent_->ScanLine(0), rowBytes, rowBytes, frameHeight_, alpha);
}

// One step of the cross-fade; false once it has ended.
bool TiDirector::TransitionAdvance()
{
    // With 4 steps, calls one to four blend at 0.25, 0.5, 0.75 and 1; the fifth ends the fade and
    // releases the busy state.
    if (transitionStep_ < transitionSteps_) {
        ++transitionStep_;
        TransitionBlend(double(transitionStep_) / transitionSteps_);
        // Deferred, so the frame loop draws the new blend.
        FrameInvalidateAll(true);
        return true;
    }
    transitionRunning_ = false;
    BusyEnd();
    return false;
}

void TiDirector::TransitionRender()
{
    // The blend is copied in whole, and the graphic is unlocked even if locking failed.
    if (frameGraphic_->LockMemory() && frameGraphic_->Image() && transitionCurrent_)
        frameGraphic_->Image()->DrawBitmap(*transitionCurrent_, MakePoint(0, 0));
    frameGraphic_->UnlockAll();
    // Deferred, so each frame of the fade draws the whole frame again.
    FrameInvalidateAll(true);
}

// --- Busy state, cursor, idle items ---

void TiDirector::BusyBegin()
{
    // A count, so nested requests keep input off until the last one ends.
    ++busy_;
    mouseEnabled_ = false;
    keysEnabled_ = false;
    CursorForcedSet(kBusyCursor);
}

void TiDirector::BusyEnd()
{
    --busy_;
    // Input and the normal cursor return only when the count reaches zero.
    if (busy_ > 0)
        return;
    mouseEnabled_ = true;
    keysEnabled_ = true;
    CursorForcedSet(0);
}

void TiDirector::CursorForcedSet(int16_t cursor)
{
    if (cursor == forcedCursor_)
        return;
    SetScreenCursor(cursor);
    forcedCursor_ = cursor;
    // The display cursor is recomputed at the last mouse position, so it changes without waiting
    // for a move.
    if (display_)
        display_->SetCursor(CursorAt(mousePosition_));
}

void TiDirector::IdleItemAdd(TiItem* item)
{
    // An item is listed once however often it is added.
    if (std::find(idleItems_.begin(), idleItems_.end(), item) == idleItems_.end())
        idleItems_.push_back(item);
}

void TiDirector::IdleItemRemove(TiItem* item)
{
    std::erase(idleItems_, item);
}
