/*
 * Manages the life cycle and storage of TiBitmap. SetSize, SetStyle and SetStorage each release
 * the pixels and call Prepare, which works out the row layout from the style table, fills the info
 * block and then allocates plain memory or a DIB section. Wrap does the same field setup over
 * memory the bitmap does not own, for LockSurface and WrapMemory. Pixel access checks the clip
 * windows, shifts coordinates by the ClipRead origin and converts through the row reader and
 * writer. ConvertStyle builds a converted bitmap and swaps it in; decoding and quantising go
 * through the plugin registry.
 */
#include "imaging/iBitmaps.h"

#include "core/Exceptions.h"
#include "core/iColors.h"
#include "imaging/iBitmapsPlugins.h"
#include "imaging/iBitmapsRows.h"

#include <limits>
#include <new>
#include <utility>

namespace {

// Indexed by the style's enum value, so the order must match TiBitmapStyle; for example
// styleFacts[ibColor16] is {16, 65536}.
struct TStyleFacts {
    uint8_t BitsPerPixel;
    int32_t ColorCount;
};

// By style; ibNone has no pixels.
constexpr TStyleFacts styleFacts[] = {
    {0, 0},  {1, 2},      {4, 16},    {8, 256},        {1, 2},        {4, 16},
    {8, 256}, {16, 32768}, {16, 65536}, {24, 16777216}, {32, 16777216}};

bool KnownStyle(TiBitmapStyle style)
{
    return style > ibNone && style <= ibColor32;
}

bool GrayStyle(TiBitmapStyle style)
{
    return style >= ibGray1 && style <= ibGray8;
}

bool PalettedStyle(TiBitmapStyle style)
{
    return style >= ibPalette1 && style <= ibPalette8;
}

// Rounds the row up to whole 32-bit words. For 24 bits and width 5: (120 + 31) / 32 * 4 = 16
// bytes, which is 15 pixel bytes plus 1 byte of padding.
int64_t StandardRowBytes(int64_t bitsPerPixel, int64_t width)
{
    return (bitsPerPixel * width + 31) / 32 * 4;
}

// The bytes the pixels of a row occupy (1- and 4-bit styles: whole bytes only).
// Deliberate: a partly used last byte counts as padding, as the title computes it.
int64_t PixelBytes(int bitsPerPixel, int64_t width)
{
    // For 4 bits and width 5: 5 / 2 = 2 pixel bytes out of a 4-byte row, so the padding is 2,
    // although the third byte holds a pixel.
    return bitsPerPixel < 8 ? width / (8 / bitsPerPixel) : width * (bitsPerPixel / 8);
}

TRect WholeRect(int32_t width, int32_t height)
{
    return {0, 0, width, height};
}

bool InsideRect(int32_t x, int32_t y, const TRect& r)
{
    // The right and bottom edges are summed in 64 bits so that Left + Width cannot overflow int32.
    return x >= r.Left && y >= r.Top && int64_t(x) < int64_t(r.Left) + r.Width &&
           int64_t(y) < int64_t(r.Top) + r.Height;
}

} // namespace

// info_ exists for the whole life of the bitmap, so ResetInfo and Release overwrite *info_ without
// a null check; Swap trades the pointers, so both sides keep one.
TiBitmap::TiBitmap() : info_(std::make_unique<TiBitmapInfo>()) {}

TiBitmap::~TiBitmap()
{
    Release();
}

// --- Life cycle ---

void TiBitmap::SetSize(int32_t width, int32_t height)
{
    // When the size is unchanged the pixels are kept; any other value discards them.
    if (width == width_ && height == height_)
        return;
    Release();
    width_ = width;
    height_ = height;
    Prepare();
}

void TiBitmap::SetStyle(TiBitmapStyle style)
{
    if (style == style_)
        return;
    Release();
    style_ = style;
    Prepare();
}

void TiBitmap::SetStorage(TiBitmapStorage storage)
{
    if (storage == storage_)
        return;
    Release();
    storage_ = storage;
    Prepare();
}

void TiBitmap::Clear()
{
    // Release keeps the size and style, so Clear also resets them; a later Prepare then does
    // nothing until both are set again.
    Release();
    style_ = ibNone;
    width_ = 0;
    height_ = 0;
}

