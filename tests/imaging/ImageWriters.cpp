/*
 * Writes test pictures as in-memory files of five formats, each returned as a std::string. PNG,
 * JPEG and TIFF go through libpng, libjpeg and libtiff, which are steered into memory by a write
 * callback, a memory destination and a seekable memory file. GIF and BMP are assembled byte by
 * byte, GIF through its own LZW coder feeding a bit writer and sub-blocks. PackRow packs samples
 * into the rows that PNG pictures and TIFF pages carry. On failure WritePNG throws
 * std::runtime_error and WriteTIFF returns an empty string.
 */
#include "ImageWriters.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include <png.h>
#include <jpeglib.h>
#include <tiffio.h>

// --- PNG ---

namespace {

// libpng's write callback. The io pointer is the string WritePNG registered, so each block of
// output is appended to it.
void PngWrite(png_structp png, png_bytep data, size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Nothing to flush, since the string already holds everything written.
void PngFlush(png_structp) {}

} // namespace

// Packs bits-wide samples high bit first, except 16-bit samples, which are stored as two bytes,
// high byte first. With bits 4, {3, 5} fills one byte: 3 << 4, then 5 << 0, giving 0x35. Samples
// are not masked, so each must fit in bits.
std::vector<uint8_t> PackRow(const std::vector<int>& values, int bits)
{
    std::vector<uint8_t> row((values.size() * size_t(bits) + 7) / 8);
    for (size_t i = 0; i < values.size(); ++i) {
        if (bits == 16) {
            row[2 * i] = uint8_t(values[i] >> 8);
            row[2 * i + 1] = uint8_t(values[i]);
        } else {
            const size_t bit = i * size_t(bits);
            row[bit / 8] |= uint8_t(values[i] << (8 - bits - int(bit % 8)));
        }
    }
    return row;
}

std::string WritePNG(const TPngPicture& picture)
{
    std::string bytes;
    // Once setjmp is armed, any libpng error jumps back to it; the structs are freed and the
    // failure becomes an exception.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("WritePNG failed");
    }
    png_set_write_fn(png, &bytes, PngWrite, PngFlush);
    // Size, depth and colour type are passed unchecked, so a pairing libpng refuses ends in the
    // setjmp branch.
    png_set_IHDR(png, info, picture.Width, picture.Height, picture.BitDepth, picture.ColorType,
                 picture.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Groups Palette into RGB triples and ignores a short tail, so 48 bytes make 16 entries.
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < picture.Palette.size(); i += 3)
        palette.push_back({picture.Palette[i], picture.Palette[i + 1], picture.Palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // One alpha byte per palette entry. No colour value is given, since it is only for non-palette
    // images.
    if (!picture.Transparency.empty())
        png_set_tRNS(png, info, picture.Transparency.data(), int(picture.Transparency.size()), nullptr);
    // Background[0] serves as both the palette index and the gray level, and [1] to [3] are red,
    // green and blue. libpng writes the fields that match the colour type.
    if (picture.HasBackground) {
        png_color_16 background {};
        background.index = uint8_t(picture.Background[0]);
        background.gray = picture.Background[0];
        background.red = picture.Background[1];
        background.green = picture.Background[2];
        background.blue = picture.Background[3];
        png_set_bKGD(png, info, &background);
    }
    // Zero gamma and a negative intent leave their chunks out.
    if (picture.Gamma != 0)
        png_set_gAMA(png, info, picture.Gamma);
    if (picture.SRGBIntent >= 0)
        png_set_sRGB(png, info, picture.SRGBIntent);
    png_write_info(png, info);
    // There must be Height rows, each a packed row. The const_cast is needed because
    // png_write_image takes non-const row pointers.
    std::vector<png_bytep> rows;
    for (const auto& row : picture.Rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    // Writes the closing chunks; only after this is the string a complete file.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// --- JPEG ---

std::string WriteJPEG(int width, int height, int components, const std::vector<uint8_t>& pixels, int quality,
                      bool progressive)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // The error manager is set before jpeg_create_compress, as libjpeg needs.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // jpeg_mem_dest allocates the output buffer and sets size as compression proceeds; the buffer
    // is copied and then released with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    // 1 maps to gray, 3 to RGB and any other count to CMYK. This must be set before
    // jpeg_set_defaults, whose choices depend on the colour space.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    // TRUE keeps the quantisation tables baseline-compatible.
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // Writes one row per call, with next_scanline advancing. pixels is interleaved row-major and
    // needs width * height * components bytes.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[size_t(info.next_scanline) * size_t(width) * size_t(components)]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// --- TIFF ---

namespace {

// A growable file in memory. Writes extend Data, and Position may lie past the end after a seek.
struct TMemoryFile {
    std::string Data;
    size_t Position = 0;
};

// Copies only what lies after Position, and returns 0 at or past the end.
tmsize_t MemoryRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<TMemoryFile*>(handle);
    const size_t count = std::min(size_t(size), file->Data.size() - std::min(file->Position, file->Data.size()));
    std::memcpy(buffer, file->Data.data() + file->Position, count);
    file->Position += count;
    return tmsize_t(count);
}

// Extends Data to cover the write, zero-filling any gap left by seeking past the end.
tmsize_t MemoryWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<TMemoryFile*>(handle);
    if (file->Data.size() < file->Position + size_t(size))
        file->Data.resize(file->Position + size_t(size));
    std::memcpy(file->Data.data() + file->Position, buffer, size_t(size));
    file->Position += size_t(size);
    return size;
}

// The offset is added to the start, the current position or the end, according to whence, and the
// new position is returned.
toff_t MemorySeek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<TMemoryFile*>(handle);
    const auto base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(file->Position) : int64_t(file->Data.size());
    file->Position = size_t(base + int64_t(offset));
    return file->Position;
}

int MemoryClose(thandle_t) { return 0; }
toff_t MemorySize(thandle_t handle) { return static_cast<TMemoryFile*>(handle)->Data.size(); }
// Returning 0 tells libtiff no mapping exists, so it keeps to the read and seek callbacks.
int MemoryMap(thandle_t, void**, toff_t*) { return 0; }
void MemoryUnmap(thandle_t, void*, toff_t) {}
// Drops libtiff's errors and warnings; a nonzero return keeps them from reaching its global
// handlers.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Sets the tags of one directory, writes the pixels as tiles or scanlines, then closes the
// directory so the next page starts a new one. Returns false if the compression is refused or any
// write fails.
bool WritePage(TIFF* tiff, const TTiffPage& page)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.Width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.Height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, page.BitsPerSample);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.SamplesPerPixel);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.Photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, page.Planar);
    // A compression the library cannot use makes TIFFSetField fail, and the page is abandoned
    // before any data.
    if (!TIFFSetField(tiff, TIFFTAG_COMPRESSION, page.Compression))
        return false;
    if (page.Compression == COMPRESSION_CCITTFAX3)
        TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, page.Group3Options);
    if (!page.ColorMap.empty()) {
        // The colour map is three equal runs (red, green, blue) of n entries, so 48 values give n
        // = 16.
        const size_t n = page.ColorMap.size() / 3;
        TIFFSetField(tiff, TIFFTAG_COLORMAP, &page.ColorMap[0], &page.ColorMap[n], &page.ColorMap[2 * n]);
    }
    // The Y resolution is written only together with X.
    if (page.XResolution != 0) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, page.XResolution);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, page.YResolution);
    }
    if (page.ResolutionUnit != 0)
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, page.ResolutionUnit);
    if (page.TileSize != 0) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, page.TileSize);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, page.TileSize);
        // Only whole-byte pixels are handled: 8 bits × 3 samples gives 3.
        const size_t pixelBytes = size_t(page.BitsPerSample) * page.SamplesPerPixel / 8;
        std::vector<uint8_t> tile(size_t(TIFFTileSize(tiff)));
        for (uint32_t ty = 0; ty < page.Height; ty += page.TileSize)
            for (uint32_t tx = 0; tx < page.Width; tx += page.TileSize) {
                // Cleared before each tile so parts past the right or bottom edge stay zero. For
                // 20×17 with 16-pixel tiles, the tile at tx 16 fills 4 columns and the tile at ty
                // 16 fills 1 row.
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = 0; y < page.TileSize && ty + y < page.Height; ++y)
                    for (uint32_t x = 0; x < page.TileSize && tx + x < page.Width; ++x)
                        std::memcpy(&tile[(y * page.TileSize + x) * pixelBytes], &page.Rows[ty + y][(tx + x) * pixelBytes],
                                    pixelBytes);
                if (TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) < 0)
                    return false;
            }
        // Tiled pages end here, without strips.
        return TIFFWriteDirectory(tiff);
    }
    if (page.RowsPerStrip != 0)
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.RowsPerStrip);
    // Separate planes write each row once per sample. Source rows hold interleaved one-byte
    // samples, so the bytes at x * SamplesPerPixel + s form plane s.
    if (page.Planar == PLANARCONFIG_SEPARATE) {
        // One plane of 8-bit samples after the other.
        for (uint16_t s = 0; s < page.SamplesPerPixel; ++s)
            for (uint32_t y = 0; y < page.Height; ++y) {
                std::vector<uint8_t> plane(page.Width);
                for (uint32_t x = 0; x < page.Width; ++x)
                    plane[x] = page.Rows[y][x * page.SamplesPerPixel + s];
                if (TIFFWriteScanline(tiff, plane.data(), y, s) < 0)
                    return false;
            }
        return TIFFWriteDirectory(tiff);
    }
    // Contiguous samples go out row by row straight from Rows.
    for (uint32_t y = 0; y < page.Height; ++y)
        if (TIFFWriteScanline(tiff, const_cast<uint8_t*>(page.Rows[y].data()), y, 0) < 0)
            return false;
    return TIFFWriteDirectory(tiff);
}

} // namespace

