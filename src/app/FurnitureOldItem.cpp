/*
 * A furniture piece control that cuts its picture from its master's sprite sheet, colours it by
 * its state, and handles pressing and dragging. Setters that change the master, sheet, row, turn
 * or flip call Cut; hover and selection changes only call Colour. Cut leaves shade_ and mask_
 * trimmed and resized around the old centre, then Colour fills picture_ from shade_; Paint and
 * HitTest need both mask and picture. Pressing a template creates a new piece held in dragged_,
 * which DoMouseMove moves and DoLButtonUp drops into the first plan group that holds it, or
 * deletes.
 */
#include "app/FurnitureOldItem.h"

#include "app/FurnitureOldMaster.h"
#include "components/ClassInfo.h"
#include "components/Properties.h"
#include "imaging/iBitmapsOld.h"
#include "platform/Cursors.h"

#include <algorithm>

const TClassInfo& TiFurnitureOldItem::StaticClassInfo()
{
    using C = TiFurnitureOldItem;
    // Hovered and Selected are NotStored, so loading a form never restores a hover or a selection.
    static const TClassInfo info = TClassInfo::Make<C>("TiFurnitureOldItem", {
        Property("Master", &C::Master, &C::SetMaster),
        Property("ItemFile", &C::ItemFile, &C::SetItemFile),
        Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex),
        Property("ItemRotation", &C::ItemRotation, &C::SetItemRotation),
        Property("ItemFlip", &C::ItemFlip, &C::SetItemFlip),
        Property("ItemTemplate", &C::ItemTemplate, &C::SetItemTemplate),
        Property("ItemDX", &C::ItemDX, &C::SetItemDX),
        Property("ItemDY", &C::ItemDY, &C::SetItemDY),
        Property("Hovered", &C::Hovered, &C::SetHovered).NotStored(),
        Property("Selected", &C::Selected, &C::SetSelected).NotStored(),
    });
    return info;
}

// The three bitmaps exist from the start and are only resized or replaced, so shade_, mask_ and
// picture_ are never null; they start empty, so HasPicture is false until a Cut succeeds.
TiFurnitureOldItem::TiFurnitureOldItem(TComponent* owner)
    : TiEffectControl(owner), shade_(std::make_unique<TiBitmap8>()), mask_(std::make_unique<TiBitmap8>()),
      picture_(std::make_unique<TiBitmap24>())
{
    SetCursor(crFinger);
    SetScrollBorder(TiScrollBorder::slInside);
}

TiFurnitureOldItem::~TiFurnitureOldItem()
{
    // Taking the piece out of the master's list keeps the master from holding a pointer to a
    // destroyed piece.
    if (TiFurnitureOldMaster* master = master_)
        master->Detach(this);
}

// --- Settings ---

void TiFurnitureOldItem::SetMaster(TiFurnitureOldMaster* master)
{
    if (master == master_.Get())
        return;
    // The old master lets go before the new one attaches, so a piece sits in only one master's
    // list; with a null master, Cut empties the picture.
    if (TiFurnitureOldMaster* old = master_)
        old->Detach(this);
    master_ = master;
    if (master)
        master->Attach(this);
    Cut();
}

void TiFurnitureOldItem::SetItemFile(int value)
{
    if (value == itemFile_)
        return;
    itemFile_ = value;
    Cut();
}

void TiFurnitureOldItem::SetItemIndex(int value)
{
    if (value == itemIndex_)
        return;
    itemIndex_ = value;
    Cut();
}

void TiFurnitureOldItem::SetItemRotation(TiFurnitureOldRotation value)
{
    if (value == rotation_)
        return;
    rotation_ = value;
    Cut();
}

void TiFurnitureOldItem::Turn(int steps)
{
    // The double modulo keeps the result in 0..7 even for negative sums: rotation 1 with steps -3
    // gives -2 % 8 = -2, then (-2 + 8) % 8 = 6.
    const int turned = ((Rotation() + steps) % 8 + 8) % 8;
    SetItemRotation(static_cast<TiFurnitureOldRotation>(turned));
}

