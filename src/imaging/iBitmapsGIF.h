#pragma once
// GIF pictures for the scene engine: our own reader of the GIF format and its
// LZW decompressor. A file is a logical screen (TiGIFImage) holding frames
// (TiGIFItem), each an ibPalette8 bitmap with its palette and the settings its
// extension blocks gave it. Positions, delays, transparency and disposal are
// read but not applied: a load picks one frame.
//
// Damage is tolerated where a picture can still be shown: an unknown block
// ends the frame list, a wrong extension introducer ends the extension list,
// a sub-block running past the end of the data is shortened, and running out
// of codes ends the frame with the remaining pixels at index 0. Anything else
// raises the texts below.

#include "core/Objects.h"
#include "core/StringLists.h"
#include "imaging/iBitmaps.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TStream;
class TiGIFImage;

// A colour table: up to 256 red-green-blue triples as stored.
class TiGIFPalette {
public:
    // Every byte 0, no entries.
    void Clear();
    // 2^bits entries (bits above 8 count as 8).
    void SetBits(int bits);
    int Bits() const { return bits_; }
    int Count() const { return count_; }
    const uint8_t* Triple(int index) const { return &triples_[size_t(index) * 3]; }
    // Reads Count() triples; entries missing at the end of the data stay 0.
    void LoadFromStream(TStream& stream);
    // Stores the entries into the palette of a paletted bitmap; raises
    // "TiGIFPalette.CopyTo - non-palette bitmap" for any other.
    void CopyTo(TiBitmap& bitmap) const;

private:
    std::array<uint8_t, 256 * 3> triples_ {};
    int count_ = 0;
    int bits_ = 0;
};

// One frame.
class TiGIFItem : public TObject {
public:
    explicit TiGIFItem(TiGIFImage& image);

    TiGIFImage& Image() const { return image_; }
    TiBitmap& Bitmap() { return bitmap_; }

    // Back to a fresh frame (no pixels, delay 10).
    void Reset();
    // Reads the frame's extension blocks and then its image descriptor, colour
    // table and pixels. False when the extensions are not followed by an
    // image (the frame list ends there).
    bool LoadFromStream(TStream& stream);
    // Decodes the frame's LZW data sub-blocks into the bitmap.
    void Decompress(TStream& stream);

    TiGIFPalette Palette; // the local colour table
    uint16_t Left = 0;
    uint16_t Top = 0;
    bool Interlaced = false;
    bool HasLocalPalette = false;
    TStringList Comments;
    uint16_t Delay = 10; // hundredths of a second
    bool Transparent = false;
    uint8_t TransparentIndex = 0;
    uint8_t Disposal = 0; // 0..7
    uint16_t LoopCount = 0;

private:
    void ExtensionsGet(TStream& stream);
    void ExtensionGraphicControlLoad(TStream& stream);
    void ExtensionCommentLoad(TStream& stream);
    void ExtensionApplicationLoad(TStream& stream);
    void ExtensionNetscapeLoad(TStream& stream);
    void ImageDescriptorLoad(TStream& stream);

    TiGIFImage& image_;
    TiBitmap bitmap_;
};

// The logical screen and its frames.
class TiGIFImage : public TObject {
public:
    // The 13-byte header ("TiGIFHeader.LoadFromStream - invalid GIF
    // signature" unless it starts with "GIF"), the global colour table, then
    // the frames (ItemsLoad).
    void LoadFromStream(TStream& stream);
    void ItemsLoad(TStream& stream);

    int Count() const { return int(items_.size()); }
    TiGIFItem& Items(int index) { return *items_.at(size_t(index)); }

    // Books a frame's pixels against what one file may allocate in all;
    // raises "TiGIFItem.LoadFromStream - image too large" beyond it.
    void ClaimPixels(int64_t width, int64_t height);

    TiGIFPalette GlobalPalette;
    bool HasGlobalPalette = false;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t BackgroundIndex = 0;

private:
    std::vector<std::unique_ptr<TiGIFItem>> items_;
    int64_t pixelsClaimed_ = 0;
};

// Decodes the file at the stream's position and swaps its frame number
// (the last one when there are fewer) into bitmap; a file without frames
// leaves bitmap as it was.
void LoadGIF(TiBitmap& bitmap, TStream& stream, int32_t number);
