/*
 * Manages the pixel memory of the page-engine buffers and loads pictures into them. SetSize takes
 * row-padded memory, builds a table of row pointers and, for drawing-target buffers, a canvas over
 * those pixels; FreeBuffer returns every size field to zero. Loading opens a file or loader stream
 * and picks a decoder by file name. The decoder either writes straight into the buffer through the
 * Destination callback or hands back rows that the subclass's LoadDecoded converts. TiBitmap24 and
 * TiBitmap8 differ in depth, row size and conversion: gray is spread over three channels, and
 * colour is reduced to one.
 */
#include "imaging/iBitmapsOld.h"

#include "core/Exceptions.h"
#include "core/ProblemReports.h"
#include "core/Streams.h"
#include "core/iColors.h"
#include "imaging/iBitmapsOldDecoders.h"
#include "platform/Canvases.h"
#include "resources/iLoaders.h"

#include <algorithm>
#include <cstring>

namespace {

TPixelFormat FormatOf(int bitsPerPixel)
{
    return bitsPerPixel == 8 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit;
}

int32_t RowBytesFor(int32_t width, int bitsPerPixel)
{
    // Bits per row rounded up to a 32-bit boundary, in 64 bits so wide rows cannot overflow; width
    // 5 at 24 bits gives (120 + 31) / 32 * 4 = 16 bytes.
    return static_cast<int32_t>((int64_t(width) * bitsPerPixel + 31) / 32 * 4);
}

} // namespace

// --- TiBitmapAbstract ---

TiBitmapAbstract::TiBitmapAbstract(int bitsPerPixel)
{
    info_.Header.BitCount = static_cast<uint16_t>(bitsPerPixel);
}

TiBitmapAbstract::~TiBitmapAbstract() = default;

void TiBitmapAbstract::SetSize(int32_t width, int32_t height)
{
    // An unchanged size keeps the pixels, View and ClipArea as they are.
    if (width == width_ && height == height_)
        return;
    // Freed before the size check, so a width or height below 1 leaves a fully empty buffer with
    // every size field at zero.
    FreeBuffer();
    if (width < 1 || height < 1)
        return;
    // Pixel memory is addressed with 32-bit sizes, as the bitmap header says.
    const int64_t dataSize = int64_t(RowBytesFor(width, info_.Header.BitCount)) * height;
    // Width 10000 at 24 bits gives 30000-byte rows, so height 100000 needs 3e9 bytes and throws;
    // the buffer is already freed and stays empty.
    if (int64_t(width) * 4 > INT32_MAX || dataSize > INT32_MAX)
        throw std::bad_alloc();
    width_ = width;
    height_ = height;
    info_.Header.Width = width;
    info_.Header.Height = height;
    // Both getters are virtual and read Width(), so width_ must be set before they are called.
    rowBytes_ = GetRowBytes();
    rowPadding_ = GetRowPadding();
    dataSize_ = rowBytes_ * height;
    info_.Header.SizeImage = static_cast<uint32_t>(dataSize_);
    view_ = MakeRect(0, 0, width, height);
    clipArea_ = view_;
    // A drawing target starts black, like a new device-independent bitmap;
    // plain memory is not cleared.
    memory_.reset(useDIBSection_ ? new uint8_t[dataSize_]() : new uint8_t[dataSize_]);
    bits_ = memory_.get();
    rows_.resize(height);
    for (int32_t row = 0; row < height; ++row)
        rows_[row] = bits_ + int64_t(row) * rowBytes_;
    if (useDIBSection_) {
        // Made after the memory so the canvas wraps the new pixels; FreeBuffer drops the canvas
        // before the memory it points into.
        dc_ = std::make_unique<TMemoryCanvas>(PixelRows());
    }
}

bool TiBitmapAbstract::IsEmpty() const
{
    return width_ < 1 || height_ < 1;
}

void TiBitmapAbstract::FreeBuffer()
{
    dc_.reset();
    memory_.reset();
    bits_ = nullptr;
    rows_.clear();
    width_ = height_ = 0;
    rowBytes_ = rowPadding_ = dataSize_ = 0;
    info_.Header.Width = info_.Header.Height = 0;
    info_.Header.SizeImage = 0;
    view_ = TRect();
    clipArea_ = TRect();
}

void TiBitmapAbstract::DrawToDC(TCanvas& canvas, int32_t x, int32_t y)
{
    if (IsEmpty() || !dc_)
        return;
    // SetView accepts any rectangle, so only the part inside the buffer is drawn.
    const TRect visible = RectIntersect(view_, MakeRect(0, 0, width_, height_));
    if (RectEmpty(visible))
        return;
    canvas.Draw(x, y, PixelRows(), visible);
}

TPixelRows TiBitmapAbstract::PixelRows() const
{
    if (IsEmpty())
        return TPixelRows();
    return TPixelRows::BottomUp(bits_, rowBytes_, width_, height_,
                                FormatOf(info_.Header.BitCount));
}

int32_t TiBitmapAbstract::VisibleWidth() const
{
    return IsEmpty() ? 0 : view_.Width;
}

int32_t TiBitmapAbstract::VisibleHeight() const
{
    return IsEmpty() ? 0 : view_.Height;
}

void TiBitmapAbstract::SetClipArea(const TRect& r)
{
    TRect clip = r;
    // For r = (-5, 3, 20, 10) Left becomes 0 and Width 15; a Left past the buffer is pulled back
    // and shrinks the width just the same.
    clip.Left = std::clamp(r.Left, 0, width_);
    clip.Top = std::clamp(r.Top, 0, height_);
    clip.Width -= std::abs(clip.Left - r.Left);
    clip.Height -= std::abs(clip.Top - r.Top);
    clipArea_ = clip;
}

