// Composing pages: an 800 x 600 page with a background picture and 60
// controls (20 plain pictures, 20 masked pictures, 20 pictures at half
// transparency), each 120 x 90 and overlapping its neighbours.
//
//   scripts/bench.sh pages
//
//   - Compose: the whole page composed from scratch into the back buffer;
//   - Update: ten 100 x 80 dirty rectangles composed again;
//   - UpdateAndPresent: the same, then shown in the page's (offscreen)
//     window.
// Each runs with the plain pixel routines and, when the pixel library of
// the build is there, with the library ("/library"). The figure to read is
// "fps": frames per second.

#include "core/Streams.h"
#include "imaging/PixelLibrary.h"
#include "imaging/iBitmapsOldDecoders.h"
#include "imaging/iEffects.h"
#include "pages/iContainers.h"
#include "platform/Application.h"
#include "platform/Forms.h"
#include "resources/iLoaders.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int32_t pageWidth = 800;
constexpr int32_t pageHeight = 600;

// Pictures made from their names: a ".bpx" file holds "width height bits"
// and the decoder draws a gradient (colour) or a soft-edged disc (gray) of
// that size.
void DecodeBenchPicture(TStream& stream, TiDecodedImage& image)
{
    const std::string text = stream.ReadRest();
    int width = 0;
    int height = 0;
    int bits = 24;
    if (std::sscanf(text.c_str(), "%d %d %d", &width, &height, &bits) != 3)
        throw std::runtime_error("bpx - damaged picture");
    image.Width = width;
    image.Height = height;
    image.BitsPerPixel = bits;
    const size_t rowBytes = (size_t(width) * size_t(bits / 8) + 3) / 4 * 4;
    image.Bits.assign(rowBytes * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &image.Bits[rowBytes * size_t(y)];
        for (int x = 0; x < width; ++x) {
            if (bits == 8) {
                const int dx = x - width / 2;
                const int dy = y - height / 2;
                const int d = (dx * dx) / (width / 4 + 1) + (dy * dy) / (height / 4 + 1);
                row[x] = uint8_t(std::min(255, d * 8));
            } else {
                row[x * 3] = uint8_t(x * 255 / width);
                row[x * 3 + 1] = uint8_t(y * 255 / height);
                row[x * 3 + 2] = uint8_t((x + y) & 255);
            }
        }
    }
}

// A control showing one effect.
class TEffectTile : public TiControl {
public:
    explicit TEffectTile(TComponent* owner) : TiControl(owner) {}
    void Paint(TiBitmap24& buffer) override { Effect.Paint(buffer, BoundsRect()); }
    void Load(TiLoader* loader) override
    {
        Effect.Load(loader);
        TiControl::Load(loader);
    }
    TiEffect Effect;
};

class TBenchPage {
public:
    TBenchPage()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Application().Initialize();
        RegisterPageDecoder("bpx", DecodeBenchPicture);
        folder_ = std::filesystem::temp_directory_path() / ("hearth-bench-pages-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        Write("bg.bpx", "800 600 24");
        Write("tile.bpx", "120 90 24");
        Write("mask.bpx", "120 90 8");
        loader_.SetBaseDir(folder_.string());

        form_ = std::make_unique<TForm>(nullptr);
        form_->SetBorderStyle(TBorderStyle::bsNone);
        form_->SetBounds(0, 0, pageWidth, pageHeight);
        Page = new TiContainer(form_.get());
        Page->SetBounds(0, 0, pageWidth, pageHeight);
        Page->SetParent(form_.get());
        Page->SetAutoRefresh(false);
        Page->Background()->SetFileName("bg.bpx");
        for (int i = 0; i < 60; ++i)
            AddTile(i);
        Page->LoadAll(&loader_);
        // The pictures must be there, or the figures would say nothing.
        if (Page->Background()->ImageWidth() != pageWidth || tile_->Effect.Bitmap()->ImageWidth() != 120 ||
            !tile_->Effect.Mask()->MaskImage())
            throw std::runtime_error("the pictures of the page did not load");
        form_->Show();
        Application().ProcessMessages();
        Page->Flush();
    }
    ~TBenchPage()
    {
        form_.reset();
        UnregisterPageDecoder("bpx");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    TiContainer* Page = nullptr;

private:
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder_ / name) << text;
    }
    void AddTile(int i)
    {
        auto* tile = new TEffectTile(form_.get());
        // Ten columns of six rows, 80 and 100 pixels apart: neighbours overlap.
        tile->SetBounds(10 + (i % 10) * 78, 10 + (i / 10) * 98, 120, 90);
        tile->Effect.SetContainer(Page);
        tile->Effect.Bitmap()->SetFileName("tile.bpx");
        if (i % 3 == 1)
            tile->Effect.Mask()->SetFileName("mask.bpx");
        else if (i % 3 == 2)
            tile->Effect.Mask()->SetAlpha(128);
        tile->SetParent(Page);
        if (i % 3 == 1)
            tile_ = tile;
    }

    std::filesystem::path folder_;
    TiLoader loader_;
    std::unique_ptr<TForm> form_;
    TEffectTile* tile_ = nullptr; // a masked one
};

TBenchPage& BenchPage()
{
    static TBenchPage page;
    return page;
}

std::string LibraryPath()
{
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path().parent_path() / "title" / "i" / "data2.i").string();
}

// Plain routines for argument 0, the pixel library for 1 (skipped when the
// build has none).
bool UseRoutines(benchmark::State& state)
{
    UnloadPixelLibrary();
    if (state.range(0) == 0)
        return true;
    try {
        LoadPixelLibrary(LibraryPath());
        return true;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return false;
    }
}

const std::vector<TRect>& TenRectangles()
{
    static const std::vector<TRect> rects = [] {
        std::vector<TRect> list;
        for (int i = 0; i < 10; ++i)
            list.push_back(MakeRect(20 + (i % 5) * 150, 60 + (i / 5) * 280, 100, 80));
        return list;
    }();
    return rects;
}

// Runs one frame per iteration and reports frames per second.
template<class Frame>
void RunFrames(benchmark::State& state, Frame&& frame)
{
    TiContainer& page = *BenchPage().Page;
    if (!UseRoutines(state))
        return;
    for (auto _ : state) {
        frame(page);
        benchmark::DoNotOptimize(page.BackBuffer()->Bits());
    }
    page.Present();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    UnloadPixelLibrary();
}

void InvalidateTen(TiContainer& page)
{
    for (const TRect& r : TenRectangles())
        page.InvalidateRect(r);
}

void Compose(benchmark::State& state)
{
    RunFrames(state, [](TiContainer& page) {
        page.InvalidateAll();
        page.Render();
    });
}

void Update(benchmark::State& state)
{
    RunFrames(state, [](TiContainer& page) {
        InvalidateTen(page);
        page.Render();
    });
}

void UpdateAndPresent(benchmark::State& state)
{
    RunFrames(state, [](TiContainer& page) {
        InvalidateTen(page);
        page.Flush();
    });
}

} // namespace

BENCHMARK(Compose)->ArgName("library")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Update)->ArgName("library")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UpdateAndPresent)->ArgName("library")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
