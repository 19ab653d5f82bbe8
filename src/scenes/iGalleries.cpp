/*
 * Keeps shared pictures loaded only while a gallery's director is prepared and some fill is using
 * them. A gallery listens to its director's notices and turns active or inactive with it. Going
 * inactive unprepares every item; going active prepares the director and has each item retry the
 * fills it turned away earlier. An item records each fill that uses it, prepares itself on first
 * use, and unprepares when its last fill releases it unless PrepareCache is set. A gallery graphic
 * prepares by taking the director's display, draw kind and filer and loading its picture, and
 * unprepares by dropping the loaded picture and the display.
 */
#include "scenes/iGalleries.h"

#include "core/Exceptions.h"
#include "components/Properties.h"
#include "resources/iFilers.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iFills.h"
#include "scenes/iItems.h"

#include <algorithm>

// --- TiGalleryItem ---

const TClassInfo& TiGalleryItem::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiGalleryItem>("TiGalleryItem", {
        Property("Gallery", &TiGalleryItem::Gallery, &TiGalleryItem::SetGallery),
        Property("PrepareStart", &TiGalleryItem::PrepareStart, &TiGalleryItem::SetPrepareStart),
        Property("PrepareCache", &TiGalleryItem::PrepareCache, &TiGalleryItem::SetPrepareCache),
        Property("OnPreparedOn", &TiGalleryItem::OnPreparedOn),
        Property("OnPreparedOff", &TiGalleryItem::OnPreparedOff),
        Property("OnPreparedRestore", &TiGalleryItem::OnPreparedRestore),
    });
    return info;
}

TiGalleryItem::TiGalleryItem(TComponent* owner) : TComponent(owner) {}

TiGalleryItem::~TiGalleryItem()
{
    // Every fill that uses the item forgets it (and unprepares).
    notifies_.Notify(this);
    // Leaving the gallery also unprepares the item through GalleryPreparedSet(false), which
    // forgets every user.
    SetGallery(nullptr);
}

TiGallery* TiGalleryItem::Gallery() const
{
    return gallery_;
}

void TiGalleryItem::SetGallery(TiGallery* gallery)
{
    // Setting the same gallery again does nothing, so the item is neither unprepared nor listed
    // twice in the gallery.
    if (gallery == gallery_.Get())
        return;
    // The item is unprepared before it moves, so it never stays loaded for a gallery and director
    // it no longer belongs to.
    GalleryPreparedSet(false);
    if (gallery_)
        gallery_->ItemRemove(this);
    gallery_ = gallery;
    if (gallery)
        gallery->ItemAdd(this);
}

void TiGalleryItem::GalleryPreparedSet(bool prepared)
{
    if (prepared == prepared_)
        return;
    // Preparing can fail. prepared_ takes DoPrepareOn's result and OnPreparedOn fires only on
    // success, so a refused item stays unprepared and a later GalleryUse or UsersRetry tries
    // again.
    if (prepared) {
        prepared_ = DoPrepareOn();
        if (prepared_)
            CallSwallowed(OnPreparedOn, this);
        return;
    }
    // Unpreparing forgets every user before DoPrepareOff and OnPreparedOff run, and prepared_
    // turns false only after the event.
    users_.clear();
    DoPrepareOff();
    CallSwallowed(OnPreparedOff, this);
    prepared_ = false;
}

bool TiGalleryItem::GalleryUse(TiFill* fill)
{
    // The list holds each fill at most once, so a single GalleryRelease from that fill removes it.
    if (std::find(users_.begin(), users_.end(), fill) == users_.end())
        users_.push_back(fill);
    // The fill stays listed even when preparing fails, which is how UsersRetry can reach it once
    // the gallery becomes active.
    GalleryPreparedSet(true);
    return prepared_;
}

void TiGalleryItem::GalleryRelease(TiFill* fill)
{
    std::erase(users_, fill);
    // Releasing a fill that is not listed still runs the empty check. With PrepareCache, the item
    // stays loaded with no users at all.
    if (users_.empty() && !prepareCache_)
        GalleryPreparedSet(false);
}

void TiGalleryItem::UsersRetry()
{
    // Iterates a copy, so users_ may change while the owning items are being prepared.
    for (TiFill* fill : std::vector<TiFill*>(users_)) {
        TiItem* item = fill->Owner();
        // Only an item that is not prepared yet and whose layer is prepared is prepared again.
        // Fills without an owning item are skipped.
        if (item && !item->Prepared() && item->Layer() && item->Layer()->Prepared())
            item->PreparedSet(true);
    }
}

void TiGalleryItem::DoPreparedRestore()
{
    CallSwallowed(OnPreparedRestore, this);
}

// --- TiGalleryGraphic ---

const TClassInfo& TiGalleryGraphic::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiGalleryGraphic>("TiGalleryGraphic", {
        Property("Graphic", &TiGalleryGraphic::Graphic),
    });
    return info;
}

TiGalleryGraphic::TiGalleryGraphic(TComponent* owner) : TiGalleryItem(owner) {}

