/*
 * Decodes a PNG with Qt and encodes it again into memory with libjpeg at one fixed quality, as
 * grayscale or RGB. JpegWriterName reports the same library version and quality constant the
 * encoder uses.
 */
#include "ToolTitleJpeg.h"

#include "ToolTitleErrors.h"

#include <QImage>

#include <cstdio>
#include <jpeglib.h>

namespace {

// High enough that the weight bands keep their edges.
constexpr int cQuality = 92;

} // namespace

std::string JpegWriterName()
{
    return "libjpeg " + std::to_string(JPEG_LIB_VERSION) + " q" + std::to_string(cQuality);
}

std::string JpegFromPng(const std::string& png, const std::string& where)
{
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"))
        throw ETitleError(where + ": the picture to encode as JPEG cannot be read");
    // A PNG stored in colour but holding only gray pixels also counts as gray, so it is written
    // with one component.
    const bool gray = image.format() == QImage::Format_Grayscale8 || image.isGrayscale();
    image = image.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);

    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = static_cast<JDIMENSION>(image.width());
    compress.image_height = static_cast<JDIMENSION>(image.height());
    compress.input_components = gray ? 1 : 3;
    compress.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before it; TRUE
    // keeps baseline-compatible quantisation tables.
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, cQuality, TRUE);
    jpeg_start_compress(&compress, TRUE);
    while (compress.next_scanline < compress.image_height) {
        // libjpeg only reads width times components bytes of each row, matching Grayscale8 or
        // RGB888, so Qt's scan-line padding is never encoded.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(compress.next_scanline)));
        jpeg_write_scanlines(&compress, &row, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    // jpeg_mem_dest allocated the buffer with malloc and set size once finished, so it is copied
    // out, then freed.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}
