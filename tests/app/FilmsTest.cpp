// The title's films: every film of the data folder plays to its end through
// a film item, and the building guide's film button plays the building film
// in the small film display and closes it again.
#include "TitleFixtures.h"

#include "media/VideoCodecLibrary.h"
#include "media/iMixers.h"
#include "resources/iFilers.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iItems.h"
#include "scenes/iScenes.h"
#include "scenes/iVideoItems.h"
#include "support/TimerHostForm.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

using namespace title_test;

namespace {

// Every ".iv" file of the data folder, as names relative to it.
std::vector<std::string> DataFolderFilms()
{
    const std::filesystem::path folder = NativePath(DataFolder());
    std::vector<std::string> films;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".iv")
            films.push_back(TitlePath(entry.path().lexically_relative(folder).string()));
    }
    std::sort(films.begin(), films.end());
    return films;
}

TEST(TitleFilmsTest, EveryFilmOfTheDataFolderPlaysToItsEnd)
{
    UseOffscreenApplication();
    LoadCodecLibrary(DataFolder());
    ASSERT_TRUE(CodecLibraryLoaded());
    const std::vector<std::string> films = DataFolderFilms();
    ASSERT_FALSE(films.empty());

    TTimerHostForm form;
    form.SetBounds(0, 0, 200, 100);
    auto* display = new TiDisplay(&form);
    display->SetParent(&form);
    display->SetBounds(0, 0, 200, 100);
    auto* director = new TiDirector(&form);
    director->SetFramePlay(false);
    director->SetFrameWidth(200);
    director->SetFrameHeight(100);
    director->SetDisplay(display);
    form.Show();
    director->Filer()->SetPath(DataFolder());
    for (const std::string& film : films) {
        SCOPED_TRACE(film);
        auto* scene = new TiScene(&form);
        scene->SetDirector(director);
        auto* layer = new TiLayer(&form);
        layer->SetScene(scene);
        auto* video = new TiVideo(&form);
        video->SetVideoSynchronize(TiVideoSynchronize::ivFrame);
        video->SetVideoFile(film);
        video->SetLayer(layer);
        int ends = 0;
        video->OnVideoEnd = TNotifyEvent([&](TObject*) { ++ends; });
        director->SetSceneStart(scene);
        director->PreparedSet(true);
        director->DirectorStart();
        ASSERT_TRUE(video->Prepared());
        const int frames = video->Decoder().VideoFrameCount();
        EXPECT_GT(frames, 1);
        // One film frame a director frame, none left out, to the last.
        int shown = video->Decoder().VideoFrame();
        for (int step = 0; step < frames + 5 && ends == 0; ++step) {
            director->FrameStep();
            if (ends == 0) {
                EXPECT_EQ(video->Decoder().VideoFrame(), ++shown);
            }
        }
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(shown, frames - 1);
        RecordProperty(film, frames);
        std::cout << film << ": " << frames << " frames, " << video->Decoder().VideoFPS() << " fps\n";
        director->PreparedSet(false);
        delete video;
        delete layer;
        delete scene;
    }
}

class FilmButtonTest : public TitleTest {};

TEST_F(FilmButtonTest, TheBuildingFilmPlaysInTheFilmDisplayAndCloses)
{
    TiPages* pages = StartTitle();
    ASSERT_NE(pages, nullptr);
    TiForma* window = MainWindow();
    auto click = [&](const std::string& name) {
        RunFor(500); // clicks closer than the double-click time make a double click
        auto* control = Part<TControl>(*window, name);
        MouseClick(pages, control->Left() + control->Width() / 2, control->Top() + control->Height() / 2);
    };
    click("budowa_start_krok1");
    ASSERT_TRUE(WaitForPage("budowa_krok1"));

    auto* display = Part<TiDisplay>(*window, "iDisplayFilm");
    auto* video = Part<TiVideo>(*window, "filmy_video");
    auto* director = Part<TiDirector>(*window, "iDirectorFilm");
    EXPECT_FALSE(display->Visible());
    click("budowa_krok1_film");
    // A button's press comes when its pressing has been drawn.
    ASSERT_TRUE(RunUntil([&] { return video->VideoPlay(); }, kPatience));
    EXPECT_TRUE(director->Prepared());
    EXPECT_EQ(video->VideoFile(), "i\\budowa\\filmy\\" + std::string(BuildSettings().Language == std::string("pl") ? "" : std::string(BuildSettings().Language) + "\\") + "budowa.iv");
    ASSERT_TRUE(video->Prepared());
    EXPECT_TRUE(video->VideoPlay());
    EXPECT_TRUE(display->Visible());
    EXPECT_NE(video->Sound(), nullptr) << "the soundtrack plays through the title's mixer";
    // The film runs on the director's own timer and follows its soundtrack,
    // which the silent device plays as fast as the clock goes.
    auto& device = dynamic_cast<TSilentSoundDevice&>(Part<TiMixer>(*window, "iMixer")->Device());
    const auto start = std::chrono::steady_clock::now();
    int64_t played = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (; played < int64_t(seconds * 44100) - 441; played += 441)
                device.Render(441);
            return video->Decoder().VideoFrame() >= 40;
        },
        kPatience));
    const QImage shown = Snapshot(display);
    KeepSnapshot(shown, "film");
    EXPECT_NE(Pixel(shown, 264, 20), 0u) << "the sky of the film";
    EXPECT_NE(Pixel(shown, 264, 20), Pixel(shown, 264, 200)) << "sky and ground differ";

    // The same button again closes the film view.
    click("budowa_krok1_film");
    ASSERT_TRUE(RunUntil([&] { return !video->VideoPlay(); }, kPatience));
    EXPECT_FALSE(display->Visible());
    EXPECT_FALSE(director->FramePlay());

    // Leaving the page closes it too.
    click("budowa_krok1_film");
    ASSERT_TRUE(RunUntil([&] { return display->Visible(); }, kPatience));
    click("budowa_krok1_dalej");
    ASSERT_TRUE(WaitForPage("budowa_krok2"));
    EXPECT_FALSE(display->Visible());
    EXPECT_FALSE(video->VideoPlay());
}

} // namespace
