// The scene director's frames, 800 x 600, against a memcpy of one 32-bit
// frame measured in the same run ("x_memcpy" is the ratio):
//
//   - a frame whose whole area is dirty: a full-frame background picture and
//     20 small pictures blended by their alpha, rendered and presented;
//   - a frame with nothing dirty;
//   - one cross-fade step of the whole frame (through the pixel library of
//     the data folder, as the program uses it);
//   - a frame of 30 animations that share one gallery strip (8 frames of
//     48 x 48 with soft alpha edges), each stepping one frame, over a
//     full-frame background: prepared, rendered and presented. "band": the
//     animations in two rows of 15 along the bottom (a toolbar of animated
//     buttons); "spread": a 6 x 5 grid over the whole frame;
//   - hit testing: one mouse move over a scene of 200 items in 10 layers
//     (target 20 us; the pointer moves between two items, so every move
//     leaves one and enters another).
//
//   scripts/bench.sh scenes
//
// Targets: 3x, 0.05x and 2x memcpy for the first three, 2x for the
// animations, 20 us for a hit test.

#include "imaging/PixelLibrary.h"
#include "platform/Application.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iAnimations.h"
#include "scenes/iFills.h"
#include "scenes/iGalleries.h"
#include "scenes/iItems.h"
#include "scenes/iScenes.h"

#include "DataFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t frameWidth = 800;
constexpr int32_t frameHeight = 600;
constexpr size_t frameBytes = size_t(frameWidth) * frameHeight * 4;


// Processor seconds of one memcpy of a frame (the average of many), so that
// the ratios hold on a loaded machine, where Google Benchmark's rates are
// processor time too.
double MemcpySeconds()
{
    static const double seconds = [] {
        std::vector<uint8_t> from(frameBytes, 1), to(frameBytes);
        const auto cpu = [] {
            timespec now{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
            return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
        };
        constexpr int copies = 2000;
        const double start = cpu();
        for (int i = 0; i < copies; ++i) {
            std::memcpy(to.data(), from.data(), frameBytes);
            benchmark::DoNotOptimize(to.data());
        }
        return (cpu() - start) / copies;
    }();
    return seconds;
}

void Randomise(TiBitmap& bitmap, unsigned seed)
{
    std::mt19937 random(seed);
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int32_t i = 0; i < bitmap.Width() * 4; ++i)
            row[i] = uint8_t(random());
    }
}

// A director of 800 x 600 frames with its display (irBitmapX), frames
// run by the benchmark.
TiDirector* FrameDirector(TComponent& owner, TiDisplay*& display)
{
    display = new TiDisplay(&owner);
    display->SetBounds(0, 0, frameWidth, frameHeight);
    auto* director = new TiDirector(&owner);
    director->SetFramePlay(false);
    director->SetFrameRenderer(TiDirectorRenderer::irBitmapX);
    director->SetFrameWidth(frameWidth);
    director->SetFrameHeight(frameHeight);
    director->SetDisplay(display);
    return director;
}

// A window-less director with a display, a scene of a background picture
// and 20 small pictures, and a second scene to fade to.
struct TStage {
    TComponent owner{nullptr};
    TiDisplay* display;
    TiDirector* director;
    TiScene* scene;
    TiScene* other;

    TStage()
    {
        director = FrameDirector(owner, display);
        scene = Scene();
        TiLayer* layer = Layer(scene);
        Picture(layer, MakeRect(0, 0, frameWidth, frameHeight), TiGraphicFillStyle::idCopy, 1);
        for (int i = 0; i < 20; ++i)
            Picture(layer, MakeRect(20 + (i % 5) * 150, 40 + (i / 5) * 130, 64, 64), TiGraphicFillStyle::idBlend,
                    unsigned(i + 2));
        other = Scene();
        Picture(Layer(other), MakeRect(0, 0, frameWidth, frameHeight), TiGraphicFillStyle::idCopy, 99);
        director->SetSceneStart(scene);
        director->DirectorStart();
    }

    TiScene* Scene()
    {
        auto* s = new TiScene(&owner);
        s->SetDirector(director);
        return s;
    }

    TiLayer* Layer(TiScene* s)
    {
        auto* layer = new TiLayer(&owner);
        layer->SetScene(s);
        return layer;
    }

