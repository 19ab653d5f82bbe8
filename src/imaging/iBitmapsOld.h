#pragma once
// The page engine's pixel buffers, in which every page is composed before it
// reaches the screen: TiBitmap24 (colour) and TiBitmap8 (gray: masks, alpha
// channels, gray pictures), with every drawing operation on them.
//
// Memory layout, which other code relies on: rows are bottom-up (Bits points
// at the bottom image row), each row padded to a multiple of 4 bytes, colour
// pixels stored blue, green, red. Coordinates given to the operations are
// top-down (y = 0 is the top row).
//
// Transparency: an "alpha" or mask byte of 0 draws the source fully, 255
// leaves the destination as it is; a blend stores s + floor((d - s) * a / 256)
// per byte. Colours are platform colours (TColor, red in the low byte; system
// colours are resolved).
//
// Nothing here reports an error: an empty buffer (source, mask or
// destination), an empty clip result, an unreadable file or an empty stream
// make an operation do nothing.

#include "core/Objects.h"
#include "core/iColors.h"
#include "core/iRects.h"
#include "imaging/iBitmapsDevices.h"
#include "platform/PixelRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TFont;
class TStream;
class TiLoader;

// A colour per band of DrawColorized.
using TiColors = std::vector<TColor>;

// One colour pixel as stored.
struct TiPixel24 {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    bool operator==(const TiPixel24&) const = default;
};

class TiBitmapAbstract : public TObject {
public:
    ~TiBitmapAbstract() override;
    TiBitmapAbstract(const TiBitmapAbstract&) = delete;
    TiBitmapAbstract& operator=(const TiBitmapAbstract&) = delete;

    // ((width * bits per pixel + 31) div 32) * 4.
    virtual int32_t GetRowBytes() const = 0;
    // Bytes after the last pixel of each row.
    virtual int32_t GetRowPadding() const = 0;
    // Nothing when the size is unchanged. Otherwise the pixels are dropped
    // and new memory is taken (not cleared; a drawing-target buffer starts
    // black); a width or height below 1 leaves the buffer empty. View and
    // ClipArea become the whole buffer.
    virtual void SetSize(int32_t width, int32_t height);
    virtual bool IsEmpty() const;
    virtual void FreeBuffer();
    // Copies the visible part to the canvas at (x, y). Drawing-target buffers
    // only.
    virtual void DrawToDC(TCanvas& canvas, int32_t x, int32_t y);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t RowBytes() const { return rowBytes_; }
    int32_t RowPadding() const { return rowPadding_; }
    int32_t DataSize() const { return dataSize_; }
    int BytesPerPixel() const { return info_.Header.BitCount / 8; }
    // The first byte of the pixel memory: the bottom image row.
    uint8_t* Bits() const { return bits_; }
    // Memory rows, the bottom image row first.
    uint8_t* const* Rows() const { return rows_.data(); }
    // The pixel memory as the platform's drawing operations take it.
    TPixelRows PixelRows() const;
    // The memory of top-down image row y.
    uint8_t* ScanLine(int32_t y) const { return rows_[height_ - 1 - y]; }
    const TiBitmapInfo& Info() const { return info_; }

    // True: the pixels can be drawn on through DC (text, copies from and to
    // canvases). Must be set before SetSize; it is read only when memory is
    // taken.
    bool UseDIBSection() const { return useDIBSection_; }
    void SetUseDIBSection(bool value) { useDIBSection_ = value; }
    // The drawing target over the pixels; null unless UseDIBSection.
    TCanvas* DC() const { return dc_.get(); }

    // The visible area; its origin moves every position in the clipping.
    const TRect& View() const { return view_; }
    void SetView(const TRect& view) { view_ = view; }
    int32_t VisibleWidth() const;
    int32_t VisibleHeight() const;
    // The whole picture as operations take it: (0, 0, visible width, visible height).
    TRect VisibleRect() const;
    // The area drawing into this buffer is limited to.
    const TRect& ClipArea() const { return clipArea_; }
    // Left and top are clamped into the buffer; the width and height lose
    // what the left and top moved.
    void SetClipArea(const TRect& r);

