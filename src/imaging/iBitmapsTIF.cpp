/*
 * Decodes one TIFF page from a stream into a TiBitmap, using the TIFF library over an in-memory
 * copy of the bytes. TTiffReader reads the rest of the stream into a TTiffFile and opens it
 * through client callbacks, with the library's messages silenced and its allocations capped.
 * SelectPage must come first, because every tag belongs to a directory. ReadLayout turns the tags
 * into a TTiffLayout, and StyleOf and CompressionFamily turn that into the bitmap style and the
 * reported compression. LoadTIF then uses the library's RGBA conversion or copies stored rows
 * through TRowStore (per scanline for fax, per strip otherwise); LoadTIFColor always converts.
 */
#include "imaging/iBitmapsTIF.h"

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "core/iColors.h"
#include "imaging/ImageDecoding.h"
#include "imaging/iBitmaps.h"
#include "imaging/iBitmapsRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <tiffio.h>

namespace {

// The most the library may allocate at once for one picture's strips, tiles
// and tables (a damaged file can claim anything).
constexpr tmsize_t MaxLibraryAllocation = 256 * 1024 * 1024;

// --- The picture as the library's file ---

// The library reads the picture from memory: the bytes from the stream's
// position on, mapped whole (the library reads tiles and strips in place).
struct TTiffFile {
    // Position is the read offset that ReadProc and SeekProc share; a seek may leave it past the
    // end of Bytes.
    std::string Bytes;
    size_t Position = 0;
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<TTiffFile*>(handle);
    // Copies no more than what lies beyond Position, and a negative size counts as zero. For
    // example, with 100 bytes, Position 90 and size 20, 10 bytes are copied; with Position beyond
    // the end, 0 are.
    const size_t count = std::min(size_t(std::max<tmsize_t>(size, 0)),
                                  file->Bytes.size() - std::min(file->Position, file->Bytes.size()));
    std::memcpy(buffer, file->Bytes.data() + file->Position, count);
    file->Position += count;
    return tmsize_t(count);
}

// The file is opened with "r", so every write is answered with failure.
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<TTiffFile*>(handle);
    // SEEK_SET and any unknown whence both count from 0. A result above INT64_MAX is refused with
    // -1 and Position is left unchanged; seeking past the end is allowed, and a read there returns
    // 0.
    const uint64_t base = whence == SEEK_CUR ? file->Position : whence == SEEK_END ? file->Bytes.size() : 0;
    const uint64_t position = base + offset;
    if (position > uint64_t(INT64_MAX))
        return static_cast<toff_t>(-1);
    file->Position = size_t(position);
    return position;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<TTiffFile*>(handle)->Bytes.size(); }

// Hands the library the string's own buffer. It stays valid while the reader lives, because file_
// is a member that is not resized after the open.
int MapProc(thandle_t handle, void** base, toff_t* size)
{
    auto* file = static_cast<TTiffFile*>(handle);
    *base = file->Bytes.data();
    *size = file->Bytes.size();
    return 1;
}

// Nothing to release: the mapped memory belongs to file_.
void UnmapProc(thandle_t, void*, toff_t) {}

// Messages are not shown to anyone: the reader raises its own texts.
int Silence(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Clears the process-wide handlers once only, through call_once, so concurrent readers do not
// race. Each open then installs Silence through its options instead.
void SilenceGlobalHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

// An open picture, closed with the reader.
class TTiffReader {
public:
    // file_ is declared before tiff_, so it is filled before the open that receives &file_. When
    // the open fails the constructor throws, the destructor never runs, and a null handle is never
    // closed.
    explicit TTiffReader(TStream& stream) : file_ {stream.ReadRest()}
    {
        SilenceGlobalHandlers();
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, Silence, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, Silence, nullptr);
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, MaxLibraryAllocation);
        tiff_ = TIFFClientOpenExt("stream", "r", &file_, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                  MapProc, UnmapProc, options);
        TIFFOpenOptionsFree(options);
        if (!tiff_)
            throw Exception("tif - TIFFOpen failed");
    }
    ~TTiffReader() { TIFFClose(tiff_); }
    TTiffReader(const TTiffReader&) = delete;
    TTiffReader& operator=(const TTiffReader&) = delete;

    TIFF* Handle() const { return tiff_; }

    void SelectPage(int32_t page)
    {
        // Negative pages are refused before the cast to tdir_t, which would otherwise turn -1 into
        // a huge directory number. A page beyond the last makes the library fail, and that also
        // throws.
        if (page < 0 || !TIFFSetDirectory(tiff_, static_cast<tdir_t>(page)))
            throw Exception("tif - TIFFSetDirectory failed");
    }

    template<class T>
    T Tag(uint32_t tag, T absent) const
    {
        // TIFFGetField writes through a T*, so T must be the type the library uses for that tag
        // (uint16_t for photometric, uint32_t for width). A tag the file lacks yields absent.
        T value {};
        return TIFFGetField(tiff_, tag, &value) ? value : absent;
    }

