/*
 * Plays the guide's interview films and the start scene's building film from button presses, and
 * fills the scenes' captions from the language table. InterviewStart handles each interview. It
 * stops any film already playing, loads the numbered file, stores its number in playing_ and
 * presses its button. When an interview ends, its handler stores the following number in next_ and
 * enables a timer, and the timer's tick starts that interview, so interviews run on one after
 * another until the last. While the building film plays, buildingTag_ holds its button's Tag, and
 * the end handler uses that tag to open the page listed for the film. Both paths turn the shell's
 * music down while a film plays and up again when it stops.
 */
#include "app/FormaInterviews.h"

#include "app/FilmCodec.h"
#include "app/FormaShell.h"
#include "app/HandlerList.h"
#include "core/LanguageTables.h"
#include "platform/Timers.h"
#include "scenes/iButtons.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iItems.h"
#include "scenes/iTexts.h"
#include "scenes/iVideoItems.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <utility>

namespace {

// The building films of the start scene by the Tag of their buttons (11 to
// 14), and the page each leads to when it ends.
struct TBuildingFilm {
    int Tag;
    const char* Video;
    const char* Page;
};
// BuildingVideo, budowa_video_end and budowa_start_onshow look entries up here by Tag. An entry's
// Video names the video part, and its Page names the page opened when that film ends.
const TBuildingFilm cBuildingFilms[] = {{11, "budowa_video1", "budowa_krok1"}};

// The scenes' captions and their language keys.
const std::pair<const char*, const char*> cSceneTexts[] = {
    {"budowa_osiedle_tekst", "osiedle_link"},   {"budowa_wywiad_tekst", "wywiad_link"},
    {"budowa_porady1_tekst", "budowa_film_link"}, {"wywiad_tytul", "wywiad_tytul"},
    {"wywiad_tekst_1", "wywiad_1_tytul"},       {"wywiad_tekst_2", "wywiad_2_tytul"},
    {"point_1_title", "kolekcja_brenik"},       {"point_2_title", "kolekcja_parter"},
    {"point_3_title", "kolekcja_pietro"},       {"point_4_title", "kolekcja_sorta"},
    {"point_5_title", "kolekcja_valtry"},
};

} // namespace

TiFormaInterviews::TiFormaInterviews(TiForma& window, TiFormaShell& shell) : window_(window), shell_(shell) {}

TiFormaInterviews::~TiFormaInterviews() = default;

// Each string is the event name the handler list matches, so renaming one here detaches that event
// from its method.
void TiFormaInterviews::AddHandlers(TiHandlerList& handlers)
{
    using I = TiFormaInterviews;
    handlers.Add("wywiad_video_button_click", &I::wywiad_video_button_click);
    handlers.Add("wywiad_video_end", &I::wywiad_video_end);
    handlers.Add("wywiad_ontimer", &I::wywiad_ontimer);
    handlers.Add("wywiad_stop_press", &I::wywiad_stop_press);
    handlers.Add("wywiad_show", &I::wywiad_show);
    handlers.Add("wywiad_hide", &I::wywiad_hide);
    handlers.Add("budowa_video_play", &I::budowa_video_play);
    handlers.Add("budowa_video_end", &I::budowa_video_end);
    handlers.Add("budowa_start_onshow", &I::budowa_start_onshow);
}

void TiFormaInterviews::ShowSceneTexts()
{
    // A caption whose part is missing is skipped, and that scene's text is left as it was.
    for (const auto& [name, key] : cSceneTexts) {
        if (auto* text = NamedPart<TiText>(window_, name))
            text->SetText(LanguageText(key));
    }
}

// --- Interviews ---

void TiFormaInterviews::wywiad_video_button_click(TObject* sender)
{
    // The button's Tag is the interview number. InterviewStart rejects any Tag outside 1 to
    // InterviewCount.
    if (auto* button = dynamic_cast<TiItem*>(sender))
        InterviewStart(button->Tag());
}

void TiFormaInterviews::InterviewStart(int number)
{
    auto* video = NamedPart<TiVideo>(window_, "wywiad_video");
    auto* layer = NamedPart<TiLayer>(window_, "wywiad_layer");
    auto* director = NamedPart<TiDirector>(window_, "iDirectorNew");
    // This returns before BusyBegin. A missing video or layer, or a number such as 0 or 3, changes
    // nothing.
    if (!video || !layer || number < 1 || number > InterviewCount)
        return;
    // BusyBegin and BusyEnd are paired on both the prepared and the unprepared path.
    if (director)
        director->BusyBegin();
    EnsureFilmCodec();
    // Stopping first restores the music and releases the buttons of any interview playing, so the
    // MusicVolume(false) below is balanced by a single restore.
    InterviewStop();
    layer->SetVisible(true);
    // For number 2 this names i\budowa\wywiad\~\2.iv.
    video->SetVideoFile("i\\budowa\\wywiad\\~\\" + std::to_string(number) + ".iv");
    // A film that did not prepare hides the layer again. playing_ stays 0 because InterviewStop
    // just cleared it, so no button stays pressed.
    if (!video->Prepared()) {
        layer->SetVisible(false);
    } else {
        playing_ = number;
        shell_.MusicVolume(false);
        video->Rewind();
        video->SetVideoPlay(true);
        ReleaseInterviewButtons(number);
    }
    if (director)
        director->BusyEnd();
}

