/*
 * Puts a picture into the frame as a tile of a cell grid. The picture is the fill's own graphic,
 * or a gallery's graphic that many fills share. A fill item prepares its fill through
 * FillPrepareFor, which takes the display, draw kind and filer from the item's director.
 * BoundsUpdate places the fill, and DoFrameRender draws it. Changing the display, draw kind or
 * gallery unprepares the fill and prepares it again only if it had been prepared. Setting changes
 * come back to the item through the change handler, and the changing_ flag drops the notices those
 * changes raise themselves.
 */
#include "scenes/iFills.h"

#include "components/Properties.h"
#include "resources/iFilers.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iGalleries.h"
#include "scenes/iItemProperties.h"

#include <cmath>

// --- TiFill ---

const TClassInfo& TiFill::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiFill>("TiFill", {});
    return info;
}

const TClassInfo& TiFillPublic::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiFillPublic>("TiFillPublic", {
        Property("Graphic", &TiFillPublic::Graphic),
        Property("Gallery", &TiFillPublic::Gallery, &TiFillPublic::SetGallery),
        Property("TileX", &TiFillPublic::TileX, &TiFillPublic::SetTileX),
        Property("TileY", &TiFillPublic::TileY, &TiFillPublic::SetTileY),
    });
    return info;
}

TiFill::TiFill()
{
    graphic_.SetDrawKind(drawKind_);
    // Any change of the own graphic's settings reaches the owner through Changed.
    graphic_.OnChange = TNotifyEvent([this](TObject*) { Changed(); });
}

TiFill::~TiFill()
{
    // The callbacks are cleared first, because SetGallery calls Changed, which would otherwise
    // call into an owner that is being destroyed.
    graphic_.OnChange = nullptr;
    changeHandler_ = nullptr;
    SetGallery(nullptr);
}

TiGraphic& TiFill::Effective()
{
    return gallery_ ? static_cast<TiGraphic&>(*gallery_->Graphic()) : graphic_;
}

const TiGraphic& TiFill::Effective() const
{
    return const_cast<TiFill*>(this)->Effective();
}

void TiFill::SetChangeHandler(TiItem* owner, std::function<void()> handler)
{
    owner_ = owner;
    changeHandler_ = std::move(handler);
}

void TiFill::Changed()
{
    if (changeHandler_)
        changeHandler_();
}

void TiFill::FillPreparedSet(bool prepared)
{
    if (prepared == prepared_) {
        // A fill turned away by its gallery is still listed there.
        if (!prepared && gallery_)
            gallery_->GalleryRelease(this);
        return;
    }
    if (prepared) {
        // With a gallery, GalleryUse decides whether the fill is prepared, and the own graphic is
        // not prepared.
        prepared_ = gallery_ ? gallery_->GalleryUse(this) : graphic_.Prepare();
        return;
    }
    if (gallery_)
        gallery_->GalleryRelease(this);
    // The own graphic is unloaded even when a gallery was in use.
    graphic_.SetLoaded(false);
    prepared_ = false;
}

bool TiFill::FillPrepare()
{
    FillPreparedSet(true);
    return prepared_;
}

TPoint TiFill::FillSize() const
{
    const TiGraphic& graphic = Effective();
    return {graphic.Width(), graphic.Height()};
}

template <class Change>
void TiFill::Reprepared(Change change)
{
    // The change is made while unprepared, and the fill is prepared again only if it had been
    // prepared, so the new setting takes effect in the loaded graphic.
    const bool was = prepared_;
    FillPreparedSet(false);
    change();
    if (was)
        FillPreparedSet(true);
}

void TiFill::FillDisplaySet(TiGraphicDisplay* display)
{
    if (display == display_)
        return;
    Reprepared([&] {
        display_ = display;
        graphic_.SetDisplay(display);
    });
}

void TiFill::FillDrawKindSet(uint8_t kind)
{
    if (kind == drawKind_)
        return;
    Reprepared([&] {
        drawKind_ = kind;
        graphic_.SetDrawKind(kind);
    });
}

void TiFill::FillFilerSet(TiFiler* filer)
{
    filer_ = filer;
    graphic_.SetFiler(filer);
}

void TiFill::BoundsRound()
{
    // Position and size are read as left, top, width and height.
    bounds_ = RectRound(TiRectReal{position_.X, position_.Y, size_.X, size_.Y});
    // The own graphic keeps the fill's place, so that the frame can ask
    // whether it covers an area before anything draws.
    graphic_.SetBounds(bounds_);
}

void TiFill::FillPositionSet(TiPointReal position)
{
    // An exact match means no change, so there is no rounding and no notice.
    if (position.X == position_.X && position.Y == position_.Y)
        return;
    position_ = position;
    BoundsRound();
}

void TiFill::FillSizeSet(TiPointReal size)
{
    if (size.X == size_.X && size.Y == size_.Y)
        return;
    size_ = size;
    BoundsRound();
}