private:
    TTiffFile file_;
    TIFF* tiff_ = nullptr;
};

// --- What the tags say ---

constexpr uint16_t FaxCompressions[] = {COMPRESSION_CCITTRLE, COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX4,
                                        COMPRESSION_CCITTRLEW};

// Pages with these compressions are read scanline by scanline, and their black-is-zero photometric
// is reinterpreted in ReadLayout.
bool IsFax(uint16_t compression)
{
    return std::find(std::begin(FaxCompressions), std::end(FaxCompressions), compression) != std::end(FaxCompressions);
}

// Zero sizes are refused here. The sizes then go to CheckImageSize, with "tif - " as the prefix of
// its messages.
void CheckPictureSize(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        throw Exception("tif - empty image");
    CheckImageSize("tif - ", width, height);
}

// SamplesPerPixel comes from the scanline size, not from the samples tag. BitCount is capped at
// 24. RGBARoute sends the page through the library's conversion instead of the row copy.
struct TTiffLayout {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint16_t Photometric = 0;
    uint16_t Compression = COMPRESSION_NONE;
    uint16_t BitsPerSample = 1;
    uint16_t Planar = PLANARCONFIG_CONTIG;
    int SamplesPerPixel = 1;
    int BitCount = 1;
    bool RGBARoute = false;
};

void ReadResolution(const TTiffReader& tiff, TiTIFOptions& options)
{
    // Centimetre resolutions are scaled to dots per inch (118.11 per cm × 2.54 gives 300); any
    // other unit, or no unit tag, counts as inches. Only tags present overwrite options, so the 72
    // defaults otherwise stay.
    const double scale = tiff.Tag<uint16_t>(TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) == RESUNIT_CENTIMETER ? 2.54 : 1;
    float resolution = 0;
    if (TIFFGetField(tiff.Handle(), TIFFTAG_XRESOLUTION, &resolution))
        options.XResolution = resolution * scale;
    if (TIFFGetField(tiff.Handle(), TIFFTAG_YRESOLUTION, &resolution))
        options.YResolution = resolution * scale;
}

