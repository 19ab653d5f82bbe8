#include "imaging/PageImageDecoders.h"

#include "imaging/iBitmaps.h"
#include "imaging/iBitmapsBMP.h"
#include "imaging/iBitmapsGIF.h"
#include "imaging/iBitmapsJPG.h"
#include "imaging/iBitmapsPNG.h"
#include "imaging/iBitmapsRows.h"
#include "imaging/iBitmapsTIF.h"

#include <cstring>

namespace {

int32_t RowBytes(int32_t width, int bitsPerPixel)
{
    return int32_t((int64_t(width) * bitsPerPixel + 31) / 32 * 4);
}

// The decoded bitmap as the buffers take it: bottom-up rows padded to 4
// bytes, 8-bit gray for the gray styles, else blue, green, red. Bitmaps
// already in one of the two forms have rows of the same layout.
void TakePicture(const TiBitmap& bitmap, TiDecodedImage& image)
{
    const bool gray = bitmap.Gray();
    const int bitsPerPixel = gray ? 8 : 24;
    const int32_t rowBytes = RowBytes(bitmap.Width(), bitsPerPixel);
    const int32_t height = bitmap.Height();
    uint8_t* const rows = image.RowsFor(bitmap.Width(), height, bitsPerPixel, size_t(rowBytes) * size_t(height));
    const auto rowOf = [&](int32_t y) { return rows + size_t(rowBytes) * size_t(height - 1 - y); };
    if (bitmap.Style() == (gray ? ibGray8 : ibColor24)) {
        for (int32_t y = 0; y < image.Height; ++y)
            std::memcpy(rowOf(y), bitmap.ScanLine(y), size_t(rowBytes));
        return;
    }
    TiRowReader reader(bitmap, gray ? rfGray8 : rfColor32);
    for (int32_t y = 0; y < image.Height; ++y) {
        const uint8_t* row = reader.Read(0, y, image.Width);
        uint8_t* out = rowOf(y);
        std::memset(out, 0, size_t(rowBytes));
        if (gray) {
            std::memcpy(out, row, size_t(image.Width));
            continue;
        }
        for (int32_t x = 0; x < image.Width; ++x)
            std::memcpy(out + 3 * x, row + 4 * x, 3);
    }
}

// A page decoder from a reader into TiBitmap.
TiPageDecoder Through(void (*read)(TiBitmap& bitmap, TStream& stream))
{
    return [read](TStream& stream, TiDecodedImage& image) {
        TiBitmap bitmap;
        read(bitmap, stream);
        // A file without a picture (a GIF without frames) leaves the image
        // empty, and the buffer as it was.
        if (bitmap.Prepared())
            TakePicture(bitmap, image);
    };
}

// JPEG rows go straight to the buffer's memory (or the image's own), bottom
// row first, each padded with zeros to 4 bytes: no picture in between.
class TPageJpegRows : public TiJpegRows {
public:
    explicit TPageJpegRows(TiDecodedImage& image) : image_(image) {}
    void Begin(int32_t width, int32_t height, bool gray) override
    {
        pixelBytes_ = size_t(width) * (gray ? 1 : 3);
        rowBytes_ = size_t(RowBytes(width, gray ? 8 : 24));
        height_ = height;
        rows_ = image_.RowsFor(width, height, gray ? 8 : 24, rowBytes_ * size_t(height));
    }
    uint8_t* Row(int32_t y) override
    {
        uint8_t* row = rows_ + rowBytes_ * size_t(height_ - 1 - y);
        std::memset(row + pixelBytes_, 0, rowBytes_ - pixelBytes_);
        return row;
    }

private:
    TiDecodedImage& image_;
    uint8_t* rows_ = nullptr;
    size_t pixelBytes_ = 0;
    size_t rowBytes_ = 0;
    int32_t height_ = 0;
};

void DecodePageJPG(TStream& stream, TiDecodedImage& image)
{
    TPageJpegRows rows(image);
    DecodeJPG(rows, stream);
}

void ReadPNG(TiBitmap& bitmap, TStream& stream)
{
    TiPNGOptions options;
    options.DropAlpha = true;
    LoadPNG(bitmap, stream, options);
}

void ReadGIF(TiBitmap& bitmap, TStream& stream) { LoadGIF(bitmap, stream, 0); }
void ReadTIF(TiBitmap& bitmap, TStream& stream) { LoadTIFColor(bitmap, stream, 0); }

// A format's reader into TiBitmap, or a decoder that writes the buffer's
// rows itself.
struct TPageReader {
    const char* Extension;
    void (*Read)(TiBitmap& bitmap, TStream& stream);
    void (*Decode)(TStream& stream, TiDecodedImage& image) = nullptr;
};

const TPageReader PageReaders[] = {
    {"JPG", nullptr, DecodePageJPG}, {"JPEG", nullptr, DecodePageJPG}, {"PNG", ReadPNG}, {"BMP", LoadBMP},
    {"GIF", ReadGIF}, {"TIF", ReadTIF}, {"TIFF", ReadTIF},
};

} // namespace

void RegisterPageImageDecoders()
{
    for (const TPageReader& reader : PageReaders)
        RegisterPageDecoder(reader.Extension, reader.Decode ? TiPageDecoder(reader.Decode) : Through(reader.Read));
}

const std::vector<std::string>& PageImageExtensions()
{
    static const std::vector<std::string> extensions = [] {
        std::vector<std::string> names;
        for (const TPageReader& reader : PageReaders)
            names.emplace_back(reader.Extension);
        return names;
    }();
    return extensions;
}
