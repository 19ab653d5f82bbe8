/*
 * Shows one picture, chosen by index, from a list of file names, each loaded into a fill that the
 * item owns. Preparing builds one fill per line, with null for an empty line. Each fill is wired
 * to the director's display, draw kind and filer, and only the active slot is loaded unless
 * FilesLoadAll is set. Unpreparing destroys all fills. Changing the active index unloads the old
 * slot (when not loading all) and loads the new one; rendering draws only the active slot.
 */
#include "scenes/iItemImages.h"

#include "components/Properties.h"
#include "resources/iFilers.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iItemProperties.h"

const TClassInfo& TiItemImages::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiItemImages>("TiItemImages", WithItemMouseProperties({
        Property("Files", &TiItemImages::Files),
        Property("FilesLoadAll", &TiItemImages::FilesLoadAll, &TiItemImages::SetFilesLoadAll),
        Property("FileActive", &TiItemImages::FileActive, &TiItemImages::SetFileActive),
        Property("FlipHorz", &TiItemImages::FlipHorz, &TiItemImages::SetFlipHorz),
        Property("FlipVert", &TiItemImages::FlipVert, &TiItemImages::SetFlipVert),
    }));
    return info;
}

TiItemImages::TiItemImages(TComponent* owner) : TiItem(owner) {}

TiItemImages::~TiItemImages()
{
    // Called directly because TiItem's destructor would reach only its own DoPrepareOff.
    if (Prepared())
        DoPrepareOff();
}

TiFill* TiItemImages::SlotFill(int index) const
{
    if (index < 0 || index >= int(fills_.size()))
        return nullptr;
    return fills_[size_t(index)].get();
}

bool TiItemImages::DoPrepareOn()
{
    TiDirector* director = Director();
    if (!director)
        return false;
    // Fills from an earlier prepare are dropped, so the slots always match the current list index
    // for index.
    fills_.clear();
    for (int i = 0; i < files_.Count(); ++i) {
        const std::string& name = files_.Strings(i);
        if (name.empty()) {
            // A null entry keeps each slot index equal to its line number.
            fills_.push_back(nullptr);
            continue;
        }
        auto fill = std::make_unique<TiFill>();
        TiGraphic& graphic = *fill->Graphic();
        graphic.SetMemory(true);
        graphic.SetFillStyle(TiGraphicFillStyle::idCopy);
        graphic.SetFileBitmap(name);
        graphic.SetMirrorOnLoad(flipHorz_);
        graphic.SetFlipOnLoad(flipVert_);
        fill->FillDisplaySet(director->Display());
        fill->FillDrawKindSet(director->DrawKind());
        fill->FillFilerSet(director->Filer());
        FillPlace(*fill, *this);
        // An out-of-range FileActive, for example 5 with 3 files, loads nothing here.
        if (filesLoadAll_ || i == fileActive_)
            fill->FillPrepare();
        fills_.push_back(std::move(fill));
    }
    return true;
}

void TiItemImages::DoPrepareOff()
{
    fills_.clear();
}

void TiItemImages::ChangeNotice()
{
    BoundsUpdate();
    Invalidate(false);
}

void TiItemImages::SetFiles(const TStringList& files)
{
    // Unprepares, replaces the list, and prepares again only if it was prepared before, so the
    // fills are rebuilt from the new names.
    const bool was = Prepared();
    PreparedSet(false);
    files_.Assign(files);
    if (was)
        PreparedSet(true);
    ChangeNotice();
}

void TiItemImages::SetFileActive(int32_t index)
{
    if (index == fileActive_)
        return;
    // With FilesLoadAll every slot stays loaded, so the old slot is unloaded only when pictures
    // load one at a time.
    if (!filesLoadAll_) {
        if (TiFill* old = SlotFill(fileActive_))
            old->FillPreparedSet(false);
    }
    fileActive_ = index;
    // Before preparing there are no fills yet, and DoPrepareOn loads the active slot later. An
    // empty or out-of-range slot gives null and is skipped.
    if (Prepared()) {
        if (TiFill* now = SlotFill(fileActive_))
            now->FillPrepare();
    }
    ChangeNotice();
}

void TiItemImages::SetFlipHorz(bool value)
{
    flipHorz_ = value;
    // Only existing fills are updated here. Fills built later take the flag from flipHorz_ in
    // DoPrepareOn.
    for (const auto& fill : fills_) {
        if (fill)
            fill->Graphic()->SetMirrorOnLoad(value);
    }
    Invalidate(false);
}

void TiItemImages::SetFlipVert(bool value)
{
    flipVert_ = value;
    for (const auto& fill : fills_) {
        if (fill)
            fill->Graphic()->SetFlipOnLoad(value);
    }
    Invalidate(false);
}

TiPointReal TiItemImages::NaturalSize() const
{
    // The first non-empty slot with a positive size gives the natural size, not the active slot.
    // Slots [empty, 0x0, 32x16, 64x64] give 32x16; with no such slot the result is a default
    // point.
    for (const auto& fill : fills_) {
        if (!fill)
            continue;
        const TPoint size = fill->FillSize();
        if (size.X > 0 && size.Y > 0)
            return MakePointReal(size.X, size.Y);
    }
    return {};
}

void TiItemImages::BoundsUpdate()
{
    TiItem::BoundsUpdate();
    for (const auto& fill : fills_) {
        if (fill)
            FillPlace(*fill, *this);
    }
}

void TiItemImages::DoFrameRender()
{
    // Only the active slot is drawn. An empty or out-of-range index draws nothing.
    if (TiFill* fill = SlotFill(fileActive_))
        FillRender(*fill, *this);
}
