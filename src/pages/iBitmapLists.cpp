/*
 * Builds a numbered list of pictures from file names made by filling in a pattern, and hands out
 * its entries by clamped index. Setting the pattern or the count rereads a loaded list through
 * ReadAgain, which calls Reload and then Changed. Changing the kind unloads the list and, if it
 * was loaded, loads it again through GetLoader. Load works only on an unloaded list and keeps one
 * entry per file number, null where the file could not be read, so entry i always belongs to file
 * i+1. Bitmap and Mask check the kind before they cast the shared entry type.
 */
#include "pages/iBitmapLists.h"

#include "core/Exceptions.h"
#include "imaging/iBitmapsOld.h"
#include "pages/PictureFiles.h"
#include "components/Properties.h"

#include <algorithm>

namespace {

// Masks become 8-bit pictures; every other kind becomes a 24-bit picture.
std::unique_ptr<TiBitmapAbstract> NewPicture(TiBitmapsKind kind)
{
    if (kind == TiBitmapsKind::bss8BitsMask)
        return std::make_unique<TiBitmap8>();
    return std::make_unique<TiBitmap24>();
}

} // namespace

const TClassInfo& TiBitmaps::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiBitmaps>("TiBitmaps", {
        Property("FileNames", &TiBitmaps::FileNames, &TiBitmaps::SetFileNames),
        Property("FileCount", &TiBitmaps::FileCount, &TiBitmaps::SetFileCount),
    });
    return info;
}

TiBitmaps::TiBitmaps(TiBitmapsKind kind) : kind_(kind) {}

TiBitmaps::~TiBitmaps() = default;

void TiBitmaps::SetFileNames(const std::string& value)
{
    fileNames_ = value;
    ReadAgain();
}

void TiBitmaps::SetFileCount(uint16_t value)
{
    fileCount_ = value;
    ReadAgain();
}

void TiBitmaps::ReadAgain()
{
    // An unloaded list has nothing to refresh; the new pattern or count is used at the next Load.
    if (!Loaded())
        return;
    Reload();
    Changed();
}

void TiBitmaps::SetKind(TiBitmapsKind kind)
{
    if (kind == kind_)
        return;
    // Read before Unload, so the state before the change decides whether to load again.
    const bool wasLoaded = Loaded();
    Unload();
    kind_ = kind;
    if (wasLoaded)
        Load(GetLoader());
}

std::string TiBitmaps::FileName(int number) const
{
    // The pad width is the digit count of FileCount: with 23 files, number 5 becomes "05"; with
    // 100 files it becomes "005".
    const size_t digits = std::to_string(fileCount_).size();
    std::string text = std::to_string(number);
    if (text.size() < digits)
        text.insert(0, digits - text.size(), '0');
    std::string name;
    // Every '#' gets the whole padded number, so "a#b#" as number 7 of 9 gives "a7b7".
    for (char c : fileNames_) {
        if (c == '#')
            name += text;
        else
            name += c;
    }
    return name;
}

// --- Media ---

void TiBitmaps::Load(TiLoader* loader)
{
    // A second Load would append another copy of every entry.
    if (Loaded())
        return;
    // An empty pattern gives no entries, even with a nonzero FileCount.
    if (!fileNames_.empty()) {
        for (int number = 1; number <= fileCount_; ++number) {
            std::unique_ptr<TiBitmapAbstract> picture = NewPicture(kind_);
            // A failed read still pushes a null entry, so the numbering of the later files is
            // kept.
            if (!ReadPictureFile(*picture, loader, FileName(number)))
                picture.reset();
            entries_.push_back(std::move(picture));
        }
    }
    TiPersistent::Load(loader);
}

void TiBitmaps::Unload()
{
    entries_.clear();
    TiPersistent::Unload();
}

// --- Entries ---

TiBitmapAbstract* TiBitmaps::Entry(int index) const
{
    if (entries_.empty())
        return nullptr;
    // Count() is at least 1 here, so the clamp range is valid: with 3 entries, index -2 gives
    // entry 0 and index 9 gives entry 2.
    return entries_[size_t(std::clamp(index, 0, Count() - 1))].get();
}

TiBitmap24* TiBitmaps::Bitmap(int index) const
{
    if (kind_ != TiBitmapsKind::bss24BitsColor)
        throw Exception("TiBitmaps nie jest typu bss24BitsColor.");
    return static_cast<TiBitmap24*>(Entry(index));
}

TiBitmap8* TiBitmaps::Mask(int index) const
{
    // Any kind other than colour passes, so the entries here were made as 8-bit by NewPicture.
    if (kind_ == TiBitmapsKind::bss24BitsColor)
        throw Exception("TiBitmaps jest typu bss24BitsColor.");
    return static_cast<TiBitmap8*>(Entry(index));
}
