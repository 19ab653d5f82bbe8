#pragma once
// TiDirector: the scene engine's frame clock and frame buffer. It keeps the
// scenes, the active layers in drawing order and the dirty rectangle, runs
// the frame loop (prepare, render, present) from one of two timers, changes
// scenes with an optional cross-fade, and routes input to its layers.
//
// A frame with a non-empty dirty rectangle re-renders the whole frame buffer
// (black, then every active visible layer bottom-up) and presents only the
// dirty rectangle through the display; a frame with nothing dirty renders
// and presents nothing.

#include "core/StringLists.h"
#include "core/iPoints.h"
#include "core/iRects.h"
#include "core/iTypes.h"
#include "components/Components.h"
#include "components/Events.h"
#include "platform/FormClients.h"
#include "platform/Input.h"
#include "scenes/iInputs.h"

#include <memory>
#include <string>
#include <vector>

class TiBitmap;
class TiCounter;
class TiDirectorFiler;
class TiDisplay;
class TiGraphic;
class TiItem;
class TiLayer;
class TiMixer;
class TiScene;
class TiTimer;
class TTimer;

enum class TiDirectorTimer { idLow, idHigh };
HEARTH_ENUM_NAMES(TiDirectorTimer, "idLow", "idHigh");

enum class TiDirectorRenderer { irBitmapDC, irBitmapX, irSurfaceX };
HEARTH_ENUM_NAMES(TiDirectorRenderer, "irBitmapDC", "irBitmapX", "irSurfaceX");

using TiFramePrepareEvent = TEvent<TObject*, double>;

// The director's state notifications.
constexpr int kDirectorDestroying = 1;
constexpr int kDirectorPrepared = 2;
constexpr int kDirectorUnpreparing = 3;
constexpr int kDirectorSurfacesRestored = 4;

// The busy cursor forced during a scene change ("CD").
constexpr int16_t kBusyCursor = 1120;

// A frame rate as the display writes it: two decimals, at least one digit
// before the point ("24.93", "0.50").
std::string FrameRateText(double rate);
// value with decimals digits after the point (rounded half to even) and at
// least one before it.
std::string FixedText(double value, int decimals);

class TiDirector : public TComponent, public TFormSceneDirector {
    HEARTH_CLASS(TiDirector, TComponent)
    explicit TiDirector(TComponent* owner);
    ~TiDirector() override;

    // --- Published settings ---

    TiScene* SceneStart() const;
    void SetSceneStart(TiScene* scene);
    TiScene* SceneFinish() const;
    void SetSceneFinish(TiScene* scene);
    bool PrepareAuto() const { return prepareAuto_; }
    void SetPrepareAuto(bool value) { prepareAuto_ = value; }
    double ViewPositionX() const { return viewPosition_.X; }
    void SetViewPositionX(double value) { ViewSet(MakePointReal(value, viewPosition_.Y), viewScale_); }
    double ViewPositionY() const { return viewPosition_.Y; }
    void SetViewPositionY(double value) { ViewSet(MakePointReal(viewPosition_.X, value), viewScale_); }
    double ViewScaleX() const { return viewScale_.X; }
    void SetViewScaleX(double value) { ViewSet(viewPosition_, MakePointReal(value, viewScale_.Y)); }
    double ViewScaleY() const { return viewScale_.Y; }
    void SetViewScaleY(double value) { ViewSet(viewPosition_, MakePointReal(viewScale_.X, value)); }
    double FrameInterval() const { return frameInterval_; }
    void SetFrameInterval(double milliseconds);
    double FrameFPS() const { return 1000.0 / frameInterval_; }
    void SetFrameFPS(double fps);
    int32_t FrameWidth() const { return frameWidth_; }
    void SetFrameWidth(int32_t width);
    int32_t FrameHeight() const { return frameHeight_; }
    void SetFrameHeight(int32_t height);
    TiDirectorTimer FrameTimer() const { return frameTimerKind_; }
    void SetFrameTimer(TiDirectorTimer timer);
    bool FramePlay() const { return framePlay_; }
    void SetFramePlay(bool play);
    TiDirectorRenderer FrameRenderer() const { return renderer_; }
    void SetFrameRenderer(TiDirectorRenderer renderer);
    TiDirectorFiler* Filer() const { return filer_.get(); }
    TiDisplay* Display() const;
    void SetDisplay(TiDisplay* display);
    TiMixer* Mixer() const;
    void SetMixer(TiMixer* mixer);
    const std::string& SystemPath() const { return systemPath_; }
    void SetSystemPath(const std::string& path) { systemPath_ = path; }
    bool SystemLoad() const { return systemLoad_; }
    void SetSystemLoad(bool load);
    TStringList* Fonts() { return &fonts_; }
    bool FontsLoad() const { return fontsLoad_; }
    void SetFontsLoad(bool load);
    bool DebugFrameRate() const { return debugFrameRate_; }
    void SetDebugFrameRate(bool value) { debugFrameRate_ = value; }
    TiFramePrepareEvent OnFramePrepare;
    TNotifyEvent OnPreparedRestore;