void TiFurnitureOldItem::SetItemFlip(bool value)
{
    if (value == flip_)
        return;
    flip_ = value;
    Cut();
}

void TiFurnitureOldItem::SetItemTemplate(bool value)
{
    // There is no early return here, so the cursor and the scroll mode are set again even when the
    // value is unchanged.
    template_ = value;
    SetCursor(value ? crHandOpened : crFinger);
    Place();
}

void TiFurnitureOldItem::SetHovered(bool value)
{
    if (value == hovered_)
        return;
    hovered_ = value;
    Colour();
}

void TiFurnitureOldItem::SetSelected(bool value)
{
    if (value == selected_)
        return;
    TiFurnitureOldMaster* master = master_;
    // Other pieces are cleared through TakeSelection, which fires no event, so OnItemSelected
    // fires once, after this piece's own change. Deselecting touches no other piece.
    if (value && master) {
        for (int i = 0; i < master->ItemCount(); ++i) {
            if (master->Items(i) != this)
                master->Items(i)->TakeSelection(false);
        }
    }
    TakeSelection(value);
    if (master && master->OnItemSelected)
        master->OnItemSelected(master);
}

void TiFurnitureOldItem::TakeSelection(bool value)
{
    // Unlike SetSelected, this leaves other pieces and the event alone.
    if (value == selected_)
        return;
    selected_ = value;
    Colour();
}

TPoint TiFurnitureOldItem::Centre() const
{
    // This uses the stored picture size, not Width(), with integer halving: a 31-pixel-wide piece
    // at Left 100 has its centre at 115.
    return MakePoint(Left() + itemDX_ / 2, Top() + itemDY_ / 2);
}

bool TiFurnitureOldItem::HasPicture() const
{
    return !mask_->IsEmpty() && !picture_->IsEmpty();
}

// A placed piece drags itself within its plan; a template stays put.
void TiFurnitureOldItem::Place()
{
    SetScrollSelf(!template_);
}

// --- Picture ---

namespace {

using TGray = std::unique_ptr<TiBitmap8>;

TGray CopyPart(const TiBitmap8& source, const TRect& part)
{
    auto copy = std::make_unique<TiBitmap8>();
    copy->SetSize(part.Width, part.Height);
    source.Draw(*copy, part, 0, 0);
    return copy;
}

TGray TurnedLeft(const TiBitmap8& source)
{
    auto turned = std::make_unique<TiBitmap8>();
    turned->RotateLeft(source);
    return turned;
}

} // namespace

