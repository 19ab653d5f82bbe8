// The recolourable house view: painting a 600 x 470 view of nine surfaces
// (target 1 ms, and at most 3x memcpy of the bytes it reads: the picture and
// its nine bands), and one rotation step: decoding the next frame's picture
// and channel map from their JPEG files, then painting (target 8 ms).
//
// Run with scripts/bench.sh chrome. The frames are drawn here like the
// title's: a shaded house on a light ground, each surface a soft-edged band.

#include "DataFolder.h"

#include "app/ChromeFrames.h"
#include "imaging/PageImageDecoders.h"
#include "imaging/PixelLibrary.h"
#include "imaging/iBitmapsOld.h"
#include "ToolTitleJpeg.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int cWidth = 600;
constexpr int cHeight = 470;
constexpr int cBands = 9;

// The house's surfaces turned by angle degrees: plinth, walls, roof and so
// on, as polygons of the view.
std::vector<QPainterPath> Surfaces(int angle)
{
    const double turn = angle * 3.14159265 / 180;
    const double half = 170 + 60 * std::cos(turn);
    const double cx = 300, ground = 400, wallTop = 240, ridge = 110;
    const auto rect = [](double x, double y, double w, double h) {
        QPainterPath p;
        p.addRect(x, y, w, h);
        return p;
    };
    QPainterPath roof;
    roof.moveTo(cx - half - 20, wallTop + 4);
    roof.lineTo(cx + 30 * std::sin(turn), ridge);
    roof.lineTo(cx + half + 20, wallTop + 4);
    roof.closeSubpath();
    std::vector<QPainterPath> surfaces{
        rect(cx + half - 40, wallTop - 20, 18, 30),              // blacha: flashing
        rect(cx - half, ground - 24, 2 * half, 24),               // cokol: plinth
        roof,                                                     // dach
        rect(cx - half * 0.5, ground - 120, half * 0.9, 10),      // drewno: a beam
        rect(cx - half * 0.3, ridge + 10, 22, 60),                // kominy
        rect(cx - half * 0.8, ground - 150, 70, 90),              // opaski
        rect(0, ground, cWidth, cHeight - ground),                // posadzka
        rect(cx - half, wallTop, 2 * half, ground - 24 - wallTop), // sciany
        rect(cx + half * 0.2, ground - 140, 60, 100),             // stolarka
    };
    return surfaces;
}

std::string Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// One frame's picture and stacked map, as the title's JPEG files.
TiChromeFrameFiles FrameFiles(int angle)
{
    const std::vector<QPainterPath> surfaces = Surfaces(angle);
    QImage picture(cWidth, cHeight, QImage::Format_RGB32);
    QImage map(cWidth, cHeight * cBands, QImage::Format_Grayscale8);
    picture.fill(QColor(236, 236, 236));
    map.fill(0);
    QPainter paint(&picture);
    paint.setRenderHint(QPainter::Antialiasing);
    QPainter bands(&map);
    bands.setRenderHint(QPainter::Antialiasing);
    for (int t = 0; t < cBands; ++t) {
        QLinearGradient shade(0, 0, cWidth, cHeight);
        shade.setColorAt(0, QColor::fromHsv(0, 0, 250 - 8 * t));
        shade.setColorAt(1, QColor::fromHsv(0, 0, 150 - 6 * t));
        paint.fillPath(surfaces[size_t(t)], shade);
        bands.save();
        bands.translate(0, cHeight * t);
        bands.fillPath(surfaces[size_t(t)], Qt::white);
        bands.restore();
    }
    paint.end();
    bands.end();
    TiChromeFrameFiles files;
    files.PictureName = "k.jpg";
    files.Picture = std::make_unique<TMemoryStream>(JpegFromPng(Png(picture), "k"));
    files.BandNames = {"m.jpg"};
    files.Bands.push_back(std::make_unique<TMemoryStream>(JpegFromPng(Png(map), "m")));
    return files;
}

const std::vector<TiChromeFrameFiles>& Frames()
{
    static const std::vector<TiChromeFrameFiles> frames = [] {
        std::vector<TiChromeFrameFiles> made;
        for (int angle = 0; angle < 360; angle += 10)
            made.push_back(FrameFiles(angle));
        return made;
    }();
    return frames;
}

const TiColors cColours{0x5A6470, 0x8CA0B4, 0x2840A8, 0x3C6490, 0x505A6E, 0xF0F0F0, 0xA0AAB4, 0xC8E6F5, 0x284664};

void Prepare()
{
    static const bool ready = [] {
        RegisterPageImageDecoders();
        LoadPixelLibrary(PixelLibraryPath());
        return true;
    }();
    (void)ready;
}

void PaintNineChannels(benchmark::State& state)
{
    Prepare();
    TiBitmap24 picture, page;
    TiBitmap8 map;
    DecodeFramePicture(Frames()[4], picture);
    DecodeFrameMap(Frames()[4], cWidth, cHeight, map);
    page.SetSize(800, 600);
    for (auto _ : state) {
        page.DrawColorized(picture, map, 100, 80, picture.VisibleRect(), cColours);
        benchmark::DoNotOptimize(page.Bits());
    }
    state.counters["MB read"] = double(cWidth) * cHeight * (3 + cBands) / 1e6;
}
BENCHMARK(PaintNineChannels)->Unit(benchmark::kMicrosecond);

// What painting reads, copied as one block: the yardstick of the 3x target.
void MemcpyOfTheBytesRead(benchmark::State& state)
{
    const size_t bytes = size_t(cWidth) * cHeight * (3 + cBands);
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyOfTheBytesRead)->Unit(benchmark::kMicrosecond);

// One tick of the rotation: the next of 36 frames decoded and painted.
void RotationStep(benchmark::State& state)
{
    Prepare();
    TiBitmap24 picture, page;
    TiBitmap8 map;
    page.SetSize(800, 600);
    size_t frame = 0;
    for (auto _ : state) {
        const TiChromeFrameFiles& files = Frames()[frame];
        frame = (frame + 1) % Frames().size();
        DecodeFramePicture(files, picture);
        DecodeFrameMap(files, cWidth, cHeight, map);
        page.DrawColorized(picture, map, 100, 80, picture.VisibleRect(), cColours);
        benchmark::DoNotOptimize(page.Bits());
    }
    size_t compressed = 0;
    for (const TiChromeFrameFiles& files : Frames())
        compressed += size_t(files.Picture->Size() + files.Bands[0]->Size());
    state.counters["kB a frame"] = double(compressed) / Frames().size() / 1e3;
}
BENCHMARK(RotationStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