std::string WriteTIFF(const std::vector<TTiffPage>& pages)
{
    TMemoryFile file;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    // The name is only a label; all input and output goes through the memory callbacks into file.
    TIFF* tiff = TIFFClientOpenExt("memory", "w", &file, MemoryRead, MemoryWrite, MemorySeek, MemoryClose, MemorySize,
                                   MemoryMap, MemoryUnmap, options);
    TIFFOpenOptionsFree(options);
    // After the first failure, && stops further WritePage calls. The file is still closed, and an
    // empty string is returned if opening or any page failed.
    bool written = tiff != nullptr;
    for (const TTiffPage& page : pages)
        written = written && WritePage(tiff, page);
    // TIFFClose finishes the last directory, so Data is complete only after it.
    if (tiff)
        TIFFClose(tiff);
    return written ? file.Data : std::string();
}

// --- GIF ---

namespace {

// Packs codes low bit first, as GIF needs. count_ stays below 8 between calls, so even a 12-bit
// code needs at most 19 of the 32 bits.
class TBitWriter {
public:
    void Put(int code, int width)
    {
        bits_ |= uint32_t(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.push_back(char(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // A partial last byte is kept, with its unused high bits zero.
    std::string Finish()
    {
        if (count_ > 0)
            bytes_.push_back(char(bits_ & 0xFF));
        return bytes_;
    }

private:
    std::string bytes_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

// Little-endian, low byte first, as GIF and BMP fields are stored.
void Put16(std::string& out, int value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8 & 0xFF));
}

// Splits data into blocks of at most blockSize bytes, each led by its length, and ends with a zero
// byte. 300 bytes at 255 give 255, 45, 0, and empty data gives the 0 alone. blockSize must stay at
// or below 255 to fit the length byte.
std::string SubBlocks(const std::string& data, size_t blockSize)
{
    std::string out;
    for (size_t at = 0; at < data.size(); at += blockSize) {
        const size_t n = std::min(blockSize, data.size() - at);
        out.push_back(char(n));
        out.append(data, at, n);
    }
    out.push_back(0);
    return out;
}

// The smallest bits, at least 1, with 2^bits ≥ triples: 4 triples give 2, 5 give 3, and 1 gives 1.
int PaletteBits(size_t triples)
{
    int bits = 1;
    while ((size_t(1) << bits) < triples)
        ++bits;
    return bits;
}

// Pads the palette with zeros, or cuts it, to 3 · 2^bits bytes; two triples at 1 bit stay 6 bytes.
std::string PaletteBytes(const std::vector<uint8_t>& palette, int bits)
{
    std::string out(reinterpret_cast<const char*>(palette.data()), palette.size());
    out.resize(size_t(3) << bits, 0);
    return out;
}

} // namespace

// LZW coding of the indexes. table maps a string's code and the next index to a new code. Output
// starts with a clear code and ends with the end code, and the whole stream follows one byte
// holding the code size. Every index must be below the clear code.
std::string GifImageData(const std::vector<uint8_t>& indexes, int minimumCodeSize, size_t blockSize)
{
    // With minimumCodeSize 2, clear is 4, end is 5, the first free code is 6 and codes start 3
    // bits wide.
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    TBitWriter writer;
    std::unordered_map<uint32_t, int> table;
    int width = minimumCodeSize + 1, next = clear + 2;
    // Writes at the current width, then widens once next reaches 2^width. With size 2, width
    // becomes 4 after next reaches 8, and it never grows past 12.
    const auto emit = [&](int code) {
        writer.Put(code, width);
        if (next >= (1 << width) && width < 12)
            ++width;
    };
    emit(clear);
    // Empty input leaves prefix at -1, so only the clear and end codes are written.
    int prefix = indexes.empty() ? -1 : indexes[0];
    for (size_t i = 1; i < indexes.size(); ++i) {
        // The key joins the current string's code with the next index; a hit only extends the
        // string.
        const uint32_t key = uint32_t(prefix) << 8 | indexes[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        // At 4095 codes the table is full, so a clear code is sent and table, width and next
        // restart; the string just ended is not added.
        if (next >= 4095) {
            emit(clear);
            table.clear();
            width = minimumCodeSize + 1;
            next = clear + 2;
        } else {
            table[key] = next++;
        }
        prefix = indexes[i];
    }
    // Flushes the last pending string before the end code.
    if (prefix >= 0)
        emit(prefix);
    emit(end);
    return char(minimumCodeSize) + SubBlocks(writer.Finish(), blockSize);
}

std::string WriteGIF(const TGifPicture& picture)
{
    std::string out = "GIF89a";
    Put16(out, picture.Width);
    Put16(out, picture.Height);
    // 12 palette bytes make 4 triples, which gives 2 bits and a flags byte of 0x81. Without a
    // global palette the flags byte is 0.
    const int globalBits = picture.GlobalPalette.empty() ? 0 : PaletteBits(picture.GlobalPalette.size() / 3);
    out.push_back(char(picture.GlobalPalette.empty() ? 0 : 0x80 | (globalBits - 1)));
    // The background index, then a pixel aspect byte of 0.
    out.push_back(char(picture.BackgroundIndex));
    out.push_back(0);
    if (!picture.GlobalPalette.empty())
        out += PaletteBytes(picture.GlobalPalette, globalBits);
    for (const TGifFrame& frame : picture.Frames) {
        // The NETSCAPE loop block comes before any frame whose LoopCount is non-negative.
        if (frame.LoopCount >= 0) {
            out += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
            Put16(out, frame.LoopCount);
            out.push_back(0);
        }
        // One comment block per string, split into 255-byte sub-blocks.
        for (const std::string& comment : frame.Comments)
            out += std::string("\x21\xFE", 2) + SubBlocks(comment, 255);
        // The graphic control block packs disposal into bits 2 to 4 and the transparency flag into
        // bit 0. The index is written as 0 when there is none.
        if (frame.Delay >= 0) {
            out += "\x21\xF9\x04";
            out.push_back(char((frame.Disposal & 7) << 2 | (frame.TransparentIndex >= 0 ? 1 : 0)));
            Put16(out, frame.Delay);
            out.push_back(char(std::max(frame.TransparentIndex, 0)));
            out.push_back(0);
        }
        out.push_back(',');
        Put16(out, frame.Left);
        Put16(out, frame.Top);
        Put16(out, frame.Width);
        Put16(out, frame.Height);
        const int localBits = frame.LocalPalette.empty() ? 0 : PaletteBits(frame.LocalPalette.size() / 3);
        // 0x40 marks interlacing; 0x80 plus size bits marks a local palette.
        out.push_back(char((frame.Interlaced ? 0x40 : 0) | (frame.LocalPalette.empty() ? 0 : 0x80 | (localBits - 1))));
        if (!frame.LocalPalette.empty())
            out += PaletteBytes(frame.LocalPalette, localBits);
        // An explicit code size wins. Otherwise the palette's bits are used, at least 2, so a
        // two-colour local palette (1 bit) codes at size 2.
        int codeSize = frame.MinimumCodeSize;
        if (codeSize == 0)
            codeSize = std::max(2, frame.LocalPalette.empty() ? globalBits : localBits);
        out += GifImageData(frame.Indexes, codeSize);
    }
    // The trailer that ends the file.
    out.push_back(';');
    return out;
}

// --- BMP ---

namespace {

// Little-endian 32-bit, low byte first.
void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(value >> (8 * i) & 0xFF));
}

} // namespace

std::string WriteBMP(const TBmpPicture& picture)
{
    // Entries are always counted in 4-byte groups, and OS/2 files take only the first three bytes
    // of each.
    const size_t entrySize = picture.OS2 ? 3 : 4;
    const size_t entries = picture.Palette.size() / 4;
    const uint32_t infoSize = picture.OS2 ? 12 : 40;
    // Data comes first; rows are appended, padded to a multiple of 4 bytes, only when Compression
    // is 0.
    std::string pixels = picture.Data;
    if (picture.Compression == 0) {
        for (const auto& row : picture.Rows) {
            std::string line(reinterpret_cast<const char*>(row.data()), row.size());
            line.resize((line.size() + 3) / 4 * 4, 0);
            pixels += line;
        }
    }
    // For palette8, the offset is 14 + 40 + 16 = 70, and three 8-byte rows bring the file to 94.
    // For the OS/2 picture, it is 14 + 12 + 48 = 74.
    const uint32_t dataOffset = uint32_t(14 + infoSize + entries * entrySize);
    std::string out = "BM";
    Put32(out, uint32_t(dataOffset + pixels.size()));
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, infoSize);
    // The OS/2 header holds only 16-bit width, height, planes and bit count.
    if (picture.OS2) {
        Put16(out, picture.Width);
        Put16(out, picture.Height);
        Put16(out, 1);
        Put16(out, picture.BitsPerPixel);
    } else {
        Put32(out, uint32_t(picture.Width));
        Put32(out, uint32_t(picture.Height));
        Put16(out, 1);
        Put16(out, picture.BitsPerPixel);
        // Then follow compression, data size, two resolutions, colours used (the entry count) and
        // important colours (0).
        Put32(out, picture.Compression);
        Put32(out, uint32_t(pixels.size()));
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, uint32_t(entries));
        Put32(out, 0);
    }
    for (size_t i = 0; i < entries; ++i)
        out.append(reinterpret_cast<const char*>(&picture.Palette[4 * i]), entrySize);
    // Rows go out in the order given; the sign of the height tells a reader which way they run.
    return out + pixels;
}
