#pragma once
// Galleries: pictures that many fills share. A gallery follows its
// director's preparation; each of its items (a gallery graphic) is loaded
// once when its first fill uses it and released with its last user, unless
// it is kept (PrepareCache). Every fill of a shared picture picks its tile
// through the graphic's source offset just before it draws.

#include "core/iTypes.h"
#include "imaging/iGraphics.h"
#include "components/Components.h"
#include "components/Events.h"

#include <vector>

class TiDirector;
class TiFill;
class TiGallery;

class TiGalleryItem : public TComponent {
    HEARTH_CLASS(TiGalleryItem, TComponent)
    explicit TiGalleryItem(TComponent* owner);
    ~TiGalleryItem() override;

    TiGallery* Gallery() const;
    void SetGallery(TiGallery* gallery);
    bool Prepared() const { return prepared_; }
    bool PrepareStart() const { return prepareStart_; }
    void SetPrepareStart(bool value) { prepareStart_ = value; }
    bool PrepareCache() const { return prepareCache_; }
    void SetPrepareCache(bool value) { prepareCache_ = value; }
    int UserCount() const { return static_cast<int>(users_.size()); }
    // Told (with this item) when the item is destroyed.
    TiNotifies& Notifies() { return notifies_; }
    TNotifyEvent OnPreparedOn;
    TNotifyEvent OnPreparedOff;
    TNotifyEvent OnPreparedRestore;

    void GalleryPreparedSet(bool prepared);
    // Lists fill as a user and loads the item; whether it is loaded.
    bool GalleryUse(TiFill* fill);
    // Drops fill; the last user releases the item unless it is kept.
    void GalleryRelease(TiFill* fill);
    // The gallery became active: fills that were turned away while it was
    // not get their items prepared again.
    void UsersRetry();

    virtual bool DoPrepareOn() { return true; }
    virtual void DoPrepareOff() {}
    virtual void DoPreparedRestore();

private:
    TComponentRef<TiGallery> gallery_;
    bool prepared_ = false;
    bool prepareStart_ = false;
    bool prepareCache_ = false;
    std::vector<TiFill*> users_;
    TiNotifies notifies_;
};

class TiGalleryGraphic : public TiGalleryItem {
    HEARTH_CLASS(TiGalleryGraphic, TiGalleryItem)
    explicit TiGalleryGraphic(TComponent* owner);
    ~TiGalleryGraphic() override;

    TiGraphicPublic* Graphic() { return &graphic_; }

    // Loads the picture for the gallery's prepared director.
    bool DoPrepareOn() override;
    void DoPrepareOff() override;

private:
    TiGraphicPublic graphic_;
};

class TiGallery : public TComponent {
    HEARTH_CLASS(TiGallery, TComponent)
    explicit TiGallery(TComponent* owner);
    ~TiGallery() override;

    TiDirector* Director() const;
    void SetDirector(TiDirector* director);
    bool Active() const { return active_; }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Raises "TiGalleryItem index (I) is out of bounds (0..N) in TiGallery.ItemGet."
    TiGalleryItem* ItemGet(int index) const;

    void GalleryActiveSet(bool active);
    // The display restored its surfaces.
    void GalleryRestore();
    // Appends every item that is loaded at start-up.
    void StartItemsCollect(std::vector<TiGalleryItem*>& list) const;

    // Called by the items.
    void ItemAdd(TiGalleryItem* item);
    void ItemRemove(TiGalleryItem* item);

private:
    void DirectorNotice(TObject* director, int state);

    std::vector<TiGalleryItem*> items_;
    bool active_ = false;
    TComponentRef<TiDirector> director_;
};
