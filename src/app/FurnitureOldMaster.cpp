/*
 * A catalogue control that holds the sprite sheets, captions, per-sheet colours, four drop groups
 * and the list of pieces, and draws nothing itself. Pieces add and remove themselves through
 * Attach and Detach; the destructor clears their master_ instead. LoadMedia reads one sheet per
 * file and parses the colours, then Load cuts every listed piece. Serialise links each placed
 * piece to its nearest level image and stores its centre offset; Parse creates pieces back from
 * such records. RenderLevel and RenderArrangement draw pieces into a picture through DrawPiece,
 * which scales by nearest pixels.
 */
#include "app/FurnitureOldMaster.h"

#include "app/FurnitureOldItem.h"
#include "components/ClassInfo.h"
#include "components/Properties.h"
#include "imaging/iBitmapsOld.h"
#include "platform/Idents.h"

#include <algorithm>
#include <cmath>

const TClassInfo& TiFurnitureOldMaster::StaticClassInfo()
{
    using C = TiFurnitureOldMaster;
    // ItemSelected is NotStored, so no selection is saved with the form.
    static const TClassInfo info = TClassInfo::Make<C>("TiFurnitureOldMaster", {
        Property("ItemFiles", &C::ItemFiles),
        Property("ItemCaptions", &C::ItemCaptions),
        Property("ItemColors", &C::ItemColors),
        Property("Color", &TControl::Color, &TControl::SetColor).WithIdents(&ColorIdents()),
        Property("ColorHovered", &C::ColorHovered, &C::SetColorHovered).WithIdents(&ColorIdents()),
        Property("ColorSelected", &C::ColorSelected, &C::SetColorSelected).WithIdents(&ColorIdents()),
        Property("ItemGroup1", &C::ItemGroup1, &C::SetItemGroup1),
        Property("ItemGroup2", &C::ItemGroup2, &C::SetItemGroup2),
        Property("ItemGroup3", &C::ItemGroup3, &C::SetItemGroup3),
        Property("ItemGroup4", &C::ItemGroup4, &C::SetItemGroup4),
        Property("ItemSelected", &C::ItemSelected, &C::SetItemSelected).NotStored(),
        Property("OnItemSelected", &C::OnItemSelected),
        Property("OnItemMouseDown", &C::OnItemMouseDown),
        Property("OnItemMouseMove", &C::OnItemMouseMove),
        Property("OnItemMouseUp", &C::OnItemMouseUp),
    });
    return info;
}

TiFurnitureOldMaster::TiFurnitureOldMaster(TComponent* owner) : TiEffectControl(owner)
{
    // 255 is the normal piece colour used when a sheet gives none.
    SetColor(255);
}

TiFurnitureOldMaster::~TiFurnitureOldMaster()
{
    // master_ is cleared directly rather than through SetMaster, so no piece calls Detach while
    // items_ is being walked; the pieces themselves live on.
    for (TiFurnitureOldItem* item : items_)
        item->master_ = nullptr;
}

TiGroup* TiFurnitureOldMaster::ItemGroup(int n) const
{
    // Groups 1..4 map to groups_[0..3]; any other n reads as null, and SetItemGroup ignores it.
    return n >= 1 && n <= 4 ? groups_[static_cast<size_t>(n - 1)].Get() : nullptr;
}

void TiFurnitureOldMaster::SetItemGroup(int n, TiGroup* group)
{
    if (n >= 1 && n <= 4)
        groups_[static_cast<size_t>(n - 1)] = group;
}

// --- Selection ---

TiFurnitureOldItem* TiFurnitureOldMaster::ItemSelected() const
{
    // The first selected piece in attach order, or null.
    for (TiFurnitureOldItem* item : items_) {
        if (item->Selected())
            return item;
    }
    return nullptr;
}

void TiFurnitureOldMaster::SetItemSelected(TiFurnitureOldItem* item)
{
    // A non-null item goes through its own SetSelected, which deselects the others and fires the
    // event; null clears every piece quietly and then fires the event once.
    if (item) {
        item->SetSelected(true);
        return;
    }
    for (TiFurnitureOldItem* each : items_)
        each->TakeSelection(false);
    if (OnItemSelected)
        OnItemSelected(this);
}

