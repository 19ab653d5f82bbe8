// The demo title as a desktop citizen: what the program costs while it
// shows something, and how evenly its clocks beat. The title starts for
// real, offscreen, with a silent sound device; each state runs for several
// seconds of wall time.
//
//   scripts/bench.sh desktop
//
//   - StaticPage: the start page with nothing moving and nothing playing;
//   - StaticPageMusic: the same with the title's music playing (the sound
//     device is silent, but the music is decoded and mixed as usual);
//   - SlideShow: the gallery page with its slide show turning;
//   - SceneTimer: an idle scene timer at 40 ms (nothing to draw);
//   - SceneDirector: the scene director's frames at 40 ms with nothing to
//     draw;
//   - SceneAnimation: the scene page with its start scene: the house rising
//     in its panel, drawn and presented at the director's 40 ms.
// On a still page the page director rests (no ticks), so the beats of the
// page director are measured with the slide show, whose transitions are
// its rules.
// Figures: "cpu%" is the process's processor time (user and system) as a
// percentage of one core over the wall time; "median_ms" and "p99_ms" are
// how late the clock's beats came against their interval (the page
// director's ticks at 25 ms, or the scene timer's firings).

#include "TitleStart.h"

#include "animation/iDirectorsOld.h"
#include "animation/iTimers.h"
#include "app/ProgramSetup.h"
#include "core/Files.h"
#include "media/iMixers.h"
#include "pages/iEffectSlideShows.h"
#include "pages/iPages.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "platform/SoundDeviceSilent.h"
#include "support/InputEvents.h"
#include "support/OffscreenApplication.h"
#include "windows/BuildSettings.h"
#include "windows/NamedParts.h"
#include "windows/ProgramEntry.h"
#include "windows/forma.h"
#include "windows/starter.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>


namespace {

constexpr int kSeconds = 6;

// Processor time of the whole process, in seconds.
double ProcessSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Beats of a clock: when each came (ms, from a monotonic clock).
class TBeats {
public:
    TBeats() { clock_.start(); }
    void Beat() { times_.push_back(double(clock_.nsecsElapsed()) / 1e6); }
    void Clear() { times_.clear(); }
    // How late each beat came after the one before, against the interval.
    std::vector<double> Lateness(double intervalMs) const
    {
        std::vector<double> late;
        for (size_t i = 1; i < times_.size(); ++i)
            late.push_back(std::max(0.0, times_[i] - times_[i - 1] - intervalMs));
        std::sort(late.begin(), late.end());
        return late;
    }

private:
    QElapsedTimer clock_;
    std::vector<double> times_;
};

double Quantile(const std::vector<double>& sorted, double q)
{
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size() - 1) + 0.5))];
}

// Runs the title's loop for the bench's wall time and reports the process's
// processor use, and the lateness of the beats when there are any.
void Measure(benchmark::State& state, TBeats* beats, double intervalMs)
{
    for (auto _ : state) {
        if (beats)
            beats->Clear();
        const double before = ProcessSeconds();
        QElapsedTimer wall;
        wall.start();
        RunFor(kSeconds * 1000);
        const double used = ProcessSeconds() - before;
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        state.counters["cpu%"] = 100.0 * used / (double(wall.nsecsElapsed()) / 1e9);
    }
    if (beats) {
        const std::vector<double> late = beats->Lateness(intervalMs);
        state.counters["beats"] = double(late.size());
        state.counters["median_ms"] = Quantile(late, 0.5);
        state.counters["p99_ms"] = Quantile(late, 0.99);
    }
}

// The page director's ticks, recorded through its OnTimer while the
// measurement runs (a director with a handler ticks every time).
void MeasureWithDirectorBeats(benchmark::State& state)
{
    static TBeats beats;
    auto* director = bench_title::Part<TiDirectorOld>("iDirector");
    director->OnTimer = TNotifyEvent([](TObject*) { beats.Beat(); });
    director->Wake();
    Measure(state, &beats, bench_title::DirectorInterval());
    director->OnTimer = nullptr;
}

void StaticPage(benchmark::State& state)
{
    bench_title::ShowPage("budowa_start", "header_menu_home");
    auto* music = bench_title::Part<TiMixerSound>("muzyka");
    music->Stop();
    Measure(state, nullptr, 0);
    music->Play();
}

void StaticPageMusic(benchmark::State& state)
{
    bench_title::ShowPage("budowa_start", "header_menu_home");
    Measure(state, nullptr, 0);
}

void SlideShow(benchmark::State& state)
{
    bench_title::ShowPage("budowa_galeria", "header_menu_projekty");
    auto* show = bench_title::Part<TiEffectSlideShow>("galeria_pokaz");
    show->SetShowInterval(1000); // a new picture every second, each with its transition
    show->SetShowAuto(true);
    MeasureWithDirectorBeats(state);
    show->SetShowAuto(false);
}

void SceneTimer(benchmark::State& state)
{
    bench_title::ShowPage("budowa_start", "header_menu_home");
    static TBeats beats;
    TiTimer timer(nullptr);
    timer.SetInterval(0.04);
    timer.OnTimer = TNotifyEvent([](TObject*) { beats.Beat(); });
    timer.SetEnabled(true);
    Measure(state, &beats, 40.0);
    timer.SetEnabled(false);
}

void SceneDirector(benchmark::State& state)
{
    bench_title::ShowPage("budowa_start", "header_menu_home");
    auto* director = bench_title::Part<TiDirector>("iDirectorNew");
    const bool playing = director->FramePlay();
    director->SetFramePlay(true);
    Measure(state, nullptr, 0);
    director->SetFramePlay(playing);
}

void SceneAnimation(benchmark::State& state)
{
    bench_title::ShowPage("budowa_scena", "budowa_start_scena");
    Measure(state, nullptr, 0);
    bench_title::ShowPage("budowa_start", "header_menu_home");
}

} // namespace

BENCHMARK(StaticPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(StaticPageMusic)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SlideShow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SceneTimer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SceneDirector)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SceneAnimation)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!bench_title::Start())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