void TiFormaInterviews::InterviewStop()
{
    if (auto* video = NamedPart<TiVideo>(window_, "wywiad_video"))
        video->SetVideoPlay(false);
    // With nothing playing, the music and the buttons are left alone, so a repeated stop does not
    // restore the music twice.
    if (playing_ == 0)
        return;
    playing_ = 0;
    shell_.MusicVolume(true);
    ReleaseInterviewButtons(0);
}

// Only the button of the interview playing is pressed.
void TiFormaInterviews::ReleaseInterviewButtons(int pressed)
{
    for (int n = 1; n <= InterviewCount; ++n) {
        if (auto* button = NamedPart<TiButtonAbstract>(window_, "wywiad_button_" + std::to_string(n)))
            button->SetButtonPressed(n == pressed);
    }
}

// The next interview follows a moment after the end of one.
void TiFormaInterviews::wywiad_video_end(TObject*)
{
    // playing_ is read before InterviewStop clears it.
    const int ended = playing_;
    InterviewStop();
    // The last interview, or an end with nothing playing, queues no follow-up.
    if (ended < 1 || ended >= InterviewCount)
        return;
    next_ = ended + 1;
    if (auto* timer = NamedPart<TTimer>(window_, "wywiad_timer"))
        timer->SetEnabled(true);
}

void TiFormaInterviews::wywiad_ontimer(TObject* sender)
{
    if (auto* timer = dynamic_cast<TTimer*>(sender))
        timer->SetEnabled(false);
    // next_ is cleared before the start, so a second tick cannot start the same interview again.
    const int next = std::exchange(next_, 0);
    if (next > 0)
        InterviewStart(next);
}

void TiFormaInterviews::wywiad_stop_press(TObject*)
{
    // Clearing next_ cancels an interview that wywiad_video_end queued while its timer is still
    // running.
    next_ = 0;
    InterviewStop();
    if (auto* layer = NamedPart<TiLayer>(window_, "wywiad_layer"))
        layer->SetVisible(false);
}

void TiFormaInterviews::wywiad_show(TObject*)
{
    ReleaseInterviewButtons(0);
}

void TiFormaInterviews::wywiad_hide(TObject* sender)
{
    wywiad_stop_press(sender);
}

// --- The building films ---

TiVideo* TiFormaInterviews::BuildingVideo(int tag) const
{
    for (const TBuildingFilm& film : cBuildingFilms) {
        if (film.Tag == tag)
            return NamedPart<TiVideo>(window_, film.Video);
    }
    return nullptr;
}

void TiFormaInterviews::budowa_video_play(TObject* sender)
{
    auto* button = dynamic_cast<TiItem*>(sender);
    // BuildingVideo finds a video only for a Tag listed in cBuildingFilms, and any other sender
    // returns here.
    TiVideo* video = button ? BuildingVideo(button->Tag()) : nullptr;
    if (!video)
        return;
    // Every building film is stopped and rewound and the layer is hidden first, so only this one
    // plays.
    budowa_start_onshow(nullptr);
    EnsureFilmCodec();
    if (auto* layer = NamedPart<TiLayer>(window_, "budowa_video_layer"))
        layer->SetVisible(true);
    video->SetVisible(true);
    // An unprepared film is put away with the layer hidden. buildingTag_ stays 0 and the music is
    // untouched.
    if (!video->Prepared()) {
        budowa_start_onshow(nullptr);
        return;
    }
    // budowa_video_end reads this to learn which film ended and which page to open.
    buildingTag_ = button->Tag();
    shell_.MusicVolume(false);
    video->Rewind();
    video->SetVideoPlay(true);
}

void TiFormaInterviews::budowa_video_end(TObject*)
{
    // The tag is taken and cleared in one step. An end with no film playing gets 0, which matches
    // no entry, so no page opens.
    const int tag = std::exchange(buildingTag_, 0);
    budowa_start_onshow(nullptr);
    shell_.MusicVolume(true);
    for (const TBuildingFilm& film : cBuildingFilms) {
        if (film.Tag == tag)
            shell_.ShowPageNamed(film.Page);
    }
}

// The building films stopped, rewound and out of sight.
void TiFormaInterviews::budowa_start_onshow(TObject*)
{
    for (const TBuildingFilm& film : cBuildingFilms) {
        if (auto* video = NamedPart<TiVideo>(window_, film.Video)) {
            video->SetVideoPlay(false);
            if (video->Prepared())
                video->Rewind();
        }
    }
    if (auto* layer = NamedPart<TiLayer>(window_, "budowa_video_layer"))
        layer->SetVisible(false);
}
