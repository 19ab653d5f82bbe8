#pragma once
// Fills and fill items. A fill is a scene graphic placed at a position and
// size in the frame, showing one tile (TileX, TileY) of a picture divided
// into cells of that size; nothing is scaled. Its picture is its own
// Graphic, or the graphic of a gallery item that many fills share (a strip
// with all states of all buttons of a screen). TiFillPublic publishes the
// fill's settings for component streams; TiItemFill is the item that draws
// one.

#include "core/iPoints.h"
#include "core/iRects.h"
#include "imaging/iGraphics.h"
#include "scenes/iItems.h"

#include <functional>

class TiFiler;
class TiGalleryGraphic;

class TiFill : public TPersistent {
    HEARTH_CLASS(TiFill, TPersistent)
    TiFill();
    ~TiFill() override;
    TiFill(const TiFill&) = delete;
    TiFill& operator=(const TiFill&) = delete;

    bool Prepared() const { return prepared_; }
    TiGraphicPublic* Graphic() { return &graphic_; }
    const TiGraphicPublic& GraphicRef() const { return graphic_; }
    TiGalleryGraphic* Gallery() const { return gallery_; }
    void SetGallery(TiGalleryGraphic* gallery);
    int32_t TileX() const { return tileX_; }
    void SetTileX(int32_t value) { TileSet(value, tileY_); }
    int32_t TileY() const { return tileY_; }
    void SetTileY(int32_t value) { TileSet(tileX_, value); }
    void TileSet(int32_t x, int32_t y);
    // The graphic the fill draws: the gallery's when it has one.
    TiGraphic& Effective();
    const TiGraphic& Effective() const;
    // Frame coordinates: position and size rounded.
    TRect Bounds() const { return bounds_; }
    TiPointReal Position() const { return position_; }
    TiPointReal Size() const { return size_; }

    void FillPreparedSet(bool prepared);
    bool FillPrepare();
    // The effective graphic's size (0 × 0 while it is not loaded).
    TPoint FillSize() const;
    void FillDisplaySet(TiGraphicDisplay* display);
    void FillDrawKindSet(uint8_t kind);
    void FillFilerSet(TiFiler* filer);
    void FillPositionSet(TiPointReal position);
    void FillSizeSet(TiPointReal size);
    // Draws the fill's tile at its bounds into target.
    void FillDraw(TiGraphic& target);

    // The item that owns the fill and what it does when a setting of the
    // fill or of its graphic changed.
    void SetChangeHandler(TiItem* owner, std::function<void()> handler);
    TiItem* Owner() const { return owner_; }
    void Changed();
    // The gallery graphic is going away: forget it, unprepared.
    void GalleryDestroyed(TObject* gallery);

private:
    template <class Change>
    void Reprepared(Change change);
    void BoundsRound();

    bool prepared_ = false;
    TiFiler* filer_ = nullptr;
    TiGraphicPublic graphic_;
    TiGalleryGraphic* gallery_ = nullptr;
    int32_t tileX_ = 0;
    int32_t tileY_ = 0;
    TiGraphicDisplay* display_ = nullptr;
    uint8_t drawKind_ = TiGraphic::kMemory;
    TRect bounds_;
    TiPointReal position_;
    TiPointReal size_;
    TiItem* owner_ = nullptr;
    std::function<void()> changeHandler_;
};

// The fill with Graphic, Gallery, TileX and TileY published.
class TiFillPublic : public TiFill {
    HEARTH_CLASS(TiFillPublic, TiFill)
    TiFillPublic() = default;
};

// An item that draws its fill. Fill items prepare the fill through their
// director (display, kind of frame buffer, filer) and place it at the
// item's screen position with the item's view size.
class TiItemFill : public TiItem {
    HEARTH_CLASS(TiItemFill, TiItem)
    explicit TiItemFill(TComponent* owner);
    ~TiItemFill() override;

    TiFillPublic* Fill() { return &fill_; }
    const TiFillPublic& FillRef() const { return fill_; }
    // The own graphic of the fill.
    TiGraphic& Graphic() { return *fill_.Graphic(); }

    bool DoPrepareOn() override;
    void DoPrepareOff() override;
    void BoundsUpdate() override;
    void DoFrameRender() override;
    bool CoversOpaquely(const TRect& area) const override;

protected:
    TiPointReal NaturalSize() const override;
    // The fill changed: bounds and a redraw (buttons first set their state).
    virtual void FillChanged();
    // Holds the fill's change notices off while drawing moves the fill.
    bool changing_ = false;

private:
    TiFillPublic fill_;
};

// What every item with a fill does with it.
// Prepares fill for the item's director; false without a director.
bool FillPrepareFor(TiFill& fill, const TiItem& item);
// Unprepares fill and detaches it from the display.
void FillUnprepare(TiFill& fill);
// Places fill at the item's screen position with the item's view size.
void FillPlace(TiFill& fill, const TiItem& item);
// Draws fill into the director's frame while the item is prepared.
void FillRender(TiFill& fill, const TiItem& item);
// The fill's picture size for ViewSizeAuto; (0, 0) while unprepared.
TiPointReal FillNaturalSize(const TiFill& fill);
// Runs change unless a change runs already (flag), so that a change
// notice caused by the change itself is dropped.
template <class Change>
void ChangeGuarded(bool& flag, Change change)
{
    if (flag)
        return;
    flag = true;
    try {
        change();
    } catch (...) {
        flag = false;
        throw;
    }
    flag = false;
}
