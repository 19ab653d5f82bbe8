// Decoding the title's kinds of pictures (800 x 600 PNG and JPEG) with our
// readers, against the PNG and JPEG libraries decoding the same files on
// their own: our overhead over the library.
//
//   Ours/...     the scene engine's reader into a TiBitmap
//   Page/...     the page engine's loading into a TiBitmap24 (reader, then
//                the bottom-up copy into the buffer)
//   Library/...  the library alone: header, rows into one buffer
//
// Run with scripts/bench.sh decoding.

#include "ImageWriters.h"

#include "core/Streams.h"
#include "imaging/PageImageDecoders.h"
#include "imaging/iBitmaps.h"
#include "imaging/iBitmapsJPG.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iBitmapsPNG.h"

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

constexpr int Width = 800, Height = 600;

// Soft gradients with sharp-edged shapes: like the title's pictures (drawn
// art saved as PNG) and photographs (saved as JPEG).
std::vector<uint8_t> Picture()
{
    std::vector<uint8_t> rgb(size_t(Width) * Height * 3);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            uint8_t* p = &rgb[(size_t(y) * Width + x) * 3];
            // A pixel is part of a shape when its 50 x 40 cell's column plus row is a multiple of
            // 5, or when it lies within 90 pixels of the centre (400, 300). For example, x = 120,
            // y = 120 gives 2 + 3 = 5, so that pixel is a shape pixel.
            const bool shape = ((x / 50) + (y / 40)) % 5 == 0 || (x - 400) * (x - 400) + (y - 300) * (y - 300) < 90 * 90;
            p[0] = uint8_t(shape ? 220 : x * 255 / Width);
            p[1] = uint8_t(shape ? 180 : y * 255 / Height);
            p[2] = uint8_t(shape ? 40 : (x + y) % 256);
        }
    return rgb;
}

const std::string& PngFile()
{
    // Encoded once, on first use, so the encoding cost stays out of every timed loop.
    static const std::string file = [] {
        const std::vector<uint8_t> rgb = Picture();
        TPngPicture picture;
        picture.Width = Width, picture.Height = Height;
        // Each row is a copy of Width * 3 bytes from the packed buffer.
        for (int y = 0; y < Height; ++y)
            picture.Rows.emplace_back(rgb.begin() + ptrdiff_t(y) * Width * 3, rgb.begin() + ptrdiff_t(y + 1) * Width * 3);
        return WritePNG(picture);
    }();
    return file;
}

const std::string& JpegFile()
{
    // Made from the same pixels as the PNG, at quality 85, so both formats hold one picture.
    static const std::string file = WriteJPEG(Width, Height, 3, Picture(), 85);
    return file;
}

void Count(benchmark::State& state)
{
    // Items are pictures decoded. Bytes are the decoded 24-bit pixels of a frame, whatever the
    // compressed size, so all six benchmarks share one scale.
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(Width) * Height * 3);
}

// --- The libraries alone ---

struct TMemoryInput {
    // Not owned: the string must outlive the reading.
    const std::string* Bytes;
    size_t Position;
};

void ReadMemory(png_structp png, png_bytep data, size_t length)
{
    auto* input = static_cast<TMemoryInput*>(png_get_io_ptr(png));
    // Reading past the end raises a libpng error, which jumps back to the setjmp in LibpngDecode.
    if (input->Position + length > input->Bytes->size())
        png_error(png, "Read Error");
    std::memcpy(data, input->Bytes->data() + input->Position, length);
    input->Position += length;
}

void LibpngDecode(const std::string& file, std::vector<uint8_t>& pixels)
{
    TMemoryInput input {&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // On a decode error libpng returns here. The structs are freed, and pixels keep whatever size
    // they had.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    png_set_read_fn(png, &input, ReadMemory);
    png_read_info(png, info);
    // Asks for blue-green-red order, the same order the JPEG decode requests with JCS_EXT_BGR.
    png_set_bgr(png);
    png_read_update_info(png, info);
    // Rows go top-down into one buffer, rowBytes apart.
    const size_t rowBytes = png_get_rowbytes(png, info);
    pixels.resize(rowBytes * png_get_image_height(png, info));
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y)
        png_read_row(png, pixels.data() + rowBytes * y, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

void LibjpegDecode(const std::string& file, std::vector<uint8_t>& pixels)
{
    // With the standard error manager, a fatal error leaves through its exit handler instead of
    // returning to this function.
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const size_t rowBytes = size_t(info.output_width) * 3;
    pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        // Each scanline lands at its own offset from output_scanline, so rows stay top-down.
        JSAMPROW row = pixels.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

// --- The benchmarks ---

using TFile = const std::string& (*)();

void Library(benchmark::State& state, TFile file, void (*decode)(const std::string&, std::vector<uint8_t>&))
{
    // The buffer is reused across iterations, so after the first one no allocation is timed.
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        decode(file(), pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    Count(state);
}

void Ours(benchmark::State& state, TFile file, void (*load)(TiBitmap&, TStream&))
{
    TiBitmap bitmap;
    for (auto _ : state) {
        // Built inside the loop, so the stream's construction is timed together with the load.
        TMemoryStream stream(file());
        load(bitmap, stream);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    Count(state);
}

void Page(benchmark::State& state, TFile file, const char* name)
{
    // Decoders are registered before the timed loop. The name is the file name given to
    // LoadFromStream on each load.
    RegisterPageImageDecoders();
    TiBitmap24 buffer;
    for (auto _ : state) {
        TMemoryStream stream(file());
        buffer.LoadFromStream(stream, name);
        benchmark::DoNotOptimize(buffer.Bits());
    }
    Count(state);
}

// Adapts LoadPNG to the load signature that Ours takes.
void LoadScenePNG(TiBitmap& bitmap, TStream& stream) { LoadPNG(bitmap, stream); }

} // namespace

// Per format, Library, Ours and Page decode the same file, so each pair of rows reads as overhead
// over the library.
BENCHMARK_CAPTURE(Library, PNG, PngFile, LibpngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, PNG, PngFile, LoadScenePNG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, PNG, PngFile, "picture.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Library, JPEG, JpegFile, LibjpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, JPEG, JpegFile, LoadJPG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, JPEG, JpegFile, "photo.jpg")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