TRect TiBitmapAbstract::VisibleRect() const
{
    return MakeRect(0, 0, VisibleWidth(), VisibleHeight());
}

// --- Loading ---

namespace {

// A picture that is named but cannot be read is left out by every caller;
// standard error says which one and why.
void LoadReporting(TiBitmapAbstract& picture, TStream& stream, const std::string& fileName,
                   const std::string& reportedName)
{
    try {
        // The problem is reported here and then rethrown, so the caller still sees the error.
        picture.LoadFromStream(stream, fileName);
    } catch (const std::exception& error) {
        ReportMissingMedia("picture", reportedName, ProblemLine(error));
        throw;
    }
}

} // namespace

void TiBitmapAbstract::LoadFromFile(const std::string& fileName)
{
    std::unique_ptr<TFileStream> stream;
    // A stream error on opening is reported and returns with the buffer unchanged; other
    // exceptions propagate.
    try {
        stream = std::make_unique<TFileStream>(fileName, TFileMode::fmOpenRead);
    } catch (const EStreamError&) {
        ReportMissingMedia("picture", fileName, MissingFileReason);
        return;
    }
    LoadReporting(*this, *stream, fileName, fileName);
}

void TiBitmapAbstract::LoadFromStream(TStream& stream, const std::string& fileName)
{
    if (stream.Size() == 0)
        return;
    const TiPageDecoder* decoder = ChoosePageDecoder(fileName);
    if (!decoder)
        return;
    TiDecodedImage image;
    // A picture in this buffer's own format is decoded straight into it.
    image.Destination = [this](int32_t width, int32_t height, int bitsPerPixel) -> uint8_t* {
        if (bitsPerPixel != info_.Header.BitCount)
            return nullptr;
        SetSize(width, height);
        return IsEmpty() ? nullptr : bits_;
    };
    (*decoder)(stream, image);
    // When InDestination is set, the pixels are already in place and nothing more is done.
    if (image.InDestination)
        return;
    const int64_t rowBytes = RowBytesFor(image.Width, image.BitsPerPixel);
    // Decoded rows must cover the padded layout; width 3 at 8 bits needs 4 bytes a row, so 8 bytes
    // for height 2.
    if (image.Width < 1 || image.Height < 1 ||
        int64_t(image.Bits.size()) < rowBytes * image.Height)
        return;
    LoadDecoded(image.Width, image.Height, image.BitsPerPixel, image.Bits.data());
}

void TiBitmapAbstract::LoadFromLoader(TiLoader& loader, const std::string& fileName)
{
    const TiLoaderStream stream = loader.OpenStreamHeld(fileName);
    if (stream)
        LoadReporting(*this, *stream, fileName, loader.Localize(fileName));
    else
        ReportMissingMedia("picture", loader.Localize(fileName), MissingFileReason);
}

void TiBitmapAbstract::TakeRows(int32_t width, int32_t height, const uint8_t* rows)
{
    SetSize(width, height);
    // Copies dataSize_ bytes as one block, so rows must have this buffer's padding.
    if (!IsEmpty())
        std::memcpy(bits_, rows, static_cast<size_t>(dataSize_));
}

// --- TiBitmap24 ---

TiBitmap24::TiBitmap24() : TiBitmapAbstract(24) {}

int32_t TiBitmap24::GetRowBytes() const
{
    return RowBytesFor(Width(), 24);
}

int32_t TiBitmap24::GetRowPadding() const
{
    // Equals RowBytes - 3 * width at 24 bits: width 5 gives 16 - 15 = 1 = 5 % 4.
    return Width() % 4;
}

void TiBitmap24::LoadDecoded(int32_t width, int32_t height, int bitsPerPixel,
                             const uint8_t* rows)
{
    if (bitsPerPixel == 24) {
        TakeRows(width, height, rows);
        return;
    }
    // A gray picture: every level becomes blue, green and red alike, as a
    // gray buffer draws itself into a colour one.
    TiBitmap8 gray;
    gray.SetSize(width, height);
    // Matches the size check in LoadFromStream, which used the same 8-bit row size.
    std::memcpy(gray.Bits(), rows, size_t(gray.DataSize()));
    SetSize(width, height);
    gray.Draw(*this, 0, 0);
}

// --- TiBitmap8 ---

TiBitmap8::TiBitmap8() : TiBitmapAbstract(8)
{
    TiBitmapInfo& info = MutableInfo();
    info.Header.ClrUsed = 256;
    info.Header.ClrImportant = 256;
    for (uint32_t i = 0; i < 256; ++i)
        info.Colors[i] = i * 0x010101u;
}

int32_t TiBitmap8::GetRowBytes() const
{
    return RowBytesFor(Width(), 8);
}

int32_t TiBitmap8::GetRowPadding() const
{
    // Width 5 gives 8 - 5 = 3 padding bytes.
    return RowBytes() - Width();
}

void TiBitmap8::LoadDecoded(int32_t width, int32_t height, int bitsPerPixel, const uint8_t* rows)
{
    if (bitsPerPixel == 8) {
        TakeRows(width, height, rows);
        return;
    }
    // A colour picture: each pixel's gray level (the mean, rounded).
    SetSize(width, height);
    // Source rows follow the 24-bit padded layout, so width 5 steps 16 bytes a row; both sides are
    // indexed in memory order, keeping the bottom-up order.
    const int32_t colorRowBytes = RowBytesFor(width, 24);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* pixel = rows + int64_t(row) * colorRowBytes;
        uint8_t* gray = Rows()[row];
        for (int32_t x = 0; x < width; ++x, pixel += 3)
            gray[x] = ColorToGray8(ColorPack(0, pixel[2], pixel[1], pixel[0]));
    }
}
