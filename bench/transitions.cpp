// One step of each transition style between two 800 x 600 pages: the step
// itself (what the director's frame does) and the painting of the new frame,
// on a drawing target as page sets paint ("dc") and into a buffer rectangle
// as slide shows do ("buffer"). The pixel library of the data folder is used
// as the program uses it; "plain" runs the cross-fades with the plain
// routines for comparison.
//
//   scripts/bench.sh transitions
//
// A frame of the director is 25 ms: every figure should be well below it.

#include "imaging/PixelLibrary.h"
#include "imaging/iBitmapsOld.h"
#include "pages/TransitionRandom.h"
#include "pages/iTransitions.h"
#include "platform/Canvases.h"

#include "DataFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int32_t pageWidth = 800;
constexpr int32_t pageHeight = 600;
constexpr int steps = 10;


void UseLibrary(bool use)
{
    UnloadPixelLibrary();
    if (use && std::filesystem::exists(PixelLibraryPath()))
        LoadPixelLibrary(PixelLibraryPath());
}

std::unique_ptr<TiBitmap24> Page(unsigned seed)
{
    auto page = std::make_unique<TiBitmap24>();
    page->SetSize(pageWidth, pageHeight);
    std::mt19937 random(seed);
    for (int32_t i = 0; i < page->DataSize(); ++i)
        page->Bits()[i] = static_cast<uint8_t>(random());
    return page;
}

struct TPages {
    std::unique_ptr<TiBitmap24> Source = Page(1), Target = Page(2), Screen = Page(3);
    TMemoryCanvas Canvas{Screen->PixelRows()};
};

TPages& Pages()
{
    static TPages pages;
    return pages;
}

enum class TPaint { DC, Buffer };

// The director's frames, one per iteration, from the first step to the
// last and again from the start (which the timing leaves out).
void RunSteps(benchmark::State& state, TiTransitionStyle style, TPaint paint, bool library)
{
    UseLibrary(library);
    TPages& pages = Pages();
    SetTransitionRandSeed(1);
    TiTransitionProperty property;
    property.Style = style;
    property.Steps = steps;
    property.Size = 20;
    property.Direction = TiDirection::idLeft;
    property.Color = 0x00FFFFFF;
    std::unique_ptr<TiTransition> transition;
    const TRect page = MakeRect(0, 0, pageWidth, pageHeight);
    for (auto _ : state) {
        if (!transition || transition->Step() >= steps) {
            state.PauseTiming();
            transition = property.CreateTransition();
            transition->SetSource(pages.Source.get());
            transition->SetTarget(pages.Target.get());
            transition->Start();
            state.ResumeTiming();
        }
        transition->SetStep(transition->Step() + 1);
        if (paint == TPaint::DC)
            transition->PaintToDC(pages.Canvas);
        else
            transition->PaintToBuffer(*pages.Screen, page);
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    UnloadPixelLibrary();
}

void Register(const char* name, TiTransitionStyle style, bool onDC)
{
    if (onDC)
        benchmark::RegisterBenchmark((std::string(name) + "/dc").c_str(), RunSteps, style, TPaint::DC, true)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(name) + "/buffer").c_str(), RunSteps, style, TPaint::Buffer, true)
        ->Unit(benchmark::kMicrosecond);
}

void RegisterAll()
{
    // The double wipe paints buffers only.
    Register("push", TiTransitionStyle::tsPush, true);
    Register("eject", TiTransitionStyle::tsEject, true);
    Register("hide", TiTransitionStyle::tsHide, true);
    Register("cover", TiTransitionStyle::tsCover, true);
    Register("cover_twice", TiTransitionStyle::tsCoverTwice, false);
    Register("lines", TiTransitionStyle::tsLines, true);
    Register("alpha", TiTransitionStyle::tsAlpha, true);
    Register("color", TiTransitionStyle::tsColor, true);
    Register("tile", TiTransitionStyle::tsTile, true);
    Register("tile_smooth", TiTransitionStyle::tsTileSmooth, true);
    for (TPaint paint : {TPaint::DC, TPaint::Buffer}) {
        const std::string kind = paint == TPaint::DC ? "/dc" : "/buffer";
        benchmark::RegisterBenchmark(("alpha" + kind + "/plain").c_str(), RunSteps,
                                     TiTransitionStyle::tsAlpha, paint, false)
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
