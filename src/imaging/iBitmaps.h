#pragma once
// TiBitmap: the scene engine's general bitmap. Ten pixel styles from 1-bit
// gray to 32-bit colour with a transparency byte, rows stored top-down, in
// plain memory, in a DIB section, or wrapping the memory of a locked display
// surface. It converts between styles row by row, copies and blends through
// clip windows and resamples.
//
// Pixel values are colour values laid out as in memory: byte 0 blue, 1 green,
// 2 red, 3 alpha (0xAARRGGBB). An alpha byte is a transparency: 0 opaque,
// 255 invisible; a blend computes d := s + floor((d - s) * a / 256) per byte.
//
// Coordinates: ClipRead is the window through which pixels are read, and its
// top-left corner is the origin of every pixel coordinate, read or write.
// ClipWrite, relative to ClipRead, is the part that may be written.
//
// Misuse raises Exception with the texts the scene engine defines.

#include "core/Objects.h"
#include "core/iPoints.h"
#include "core/iRects.h"
#include "imaging/iBitmapsDevices.h"
#include "imaging/iBitmapsSurfaces.h"

#include <cstdint>
#include <memory>

class TStream;

enum TiBitmapStyle : uint8_t {
    ibNone,     // no pixels
    ibGray1,    // 1 bit: set = white; leftmost pixel in the high bit
    ibGray4,    // 4 bits: gray 0..15 (x 17 as 8-bit gray); leftmost in the high nibble
    ibGray8,    // 8 bits: gray
    ibPalette1, // 1-bit palette index
    ibPalette4, // 4-bit palette index
    ibPalette8, // 8-bit palette index
    ibColor15,  // 16 bits 5-5-5: blue 0-4, green 5-9, red 10-14, bit 15 zero
    ibColor16,  // 16 bits 5-6-5: blue 0-4, green 5-10, red 11-15
    ibColor24,  // blue, green, red
    ibColor32   // blue, green, red, alpha (transparency)
};

enum TiBitmapStorage : uint8_t {
    bsMemory,    // a plain block
    bsDIBSection // a DIB section selected into a memory DC, with a canvas
};

enum TiStretchMode : uint8_t {
    smSampled, // nearest pixels
    smFiltered // box filter when reducing, linear interpolation when enlarging
};

// How DrawBitmapTransparent and DrawFillRect let the pixels below show.
enum TiTransparency : uint8_t {
    trThreshold, // a pixel (or the fill colour) is written whole when its alpha byte is below 128
    trAlpha      // blended by its alpha byte; the destination's alpha byte stays
};

class TiBitmap : public TObject {
public:
    TiBitmap();
    ~TiBitmap() override;
    TiBitmap(const TiBitmap&) = delete;
    TiBitmap& operator=(const TiBitmap&) = delete;

    // --- State ---

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    TiBitmapStorage Storage() const { return storage_; }
    TiBitmapStyle Style() const { return style_; }
    uint8_t BitsPerPixel() const { return bitsPerPixel_; }
    int32_t ColorCount() const { return colorCount_; }
    int32_t DataSize() const { return dataSize_; }
    int32_t RowBytes() const { return rowBytes_; }
    // RowBytes minus the bytes the pixels of a row occupy (for 1- and 4-bit
    // styles the pixel bytes are counted as whole bytes only).
    int32_t RowPadding() const { return rowPadding_; }
    bool Gray() const { return gray_; }
    bool Paletted() const { return paletted_; }
    bool Prepared() const { return prepared_; }

    // The first pixel byte (top row), and the first byte of row y.
    uint8_t* Bits() { return bits_; }
    const uint8_t* Bits() const { return bits_; }
    uint8_t* ScanLine(int32_t y) { return bits_ + int64_t(rowBytes_) * y; }
    const uint8_t* ScanLine(int32_t y) const { return bits_ + int64_t(rowBytes_) * y; }

    // The palette of the paletted styles (ColorCount entries), else nullptr.
    // A fresh palette is a gray ramp from black to white.
    const uint32_t* PaletteColors() const { return paletted_ ? info_->Colors : nullptr; }
    // The info block describing the pixels (header, colour table).
    const TiBitmapInfo& Info() const { return *info_; }

    // DIB-section storage only (else nullptr).
    TiMemoryDC* DC() const { return dc_.get(); }
    TiDIBSection* DIB() const { return dib_.get(); }
    TiCanvas* Canvas() const { return canvas_.get(); }

    // While a locked surface is wrapped.
    TiSurface* Surface() const { return surface_; }
    const TiSurfaceDesc& SurfaceDesc() const { return surfaceDesc_; }

    TRect ClipRead() const { return clipRead_; }
    TRect ClipWrite() const { return clipWrite_; }

    // --- Life cycle ---

    // Each discards the pixels and prepares again when its value changes.
    void SetSize(int32_t width, int32_t height);
    void SetStyle(TiBitmapStyle style);
    void SetStorage(TiBitmapStorage storage);
    // Back to style ibNone and size 0 x 0.
    void Clear();
    // Allocates the pixels for the current size, style and storage (contents
    // zero); nothing when the size is empty or the style ibNone.
    void Prepare();
    // Frees the pixels and the device objects (a wrapped surface is unlocked
    // and forgotten); the bitmap keeps its size, style and storage.
    void Release();
    // Exchanges everything with other.
    void Swap(TiBitmap& other);

    // --- Clip windows ---

    // Clamped to the bitmap; ClipWrite becomes the whole read window.
    void SetClipRead(const TRect& rect);
    // Relative to ClipRead; cut to it.
    void SetClipWrite(const TRect& rect);