TTiffLayout ReadLayout(const TTiffReader& tiff, TiTIFOptions& options)
{
    TTiffLayout layout;
    layout.Width = tiff.Tag<uint32_t>(TIFFTAG_IMAGEWIDTH, 0);
    layout.Height = tiff.Tag<uint32_t>(TIFFTAG_IMAGELENGTH, 0);
    CheckPictureSize(layout.Width, layout.Height);
    layout.Photometric = tiff.Tag<uint16_t>(TIFFTAG_PHOTOMETRIC, 0);
    layout.Compression = tiff.Tag<uint16_t>(TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    layout.BitsPerSample = tiff.Tag<uint16_t>(TIFFTAG_BITSPERSAMPLE, 1);
    layout.Planar = tiff.Tag<uint16_t>(TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    ReadResolution(tiff, options);
    if (layout.Compression == COMPRESSION_LZW)
        throw Exception("tif - lzw compression not supported");
    // JPEG, tiles, separated (CMYK) or YCbCr colour, samples above 8 bits, and separate planes
    // (PLANARCONFIG_SEPARATE exceeds CONTIG) all go to the library's conversion, since TRowStore
    // only copies packed rows.
    layout.RGBARoute = layout.Compression == COMPRESSION_JPEG || TIFFIsTiled(tiff.Handle()) ||
                       layout.Photometric == PHOTOMETRIC_SEPARATED || layout.Photometric == PHOTOMETRIC_YCBCR ||
                       layout.BitsPerSample > 8 || layout.Planar > PLANARCONFIG_CONTIG;
    // Bytes a pixel, really; a damaged file may claim any number.
    const double samples = double(TIFFScanlineSize64(tiff.Handle())) / layout.Width;
    // This is bytes per pixel rounded, clamped to 1..65535. For example, RGB at width 100 has a
    // 300-byte scanline and gives 3. A 1-bit row of 13 bytes gives 0.13, rounded to 0 and clamped
    // to 1; a 4-bit row of 50 bytes gives 0.5, rounded to 1.
    layout.SamplesPerPixel = int(std::clamp<double>(std::round(samples), 1, 65535));
    // Bits per sample times that figure, capped at 24: 8 × 3 gives 24, 8 × 4 gives 32 and is
    // capped to 24, 4 × 1 gives 4. A 2-bit page gives 2 and is refused just below.
    layout.BitCount = int(std::min<int64_t>(int64_t(layout.BitsPerSample) * layout.SamplesPerPixel, 24));
    if (layout.BitCount != 1 && layout.BitCount != 4 && layout.BitCount != 8 && layout.BitCount != 24)
        throw Exception("tif - unsupported bit count: " + std::to_string(layout.BitCount));
    // Fax pages tagged black-is-zero are treated as white-is-zero, so LoadTIF inverts them like
    // other white-is-zero pages.
    if (IsFax(layout.Compression) && layout.Photometric == PHOTOMETRIC_MINISBLACK)
        layout.Photometric = PHOTOMETRIC_MINISWHITE;
    return layout;
}

// A 24-bit gray page fails with the caller's prefix, for example "tif - photometric=0 and bps=24
// not supported".
TiBitmapStyle GrayStyle(int bitCount, const char* unsupported)
{
    switch (bitCount) {
    case 1: return ibGray1;
    case 4: return ibGray4;
    case 8: return ibGray8;
    }
    throw Exception(unsupported + std::to_string(bitCount) + " not supported");
}

TiBitmapStyle StyleOf(const TTiffLayout& layout)
{
    switch (layout.Photometric) {
    case PHOTOMETRIC_MINISWHITE: return GrayStyle(layout.BitCount, "tif - photometric=0 and bps=");
    case PHOTOMETRIC_MINISBLACK: return GrayStyle(layout.BitCount, "tif - that photometric=1 and bps=");
    // Palettes with fewer than 5 bits per sample become 4-bit palettes. RGB and every other
    // photometric value, including those read through the RGBA route, become 24-bit colour.
    case PHOTOMETRIC_PALETTE: return layout.BitsPerSample < 5 ? ibPalette4 : ibPalette8;
    default: return ibColor24;
    }
}

TiTIFCompression CompressionFamily(const TTiffReader& tiff, uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE: return tcNone;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW: return tcFaxRLE;
    case COMPRESSION_CCITTFAX3:
        // Without tag 292 the options count as 0, which means one-dimensional Group 3. An unknown
        // compression throws here, after ReadLayout but before any pixel is read.
        return tiff.Tag<uint32_t>(TIFFTAG_GROUP3OPTIONS, 0) & GROUP3OPT_2DENCODING ? tcFaxGroup3_2D : tcFaxGroup3;
    case COMPRESSION_CCITTFAX4: return tcFaxGroup4;
    case COMPRESSION_JPEG: return tcJPEG;
    case COMPRESSION_PACKBITS: return tcPackBits;
    case COMPRESSION_DEFLATE: return tcDeflate;
    }
    throw Exception("tif - unsupported compression tag: " + std::to_string(compression));
}

// The colour map's 16-bit channels, taken as they are when every entry fits
// a byte (writers that stored bytes), else scaled from 0..65535.
void LoadColorMap(const TTiffReader& tiff, const TTiffLayout& layout, TiBitmap& bitmap)
{
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    // Only palettes of at most 8 bits are loaded. The count is limited by both 2^bits and the
    // bitmap's palette, so no index can exceed the bitmap's palette.
    if (layout.BitsPerSample > 8 || !TIFFGetField(tiff.Handle(), TIFFTAG_COLORMAP, &red, &green, &blue))
        return;
    const int count = std::min(1 << layout.BitsPerSample, bitmap.ColorCount());
    // If any entry exceeds 255, every entry is scaled: 65535 becomes 255 and 32768 becomes 127. If
    // none does, each value is used as a byte.
    bool wide = false;
    for (int i = 0; i < count; ++i)
        wide = wide || red[i] > 255 || green[i] > 255 || blue[i] > 255;
    const auto channel = [wide](uint16_t value) {
        return static_cast<uint8_t>(wide ? value * 255u / 65535u : value);
    };
    for (int i = 0; i < count; ++i)
        bitmap.SetPaletteColor(i, ColorPack(0, channel(red[i]), channel(green[i]), channel(blue[i])));
}

// --- Reading the pixels ---

// Row y of the bitmap from one stored row of the picture.
class TRowStore {
public:
    // layout_ is kept by reference, so the store must not outlive the layout; in LoadTIF both are
    // locals. colors_ holds 4 bytes per pixel for the colour path, and values_ holds one byte per
    // pixel for the index path.
    TRowStore(TiBitmap& bitmap, const TTiffLayout& layout)
        : bitmap_(bitmap), layout_(layout), writer_(bitmap, rfColor32),
          colors_(static_cast<size_t>(bitmap.Width()) * 4), values_(static_cast<size_t>(bitmap.Width()))
    {
    }

    void Store(int32_t y, const uint8_t* row, tmsize_t bytes)
    {
        const int32_t width = bitmap_.Width();
        const int samples = layout_.SamplesPerPixel;
        // Only whole pixels within the row's bytes are written. For example, width 100, 300 bytes
        // and 3 samples write 100 pixels; a 250-byte row writes 83.
        if (samples >= 3) {
            // Red, green and blue samples (any further ones ignored).
            const int32_t count = std::min<int64_t>(width, bytes / samples);
            for (int32_t x = 0; x < count; ++x)
                StorePixel32(&colors_[size_t(x) * 4], ColorPack(0, row[x * samples], row[x * samples + 1],
                                                                 row[x * samples + 2]));
            writer_.Write(colors_.data(), 0, y, count);
        } else if (layout_.BitCount == 1 && bitmap_.BitsPerPixel() == 4) {
            // A two-colour palette picture in a 16-colour bitmap.
            const int32_t count = std::min<int64_t>(width, bytes * 8);
            // StyleOf makes a 1-bit palette page ibPalette4, so each bit is widened to a 4-bit
            // index. Bits are taken most significant first: x = 10 reads byte 1 shifted right by
            // 5.
            for (int32_t x = 0; x < count; ++x)
                values_[size_t(x)] = row[x >> 3] >> (7 - (x & 7)) & 1;
            WritePixelValues(bitmap_, 0, y, count, values_.data());
        } else {
            // Gray and palette rows of 1, 4 or 8 bits are copied byte for byte, cut to the
            // bitmap's row length.
            std::memcpy(bitmap_.ScanLine(y), row, size_t(std::min<tmsize_t>(bytes, bitmap_.RowBytes())));
        }
    }

private:
    TiBitmap& bitmap_;
    const TTiffLayout& layout_;
    TiRowWriter writer_;
    std::vector<uint8_t> colors_;
    std::vector<uint8_t> values_;
};

// The library's own conversion of any picture to red, green and blue, rows
// bottom first.
void ReadRGBA(const TTiffReader& tiff, TiBitmap& bitmap)
{
    // The raster holds width × height 32-bit pixels filled by the library; the final 0 is its
    // stop-on-error flag, turned off.
    const int32_t width = bitmap.Width(), height = bitmap.Height();
    std::vector<uint32_t> raster(size_t(width) * size_t(height));
    if (!TIFFReadRGBAImage(tiff.Handle(), uint32_t(width), uint32_t(height), raster.data(), 0))
        throw Exception("tif - TIFFReadRGBAImage failed");
    std::vector<uint8_t> colors(size_t(width) * 4);
    TiRowWriter writer(bitmap, rfColor32);
    for (int32_t row = 0; row < height; ++row) {
        const uint32_t* pixels = raster.data() + size_t(row) * size_t(width);
        for (int32_t x = 0; x < width; ++x)
            StorePixel32(&colors[size_t(x) * 4],
                         ColorPack(0, uint8_t(TIFFGetR(pixels[x])), uint8_t(TIFFGetG(pixels[x])),
                                   uint8_t(TIFFGetB(pixels[x]))));
        // The raster's rows run bottom first, so raster row r goes to bitmap row height-1-r. With
        // height 10, raster row 0 becomes bitmap row 9.
        writer.Write(colors.data(), 0, height - 1 - row, width);
    }
}

void ReadScanlines(const TTiffReader& tiff, TiBitmap& bitmap, TRowStore& store)
{
    // The buffer has at least one byte even when the library reports a zero scanline size. Rows
    // are requested in increasing order, which the library's scanline interface needs for
    // compressed data.
    std::vector<uint8_t> row(size_t(std::max<tmsize_t>(TIFFScanlineSize(tiff.Handle()), 1)));
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        if (TIFFReadScanline(tiff.Handle(), row.data(), uint32_t(y), 0) < 0)
            throw Exception("tif - TIFFReadScanline failed");
        store.Store(y, row.data(), tmsize_t(row.size()));
    }
}

