// Decoding an 800 x 600 MPEG-4 film: our player (TiVideoDecoder with the
// xvidcore codec from the data folder's "link2.i") against the distribution's
// ffmpeg decoding the same MPEG-4 frames, written as a raw elementary stream,
// in the same run. Both decode on one thread into blue-green-red pictures.
//
//   Player/xvid      open the film, then every frame in order through the ring
//   ffmpeg/mpeg4     "ffmpeg -threads 1 -f m4v -i film.m4v -pix_fmt bgr24 -f null -",
//                    timed by ffmpeg's own -benchmark (its start-up left out)
//
// Both are timed in processor seconds (user and system, the whole process), so
// that other work on the machine does not tilt the comparison. The counter
// "fps" is decoded frames per processor second. Run with scripts/bench.sh video.

#include "core/Files.h"
#include "core/Streams.h"
#include "media/VideoCodecLibrary.h"
#include "media/VideoContainer.h"
#include "media/iVideos.h"
#include "media/iXvid.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int32_t Width = 800, Height = 600, Frames = 100;

// Drifting waves over gradients and a spot crossing the picture: steady
// motion everywhere, as in the title's animated films.
std::unique_ptr<TiBitmap> FramePicture(int32_t frame)
{
    auto picture = std::make_unique<TiBitmap>();
    picture->SetStyle(ibColor24);
    picture->SetSize(Width, Height);
    const double cx = 100 + 6.0 * frame, cy = 300;
    for (int32_t y = 0; y < Height; ++y) {
        uint8_t* row = picture->ScanLine(y);
        for (int32_t x = 0; x < Width; ++x) {
            const double spot = 80.0 * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 8000.0);
            row[3 * x + 0] = uint8_t(60 + 120.0 * x / Width);
            row[3 * x + 1] = uint8_t(50 + 100.0 * y / Height + spot);
            const double wave = std::sin((x + 5.0 * frame) / 23.0) * std::cos((y - 2.0 * frame) / 31.0);
            row[3 * x + 2] = uint8_t(120 + 60.0 * wave);
        }
    }
    return picture;
}

std::string DataFolder()
{
    // The build writes the program's data folder "title" beside "bench".
    return ExtractFilePath(ProgramFileName()) + "..\\title\\";
}

// The data folder's codec library, loaded once.
bool CodecReady()
{
    if (!CodecLibraryLoaded())
        LoadCodecLibrary(DataFolder());
    return CodecLibraryLoaded();
}

struct TFilm {
    std::string File;             // the iVideo film
    std::string ElementaryStream; // its frames' MPEG-4 bitstreams, one after another
};

const TFilm& Film()
{
    static const TFilm film = [] {
        TFilm made;
        TiVideoHeader header;
        header.Width = Width;
        header.Height = Height;
        header.FPS = 25;
        header.Codec = TiVideoCodecXVID::Signature();
        TiVideoCodecXVID codec;
        TMemoryStream stream;
        TiVideoWriter writer(stream, header, codec);
        for (int32_t frame = 0; frame < Frames; ++frame)
            writer.AddFrame(*FramePicture(frame));
        writer.Finish();
        made.File = stream.Bytes();
        // The records run from the first key frame to the index.
        size_t at = static_cast<size_t>(writer.KeyFrames().front().Position);
        for (int32_t frame = 0; frame < Frames; ++frame) {
            int32_t length = 0;
            std::memcpy(&length, made.File.data() + at, 4);
            made.ElementaryStream.append(made.File, at + 4, static_cast<size_t>(length));
            at += 4 + static_cast<size_t>(length);
        }
        return made;
    }();
    return film;
}

void PlayerXvid(benchmark::State& state)
{
    if (!CodecReady()) {
        state.SkipWithError("link2.i not found in the data folder");
        return;
    }
    TMemoryStream file(Film().File);
    int64_t frames = 0;
    for (auto _ : state) {
        TiVideoDecoder decoder;
        decoder.SetStream(&file);
        decoder.SetActive(true);
        for (int32_t frame = 1; frame < decoder.VideoFrameCount(); ++frame) {
            decoder.SetVideoFrame(frame);
            while (decoder.FillAhead()) {
            }
        }
        benchmark::DoNotOptimize(decoder.CurrentPicture());
        frames += decoder.VideoFrameCount();
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

// Runs ffmpeg once over the elementary stream; returns the processor seconds
// its own benchmark reports for decoding (utime + stime), or a negative value
// on failure.
double RunFfmpeg(const std::string& path)
{
    const std::string command = "ffmpeg -hide_banner -nostdin -nostats -benchmark -threads 1 -f m4v -i '" + path +
                                "' -pix_fmt bgr24 -f null - 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::string output;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
        output += buffer.data();
    if (::pclose(pipe) != 0)
        return -1;
    const size_t user = output.find("utime=");
    const size_t system = output.find("stime=");
    if (user == std::string::npos || system == std::string::npos)
        return -1;
    return std::atof(output.c_str() + user + 6) + std::atof(output.c_str() + system + 6);
}

void FfmpegMpeg4(benchmark::State& state)
{
    if (!CodecReady()) {
        state.SkipWithError("link2.i not found in the data folder");
        return;
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "hearth-bench-video.m4v";
    {
        std::ofstream file(path, std::ios::binary);
        file << Film().ElementaryStream;
    }
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double cpu = RunFfmpeg(path.string());
        if (cpu <= 0) {
            state.SkipWithError("ffmpeg is missing or failed (scripts/install-deps.sh installs it)");
            break;
        }
        state.SetIterationTime(cpu);
        seconds += cpu;
        frames += Frames;
    }
    std::filesystem::remove(path);
    if (seconds > 0)
        state.counters["fps"] = benchmark::Counter(double(frames) / seconds);
}

} // namespace

BENCHMARK(PlayerXvid)->Name("Player/xvid")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FfmpegMpeg4)->Name("ffmpeg/mpeg4")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