    // --- Pixels ---

    uint8_t GetPixelGray(int32_t x, int32_t y) const;
    uint32_t GetPixel(int32_t x, int32_t y) const;
    // Converted to the style (nearest entry for paletted styles).
    void SetPixel(int32_t x, int32_t y, uint32_t color);

    uint32_t PaletteColor(int index) const;
    // Also updates the DIB section's colour table.
    void SetPaletteColor(int index, uint32_t color);
    // The palette entry with the least sum of squared differences over blue,
    // green, red and alpha (the first on a tie). On gray styles: the gray
    // level of the colour in that style.
    int NearestPaletteIndex(uint32_t color) const;

    // --- Copies and blends ---

    // min(width) x min(height) pixels from (0, 0) of both, converting styles.
    void CopyFrom(const TiBitmap& source);
    // Clipped copy with style conversion: the source rectangle is cut to the
    // source's read window, the destination to this bitmap's write window.
    void DrawBitmap(const TiBitmap& source);
    void DrawBitmap(const TiBitmap& source, TPoint point);
    void DrawBitmap(const TiBitmap& source, const TRect& rect, TPoint point);
    // Every pixel of rect (cut to the write window) := color in this style.
    void DrawFillRect(uint32_t color);
    void DrawFillRect(uint32_t color, const TRect& rect);
    // The fill colour as a source pixel: written when its alpha byte is below
    // 128, or (ibColor32 only) blended by its alpha byte.
    void DrawFillRect(uint32_t color, const TRect& rect, TiTransparency transparency);
    // Both bitmaps ibColor32, clipped like DrawBitmap. trThreshold copies the
    // source pixels whose alpha byte is below 128; trAlpha blends each by its
    // alpha byte (0 copies the whole pixel, 255 leaves the destination).
    void DrawBitmapTransparent(const TiBitmap& source, const TRect& rect, TPoint point,
                               TiTransparency transparency = trThreshold);
    // Both bitmaps ibColor32: every pixel blended by alpha (255: nothing).
    void DrawBitmapTransparent(const TiBitmap& source, const TRect& rect, TPoint point, uint8_t alpha);
    // Paints color (its alpha byte a transparency) through an ibGray8 mask
    // into this ibColor32 bitmap; rect is a rectangle of the mask.
    void DrawColorMasked(uint32_t color, const TiBitmap& mask, TPoint point, const TRect& rect);
    // The ibGray8 mask becomes the alpha bytes of this ibColor32 bitmap where
    // both overlap (from the top-left); elsewhere alpha 255.
    void LoadAlpha(const TiBitmap& mask);
    // Pixels equal to key become color (ibColor24: blue, green and red
    // compared; ibColor32: the whole value).
    void PixelsReplace(uint32_t color, uint32_t key);
    void PixelsReplace(uint32_t color, uint32_t key, const TRect& rect);

    // --- Whole-bitmap operations ---

    // Resamples the whole bitmap into the whole of dest (smSampled or
    // smFiltered); between equal sizes a plain CopyFrom.
    void StretchTo(TiBitmap& dest, int mode) const;
    void Invert();
    void FlipVert();
    void FlipHorz();
    // Converts the pixels to style (into plain memory), keeping the clip
    // windows. Paletted styles go through the installed colour quantiser.
    void ConvertStyle(TiBitmapStyle style);

    // --- Devices, surfaces, files ---

    void DrawToDC(TiDC& dc, int32_t x, int32_t y) const;
    // Wraps the memory of a locked surface (16, 24 or 32 bits RGB). False,
    // and the surface unlocked, when it cannot be locked or wrapped.
    bool LockSurface(TiSurface& surface);
    void UnlockSurface();
    // Wraps somebody else's pixel memory laid out as the info block says
    // (1, 4, 8, 16, 24 or 32 bits; up to 8 bits paletted by its colour
    // table). Rows are taken in memory order, so a bottom-up picture appears
    // upside down. The memory must outlive the wrapping; Release forgets it.
    void WrapMemory(const TiBitmapInfo& info, uint8_t* bits);
    // Decodes an image from the stream's current position with the decoder
    // registered for its format (iBitmapsPlugins.h); number picks the page or
    // frame of formats that have several.
    void LoadFromStream(TStream& stream, int32_t number);

private:
    void Wrap(TiBitmapStyle style, int32_t width, int32_t height, int32_t rowBytes, uint8_t* bits);
    void AllocatePixels();
    void AllocateDIBSection();
    void SetStyleFields(TiBitmapStyle style);
    // The header for the current fields; the colour table a gray ramp for
    // gray and paletted styles, the channel masks for ibColor16.
    void ResetInfo();
    void CheckPixelRead(int32_t x, int32_t y, const char* outside) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    TiBitmapStorage storage_ = bsMemory;
    TiBitmapStyle style_ = ibNone;
    uint8_t bitsPerPixel_ = 0;
    int32_t colorCount_ = 0;
    int32_t dataSize_ = 0;
    int32_t rowBytes_ = 0;
    int32_t rowPadding_ = 0;
    std::unique_ptr<TiDIBSection> dib_;
    std::unique_ptr<TiMemoryDC> dc_;
    std::unique_ptr<TiCanvas> canvas_;
    TiSurface* surface_ = nullptr;
    TiSurfaceDesc surfaceDesc_;
    bool gray_ = false;
    bool paletted_ = false;
    std::unique_ptr<uint8_t[]> memory_;
    uint8_t* bits_ = nullptr;
    std::unique_ptr<TiBitmapInfo> info_;
    TRect clipRead_;
    TRect clipWrite_;
    bool prepared_ = false;
};