    // Decode a picture into the buffer, resizing it, with the decoder
    // registered for the file name's extension (iBitmapsOldDecoders.h). A
    // file that cannot be opened or an empty stream leave the buffer as it
    // is; an extension without a decoder and a decoder's error raise.
    void LoadFromFile(const std::string& fileName);
    void LoadFromStream(TStream& stream, const std::string& fileName);
    void LoadFromLoader(TiLoader& loader, const std::string& fileName);

protected:
    explicit TiBitmapAbstract(int bitsPerPixel);
    TiBitmapInfo& MutableInfo() { return info_; }
    // The decoded picture in this buffer's own format.
    virtual void LoadDecoded(int32_t width, int32_t height, int bitsPerPixel,
                             const uint8_t* rows) = 0;
    // Takes a clip area without the clamping of SetClipArea (copies of a buffer).
    void SetClipAreaAsIs(const TRect& r) { clipArea_ = r; }
    // Resizes and copies rows that have this buffer's layout, as one block.
    void TakeRows(int32_t width, int32_t height, const uint8_t* rows);

private:
    int32_t rowPadding_ = 0;
    int32_t rowBytes_ = 0;
    int32_t dataSize_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint8_t* bits_ = nullptr;
    std::unique_ptr<uint8_t[]> memory_;
    std::unique_ptr<TCanvas> dc_;
    bool useDIBSection_ = false;
    TiBitmapInfo info_;
    TRect view_;
    TRect clipArea_;
    std::vector<uint8_t*> rows_;
};

class TiBitmap8;

class TiBitmap24 : public TiBitmapAbstract {
public:
    TiBitmap24();

    int32_t GetRowBytes() const override;
    int32_t GetRowPadding() const override;

    // --- Copies (called on the source) ---

    void Draw(TiBitmap24& dest, const TRect& sourceRect, int32_t x, int32_t y) const;
    void Draw(TiBitmap24& dest, int32_t x, int32_t y) const;
    // dest gets this size, these pixels, View and ClipArea.
    void CloneTo(TiBitmap24& dest) const;

    // --- Fills ---

    void FillRect(const TRect& r, TColor color);
    // alpha 255: nothing; 0: FillRect; else the colour blended over.
    void FillRectAlpha(const TRect& r, TColor color, uint8_t alpha);
    void FillAlpha(TColor color, uint8_t alpha);

    // --- Blends (called on the destination) ---

    // alpha 0: a copy; 255: nothing.
    void DrawAlpha(const TiBitmap24& source, uint8_t alpha, int32_t x, int32_t y,
                   const TRect& sourceRect);
    void DrawAlpha(const TiBitmap24& source, uint8_t alpha, int32_t x, int32_t y);
    // The mask byte is the transparency of each pixel.
    void DrawMasked(const TiBitmap24& source, const TiBitmap8& mask, int32_t x, int32_t y,
                    const TRect& sourceRect, const TRect& maskRect);
    void DrawMasked(const TiBitmap24& source, const TiBitmap8& mask, int32_t x, int32_t y);
    // The mask's transparency raised by a positive alpha, lowered by a
    // negative one: 255 draws nothing, -255 copies the source.
    void DrawMaskedAlpha(const TiBitmap24& source, const TiBitmap8& mask, int32_t x, int32_t y,
                         const TRect& sourceRect, const TRect& maskRect, int16_t alpha);
    void DrawMaskedAlpha(const TiBitmap24& source, const TiBitmap8& mask, int32_t x, int32_t y,
                         int16_t alpha);
    // Paints the colour through the mask.
    void DrawColorMask(const TiBitmap8& mask, TColor color, int32_t x, int32_t y,
                       const TRect& maskRect);
    void DrawColorMask(const TiBitmap8& mask, TColor color, int32_t x, int32_t y);
    // Writes colour * mask / 256.
    void DrawColorScaled(const TiBitmap8& mask, TColor color, int32_t x, int32_t y,
                         const TRect& maskRect);
    void DrawColorScaled(const TiBitmap8& mask, TColor color, int32_t x, int32_t y);
    // Copies the source pixels that differ from the key colour.
    void DrawTransparent(const TiBitmap24& source, TColor key, int32_t x, int32_t y,
                         const TRect& sourceRect);
    void DrawTransparent(const TiBitmap24& source, TColor key, int32_t x, int32_t y);
    // Recolours a gray picture: the mask holds one picture-sized band per
    // colour, stacked from the top; each band's weight multiplies the picture
    // by its colour (white for a band without a colour).
    void DrawColorized(const TiBitmap24& source, const TiBitmap8& bands, int32_t x, int32_t y,
                       const TRect& sourceRect, const TiColors& colors);

    // --- Filters, in place, within ClipArea ---