    // --- State ---

    bool Prepared() const { return prepared_; }
    TiStateNotifies& Notifies() { return notifies_; }
    double Time() const { return time_; }
    TRect DirtyRect() const { return dirty_; }
    // The frame buffer while prepared.
    TiGraphic* FrameGraphic() const { return frameGraphic_.get(); }
    // The kind of graphic items draw into: 2 for irSurfaceX, else 1.
    uint8_t DrawKind() const;
    bool TransitionRunning() const { return transitionRunning_; }
    int32_t TransitionStep() const { return transitionStep_; }
    int32_t TransitionSteps() const { return transitionSteps_; }
    const TiBitmap* TransitionPicture() const { return transitionCurrent_.get(); }
    int BusyCount() const { return busy_; }
    bool MouseEnabled() const { return mouseEnabled_; }
    bool KeysEnabled() const { return keysEnabled_; }
    int16_t CursorForced() const { return forcedCursor_; }
    TiPointReal MousePosition() const { return mousePosition_; }
    TiScene* ScenePending() const;
    TiTimer& FrameTimerObject() const { return *frameTimer_; }

    // --- Preparation and start ---

    void PreparedSet(bool prepared);
    void DirectorStart() override;

    // --- Frames ---

    void FrameStep();
    void FramePrepare();
    void FrameRender();
    void FrameIdle(TiCounter& counter);
    void FrameInvalidate(const TRect& rect, bool defer);
    void FrameInvalidateAll(bool defer);
    // The scenes drawn into bitmap as a frame shows them (the two ends of a
    // cross-fade, a still of a paused director).
    void FrameSnapshot(TiBitmap& bitmap);
    void FrameValidate() { dirty_ = TRect(); }
    double FrameRemaining() const;
    void TimeUpdate();

    // --- Scenes and layers ---

    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    TiScene* SceneGet(int index) const;
    void SceneRequest(TiScene* scene, int mode);
    void SceneChangeApply();
    // The cross-fade picture at x (0: the start picture, 1: the end one).
    void TransitionBlend(double x);
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    TiLayer* LayerGet(int index) const;
    void LayerActiveSet(TiLayer* layer, bool active);
    bool ViewToScene(TiPointReal& point) const;
    void StartItemsCollect(std::vector<TiItem*>& list) const;

    // --- Input, busy state, cursor ---

    void BusyBegin();
    void BusyEnd();
    void CursorForcedSet(int16_t cursor);
    // The cursor for a frame position: the forced one, else the cursor of
    // the active item under it, else the default (0).
    int16_t CursorAt(TiPointReal point) const;
    // The pointer moved or a button changed (frame coordinates).
    void MouseAt(TiPointReal point) { mousePosition_ = point; }
    // A mouse message of the display (client coordinates) as an event.
    void MouseMessage(const TMouseMessage& message);
    // A wheel turn at position (client coordinates).
    void MouseMessage(const TWheelMessage& message, const TPoint& position);
    // The pointer left the display.
    void MouseLeaveMessage();
    // A key message of the display: down, up or a typed character.
    void KeyMessage(TiKeyState state, uint16_t code, TShiftState shift);
    // Routes a mouse event (frame coordinates) through the capture item and
    // the active layers.
    void MouseInput(TiMouseEvent event);
    // Tab navigation, or the focus item.
    void KeyInput(const TiKeyEvent& event);
    // Moves the focus to the next focusable item in drawing order.
    void FocusNext(bool forward);
    TiItem* FocusItem() const;
    void FocusItemSet(TiItem* item);
    TiItem* CaptureItem() const;
    void CaptureItemSet(TiItem* item);
    // Asks the display to choose its cursor again.
    void CursorChanged();