void TiFill::TileSet(int32_t x, int32_t y)
{
    if (x == tileX_ && y == tileY_)
        return;
    tileX_ = x;
    tileY_ = y;
    // A new tile needs no new preparation, only a redraw through the owner.
    Changed();
}

void TiFill::SetGallery(TiGalleryGraphic* gallery)
{
    if (gallery == gallery_)
        return;
    // The fill is unprepared while the old gallery is still set, so it is released from that
    // gallery. The destroy notice then moves to the new gallery before preparing again.
    const bool was = prepared_;
    FillPreparedSet(false);
    if (gallery_)
        gallery_->Notifies().Remove(this);
    gallery_ = gallery;
    if (gallery_)
        gallery_->Notifies().Add(this, MakeMethod<&TiFill::GalleryDestroyed>(this));
    if (was)
        FillPreparedSet(true);
    Changed();
}

void TiFill::GalleryDestroyed(TObject*)
{
    // Unpreparing before clearing gallery_ lets the release still reach the gallery.
    FillPreparedSet(false);
    gallery_ = nullptr;
    Changed();
}

void TiFill::FillDraw(TiGraphic& target)
{
    if (!FillPrepare())
        return;
    TiGraphic& graphic = Effective();
    // Rounded to nearest, ties to even.
    const auto cell = [](double size, int32_t tile) { return int32_t(std::nearbyint(size)) * tile; };
    graphic.SetSourceOffset({cell(size_.X, tileX_), cell(size_.Y, tileY_)});
    // The bounds are set on each draw, because a gallery graphic is shared by many fills and holds
    // whichever bounds were set last.
    graphic.SetBounds(bounds_);
    graphic.DrawGraphic(target);
}

// --- TiItemFill ---

const TClassInfo& TiItemFill::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiItemFill>("TiItemFill", WithItemMouseProperties({
        Property("Fill", &TiItemFill::Fill),
    }));
    return info;
}

TiItemFill::TiItemFill(TComponent* owner) : TiItem(owner)
{
    // Notices raised while a FillChanged is already running are dropped.
    fill_.SetChangeHandler(this, [this] { ChangeGuarded(changing_, [this] { FillChanged(); }); });
}

TiItemFill::~TiItemFill()
{
    // The handler is cleared first, so unpreparing cannot call back into this item.
    fill_.SetChangeHandler(nullptr, nullptr);
    if (Prepared())
        DoPrepareOff();
}

void TiItemFill::FillChanged()
{
    BoundsUpdate();
    Invalidate(false);
}

bool FillPrepareFor(TiFill& fill, const TiItem& item)
{
    TiDirector* director = item.Director();
    if (!director)
        return false;
    // The display and draw kind are set before FillPrepare. Each of them causes a new preparation
    // only when the fill was already prepared.
    fill.FillDisplaySet(director->Display());
    fill.FillDrawKindSet(director->DrawKind());
    fill.FillFilerSet(director->Filer());
    return fill.FillPrepare();
}

void FillUnprepare(TiFill& fill)
{
    fill.FillPreparedSet(false);
    // The display is cleared after unpreparing, so its Reprepared call finds the fill unprepared
    // and does not prepare it again.
    fill.FillDisplaySet(nullptr);
}

void FillPlace(TiFill& fill, const TiItem& item)
{
    const TRect screen = item.ScreenRect();
    // The position comes from the item's integer screen rectangle, and the size from its real view
    // size.
    fill.FillPositionSet(MakePointReal(screen.Left, screen.Top));
    fill.FillSizeSet(MakePointReal(item.ViewSizeX(), item.ViewSizeY()));
}

void FillRender(TiFill& fill, const TiItem& item)
{
    TiDirector* director = item.Director();
    // Nothing is drawn without a director or a frame graphic, or while the item is unprepared.
    if (item.Prepared() && director && director->FrameGraphic())
        fill.FillDraw(*director->FrameGraphic());
}

TiPointReal FillNaturalSize(const TiFill& fill)
{
    if (!fill.Prepared())
        return {};
    const TPoint size = fill.FillSize();
    return MakePointReal(size.X, size.Y);
}

bool TiItemFill::DoPrepareOn()
{
    return FillPrepareFor(fill_, *this);
}

void TiItemFill::DoPrepareOff()
{
    FillUnprepare(fill_);
}

TiPointReal TiItemFill::NaturalSize() const
{
    return FillNaturalSize(fill_);
}

void TiItemFill::BoundsUpdate()
{
    TiItem::BoundsUpdate();
    FillPlace(fill_, *this);
}

bool TiItemFill::CoversOpaquely(const TRect& area) const
{
    // Only the own graphic at tile 0, 0 is asked. A gallery fill or a tile offset is never
    // reported as opaque.
    return Prepared() && !fill_.Gallery() && fill_.TileX() == 0 && fill_.TileY() == 0 &&
           fill_.GraphicRef().CoversOpaquely(area);
}

void TiItemFill::DoFrameRender()
{
    FillRender(fill_, *this);
}