// --- Pieces ---

void TiFurnitureOldMaster::Attach(TiFurnitureOldItem* item)
{
    // Null and pieces already listed are ignored.
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end())
        items_.push_back(item);
}

void TiFurnitureOldMaster::Detach(TiFurnitureOldItem* item)
{
    // Every copy of the item is removed; an item not listed changes nothing.
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

std::vector<TiFurnitureOldItem*> TiFurnitureOldMaster::PlacedItems(const TiGroup* group) const
{
    std::vector<TiFurnitureOldItem*> placed;
    for (TiFurnitureOldItem* item : items_) {
        // A null group yields no pieces, even for pieces that have no group.
        if (!item->ItemTemplate() && group && item->Group() == group)
            placed.push_back(item);
    }
    return placed;
}

void TiFurnitureOldMaster::DestroyPlaced(const TiGroup* group)
{
    // This walks the copy from PlacedItems, because each delete detaches the piece and so shrinks
    // items_.
    for (TiFurnitureOldItem* item : PlacedItems(group))
        delete item;
}

// --- Sheets, colours, captions ---

void TiFurnitureOldMaster::LoadMedia(TiLoader* loader)
{
    sheets_.clear();
    ParseColors();
    // There is one slot per file even when a load fails, so the sheet index always matches the
    // file's index; Sheet turns a failed slot into null.
    for (int i = 0; i < itemFiles_.Count(); ++i)
        sheets_.push_back(LoadPicture<TiBitmap8>(loader, itemFiles_[i]));
}

void TiFurnitureOldMaster::Load(TiLoader* loader)
{
    // Loading happens once; pieces loaded later find the master loaded and cut themselves.
    if (IsLoaded())
        return;
    TiEffectControl::Load(loader);
    // A copy: cutting never attaches or detaches pieces, but stays safe if it did.
    const std::vector<TiFurnitureOldItem*> items = items_;
    for (TiFurnitureOldItem* item : items)
        item->Cut();
}

void TiFurnitureOldMaster::UnloadMedia()
{
    // Pieces keep their cut pictures until their next Cut.
    sheets_.clear();
}

void TiFurnitureOldMaster::ParseColors()
{
    colors_.clear();
    for (int i = 0; i < itemColors_.Count(); ++i) {
        const std::string& text = itemColors_[i];
        TColor parts[3] = {kUnset, kUnset, kUnset};
        size_t start = 0;
        // Up to three comma-separated parts; an empty or missing part stays kUnset. "255,65280"
        // sets Normal and Active and leaves Unused unset; ",255" leaves Normal unset. After the
        // last part start passes size(), which ends the loop.
        for (int part = 0; part < 3 && start <= text.size(); ++part) {
            size_t end = text.find(',', start);
            if (end == std::string::npos)
                end = text.size();
            if (end > start)
                parts[part] = TextToColor(text.substr(start, end - start));
            start = end + 1;
        }
        colors_.push_back({parts[0], parts[1], parts[2]});
    }
}

const TiBitmap8* TiFurnitureOldMaster::Sheet(int file) const
{
    // An out-of-range index, a null slot and an empty bitmap all give null, so callers make one
    // check.
    if (file < 0 || file >= static_cast<int>(sheets_.size()))
        return nullptr;
    const TiBitmap8* sheet = sheets_[static_cast<size_t>(file)].get();
    return sheet && !sheet->IsEmpty() ? sheet : nullptr;
}

int TiFurnitureOldMaster::CellSize(int file) const
{
    const TiBitmap8* sheet = Sheet(file);
    // Four cells across: a 128x320 sheet has 32-pixel cells and 10 rows.
    return sheet ? sheet->Width() / 4 : 0;
}

int TiFurnitureOldMaster::RowCount(int file) const
{
    const int cell = CellSize(file);
    // Integer division drops a partial last row.
    return cell > 0 ? Sheet(file)->Height() / cell : 0;
}

TColor TiFurnitureOldMaster::ItemColor(int file, bool hovered, bool selected) const
{
    if (file >= 0 && file < static_cast<int>(colors_.size())) {
        const TSheetColors& sheet = colors_[static_cast<size_t>(file)];
        // Hovered and selected both use the sheet's Active colour; an unset one falls back to the
        // master's colours, where selected wins over hovered.
        const TColor color = hovered || selected ? sheet.Active : sheet.Normal;
        if (color != kUnset)
            return color;
    }
    return selected ? colorSelected_ : hovered ? colorHovered_ : Color();
}

int TiFurnitureOldMaster::CaptionIndex(int file, int row) const
{
    // Missing sheets count zero rows: with 10 rows in sheet 0, row 3 of sheet 1 has caption index
    // 13.
    int index = row;
    for (int f = 0; f < file; ++f)
        index += RowCount(f);
    return index;
}

std::string TiFurnitureOldMaster::Caption(int file, int row) const
{
    const int index = CaptionIndex(file, row);
    return index >= 0 && index < itemCaptions_.Count() ? itemCaptions_[index] : std::string();
}

// --- Arrangements ---

namespace {

std::vector<TiPlanSpan> Spans(const TiPlanImages& images)
{
    std::vector<TiPlanSpan> spans;
    // Each of the five slots yields a span; a null or hidden image gets width 0, so NearestPlan
    // skips it while the indices still match the levels.
    for (const TControl* image : images) {
        if (image && image->Visible())
            spans.push_back({image->Left(), image->Width()});
        else
            spans.push_back({0, 0});
    }
    return spans;
}

} // namespace

std::string TiFurnitureOldMaster::Serialise(const TiGroup* group, const TiPlanImages& images, bool mirrored) const
{
    const std::vector<TiPlanSpan> spans = Spans(images);
    TiFurnitureRecords records;
    for (const TiFurnitureOldItem* item : PlacedItems(group)) {
        const TPoint centre = item->Centre();
        const int plan = NearestPlan(spans, centre.X);
        // A piece with no level image is left out of the text.
        if (plan < 0)
            continue;
        const TControl& image = *images[static_cast<size_t>(plan)];
        const int imageX = image.Left() + image.Width() / 2;
        const int imageY = image.Top() + image.Height() / 2;
        // Offsets are from the image's centre, and mirroring negates dx so the text is always for
        // the unmirrored plan: an image at Left 100 with width 200 has imageX 200, so a centre at
        // 230 stores 30, or -30 when mirrored.
        records.push_back({plan, mirrored ? imageX - centre.X : centre.X - imageX, centre.Y - imageY, item->ItemFile(),
                           item->ItemIndex(), item->Rotation()});
    }
    return ArrangementText(records);
}

void TiFurnitureOldMaster::Parse(const std::string& arrangement, TiGroup* group, const TiPlanImages& images,
                                 bool mirrored)
{
    for (const TiFurnitureRecord& record : ParseArrangement(arrangement)) {
        // ParseArrangement only returns records whose plan is within 0..4, so this index is in
        // range.
        const TControl* image = images[static_cast<size_t>(record.Plan)];
        if (!image || !image->Visible())
            continue;
        // Every setter below cuts again, so ItemDX and ItemDY hold the final picture size once the
        // flip is set. File and row are not checked here; a piece whose sheet or row is missing
        // stays without a picture.
        auto* item = new TiFurnitureOldItem(Owner());
        item->SetParent(Parent());
        item->SetGroup(group);
        item->PlaceAboveGroup(group);
        item->SetItemTemplate(false);
        item->SetMaster(this);
        item->SetItemFile(record.File);
        item->SetItemIndex(record.Index);
        item->SetItemRotation(static_cast<TiFurnitureOldRotation>(record.Rotation));
        item->SetItemFlip(mirrored);
        // The piece's centre lands on the image's centre plus the stored offset, using the same
        // halving as Centre, so Serialise reads the offset back.
        const int top = image->Top() + image->Height() / 2 + record.DY - item->ItemDY() / 2;
        const int left =
            image->Left() + image->Width() / 2 + (mirrored ? -record.DX : record.DX) - item->ItemDX() / 2;
        item->SetBounds(left, top, item->Width(), item->Height());
    }
}

void TiFurnitureOldMaster::RenderLevel(const TiGroup* group, const TiPlanImages& images, int level,
                                       TiBitmap24& picture, double scale) const
{
    // Nothing is drawn for a non-positive scale, an out-of-range level or a null image slot.
    if (scale <= 0 || level < 0 || level >= kFurniturePlans || !images[static_cast<size_t>(level)])
        return;
    const TControl& image = *images[static_cast<size_t>(level)];
    const std::vector<TiPlanSpan> spans = Spans(images);
    for (const TiFurnitureOldItem* item : PlacedItems(group)) {
        // The same nearest-plan test as Serialise, so the pieces drawn are the ones written for
        // this level; positions are unscaled offsets from the image's top left, which DrawPiece
        // scales.
        if (NearestPlan(spans, item->Centre().X) == level)
            DrawPiece(*item, item->Left() - image.Left(), item->Top() - image.Top(), picture, scale);
    }
}

void TiFurnitureOldMaster::RenderArrangement(const std::string& arrangement, int level, TiBitmap24& picture,
                                             double scale)
{
    if (scale <= 0)
        return;
    for (const TiFurnitureRecord& record : ParseArrangement(arrangement)) {
        if (record.Plan != level)
            continue;
        // A piece cut for the drawing only: no parent, no group, gone after.
        TiFurnitureOldItem piece(nullptr);
        piece.SetItemTemplate(false);
        piece.SetItemFile(record.File);
        piece.SetItemIndex(record.Index);
        piece.SetItemRotation(static_cast<TiFurnitureOldRotation>(record.Rotation));
        piece.SetMaster(this);
        // The plan's centre in unscaled pixels: a picture 600 wide at scale 2 gives 300, so the
        // centre is at 150.
        const int unscaledWidth = static_cast<int>(std::lround(picture.Width() / scale));
        const int unscaledHeight = static_cast<int>(std::lround(picture.Height() / scale));
        const int left = unscaledWidth / 2 + record.DX - piece.ItemDX() / 2;
        const int top = unscaledHeight / 2 + record.DY - piece.ItemDY() / 2;
        DrawPiece(piece, left, top, picture, scale);
    }
}

void TiFurnitureOldMaster::DrawPiece(const TiFurnitureOldItem& item, int left, int top, TiBitmap24& picture,
                                     double scale)
{
    if (!item.HasPicture())
        return;
    const TiBitmap24& colours = item.Picture();
    const TiBitmap8& mask = item.Mask();
    // Only the position is scaled here, rounding to the nearest pixel.
    const int x = static_cast<int>(std::lround(left * scale));
    const int y = static_cast<int>(std::lround(top * scale));
    // At scale 1 the picture and mask are drawn as they are.
    if (scale == 1.0) {
        picture.DrawMasked(colours, mask, x, y);
        return;
    }
    // Nearest pixels, so the pieces keep their hard edges on paper.
    const int w = std::max(1, static_cast<int>(std::lround(colours.Width() * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(colours.Height() * scale)));
    TiBitmap24 bigColours;
    TiBitmap8 bigMask;
    bigColours.SetSize(w, h);
    bigMask.SetSize(w, h);
    for (int row = 0; row < h; ++row) {
        // Each target pixel takes the source pixel at its truncated scaled-back position, clamped
        // to the last one: at scale 1.5 a 10-wide picture becomes 15 wide, and column 14 reads
        // source column 9.
        const int sy = std::min(colours.Height() - 1, static_cast<int>(row / scale));
        for (int col = 0; col < w; ++col) {
            const int sx = std::min(colours.Width() - 1, static_cast<int>(col / scale));
            // Three bytes per pixel are copied for the colour, one for the mask.
            std::copy_n(colours.ScanLine(sy) + sx * 3, 3, bigColours.ScanLine(row) + col * 3);
            bigMask.ScanLine(row)[col] = mask.ScanLine(sy)[sx];
        }
    }
    picture.DrawMasked(bigColours, bigMask, x, y);
}

// The master draws nothing; only its pieces paint.
void TiFurnitureOldMaster::Paint(TiBitmap24&) {}
