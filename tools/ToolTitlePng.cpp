/*
 * Encodes a QImage as PNG bytes in memory with libpng, after converting it to 8-bit RGB or gray.
 * Png calls WritePng, which sends libpng's output to a string through Append and its errors to
 * Fail, then turns any failure into an ETitleError carrying libpng's message.
 */
#include "ToolTitlePng.h"

#include "ToolTitleErrors.h"

#include <QImage>

#include <csetjmp>
#include <png.h>

namespace {

// zlib's default level: level 9 takes three times as long for a few percent.
constexpr int cCompression = 6;

struct TPngOutput {
    std::string Bytes;
    std::string Error;
};

void Append(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<TPngOutput*>(png_get_io_ptr(png))->Bytes.append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

// Keeps libpng's message, then leaves by a long jump to WritePng's setjmp, because this handler
// must not return.
void Fail(png_structp png, png_const_charp message)
{
    static_cast<TPngOutput*>(png_get_error_ptr(png))->Error = message;
    png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here, so nothing in this
// function may need a destructor between setjmp and the end.
bool WritePng(const QImage& image, int colorType, TPngOutput& output)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        output.Error = "out of memory";
        return false;
    }
    // Reached a second time when Fail jumps here; the write struct is freed, and output.Error
    // holds the reason.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Set after setjmp, so any error from here on lands on the jump above.
    png_set_error_fn(png, &output, Fail, Warn);
    png_set_write_fn(png, &output, Append, Flush);
    png_set_compression_level(png, cCompression);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // After the conversion, each row is width bytes for gray or three times that for RGB, which
    // matches the 8-bit depth and colour type given to IHDR.
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string Png(const QImage& image, int colorType)
{
    TPngOutput output;
    if (!WritePng(image, colorType, output))
        throw ETitleError("PNG writing failed: " + output.Error);
    return output.Bytes;
}

} // namespace

std::string PngWriterName()
{
    // Includes the library version and the compression level, so changing either gives different
    // keys.
    return std::string("libpng ") + PNG_LIBPNG_VER_STRING + ", compression " + std::to_string(cCompression);
}

std::string PngRgb(const QImage& image)
{
    return Png(image.convertToFormat(QImage::Format_RGB888), PNG_COLOR_TYPE_RGB);
}

std::string PngGray(const QImage& image)
{
    return Png(image.convertToFormat(QImage::Format_Grayscale8), PNG_COLOR_TYPE_GRAY);
}
