#pragma once
// TiEffectControl: the base of the controls that make up a page's content:
// images, texts, buttons, image maps, and the animated controls built on
// them.
//
// An effect control loads its media (pictures, masks) when its page is
// prepared and releases them when the page is left, unless LoadCache keeps
// them once loaded. Media that cannot be read are simply absent: the control
// draws what it has and raises nothing. It plays a sound when the mouse
// enters and when it leaves.
//
// The sub-objects that describe what a control draws (effects, masks,
// filter chains) redraw through the window that holds the control, and find
// their loader from there: the control keeps them pointed at its parent.

#include "imaging/iPersistents.h"
#include "pages/PictureFiles.h"
#include "pages/SoundLinks.h"
#include "pages/iControls.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiEffect;

// Which of a control's sounds plays: on enter, on leave, on press.
enum class TiSoundKind { skEnter, skLeave, skPress };

class TiEffectControl : public TiControl {
    HEARTH_CLASS(TiEffectControl, TiControl)
    // Enabled, like every control.
    explicit TiEffectControl(TComponent* owner);
    ~TiEffectControl() override;

    // A mark the application sets and reads (preloading at start-up); the
    // control itself does not act on it.
    bool LoadStart() const { return loadStart_; }
    void SetLoadStart(bool value) { loadStart_ = value; }
    // Once loaded, the control keeps its media: Unload does nothing.
    bool LoadCache() const { return loadCache_; }
    void SetLoadCache(bool value) { loadCache_ = value; }

    TiPlayableSound* SoundEnter() const { return soundEnter_; }
    void SetSoundEnter(TiPlayableSound* sound) { soundEnter_ = sound; }
    TiPlayableSound* SoundLeave() const { return soundLeave_; }
    void SetSoundLeave(TiPlayableSound* sound) { soundLeave_ = sound; }

    // Plays sound when there is one. Every kind plays the same way; the kind
    // says why it plays.
    void PlaySound(TiPlayableSound* sound, TiSoundKind kind);

    // --- TiControl ---

    // Nothing when loaded; otherwise the media are read, then Loaded.
    void Load(TiLoader* loader) override;
    // Nothing when not loaded or with LoadCache; otherwise the media go.
    void Unload() override;
    // When loaded, the media are read again, also with LoadCache: a new
    // file name is shown at once.
    void Reload() override;
    // The enter sound, then the base handling (menu item, pop-up text,
    // OnMouseEnter).
    void DoMouseEnter() override;
    // The leave sound, then the base handling.
    void DoMouseLeave() override;

protected:
    // Read and release the control's own media. Reading never raises: what
    // cannot be read stays absent.
    virtual void LoadMedia(TiLoader* loader);
    virtual void UnloadMedia();

    // An owned sub-object that draws in this control's parent window; kept
    // pointed at the parent whenever the control moves to another window.
    void AdoptPart(TiPersistent& part);
    // Runs change on an owned part and redraws only this control. The part
    // would otherwise ask the window to compose its whole area again, which
    // is what a change made from outside the control (a new file name) still
    // does.
    template<class F>
    void ChangePart(TiPersistent& part, F&& change);
    // The same without any redraw, for changes made while painting.
    template<class F>
    void ChangePartUnseen(TiPersistent& part, F&& change);

    // Loads an effect; a picture that cannot be decoded is left out and the
    // mask still loads.
    static void LoadEffect(TiEffect& effect, TiLoader* loader);
    // Decodes a picture file through the loader, or from the file itself
    // without one. Null for an empty name and for a picture that cannot be
    // read or is empty.
    template<class B>
    static std::unique_ptr<B> LoadPicture(TiLoader* loader, const std::string& name);

    void ParentChanged() override;

private:
    void PointPartsAtParent();

    bool loadStart_ = false;
    bool loadCache_ = false;
    TComponentRef<TiPlayableSound> soundEnter_;
    TComponentRef<TiPlayableSound> soundLeave_;
    std::vector<TiPersistent*> parts_;
};

template<class F>
void TiEffectControl::ChangePartUnseen(TiPersistent& part, F&& change)
{
    part.SetContainer(nullptr);
    try {
        std::forward<F>(change)();
    } catch (...) {
        part.SetContainer(Parent());
        throw;
    }
    part.SetContainer(Parent());
}

template<class F>
void TiEffectControl::ChangePart(TiPersistent& part, F&& change)
{
    ChangePartUnseen(part, std::forward<F>(change));
    Invalidate();
}

template<class B>
std::unique_ptr<B> TiEffectControl::LoadPicture(TiLoader* loader, const std::string& name)
{
    auto picture = std::make_unique<B>();
    if (!ReadPictureFile(*picture, loader, name))
        return nullptr;
    return picture;
}