void TiBitmap::SetStyleFields(TiBitmapStyle style)
{
    // ibNone maps to 0 bits and 0 colours.
    bitsPerPixel_ = styleFacts[style].BitsPerPixel;
    colorCount_ = styleFacts[style].ColorCount;
}

void TiBitmap::Prepare()
{
    Release();
    // An empty size or an unknown style leaves the bitmap unprepared without an error, so size and
    // style may be set in either order.
    if (width_ <= 0 || height_ <= 0 || !KnownStyle(style_))
        return;
    SetStyleFields(style_);
    const int64_t rowBytes = StandardRowBytes(bitsPerPixel_, width_);
    const int64_t dataSize = rowBytes * height_;
    // Row and data sizes are kept as int32. For example, 32 bits at 30000 x 20000 is 2.4e9 bytes,
    // which exceeds int32 and throws.
    if (dataSize > std::numeric_limits<int32_t>::max()) {
        Release();
        throw Exception("can't allocate the bitmap memory");
    }
    rowBytes_ = int32_t(rowBytes);
    dataSize_ = int32_t(dataSize);
    rowPadding_ = int32_t(rowBytes - PixelBytes(bitsPerPixel_, width_));
    // ResetInfo reads the fields set above, and AllocateDIBSection builds the section from *info_,
    // so this call must come before allocation.
    ResetInfo();
    try {
        if (storage_ == bsDIBSection)
            AllocateDIBSection();
        else
            AllocatePixels();
    } catch (...) {
        // On any failure the objects already created are freed, the bitmap is left unprepared and
        // the exception passes on.
        Release();
        throw;
    }
    gray_ = GrayStyle(style_);
    paletted_ = PalettedStyle(style_);
    clipRead_ = WholeRect(width_, height_);
    clipWrite_ = clipRead_;
    prepared_ = true;
}

void TiBitmap::AllocatePixels()
{
    try {
        // make_unique of an array value-initialises it, so plain memory starts zeroed; bad_alloc
        // becomes the engine's Exception.
        memory_ = std::make_unique<uint8_t[]>(size_t(dataSize_));
    } catch (const std::bad_alloc&) {
        throw Exception("can't allocate the bitmap memory");
    }
    bits_ = memory_.get();
}

void TiBitmap::AllocateDIBSection()
{
    // The steps run in order: section, DC, selection, canvas. A failure at any step throws, and
    // the catch in Prepare frees what was already created.
    TiDeviceFactory& factory = DeviceFactory();
    dib_ = factory.CreateDIBSection(*info_);
    if (!dib_)
        throw Exception("can't allocate the DIB handle");
    dc_ = factory.CreateCompatibleDC();
    if (!dc_)
        throw Exception("can't create compatible DC");
    if (!dc_->Select(*dib_))
        throw Exception("can't select an object into DC");
    canvas_ = dc_->CreateCanvas();
    bits_ = dib_->Bits();
}

void TiBitmap::ResetInfo()
{
    *info_ = TiBitmapInfo();
    TiBitmapInfoHeader& header = info_->Header;
    header.Width = width_;
    // A negative height marks the rows as top-down in the DIB header convention.
    header.Height = -height_;
    header.BitCount = bitsPerPixel_;
    header.SizeImage = uint32_t(dataSize_);
    header.ClrUsed = uint32_t(colorCount_);
    header.ClrImportant = uint32_t(colorCount_);
    if (style_ == ibColor16) {
        // These are the 5-6-5 channel masks for red, green and blue, matching the layout of
        // ibColor16.
        header.Compression = biBitFields;
        info_->Colors[0] = 0xF800;
        info_->Colors[1] = 0x07E0;
        info_->Colors[2] = 0x001F;
    }
    // Gray styles describe their levels, and a fresh palette is a gray ramp.
    if (GrayStyle(style_) || PalettedStyle(style_)) {
        // Entry i is i * 255 / (count - 1), repeated into blue, green and red. With 16 colours,
        // entry 3 is 51 (0x333333) and entry 15 is 0xFFFFFF. Only gray and paletted styles reach
        // this loop, so count - 1 is at least 1.
        for (int i = 0; i < colorCount_; ++i)
            info_->Colors[i] = uint32_t(i * 255 / (colorCount_ - 1)) * 0x010101u;
    }
}

