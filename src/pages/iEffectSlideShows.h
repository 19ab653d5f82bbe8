#pragma once
// TiEffectSlideShow: shows one picture of a list (FileNames) at a time and
// changes to another through a transition (TransitionNext), one step per
// frame of its page set's director. With ShowAuto it advances by itself
// every ShowInterval milliseconds while its page is shown; at the end it
// starts again with ShowLoop, or stops and fires AfterFinish.
//
// Media: with CacheAll every file is read into memory (still encoded) when
// the control loads, and pictures are decoded from there; with LoadAll every
// picture is decoded at once, otherwise only the one shown. A picture that
// cannot be read shows nothing.
//
// A new change while a transition runs: advancing (NextSlide) waits for it
// to end; ShowFile completes it first.

#include "core/StringLists.h"
#include "pages/iEffectControls.h"
#include "pages/iTransitions.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMemoryStream;
class TTimer;

class TiEffectSlideShow : public TiEffectControl {
    HEARTH_CLASS(TiEffectSlideShow, TiEffectControl)
    explicit TiEffectSlideShow(TComponent* owner);
    ~TiEffectSlideShow() override;

    // One picture file per line; a new list is read at once when loaded.
    TStringList* FileNames() { return &fileNames_; }
    int FileCount() const { return fileNames_.Count(); }
    // The picture shown. Setting it changes the picture at once, without a
    // transition (a value past the last counts round); without file names
    // it stays 0.
    uint16_t FileActive() const { return fileActive_; }
    void SetFileActive(uint16_t value);
    // The transition used when advancing. TransitionPrev is kept with the
    // presentation but not used.
    TiTransitionProperty* TransitionNext() { return &transitionNext_; }
    TiTransitionProperty* TransitionPrev() { return &transitionPrev_; }

    // Advance by itself while the page is shown.
    bool ShowAuto() const { return showAuto_; }
    void SetShowAuto(bool value);
    // After the last picture, continue with the first.
    bool ShowLoop() const { return showLoop_; }
    void SetShowLoop(bool value) { showLoop_ = value; }
    // Milliseconds between automatic steps.
    uint32_t ShowInterval() const;
    void SetShowInterval(uint32_t value);
    // Read every file into memory on load / decode every picture on load.
    bool CacheAll() const { return cacheAll_; }
    void SetCacheAll(bool value) { cacheAll_ = value; }
    bool LoadAll() const { return loadAll_; }
    void SetLoadAll(bool value) { loadAll_ = value; }

    // A transition has ended and its picture is the current one.
    TNotifyEvent AfterBitmapChange;
    // FileActive changed.
    TNotifyEvent AfterActiveChange;
    // Automatic showing reached the last picture without ShowLoop.
    TNotifyEvent AfterFinish;

    // --- For the application ---

    // Changes to picture index (0 for an index outside the list) through
    // transition, or a new one from TransitionNext. A running transition is
    // completed first.
    void ShowFile(int index, std::unique_ptr<TiTransition> transition = nullptr);
    // The next picture (the first after the last) through TransitionNext;
    // nothing while a transition runs.
    void NextSlide();

    // --- State ---

    // A transition between two pictures runs.
    bool SlideRunning() const { return slide_.Running; }
    // The running (or last) transition, owned by the slide show.
    TiTransition* SlideTransition() const { return slide_.Transition.get(); }
    // The picture shown when no transition runs; null when there is none.
    const TiBitmap24* CurrentPicture() const { return current_.get(); }
    // The timer of automatic showing.
    TTimer* Timer() const { return timer_.get(); }

    // --- TiControl ---

    void Paint(TiBitmap24& buffer) override;
    // Automatic showing runs from here...
    void AfterShow() override;
    // ...until here.
    void BeforeHide() override;

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;

private:
    using TPicture = std::shared_ptr<TiBitmap24>;
    // The transition between two pictures, which are held while it runs
    // (the picture it starts from may no longer be the current one). The
    // object itself stays until the next change.
    struct TSlide {
        std::unique_ptr<TiTransition> Transition;
        TPicture Source;
        TPicture Target;
        bool Running = false;
    };

    void ReadFiles(TiLoader* loader);
    // Picture index decoded: from memory when read, else through the loader
    // or from the file. Null when it cannot be read.
    TPicture Decode(int index, TiLoader* loader) const;
    // The picture to show for index: decoded at load with LoadAll, else now.
    TPicture PictureFor(int index) const;
    void StartSlide(TPicture picture, std::unique_ptr<TiTransition> transition);
    // The transition's target becomes the current picture; false when no
    // transition was running.
    bool CompleteSlide();
    // The transition has shown its last step.
    void SlideDone(TiTransition* transition);
    // A running transition completes, and the object goes.
    void EndSlide();
    void TimerTick();
    void UpdateTimer(bool showing);

    TStringList fileNames_;
    std::vector<std::unique_ptr<TMemoryStream>> cache_;
    uint16_t fileActive_ = 0;
    std::vector<TPicture> decoded_;
    TiTransitionProperty transitionNext_;
    TiTransitionProperty transitionPrev_;
    TSlide slide_;
    std::unique_ptr<TTimer> timer_;
    bool showLoop_ = true;
    bool showAuto_ = false;
    bool loadAll_ = false;
    bool cacheAll_ = true;
    TPicture current_;
};