void TiFurnitureOldItem::Cut()
{
    TiFurnitureOldMaster* master = master_;
    const TiBitmap8* sheet = master && master->IsLoaded() ? master->Sheet(itemFile_) : nullptr;
    const int b = sheet ? master->CellSize(itemFile_) : 0;
    // A sheet is looked at only once the master is loaded; the cell size is a quarter of the sheet
    // width, and the row must lie within the sheet. On any failure all three bitmaps are emptied
    // but the bounds stay as they were.
    if (!sheet || b < 1 || itemIndex_ < 0 || itemIndex_ >= master->RowCount(itemFile_)) {
        shade_->SetSize(0, 0);
        mask_->SetSize(0, 0);
        picture_->SetSize(0, 0);
        Invalidate();
        return;
    }
    const int r = Rotation();
    // Odd turns are the diagonal views of the second column.
    const int d = r % 2 == 1 ? b : 0;
    TGray shade = CopyPart(*sheet, MakeRect(d, itemIndex_ * b, b, b));
    TGray mask = CopyPart(*sheet, MakeRect(d + 2 * b, itemIndex_ * b, b, b));
    // Turns 4..7 are half turns of 0..3, and turns 2, 3, 6 and 7 add a quarter turn left: turn 6
    // is the straight cell rotated 180 degrees and then turned left.
    if (r >= 4) {
        shade->Rotate180();
        mask->Rotate180();
    }
    if (r == 2 || r == 3 || r == 6 || r == 7) {
        shade = TurnedLeft(*shade);
        mask = TurnedLeft(*mask);
    }
    const TRect content = RectUnion(shade->ContentBounds(255), mask->ContentBounds(255));
    // Both bitmaps are trimmed to the same rectangle, the union of their content bounds, so shade
    // and mask stay pixel-aligned; nothing is trimmed when the union is empty or covers the whole
    // cell.
    if (!RectEmpty(content) && !RectEqual(content, MakeRect(0, 0, b, b))) {
        shade = CopyPart(*shade, content);
        mask = CopyPart(*mask, content);
    }
    // Mirroring comes after trimming, so it mirrors the trimmed picture.
    if (flip_) {
        shade->MirrorHorz();
        mask->MirrorHorz();
    }
    const int w = std::min(shade->Width(), mask->Width());
    const int h = std::min(shade->Height(), mask->Height());
    // The old visible area is taken before the bounds change, so the area the piece leaves is
    // repainted as well.
    const TRect before = GetVisibleRect();
    shade_ = std::move(shade);
    mask_ = std::move(mask);
    // The centre stays where it was.
    const int left = Left() + itemDX_ / 2 - w / 2;
    const int top = Top() + itemDY_ / 2 - h / 2;
    itemDX_ = w;
    itemDY_ = h;
    SetBounds(left, top, w, h);
    Colour();
    InvalidateInContainer(this, before);
}

void TiFurnitureOldItem::Colour()
{
    TiFurnitureOldMaster* master = master_;
    // Without a master or a shade the picture is emptied and nothing is invalidated.
    if (!master || shade_->IsEmpty()) {
        picture_->SetSize(0, 0);
        return;
    }
    picture_->SetSize(shade_->Width(), shade_->Height());
    picture_->DrawColorScaled(*shade_, master->ItemColor(itemFile_, hovered_, selected_), 0, 0);
    Invalidate();
}

void TiFurnitureOldItem::MoveWithin(int dx, int dy)
{
    // The move is limited against the group's bounds so the piece stays inside its plan; without a
    // group it moves freely.
    if (TiGroup* group = Group())
        LimitScrollBy(dx, dy, group->BoundsRect(), BoundsRect(), TiScrollBorder::slInside);
    SetBounds(Left() + dx, Top() + dy, Width(), Height());
}

// --- Drawing and hitting ---

void TiFurnitureOldItem::Paint(TiBitmap24& buffer)
{
    if (HasPicture())
        buffer.DrawMasked(*picture_, *mask_, Left(), Top());
}

bool TiFurnitureOldItem::HitTest(int x, int y) const
{
    // A point hits only inside the bounds and where the mask value is at most 32.
    return HasPicture() && TiEffectControl::HitTest(x, y) && mask_->PixelAt(x, y) <= 32;
}

void TiFurnitureOldItem::Load(TiLoader* loader)
{
    TiEffectControl::Load(loader);
    // The master's loading cuts every piece.
    TiFurnitureOldMaster* master = master_;
    // The master's Load cuts every listed piece, this one included, so only one of the two
    // branches cuts.
    if (master && !master->IsLoaded())
        master->Load(loader);
    else
        Cut();
}

// --- Mouse ---

void TiFurnitureOldItem::DoMouseEnter()
{
    SetHovered(true);
    TiEffectControl::DoMouseEnter();
}

void TiFurnitureOldItem::DoMouseLeave()
{
    SetHovered(false);
    TiEffectControl::DoMouseLeave();
}

