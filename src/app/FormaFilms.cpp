/*
 * Plays a film in the small film display over the page and closes it again. A film button's tag
 * names a file in the films folder, and film_click toggles: it stops whatever plays and starts the
 * pressed film unless that film was the one playing. FilmStart prepares the director and display
 * before loading the video. Only a film that opens is recorded in playing_ and quiets the music;
 * FilmStop, also run at the video's end, undoes all of it.
 */
#include "app/FormaFilms.h"

#include "app/FilmCodec.h"
#include "app/FormaShell.h"
#include "app/HandlerList.h"
#include "pages/iControls.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iItems.h"
#include "scenes/iVideoItems.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

TiFormaFilms::TiFormaFilms(TiForma& window, TiFormaShell& shell) : window_(window), shell_(shell) {}

TiFormaFilms::~TiFormaFilms() = default;

void TiFormaFilms::AddHandlers(TiHandlerList& handlers)
{
    using X = TiFormaFilms;
    handlers.Add("film_click", &X::film_click);
    handlers.Add("filmy_video_end", &X::filmy_video_end);
}

TiDirector* TiFormaFilms::Director() const
{
    return NamedPart<TiDirector>(window_, "iDirectorFilm");
}

TiDisplay* TiFormaFilms::Display() const
{
    return NamedPart<TiDisplay>(window_, "iDisplayFilm");
}

TiVideo* TiFormaFilms::Video() const
{
    return NamedPart<TiVideo>(window_, "filmy_video");
}

void TiFormaFilms::film_click(TObject* sender)
{
    auto* button = dynamic_cast<TiControl*>(sender);
    if (!button || button->TagString.empty())
        return;
    // A tag "intro" gives the films folder followed by "intro.iv"; comparing whole paths tells a
    // second press on the playing film from a new one.
    const std::string file = shell_.FilmsFolder() + button->TagString + ".iv";
    const bool same = playing_ == file;
    // Stopping first means a new film never starts over a running one, and a second press on the
    // same button leaves nothing playing.
    FilmStop();
    if (!same)
        FilmStart(file);
}

void TiFormaFilms::filmy_video_end(TObject*)
{
    FilmStop();
}

bool TiFormaFilms::FilmStart(const std::string& file)
{
    TiDirector* director = Director();
    TiDisplay* display = Display();
    TiVideo* video = Video();
    if (!director || !display || !video)
        return false;
    EnsureFilmCodec();
    // The director prepares on a display that shows.
    display->BringToFront();
    display->SetVisible(true);
    director->PreparedSet(true);
    // If preparing fails with the default frame renderer, it is tried once more with the bitmap DC
    // renderer.
    if (!director->Prepared()) {
        director->SetFrameRenderer(TiDirectorRenderer::irBitmapDC);
        director->PreparedSet(true);
    }
    // The film's scene shows once the director is prepared.
    if (!video->Layer() || !video->Layer()->Prepared())
        director->DirectorStart();
    video->SetVideoPlay(false);
    video->SetVideoFile(file);
    // The display is hidden here because playing_ is still empty, so FilmStop would return early
    // and leave it shown.
    if (!video->Prepared()) {
        display->SetVisible(false);
        return false;
    }
    playing_ = file;
    shell_.MusicVolume(false);
    video->Rewind();
    video->SetVideoPlay(true);
    director->SetFramePlay(true);
    return true;
}

void TiFormaFilms::FilmStop()
{
    // Returning early means the music volume is restored only after a film really started.
    if (playing_.empty())
        return;
    playing_.clear();
    if (TiVideo* video = Video())
        video->SetVideoPlay(false);
    if (TiDirector* director = Director())
        director->SetFramePlay(false);
    if (TiDisplay* display = Display())
        display->SetVisible(false);
    shell_.MusicVolume(true);
}