void TiBitmap::Release()
{
    if (surface_) {
        // A wrapped surface is unlocked first; bits_ pointed into it and is cleared further down.
        surface_->Unlock();
        surface_ = nullptr;
        surfaceDesc_ = TiSurfaceDesc();
    }
    // The canvas is bound to the DC, and the DC holds the section.
    canvas_.reset();
    dc_.reset();
    dib_.reset();
    // Only memory the bitmap allocated is freed; wrapped memory has no memory_ and is just
    // forgotten when bits_ is cleared.
    memory_.reset();
    bits_ = nullptr;
    bitsPerPixel_ = 0;
    colorCount_ = 0;
    dataSize_ = 0;
    rowBytes_ = 0;
    rowPadding_ = 0;
    gray_ = false;
    paletted_ = false;
    *info_ = TiBitmapInfo();
    clipRead_ = TRect();
    clipWrite_ = TRect();
    prepared_ = false;
}

void TiBitmap::Swap(TiBitmap& other)
{
    // Every field is exchanged, owned objects included, so in ConvertStyle the old pixels die with
    // the temporary.
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(storage_, other.storage_);
    std::swap(style_, other.style_);
    std::swap(bitsPerPixel_, other.bitsPerPixel_);
    std::swap(colorCount_, other.colorCount_);
    std::swap(dataSize_, other.dataSize_);
    std::swap(rowBytes_, other.rowBytes_);
    std::swap(rowPadding_, other.rowPadding_);
    std::swap(dib_, other.dib_);
    std::swap(dc_, other.dc_);
    std::swap(canvas_, other.canvas_);
    std::swap(surface_, other.surface_);
    std::swap(surfaceDesc_, other.surfaceDesc_);
    std::swap(gray_, other.gray_);
    std::swap(paletted_, other.paletted_);
    std::swap(memory_, other.memory_);
    std::swap(bits_, other.bits_);
    std::swap(info_, other.info_);
    std::swap(clipRead_, other.clipRead_);
    std::swap(clipWrite_, other.clipWrite_);
    std::swap(prepared_, other.prepared_);
}

// --- Clip windows ---

void TiBitmap::SetClipRead(const TRect& rect)
{
    if (!prepared_)
        throw Exception("can't clip-read set on not prepared bitmap");
    // The read window is cut to the bitmap. The write window is reset to the whole read window at
    // origin (0, 0), because it is relative to ClipRead.
    clipRead_ = RectIntersect(rect, WholeRect(width_, height_));
    clipWrite_ = WholeRect(clipRead_.Width, clipRead_.Height);
}

void TiBitmap::SetClipWrite(const TRect& rect)
{
    if (!prepared_)
        throw Exception("can't set clip-write on not prepared bitmap");
    clipWrite_ = RectIntersect(rect, WholeRect(clipRead_.Width, clipRead_.Height));
}

// --- Pixels ---

void TiBitmap::CheckPixelRead(int32_t x, int32_t y, const char* outside) const
{
    if (!prepared_)
        throw Exception("bitmap is not prepared to read pixel");
    // Reads are bounded by the size of the read window, not by the write window.
    if (!InsideRect(x, y, WholeRect(clipRead_.Width, clipRead_.Height)))
        throw Exception(outside);
    if (!KnownStyle(style_))
        throw Exception("can't read pixel from bitmap with unknown style");
}

uint8_t TiBitmap::GetPixelGray(int32_t x, int32_t y) const
{
    CheckPixelRead(x, y, "can't read pixel from out of bitmap");
    uint8_t gray;
    // The row reader converts the single pixel from any style to 8-bit gray; the coordinates are
    // shifted into bitmap space by the ClipRead origin.
    TiRowReader(*this, rfGray8).ReadInto(x + clipRead_.Left, y + clipRead_.Top, 1, &gray);
    return gray;
}

