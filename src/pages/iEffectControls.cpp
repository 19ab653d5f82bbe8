/*
 * Gives page controls a media life cycle and mouse sounds. Load reads the media before handing on
 * to the base, Unload does nothing while LoadCache is set, and Reload reads the media again while
 * loaded, then redraws. Subclasses supply LoadMedia and UnloadMedia. When an effect raises,
 * LoadEffect loads its mask alone. Adopted parts are kept in parts_ and pointed at Parent again on
 * each ParentChanged.
 */
#include "pages/iEffectControls.h"

#include "imaging/iEffects.h"
#include "components/Properties.h"

#include <exception>

const TClassInfo& TiEffectControl::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiEffectControl>("TiEffectControl", {
        Property("LoadStart", &TiEffectControl::LoadStart, &TiEffectControl::SetLoadStart),
        Property("LoadCache", &TiEffectControl::LoadCache, &TiEffectControl::SetLoadCache),
        Property("SoundEnter", &TiEffectControl::SoundEnter, &TiEffectControl::SetSoundEnter),
        Property("SoundLeave", &TiEffectControl::SoundLeave, &TiEffectControl::SetSoundLeave),
    });
    return info;
}

TiEffectControl::TiEffectControl(TComponent* owner) : TiControl(owner) {}

TiEffectControl::~TiEffectControl() = default;

void TiEffectControl::PlaySound(TiPlayableSound* sound, TiSoundKind)
{
    if (sound)
        sound->Play();
}

// --- Media ---

void TiEffectControl::Load(TiLoader* loader)
{
    // The early return keeps media from being read twice. LoadMedia runs before TiControl::Load,
    // so the media exist by the time the base load runs.
    if (IsLoaded())
        return;
    LoadMedia(loader);
    TiControl::Load(loader);
}

void TiEffectControl::Unload()
{
    if (!IsLoaded() || loadCache_)
        return;
    // The order is the reverse of Load: the base unloads first, then the media go.
    TiControl::Unload();
    UnloadMedia();
}

void TiEffectControl::Reload()
{
    if (!IsLoaded())
        return;
    UnloadMedia();
    // Reload takes no loader argument, so the control finds one for itself. Invalidate then shows
    // the newly read media.
    LoadMedia(FindLoader(this));
    Invalidate();
}

void TiEffectControl::LoadMedia(TiLoader*) {}

void TiEffectControl::UnloadMedia() {}

void TiEffectControl::LoadEffect(TiEffect& effect, TiLoader* loader)
{
    try {
        effect.Load(loader);
    } catch (const std::exception&) {
        // The picture stays absent; the mask never fails to load.
        effect.Mask()->Load(loader);
    }
}

// --- Parts ---

void TiEffectControl::AdoptPart(TiPersistent& part)
{
    // Only the address is stored. The part is pointed at the current Parent now and again on every
    // ParentChanged.
    parts_.push_back(&part);
    part.SetContainer(Parent());
}

void TiEffectControl::ParentChanged()
{
    // The base runs first, so Parent() already gives the new window when the parts are pointed at
    // it.
    TiControl::ParentChanged();
    PointPartsAtParent();
}

void TiEffectControl::PointPartsAtParent()
{
    for (TiPersistent* part : parts_)
        part->SetContainer(Parent());
}

// --- Mouse ---

void TiEffectControl::DoMouseEnter()
{
    PlaySound(soundEnter_, TiSoundKind::skEnter);
    TiControl::DoMouseEnter();
}

void TiEffectControl::DoMouseLeave()
{
    PlaySound(soundLeave_, TiSoundKind::skLeave);
    TiControl::DoMouseLeave();
}
