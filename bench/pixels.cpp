// The page-engine buffers' drawing operations on an 800 x 600 page, with the
// plain routines and with the pixel library, side by side with memcpy of the
// same bytes and with pixman's closest operations on the same 24-bit buffers.
//
//   scripts/bench.sh pixels
//
// Every figure is bytes of the destination per second (one 800 x 600 frame is
// 1.44 MB). Each operation runs with the plain routines ("plain"), with the
// library's SSE2 loops ("sse2") and with the library's best ("library").
// After the table the run prints its ratios: each operation's time with the
// library against memcpy of a frame, and pixman's time against it.

#include "imaging/PixelLibrary.h"
#include "imaging/iBitmapsOld.h"

#include "DataFolder.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t pageWidth = 800;
constexpr int32_t pageHeight = 600;
constexpr int64_t frameBytes = int64_t(pageWidth) * pageHeight * 3;


// The pictures every benchmark draws with: a photograph-like source, a mask
// with soft edges between clear and opaque areas, and band masks for the
// colour visualisation.
struct TPictures {
    TiBitmap24 Source, Dest;
    TiBitmap8 Mask;
    TiBitmap8 Bands; // three bands, stacked
    std::vector<uint8_t> Copy;

    TPictures()
    {
        std::mt19937 random(1);
        Source.SetSize(pageWidth, pageHeight);
        Dest.SetSize(pageWidth, pageHeight);
        Mask.SetSize(pageWidth, pageHeight);
        Bands.SetSize(pageWidth, pageHeight * 3);
        for (int32_t i = 0; i < Source.DataSize(); ++i) {
            Source.Bits()[i] = uint8_t(random());
            Dest.Bits()[i] = uint8_t(random());
        }
        for (int32_t i = 0; i < Mask.DataSize(); ++i)
            Mask.Bits()[i] = uint8_t(random());
        // Three regions that overlap at their edges.
        for (int32_t y = 0; y < pageHeight; ++y) {
            for (int32_t x = 0; x < pageWidth; ++x) {
                const int region = (x * 3 / pageWidth);
                for (int t = 0; t < 3; ++t) {
                    const int edge = std::abs(x - (t + 1) * pageWidth / 3);
                    Bands.ScanLine(t * pageHeight + y)[x] = t == region ? 255
                                                            : edge < 16 ? uint8_t(edge * 8)
                                                                        : 0;
                }
            }
        }
        Copy.resize(size_t(frameBytes));
    }
};

TPictures& Pictures()
{
    static TPictures pictures;
    return pictures;
}

// Which routines an operation runs with.
enum class TRoutines { Plain, Sse2, Best };