    // A picture of random pixels (a blank graphic filled after loading).
    void Picture(TiLayer* layer, TRect rect, TiGraphicFillStyle style, unsigned seed)
    {
        auto* item = new TiItemFill(&owner);
        item->SetViewPositionX(rect.Left);
        item->SetViewPositionY(rect.Top);
        item->SetViewSizeX(rect.Width);
        item->SetViewSizeY(rect.Height);
        item->Graphic().SetFillStyle(style);
        item->Graphic().SetSize(rect.Width, rect.Height);
        item->SetLayer(layer);
        TiBitmap* image = item->Graphic().Image();
        if (!image)
            return;
        Randomise(*image, seed);
        if (style == TiGraphicFillStyle::idBlend)
            ShapeAlpha(*image);
    }

    // A round sprite: opaque inside, transparent outside, a soft edge of
    // two pixels between (as drawn pictures are).
    static void ShapeAlpha(TiBitmap& image) { ShapeAlpha(image, MakeRect(0, 0, image.Width(), image.Height())); }
    static void ShapeAlpha(TiBitmap& image, TRect cell)
    {
        const double radius = cell.Width / 2.0;
        for (int32_t y = 0; y < cell.Height; ++y) {
            for (int32_t x = 0; x < cell.Width; ++x) {
                const double distance = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
                const double outside = std::clamp((distance - radius + 2) / 2, 0.0, 1.0);
                image.ScanLine(cell.Top + y)[(cell.Left + x) * 4 + 3] = uint8_t(std::lround(outside * 255));
            }
        }
    }
};

// A director whose scene holds a background picture and 30 animations on
// one gallery strip.
struct TAnimationStage {
    TComponent owner{nullptr};
    TiDisplay* display;
    TiDirector* director;

    explicit TAnimationStage(bool spread)
    {
        director = FrameDirector(owner, display);
        director->PreparedSet(true);
        auto* scene = new TiScene(&owner);
        scene->SetDirector(director);
        auto* layer = new TiLayer(&owner);
        layer->SetScene(scene);
        auto* background = new TiItemFill(&owner);
        background->SetViewSizeX(frameWidth);
        background->SetViewSizeY(frameHeight);
        background->Graphic().SetFillStyle(TiGraphicFillStyle::idCopy);
        background->Graphic().SetSize(frameWidth, frameHeight);
        background->SetLayer(layer);
        auto* gallery = new TiGallery(&owner);
        gallery->SetDirector(director);
        auto* strip = new TiGalleryGraphic(&owner);
        strip->SetPrepareCache(true);
        strip->SetGallery(gallery);
        strip->Graphic()->SetFillStyle(TiGraphicFillStyle::idBlend);
        strip->Graphic()->SetSize(4 * 48, 2 * 48);
        for (int i = 0; i < 30; ++i) {
            auto* animation = new TiAnimation(&owner);
            const int column = spread ? i % 6 : i % 15;
            const int row = spread ? i / 6 : i / 15;
            animation->SetViewPositionX(spread ? 40 + column * 130 : 10 + column * 52);
            animation->SetViewPositionY(spread ? 30 + row * 115 : 496 + row * 52);
            animation->SetViewSizeX(48);
            animation->SetViewSizeY(48);
            animation->Fill()->SetGallery(strip);
            animation->SetFrameInterval(0.001); // a new frame every director frame
            animation->SetLayer(layer);
            animation->SetFrameActive(i % 8);
            animation->SetFramePlay(true);
        }
        director->SetSceneStart(scene);
        director->DirectorStart();
        if (TiBitmap* image = background->Graphic().Image())
            Randomise(*image, 1);
        if (TiBitmap* image = strip->Graphic()->Image()) {
            Randomise(*image, 2);
            for (int frame = 0; frame < 8; ++frame)
                TStage::ShapeAlpha(*image, MakeRect(frame % 4 * 48, frame / 4 * 48, 48, 48));
        }
    }
};

// Kept to the end of the program (the toolkit goes first).
TStage& Stage()
{
    static TStage* stage = new TStage;
    return *stage;
}