uint32_t TiBitmap::GetPixel(int32_t x, int32_t y) const
{
    CheckPixelRead(x, y, "can't read pixel from out of bitmap clip region");
    uint8_t pixel[4];
    TiRowReader(*this, rfColor32).ReadInto(x + clipRead_.Left, y + clipRead_.Top, 1, pixel);
    return LoadPixel32(pixel);
}

void TiBitmap::SetPixel(int32_t x, int32_t y, uint32_t color)
{
    if (!prepared_)
        throw Exception("bitmap is not prepared to write pixel");
    // Writes are bounded by ClipWrite, which is relative to the read window, and are then shifted
    // by the ClipRead origin just like reads.
    if (!InsideRect(x, y, clipWrite_))
        throw Exception("can't read pixel from out of bitmap clip region");
    if (!KnownStyle(style_))
        throw Exception("can't write pixel to bitmap with unknown style");
    uint8_t pixel[4];
    StorePixel32(pixel, color);
    TiRowWriter(*this, rfColor32).Write(pixel, x + clipRead_.Left, y + clipRead_.Top, 1);
}

uint32_t TiBitmap::PaletteColor(int index) const
{
    if (!paletted_)
        throw Exception("can't get palette color from non palette bitmap");
    if (index < 0 || index >= colorCount_)
        throw Exception("index out of bounds on bitmap palette color get");
    return info_->Colors[index];
}

void TiBitmap::SetPaletteColor(int index, uint32_t color)
{
    if (!paletted_)
        throw Exception("can't set palette color on non palette bitmap");
    if (index < 0 || index >= colorCount_)
        throw Exception("index out of bounds on bitmap palette color get");
    info_->Colors[index] = color;
    // A DIB section keeps its own colour table, so it is updated too; plain memory only uses
    // info_.
    if (dib_)
        dib_->SetColorTable(index, 1, &color);
}

int TiBitmap::NearestPaletteIndex(uint32_t color) const
{
    if (paletted_)
        return NearestPaletteEntry(info_->Colors, colorCount_, color);
    if (!gray_)
        throw Exception("finding nearest palette color needs gray or palette bitmap");
    // A gray style's "palette" is its gray levels.
    if (style_ == ibGray1)
        return ColorToBit(color);
    if (style_ == ibGray4)
        return ColorToGray4(color);
    return ColorToGray8(color);
}

// --- Style conversion ---

void TiBitmap::ConvertStyle(TiBitmapStyle style)
{
    if (style == style_)
        return;
    TiBitmap converted;
    // A fresh bitmap has no size, so SetStyle only records the style here. The quantiser receives
    // this unsized target, while other styles are sized and copied row by row.
    converted.SetStyle(style);
    if (PalettedStyle(style)) {
        const TiBitmapQuantizer quantize = BitmapQuantizer();
        if (!quantize)
            throw Exception("can't convert bitmap to a palette style without a colour quantizer");
        quantize(*this, converted, 0);
    } else {
        converted.SetSize(width_, height_);
        converted.CopyFrom(*this);
    }
    // The clip windows carry over before the swap, so coordinates mean the same after the
    // conversion.
    converted.clipRead_ = clipRead_;
    converted.clipWrite_ = clipWrite_;
    Swap(converted);
}

// --- Devices and surfaces ---

void TiBitmap::DrawToDC(TiDC& dc, int32_t x, int32_t y) const
{
    if (!prepared_)
        throw Exception("can't copy not prepared bitmap to dc");
    // When the pitch is standard, the info block describes bits_ as they are and the pixels are
    // drawn without a copy.
    if (rowBytes_ == StandardRowBytes(bitsPerPixel_, width_)) {
        dc.DrawDIB(x, y, *info_, bits_);
        return;
    }
    // Wrapped surface memory may have a pitch that the info block cannot
    // describe: hand over a copy with standard rows.
    TiBitmap copy;
    copy.SetStyle(style_);
    copy.SetSize(width_, height_);
    copy.CopyFrom(*this);
    dc.DrawDIB(x, y, copy.Info(), copy.Bits());
}