void ReadStrips(const TTiffReader& tiff, TiBitmap& bitmap, TRowStore& store)
{
    // Rows per strip come with the library's default when the tag is absent. The value is clamped
    // to 1..height, so 0 or 2^32-1 still give sane strip tops.
    const tmsize_t rowBytes = TIFFScanlineSize(tiff.Handle());
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tiff.Handle(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, uint32_t(bitmap.Height()));
    std::vector<uint8_t> strip(size_t(std::max<tmsize_t>(TIFFStripSize(tiff.Handle()), 1)));
    for (uint32_t index = 0; index < TIFFNumberOfStrips(tiff.Handle()); ++index) {
        const tmsize_t got = TIFFReadEncodedStrip(tiff.Handle(), index, strip.data(), tmsize_t(strip.size()));
        if (got < 0)
            throw Exception("tif - TIFFReadEncodedStrip failed");
        const int64_t top = int64_t(index) * rowsPerStrip;
        // Only whole rows within the decoded bytes are stored, and rows at or beyond the picture's
        // height are dropped. With height 10 and 4 rows per strip, strip 2 starts at row 8 and
        // stores rows 8 and 9. Short strips leave their missing rows as ResetBitmap left them.
        for (int64_t row = 0; rowBytes > 0 && (row + 1) * rowBytes <= got && top + row < bitmap.Height(); ++row)
            store.Store(int32_t(top + row), strip.data() + row * rowBytes, rowBytes);
    }
}

} // namespace