    // The playing video items.
    void VideoAdd(TiItem* video);
    void VideoRemove(TiItem* video);
    bool VideosPresent() const { return !videos_.empty(); }
    int VideoCount() const { return static_cast<int>(videos_.size()); }

    void IdleItemAdd(TiItem* item);
    void IdleItemRemove(TiItem* item);

    void FontsRegister();
    void FontsUnregister();

    // Called by the scenes and the display.
    void SceneJoin(TiScene* scene);
    void SceneLeave(TiScene* scene);
    void DisplayLink(TiDisplay* display) { display_ = display; }
    // The display restored its surfaces.
    void SurfacesRestored();

    void Loaded() override;

private:
    void ViewSet(TiPointReal position, TiPointReal scale);
    // Runs change unprepared, preparing again when the director was.
    template <class Change>
    void Reprepared(Change change);
    void ItemsReprepare();
    void TimersUpdate();
    // A frame source may run now.
    bool FrameAllowed(bool testPlay, bool testDisplay) const;
    void FrameRendered();
    bool PrepareFrameGraphic();
    void Unprepare();
    void TransitionStart(int32_t steps);
    bool TransitionAdvance();
    void TransitionRender();
    void DrawLayers();
    // The first thing drawn covers the whole frame, so clearing it to black
    // first would not show.
    bool FirstDrawCovers(const TRect& area) const;
    // What FrameRender draws: the whole frame, or only the dirty part when
    // the frame buffer still holds the last frame around it.
    TRect RenderArea() const;
    std::string SystemFolder() const;

    std::vector<TiScene*> scenes_;
    TComponentRef<TiScene> sceneStart_;
    TComponentRef<TiScene> sceneFinish_;
    std::vector<TiLayer*> layers_;
    std::vector<TiItem*> idleItems_;
    bool prepared_ = false;
    bool prepareAuto_ = true;
    TiStateNotifies notifies_;
    std::unique_ptr<TiCounter> clock_;
    double time_ = 0;
    TiPointReal viewPosition_;
    TiPointReal viewScale_{1, 1};
    bool framePlay_ = true;
    int32_t frameWidth_ = 640;
    int32_t frameHeight_ = 480;
    TRect dirty_;
    std::unique_ptr<TTimer> standardTimer_;
    std::unique_ptr<TiTimer> frameTimer_;
    TiDirectorTimer frameTimerKind_ = TiDirectorTimer::idHigh;
    double frameInterval_ = 50;
    std::unique_ptr<TiGraphic> frameGraphic_;
    bool framePrepared_ = false;
    TiDirectorRenderer renderer_ = TiDirectorRenderer::irBitmapDC;
    bool debugFrameRate_ = false;
    std::unique_ptr<TiDirectorFiler> filer_;
    TiPointReal mousePosition_;
    int16_t forcedCursor_ = 0;
    bool mouseEnabled_ = true;
    bool keysEnabled_ = true;
    TStringList fonts_;
    bool fontsLoad_ = false;
    int busy_ = 0;
    TComponentRef<TiMixer> mixer_;
    std::string systemPath_ = "system\\";
    bool systemLoad_ = false;
    bool transitionRunning_ = false;
    std::unique_ptr<TiBitmap> transitionCurrent_;
    std::unique_ptr<TiBitmap> transitionStart_;
    std::unique_ptr<TiBitmap> transitionEnd_;
    int32_t transitionStep_ = 0;
    int32_t transitionSteps_ = 0;
    TComponentRef<TiScene> pending_;
    bool inFrame_ = false;
    // The frame buffer holds the last rendered frame (frames presented
    // through FrameRendered may redraw only their dirty part).
    bool renderDirtyOnly_ = false;
    TComponentRef<TiDisplay> display_;
    std::vector<std::string> fontsRegistered_;
    TComponentRef<TiItem> focus_;
    TComponentRef<TiItem> capture_;
    std::vector<TiItem*> videos_;
};