TiGalleryGraphic::~TiGalleryGraphic()
{
    // The fills let go before the graphic they draw goes.
    Notifies().Notify(this);
    // Clearing after notifying leaves nothing for the base destructor to notify a second time.
    Notifies().Clear();
    // Unprepared here, because by the time the base destructor runs, virtual calls reach only the
    // empty base DoPrepareOff, which would not unload graphic_.
    GalleryPreparedSet(false);
}

bool TiGalleryGraphic::DoPrepareOn()
{
    TiGallery* gallery = Gallery();
    TiDirector* director = gallery ? gallery->Director() : nullptr;
    // Without a gallery or a prepared director there is nothing to load for. Preparing fails, and
    // the item stays unprepared.
    if (!director || !director->Prepared())
        return false;
    graphic_.SetDisplay(director->Display());
    graphic_.SetDrawKind(director->DrawKind());
    graphic_.SetFiler(director->Filer());
    // The result of Prepare decides whether the item counts as prepared.
    return graphic_.Prepare();
}

void TiGalleryGraphic::DoPrepareOff()
{
    graphic_.SetLoaded(false);
    graphic_.SetDisplay(nullptr);
}

// --- TiGallery ---

const TClassInfo& TiGallery::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiGallery>("TiGallery", {
        Property("Director", &TiGallery::Director, &TiGallery::SetDirector),
    });
    return info;
}

TiGallery::TiGallery(TComponent* owner) : TComponent(owner) {}

TiGallery::~TiGallery()
{
    // Leaving the director first unprepares every item while it is still listed. The items are
    // then detached from a copy, since each SetGallery call removes an item from items_.
    SetDirector(nullptr);
    for (TiGalleryItem* item : std::vector<TiGalleryItem*>(items_))
        item->SetGallery(nullptr);
}

TiDirector* TiGallery::Director() const
{
    return director_;
}

void TiGallery::SetDirector(TiDirector* director)
{
    if (director == director_.Get())
        return;
    // The gallery deactivates while the old director is still set, then stops listening to it.
    if (director_) {
        GalleryActiveSet(false);
        director_->Notifies().Remove(MakeMethod<&TiGallery::DirectorNotice>(this));
    }
    director_ = director;
    if (director) {
        director->Notifies().Add(MakeMethod<&TiGallery::DirectorNotice>(this));
        // A director that is already prepared activates the gallery at once. Otherwise activation
        // waits for kDirectorPrepared.
        if (director->Prepared())
            GalleryActiveSet(true);
    }
}

void TiGallery::DirectorNotice(TObject*, int state)
{
    switch (state) {
    case kDirectorDestroying:
        // Unsubscribes and deactivates, so no item keeps the display of a director that is going
        // away.
        SetDirector(nullptr);
        break;
    case kDirectorPrepared:
        GalleryActiveSet(true);
        break;
    case kDirectorUnpreparing:
        GalleryActiveSet(false);
        break;
    case kDirectorSurfacesRestored:
        GalleryRestore();
        break;
    default:
        break;
    }
}

void TiGallery::GalleryActiveSet(bool active)
{
    if (active == active_)
        return;
    if (!active) {
        for (TiGalleryItem* item : std::vector<TiGalleryItem*>(items_))
            item->GalleryPreparedSet(false);
        active_ = false;
        return;
    }
    // Activating without a director leaves the gallery inactive.
    if (!director_)
        return;
    // Asks the director to prepare; the gallery becomes active only if the director really is
    // prepared afterwards.
    director_->PreparedSet(true);
    active_ = director_->Prepared();
    if (!active_)
        return;
    // Scenes shown before the director was prepared asked for pictures the
    // gallery could not load yet.
    for (TiGalleryItem* item : std::vector<TiGalleryItem*>(items_))
        item->UsersRetry();
}

void TiGallery::GalleryRestore()
{
    if (!active_)
        return;
    // Each item's restore event fires while the gallery is active, whether or not that item is
    // prepared, because TiGalleryItem::DoPreparedRestore does not check prepared_.
    for (TiGalleryItem* item : items_)
        item->DoPreparedRestore();
}

TiGalleryItem* TiGallery::ItemGet(int index) const
{
    // With 3 items, index 3 raises "(0..2)". With no items, every index raises and the message
    // reads "(0..-1)".
    if (index < 0 || index >= ItemCount())
        throw Exception("TiGalleryItem index (" + std::to_string(index) + ") is out of bounds (0.." +
                        std::to_string(ItemCount() - 1) + ") in TiGallery.ItemGet.");
    return items_[size_t(index)];
}

void TiGallery::StartItemsCollect(std::vector<TiGalleryItem*>& list) const
{
    for (TiGalleryItem* item : items_) {
        // Only PrepareStart is checked, not whether the item is loaded. The list is appended to,
        // never cleared.
        if (item->PrepareStart())
            list.push_back(item);
    }
}

void TiGallery::ItemAdd(TiGalleryItem* item)
{
    // No duplicate check is made here. SetGallery adds an item once and removes it before adding
    // it to another gallery.
    items_.push_back(item);
}

void TiGallery::ItemRemove(TiGalleryItem* item)
{
    std::erase(items_, item);
}