void UseRoutines(TRoutines routines)
{
    UnloadPixelLibrary();
    if (routines == TRoutines::Plain)
        return;
    LoadPixelLibrary(PixelLibraryPath());
    void* handle = ::dlopen(PixelLibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    const auto select = reinterpret_cast<int32_t (*)(int32_t)>(::dlsym(handle, "Data2SelectLevel"));
    select(routines == TRoutines::Sse2 ? 1 : -1);
    ::dlclose(handle);
}

using TOperation = std::function<void(TPictures&)>;

void RunOperation(benchmark::State& state, TRoutines routines, const TOperation& operation)
{
    UseRoutines(routines);
    TPictures& p = Pictures();
    for (auto _ : state) {
        operation(p);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * frameBytes);
    UnloadPixelLibrary();
}

const TiColors bandColors = {0x3050C0, 0x40A060, 0xD0D0F0};

const std::map<std::string, TOperation>& Operations()
{
    static const std::map<std::string, TOperation> operations = {
        {"Draw", [](TPictures& p) { p.Source.Draw(p.Dest, 0, 0); }},
        {"DrawAlpha", [](TPictures& p) { p.Dest.DrawAlpha(p.Source, 100, 0, 0); }},
        {"FillRectAlpha",
         [](TPictures& p) {
             p.Dest.FillRectAlpha(MakeRect(0, 0, pageWidth, pageHeight), 0x336699, 100);
         }},
        {"DrawMasked", [](TPictures& p) { p.Dest.DrawMasked(p.Source, p.Mask, 0, 0); }},
        {"DrawMaskedAlpha",
         [](TPictures& p) { p.Dest.DrawMaskedAlpha(p.Source, p.Mask, 0, 0, 60); }},
        {"DrawColorMask", [](TPictures& p) { p.Dest.DrawColorMask(p.Mask, 0x336699, 0, 0); }},
        {"DrawColorized",
         [](TPictures& p) {
             p.Dest.DrawColorized(p.Source, p.Bands, 0, 0, p.Source.VisibleRect(), bandColors);
         }},
        {"Invert", [](TPictures& p) { p.Dest.Invert(); }},
        {"AddRGB", [](TPictures& p) { p.Dest.AddRGB(20, -10, 5); }},
        {"Saturation", [](TPictures& p) { p.Dest.Saturation(180); }},
    };
    return operations;
}

void BM_Memcpy(benchmark::State& state)
{
    TPictures& p = Pictures();
    for (auto _ : state) {
        std::memcpy(p.Copy.data(), p.Source.Bits(), size_t(frameBytes));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * frameBytes);
}

// pixman over the same memory: 24-bit images (bottom-up rows are just rows).
struct TPixmanImages {
    pixman_image_t* Source;
    pixman_image_t* Dest;
    pixman_image_t* Mask;
    pixman_image_t* Solid;

    explicit TPixmanImages(TPictures& p)
    {
        Source = pixman_image_create_bits(PIXMAN_r8g8b8, pageWidth, pageHeight,
                                          reinterpret_cast<uint32_t*>(p.Source.Bits()),
                                          p.Source.RowBytes());
        Dest =
            pixman_image_create_bits(PIXMAN_r8g8b8, pageWidth, pageHeight,
                                     reinterpret_cast<uint32_t*>(p.Dest.Bits()), p.Dest.RowBytes());
        Mask =
            pixman_image_create_bits(PIXMAN_a8, pageWidth, pageHeight,
                                     reinterpret_cast<uint32_t*>(p.Mask.Bits()), p.Mask.RowBytes());
        const pixman_color_t alpha = {0, 0, 0, 0x9B9B};
        Solid = pixman_image_create_solid_fill(&alpha);
    }
    ~TPixmanImages()
    {
        for (pixman_image_t* image : {Source, Dest, Mask, Solid})
            pixman_image_unref(image);
    }
};

void RunPixman(benchmark::State& state, pixman_op_t op, bool a8Mask, bool withMask)
{
    TPixmanImages images(Pictures());
    for (auto _ : state) {
        pixman_image_composite32(op, images.Source,
                                 withMask ? (a8Mask ? images.Mask : images.Solid) : nullptr,
                                 images.Dest, 0, 0, 0, 0, 0, 0, pageWidth, pageHeight);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * frameBytes);
}

const char* NameOf(TRoutines routines)
{
    return routines == TRoutines::Plain  ? "plain"
           : routines == TRoutines::Sse2 ? "sse2"
                                         : "library";
}

void RegisterAll()
{
    benchmark::RegisterBenchmark("memcpy", BM_Memcpy)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pixman/SRC", RunPixman, PIXMAN_OP_SRC, false, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pixman/OVER_solid_mask", RunPixman, PIXMAN_OP_OVER, false, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pixman/OVER_a8_mask", RunPixman, PIXMAN_OP_OVER, true, true)
        ->Unit(benchmark::kMicrosecond);
    for (const auto& [name, operation] : Operations()) {
        for (const TRoutines routines : {TRoutines::Plain, TRoutines::Sse2, TRoutines::Best}) {
            benchmark::RegisterBenchmark((name + "/" + NameOf(routines)).c_str(), RunOperation,
                                         routines, operation)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// Keeps every run's time per frame, to print the ratios after the table.
// Processor time, not wall time: the ratios stay meaningful on a busy machine.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            seconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }

    void PrintRatios() const
    {
        const double memcpy = Time("memcpy");
        std::printf("\n%-26s %10s %9s %14s %14s\n", "operation (library)", "us/frame", "x memcpy",
                    "pixman solid/x", "pixman a8/x");
        for (const auto& [name, operation] : Operations()) {
            const double t = Time(name + "/library");
            if (t <= 0 || memcpy <= 0)
                continue;
            std::printf("%-26s %10.1f %9.2f %14.1f %14.1f\n", name.c_str(), t, t / memcpy,
                        Time("pixman/OVER_solid_mask") / t, Time("pixman/OVER_a8_mask") / t);
        }
    }

private:
    double Time(const std::string& name) const
    {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? 0 : found->second;
    }
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll();
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