// The time of one iteration in memcpys of a frame.
void Report(benchmark::State& state)
{
    state.counters["x_memcpy"] = benchmark::Counter(
        MemcpySeconds(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint8_t> from(frameBytes, 1), to(frameBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), frameBytes);
        benchmark::DoNotOptimize(to.data());
    }
    Report(state);
}

void BM_FrameAllDirty(benchmark::State& state)
{
    TStage& stage = Stage();
    for (auto _ : state) {
        stage.director->FrameInvalidateAll(true);
        stage.director->FrameStep();
    }
    Report(state);
}

// The rendering part of a dirty frame, without the presentation.
void BM_FrameRender(benchmark::State& state)
{
    TStage& stage = Stage();
    for (auto _ : state)
        stage.director->FrameRender();
    Report(state);
}

void BM_FrameNothingDirty(benchmark::State& state)
{
    TStage& stage = Stage();
    for (auto _ : state)
        stage.director->FrameStep();
    Report(state);
}

void BM_CrossFadeStep(benchmark::State& state)
{
    TStage& stage = Stage();
    stage.other->SceneSelect(0);
    stage.director->FrameStep(); // the switch: both pictures are taken
    int step = 0;
    for (auto _ : state) {
        step = step % 9 + 1;
        stage.director->TransitionBlend(step / 10.0);
    }
    Report(state);
}

// One frame of the 30 animations: each steps (and invalidates itself), the
// frame is rendered and the dirty part presented.
void BM_AnimatedFills(benchmark::State& state, bool spread)
{
    static TAnimationStage* stages[2] = {};
    TAnimationStage*& stage = stages[spread ? 1 : 0];
    if (!stage)
        stage = new TAnimationStage(spread); // kept to the end of the program
    for (auto _ : state)
        stage->director->FrameStep();
    Report(state);
}

// A scene of 10 layers (scaled and shifted, every other one clipped) of 20
// items each, all taking the mouse.
struct THitStage {
    TComponent owner{nullptr};
    TiDirector* director = nullptr;

    THitStage()
    {
        director = new TiDirector(&owner);
        director->SetFramePlay(false);
        director->SetFrameWidth(frameWidth);
        director->SetFrameHeight(frameHeight);
        auto* scene = new TiScene(&owner);
        scene->SetDirector(director);
        for (int l = 0; l < 10; ++l) {
            auto* layer = new TiLayer(&owner);
            layer->SetDepth(l);
            layer->ViewPositionSet(MakePointReal(l * 3, l * 2));
            layer->ViewScaleSet(MakePointReal(1 + l * 0.01, 1 + l * 0.01));
            if (l % 2 == 1) {
                layer->SetClip(TiLayerClip::icLayer);
                layer->SetClipView(true);
                layer->SetClipSizeX(frameWidth);
                layer->SetClipSizeY(frameHeight);
            }
            layer->SetScene(scene);
            for (int i = 0; i < 20; ++i) {
                auto* item = new TiItem(&owner);
                item->ViewPositionSet(MakePointReal((i % 5) * 150 + l * 5, (i / 5) * 140 + l * 4));
                item->ViewSizeSet(MakePointReal(60, 50));
                item->SetMouseEnabled(true);
                item->SetMouseOpaque(l % 3 != 0);
                item->SetLayer(layer);
            }
        }
        scene->ShownSet(true);
    }
};

void BM_HitTestMove(benchmark::State& state)
{
    static THitStage* stage = new THitStage;
    TiMouseEvent event;
    const TiPointReal points[] = {MakePointReal(80, 60), MakePointReal(380, 330)};
    int turn = 0;
    for (auto _ : state) {
        event.Position = points[turn];
        turn ^= 1;
        stage->director->MouseInput(event);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application().Initialize();
    if (std::filesystem::exists(PixelLibraryPath()))
        LoadPixelLibrary(PixelLibraryPath());
    MemcpySeconds();
    benchmark::RegisterBenchmark("memcpy", BM_Memcpy)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame/all_dirty", BM_FrameAllDirty)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame/render_only", BM_FrameRender)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame/nothing_dirty", BM_FrameNothingDirty)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("crossfade/step", BM_CrossFadeStep)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame/animated_fills/band", BM_AnimatedFills, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame/animated_fills/spread", BM_AnimatedFills, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("input/hit_test_move", BM_HitTestMove)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
