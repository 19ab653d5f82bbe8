#include "imaging/iBitmapsPNG.h"

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "core/iColors.h"
#include "imaging/ImageDecoding.h"
#include "imaging/iBitmaps.h"
#include "imaging/iBitmapsRows.h"

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

// The PNG library reports a fatal error through the error callback, which
// must not return: it jumps back to the setjmp in LoadPNG. So the decode keeps
// everything that owns memory in the TPngReader (created before the setjmp,
// destroyed after it whichever way the decode ends) and nothing with a
// destructor on the stack between the two.

namespace {

constexpr double ScreenGamma = 2.2;
constexpr double DefaultFileGamma = 0.45;

void PNGCBAPI OnError(png_structp png, png_const_charp message);
void PNGCBAPI OnWarning(png_structp, png_const_charp) {}
void PNGCBAPI OnRead(png_structp png, png_bytep data, size_t length);

// The bitmap style a picture of this bit depth and colour type decodes to.
TiBitmapStyle PngStyle(int bitDepth, int colorType)
{
    const bool gray = colorType == PNG_COLOR_TYPE_GRAY;
    const bool palette = colorType == PNG_COLOR_TYPE_PALETTE;
    switch (bitDepth) {
    case 1:
        if (gray || palette)
            return gray ? ibGray1 : ibPalette1;
        break;
    case 2:
    case 4:
        if (gray || palette)
            return gray ? ibGray4 : ibPalette4;
        break;
    case 8:
    case 16:
        if (gray || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            return ibGray8;
        if (palette)
            return ibPalette8;
        if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA)
            return ibColor24;
        break;
    default:
        throw Exception("png - invalid bit depth");
    }
    throw Exception("png - invalid color type for bit depth");
}

// The options' background in the terms the library composites in: the
// picture's own sample depth for gray pictures below 8 bits, else 8 bits.
png_color_16 OwnBackground(uint32_t color, int bitDepth)
{
    png_color_16 background {};
    background.red = ColorRed(color);
    background.green = ColorGreen(color);
    background.blue = ColorBlue(color);
    background.gray = ColorToGray8(color);
    if (bitDepth < 8)
        background.gray >>= 8 - bitDepth;
    return background;
}

class TPngReader {
public:
    explicit TPngReader(TStream& stream) : stream_(stream) {}
    ~TPngReader()
    {
        if (png_)
            png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    }
    TPngReader(const TPngReader&) = delete;
    TPngReader& operator=(const TPngReader&) = delete;

    void Create()
    {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (!png_)
            throw Exception("png - png_create_read_struct failed");
        info_ = png_create_info_struct(png_);
        if (!info_)
            throw Exception("png - png_create_info_struct failed");
        png_set_read_fn(png_, this, OnRead);
        // The signature has been read and checked already.
        png_set_sig_bytes(png_, 8);
    }

    std::jmp_buf& Jump() { return png_jmpbuf(png_); }
    std::string Message() const { return message_; }

    void Fail(const char* message)
    {
        std::snprintf(message_, sizeof message_, "%s", message);
        png_longjmp(png_, 1);
    }

    // Reads whole into data or fails with the library's own text for it.
    void Read(png_bytep data, size_t length)
    {
        int64_t got = 0;
        try {
            got = stream_.Read(data, static_cast<int64_t>(length));
        } catch (...) {
            got = 0;
        }
        if (got != static_cast<int64_t>(length))
            png_error(png_, "Read Error");
    }