void TiBitmap::Wrap(TiBitmapStyle style, int32_t width, int32_t height, int32_t rowBytes, uint8_t* bits)
{
    // Wrap does not release anything itself; its callers do so first. memory_ stays empty, so the
    // bitmap never frees these bits.
    style_ = style;
    width_ = width;
    height_ = height;
    storage_ = bsMemory;
    SetStyleFields(style);
    rowBytes_ = rowBytes;
    // Computed in 64 bits. LockSurface and WrapMemory check that the product fits int32 before
    // calling.
    dataSize_ = int32_t(int64_t(rowBytes) * height);
    rowPadding_ = int32_t(rowBytes - PixelBytes(bitsPerPixel_, width));
    ResetInfo();
    bits_ = bits;
    gray_ = GrayStyle(style);
    paletted_ = PalettedStyle(style);
    clipRead_ = WholeRect(width, height);
    clipWrite_ = clipRead_;
    prepared_ = true;
}

bool TiBitmap::LockSurface(TiSurface& surface)
{
    // The bitmap is released first, so a failed lock leaves it unprepared.
    Release();
    TiSurfaceDesc desc;
    if (!surface.Lock(desc))
        return false;
    TiBitmapStyle style = ibNone;
    int bytesPerPixel = 0;
    switch (desc.BitCount) {
    case 16: style = ibColor16; bytesPerPixel = 2; break;
    case 24: style = ibColor24; bytesPerPixel = 3; break;
    case 32: style = ibColor32; bytesPerPixel = 4; break;
    default: break;
    }
    // Rows of 16- and 32-bit pixels must start on whole pixels.
    const int alignment = bytesPerPixel == 3 ? 1 : bytesPerPixel;
    const bool usable = desc.RGB && style != ibNone && desc.Bits && desc.Width > 0 && desc.Height > 0 &&
                        int64_t(desc.Pitch) >= int64_t(desc.Width) * bytesPerPixel &&
                        int64_t(desc.Pitch) * desc.Height <= std::numeric_limits<int32_t>::max() &&
                        desc.Pitch % alignment == 0 && reinterpret_cast<uintptr_t>(desc.Bits) % alignment == 0;
    if (!usable) {
        surface.Unlock();
        return false;
    }
    Wrap(style, desc.Width, desc.Height, desc.Pitch, desc.Bits);
    surface_ = &surface;
    surfaceDesc_ = desc;
    return true;
}

void TiBitmap::UnlockSurface()
{
    // Only a wrapped surface is released; an allocated bitmap is left as it is.
    if (surface_)
        Release();
}

void TiBitmap::WrapMemory(const TiBitmapInfo& info, uint8_t* bits)
{
    Release();
    const TiBitmapInfoHeader& header = info.Header;
    TiBitmapStyle style = ibNone;
    switch (header.BitCount) {
    case 1: style = ibPalette1; break;
    case 4: style = ibPalette4; break;
    case 8: style = ibPalette8; break;
    case 16:
        // A 16-bit block is read as 5-6-5 only with bit fields and a green mask of 0x07E0;
        // anything else is taken as 5-5-5.
        style = header.Compression == biBitFields && info.Colors[1] == 0x07E0 ? ibColor16 : ibColor15;
        break;
    case 24: style = ibColor24; break;
    case 32: style = ibColor32; break;
    default: break;
    }
    const int64_t width = header.Width;
    const int64_t height = header.Height < 0 ? -int64_t(header.Height) : header.Height;
    // The row size is derived from the bit count, since the info block gives no pitch.
    const int64_t rowBytes = StandardRowBytes(header.BitCount, width);
    if (style == ibNone || !bits || width <= 0 || height <= 0 ||
        rowBytes * height > std::numeric_limits<int32_t>::max())
        throw Exception("can't wrap memory of that pixel format");
    Wrap(style, int32_t(width), int32_t(height), int32_t(rowBytes), bits);
    // Wrap's ResetInfo has put in a gray ramp, so the caller's table replaces it afterwards: 2, 16
    // or 256 entries, according to the style.
    if (paletted_) {
        for (int i = 0; i < colorCount_; ++i)
            info_->Colors[i] = info.Colors[i];
    }
}

// --- Files ---

void TiBitmap::LoadFromStream(TStream& stream, int32_t number)
{
    // Decoding is done by the decoder registered in the plugin registry.
    LoadBitmapFromStream(*this, stream, number);
}