    void Grayscale(const TRect& r);
    void Grayscale();
    void Invert(const TRect& r);
    void Invert();
    // Amounts -255..255 per channel (each used as a byte).
    void AddRGB(int red, int green, int blue, const TRect& r);
    void AddRGB(int red, int green, int blue);
    void Contrast(int red, int green, int blue, const TRect& r);
    void Contrast(int red, int green, int blue);
    void Lightness(int red, int green, int blue, const TRect& r);
    void Lightness(int red, int green, int blue);
    // 255: unchanged; 0: gray; below 255 toward gray, above 256 away from it.
    void Saturation(int amount, const TRect& r);
    void Saturation(int amount);

    // --- Whole-buffer operations ---

    void MirrorHorz();
    // Each pixel := the truncated mean of an n x n block of the source,
    // counted from the source's bottom-left corner; the source must be at
    // least n times as large.
    void Downsample(const TiBitmap24& source, int n);
    // The pixel at (x, y); result stays as it is outside the buffer.
    void PixelAt(int32_t x, int32_t y, TiPixel24& result) const;
    // A line that inverts the pixels under it, its last pixel left out,
    // within ClipArea.
    void DrawInvertLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // --- Canvases, text, clipboard, screen ---

    void DrawRectToDC(TCanvas& canvas, const TRect& sourceRect, int32_t x, int32_t y);
    // Nearest-pixel stretch of sourceRect onto destRect.
    void StretchToDC(TCanvas& canvas, const TRect& sourceRect, const TRect& destRect);
    // Copies the canvas's pixels of sourceRect to (x, y). Drawing-target
    // buffers only.
    void CopyFromDC(TCanvas& canvas, const TRect& sourceRect, int32_t x, int32_t y);
    // Becomes a picture of that part of the screen. Drawing-target buffers only.
    void CaptureScreen(const TRect& r);
    // Puts the visible part on the clipboard as a 24-bit picture.
    void CopyToClipboard() const;
    // Text with a transparent background, within ClipArea. Drawing-target
    // buffers only.
    void TextOut(int32_t x, int32_t y, const std::string& text, const TFont& font);
    // Formatted text in r: alignment 0 left, 1 centre, 2 right.
    void DrawText(const TRect& r, const std::string& text, const TFont& font, int alignment,
                  bool singleLine, bool wordWrap);
    // The size the text needs, formatted from the given width (the height
    // starts at 1).
    void MeasureText(int32_t& width, int32_t& height, const std::string& text, const TFont& font,
                     int alignment, bool singleLine, bool wordWrap);

protected:
    void LoadDecoded(int32_t width, int32_t height, int bitsPerPixel, const uint8_t* rows) override;
};

class TiBitmap8 : public TiBitmapAbstract {
public:
    TiBitmap8();

    int32_t GetRowBytes() const override;
    int32_t GetRowPadding() const override;
    // The gray ramp of the header: entry i is blue, green and red i (in the
    // layout of a colour value).
    const uint32_t* Palette() const { return Info().Colors; }

    // Called on the source.
    void Draw(TiBitmap8& dest, const TRect& sourceRect, int32_t x, int32_t y) const;
    void Draw(TiBitmap8& dest, int32_t x, int32_t y) const;
    // Each gray byte v becomes blue v, green v, red v.
    void Draw(TiBitmap24& dest, const TRect& sourceRect, int32_t x, int32_t y) const;
    void Draw(TiBitmap24& dest, int32_t x, int32_t y) const;

    // Every byte of the memory, padding included.
    void Fill(uint8_t value);
    void Invert(const TRect& r);
    void Invert();
    void MirrorHorz();
    void Rotate180();
    // This := source turned 90 degrees counter-clockwise.
    void RotateLeft(const TiBitmap8& source);
    // The source must be exactly n times this size in both directions.
    void Downsample(const TiBitmap8& source, int n);
    // 0 outside the buffer.
    uint8_t PixelAt(int32_t x, int32_t y) const;
    // The 3 x 3 neighbourhood summed, the centre 8 times, outside pixels skipped.
    int32_t NeighbourSum(int32_t x, int32_t y) const;
    // The smallest rectangle holding every pixel other than background; width
    // and height 0 when there is none.
    TRect ContentBounds(uint8_t background) const;

protected:
    void LoadDecoded(int32_t width, int32_t height, int bitsPerPixel, const uint8_t* rows) override;
};