    // Runs the library; a library error jumps out of here to the setjmp.
    void Decode(TiBitmap& bitmap, const TiPNGOptions& options)
    {
        png_read_info(png_, info_);
        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colorType = 0, interlace = 0;
        png_get_IHDR(png_, info_, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
        CheckImageSize("png - ", width, height);
        const TiBitmapStyle style = PngStyle(bitDepth, colorType);
        if (bitDepth == 16) {
            png_set_strip_16(png_);
            png_set_swap(png_);
        }
        if (style == ibColor24)
            png_set_bgr(png_);
        if (options.DropAlpha) {
            png_set_strip_alpha(png_);
        } else {
            SetGamma(bitDepth);
            SetBackground(options, bitDepth);
        }
        const int passes = Passes(interlace);
        ResetBitmap(bitmap, style, static_cast<int32_t>(width), static_cast<int32_t>(height));
        png_read_update_info(png_, info_);
        if (bitmap.Paletted())
            LoadPalette(bitmap);
        if (bitDepth == 2)
            ReadTwoBitRows(bitmap, passes, style == ibGray4 ? 5 : 1);
        else
            ReadRows(bitmap, passes);
    }

private:
    void SetGamma(int bitDepth)
    {
        int intent = 0;
        double fileGamma = 0;
        if (png_get_sRGB(png_, info_, &intent)) {
            png_set_sRGB(png_, info_, intent);
        } else if (bitDepth > 2) {
            if (!png_get_gAMA(png_, info_, &fileGamma) || fileGamma == 0)
                fileGamma = DefaultFileGamma;
            png_set_gamma(png_, ScreenGamma, fileGamma);
        }
    }

    void SetBackground(const TiPNGOptions& options, int bitDepth)
    {
        png_color_16p fileBackground = nullptr;
        if (!png_get_bKGD(png_, info_, &fileBackground) || options.UseOwnBackground) {
            const png_color_16 own = OwnBackground(options.Background, bitDepth);
            png_set_background(png_, &own, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
        } else {
            png_set_background(png_, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        }
    }

    int Passes(int interlace)
    {
        if (interlace == PNG_INTERLACE_NONE)
            return 1;
        if (interlace == PNG_INTERLACE_ADAM7)
            return png_set_interlace_handling(png_);
        throw Exception("png - interlace type not valid");
    }

    void LoadPalette(TiBitmap& bitmap)
    {
        png_colorp palette = nullptr;
        int count = 0;
        if (!png_get_PLTE(png_, info_, &palette, &count))
            throw Exception("png - png_get_PLTE failed");
        for (int i = 0; i < count && i < bitmap.ColorCount(); ++i)
            bitmap.SetPaletteColor(i, ColorPack(0, palette[i].red, palette[i].green, palette[i].blue));
    }

    // The rows the library hands out must fit the bitmap's rows exactly as
    // the style promises; anything else would write past them.
    void CheckRowBytes(size_t expected, bool exact)
    {
        const size_t rowBytes = png_get_rowbytes(png_, info_);
        if (exact ? rowBytes != expected : rowBytes > expected)
            Fail("unexpected row size");
    }

    void ReadRows(TiBitmap& bitmap, int passes)
    {
        CheckRowBytes(static_cast<size_t>(bitmap.RowBytes()), false);
        for (int pass = 0; pass < passes; ++pass)
            for (int32_t y = 0; y < bitmap.Height(); ++y)
                png_read_row(png_, bitmap.ScanLine(y), nullptr);
    }

    // 2-bit samples have no style of their own: the picture is read whole as
    // stored, then every value v goes into a 4-bit pixel as v * scale.
    void ReadTwoBitRows(TiBitmap& bitmap, int passes, int scale)
    {
        const int32_t width = bitmap.Width(), height = bitmap.Height();
        const size_t rowBytes = (static_cast<size_t>(width) * 2 + 7) / 8;
        CheckRowBytes(rowBytes, true);
        packed_.assign(rowBytes * static_cast<size_t>(height), 0);
        for (int pass = 0; pass < passes; ++pass)
            for (int32_t y = 0; y < height; ++y)
                png_read_row(png_, packed_.data() + rowBytes * static_cast<size_t>(y), nullptr);
        values_.resize(static_cast<size_t>(width));
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = packed_.data() + rowBytes * static_cast<size_t>(y);
            for (int32_t x = 0; x < width; ++x)
                values_[static_cast<size_t>(x)] = static_cast<uint8_t>((row[x >> 2] >> (6 - 2 * (x & 3)) & 3) * scale);
            WritePixelValues(bitmap, 0, y, width, values_.data());
        }
    }

    TStream& stream_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    char message_[256] = {};
    std::vector<uint8_t> packed_;
    std::vector<uint8_t> values_;
};

void PNGCBAPI OnError(png_structp png, png_const_charp message)
{
    static_cast<TPngReader*>(png_get_error_ptr(png))->Fail(message);
}

void PNGCBAPI OnRead(png_structp png, png_bytep data, size_t length)
{
    static_cast<TPngReader*>(png_get_io_ptr(png))->Read(data, length);
}

} // namespace

void LoadPNG(TiBitmap& bitmap, TStream& stream, const TiPNGOptions& options)
{
    png_byte signature[8] = {};
    if (stream.Read(signature, sizeof signature) != sizeof signature || png_sig_cmp(signature, 0, sizeof signature))
        throw Exception("png - file is not valid or corrupted");
    TPngReader reader(stream);
    reader.Create();
    if (setjmp(reader.Jump()))
        throw Exception("png - " + reader.Message());
    reader.Decode(bitmap, options);
}