void LoadTIF(TiBitmap& bitmap, TStream& stream, TiTIFOptions& options)
{
    // The page is chosen before any tag is read, because tags belong to the current directory.
    // Every check in ReadLayout and StyleOf can throw before the bitmap is reset.
    TTiffReader tiff(stream);
    tiff.SelectPage(options.Page);
    const TTiffLayout layout = ReadLayout(tiff, options);
    const TiBitmapStyle style = StyleOf(layout);
    options.Compression = CompressionFamily(tiff, layout.Compression);
    // Reported straight from the tag, with 16 when it is absent, independent of the clamped value
    // ReadStrips uses.
    options.RowsPerStrip = int32_t(tiff.Tag<uint32_t>(TIFFTAG_ROWSPERSTRIP, 16));

    ResetBitmap(bitmap, style, int32_t(layout.Width), int32_t(layout.Height));
    // The colour map is loaded before any pixels, and only for palette pages.
    if (layout.Photometric == PHOTOMETRIC_PALETTE)
        LoadColorMap(tiff, layout, bitmap);
    if (layout.RGBARoute) {
        // The library's conversion already turns white-is-zero the right way.
        ReadRGBA(tiff, bitmap);
        return;
    }
    TRowStore store(bitmap, layout);
    if (IsFax(layout.Compression))
        ReadScanlines(tiff, bitmap, store);
    else
        ReadStrips(tiff, bitmap, store);
    // Inversion happens only on the row path, after every row is stored; it also covers fax pages
    // that ReadLayout reinterpreted.
    if (layout.Photometric == PHOTOMETRIC_MINISWHITE)
        bitmap.Invert();
}

void LoadTIFColor(TiBitmap& bitmap, TStream& stream, int32_t page)
{
    // Reads no layout at all: no LZW refusal, no bit-count check and no options. Only the size is
    // checked before the library's conversion.
    TTiffReader tiff(stream);
    tiff.SelectPage(page);
    const auto width = tiff.Tag<uint32_t>(TIFFTAG_IMAGEWIDTH, 0);
    const auto height = tiff.Tag<uint32_t>(TIFFTAG_IMAGELENGTH, 0);
    CheckPictureSize(width, height);
    ResetBitmap(bitmap, ibColor24, int32_t(width), int32_t(height));
    ReadRGBA(tiff, bitmap);
}