void TiFurnitureOldItem::DoLButtonDown(const TMouseMessage& message)
{
    // Pressing a template neither selects it nor changes the cursor; it only starts drawing out a
    // new piece.
    if (template_) {
        BeginDragOut(message);
        return;
    }
    SetSelected(true);
    // The cursor is saved here and put back in DoLButtonUp.
    savedCursor_ = ScreenCursor();
    cursorSaved_ = true;
    SetScreenCursor(crHandClosed);
    if (TiGroup* group = Group())
        PlaceAboveGroup(group);
    TiEffectControl::DoLButtonDown(message);
}

void TiFurnitureOldItem::DoMouseMove(const TMouseMessage& message)
{
    // The drawn-out piece moves by the mouse's offset from the press: template at (200, 100),
    // press at (10, 5) and mouse at (40, 25) put the piece at (230, 120).
    if (TiFurnitureOldItem* piece = dragged_)
        piece->SetBounds(message.X + Left() - pressAt_.X, message.Y + Top() - pressAt_.Y, piece->Width(),
                         piece->Height());
    TiEffectControl::DoMouseMove(message);
}

void TiFurnitureOldItem::DoLButtonUp(const TMouseMessage& message)
{
    // The drop comes before the base handler sees the release.
    if (dragged_)
        DropDragged();
    TiEffectControl::DoLButtonUp(message);
    if (cursorSaved_) {
        cursorSaved_ = false;
        SetScreenCursor(savedCursor_);
    }
}

void TiFurnitureOldItem::BeginDragOut(const TMouseMessage& message)
{
    // The new piece gets the template's owner and parent. Each setter cuts it again; copying
    // itemDX_ and itemDY_ just before the last Cut keeps its centre on the template's.
    auto* piece = new TiFurnitureOldItem(Owner());
    piece->SetParent(Parent());
    piece->SetMaster(master_);
    piece->SetItemFile(itemFile_);
    piece->SetItemFlip(flip_);
    piece->SetItemIndex(itemIndex_);
    piece->SetItemRotation(rotation_);
    piece->SetItemTemplate(false);
    piece->SetBounds(Left(), Top(), Width(), Height());
    piece->itemDX_ = itemDX_;
    piece->itemDY_ = itemDY_;
    piece->Cut();
    piece->SetHovered(true);
    piece->SetSelected(true);
    dragged_ = piece;
    pressAt_ = MakePoint(message.X, message.Y);
}

// The first plan that is on screen and holds the whole piece takes it;
// dropped anywhere else it goes.
void TiFurnitureOldItem::DropDragged()
{
    // dragged_ is cleared first, so later moves no longer move this piece, whether it is kept or
    // deleted.
    TiFurnitureOldItem* piece = dragged_;
    dragged_ = nullptr;
    TiFurnitureOldMaster* master = master_;
    // Groups are tried from 1 to 4; a group takes the piece only if it is visible all the way up
    // and its clip rectangle holds the piece's whole visible rectangle. Without a master the piece
    // is always deleted.
    for (int n = 1; master && n <= 4; ++n) {
        TiGroup* group = master->ItemGroup(n);
        if (group && IsVisibleChain(group) && RectInside(piece->GetVisibleRect(), group->GetClipRect())) {
            piece->SetGroup(group);
            piece->PlaceAboveGroup(group);
            return;
        }
    }
    delete piece;
}

void TiFurnitureOldItem::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The base handler runs first, then the master's event receives this piece as sender.
    TiEffectControl::MouseDown(button, shift, x, y);
    if (TiFurnitureOldMaster* master = master_; master && master->OnItemMouseDown)
        master->OnItemMouseDown(this, button, shift, x, y);
}

void TiFurnitureOldItem::MouseMove(TShiftState shift, int x, int y)
{
    TiEffectControl::MouseMove(shift, x, y);
    if (TiFurnitureOldMaster* master = master_; master && master->OnItemMouseMove)
        master->OnItemMouseMove(this, shift, x, y);
}

void TiFurnitureOldItem::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TiEffectControl::MouseUp(button, shift, x, y);
    if (TiFurnitureOldMaster* master = master_; master && master->OnItemMouseUp)
        master->OnItemMouseUp(this, button, shift, x, y);
}
