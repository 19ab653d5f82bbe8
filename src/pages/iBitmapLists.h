#pragma once
// TiBitmaps: a numbered sequence of pictures, such as the frames of an
// animation or their masks.
//
// FileNames is a name pattern in which every "#" stands for the number of a
// file. The files are numbered from 1 to FileCount, each number padded with
// zeros to as many digits as FileCount has: "frame#.png" with 23 files reads
// "frame01.png" to "frame23.png". A file that cannot be read leaves an empty
// entry, so the numbering of the others stays.
//
// A sequence holds either colour pictures or 8-bit masks; asking it for the
// other kind raises.

#include "imaging/iPersistents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiBitmap24;
class TiBitmap8;
class TiBitmapAbstract;

enum class TiBitmapsKind { bss24BitsColor, bss8BitsMask };

class TiBitmaps : public TiPersistent {
    HEARTH_CLASS(TiBitmaps, TiPersistent)
    explicit TiBitmaps(TiBitmapsKind kind = TiBitmapsKind::bss24BitsColor);
    ~TiBitmaps() override;

    // The name pattern; a new one is read at once when the sequence is loaded.
    const std::string& FileNames() const { return fileNames_; }
    void SetFileNames(const std::string& value);
    // How many files; a new count is read at once when loaded.
    uint16_t FileCount() const { return fileCount_; }
    void SetFileCount(uint16_t value);
    // A new kind unloads the sequence, and loads it again if it was loaded.
    TiBitmapsKind Kind() const { return kind_; }
    void SetKind(TiBitmapsKind kind);

    // The name of file number (counted from 1).
    std::string FileName(int number) const;
    // Entries read, empty ones included.
    int Count() const { return static_cast<int>(entries_.size()); }
    // The picture of an entry; an index past the end gives the last entry.
    // Null without entries and for an empty entry. Raises "TiBitmaps nie jest
    // typu bss24BitsColor." for a mask sequence.
    TiBitmap24* Bitmap(int index) const;
    // The same for a mask sequence; raises "TiBitmaps jest typu
    // bss24BitsColor." for a picture sequence.
    TiBitmap8* Mask(int index) const;

    // Reads every file (nothing when loaded already).
    void Load(TiLoader* loader) override;
    void Unload() override;

private:
    // A loaded sequence reads its files again and is redrawn.
    void ReadAgain();
    TiBitmapAbstract* Entry(int index) const;

    std::string fileNames_;
    uint16_t fileCount_ = 0;
    TiBitmapsKind kind_;
    std::vector<std::unique_ptr<TiBitmapAbstract>> entries_;
};
