#pragma once
// Films in the small film display: a film button names a film of the
// edition's films folder; pressing it plays the film in the 528 x 208 scene
// display over the page, with the music quiet, and pressing it again, the
// film's end or leaving the page closes the display.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include <string>

class TiDirector;
class TiDisplay;
class TiForma;
class TiFormaShell;
class TiHandlerList;
class TiVideo;
class TObject;

class TiFormaFilms {
public:
    TiFormaFilms(TiForma& window, TiFormaShell& shell);
    virtual ~TiFormaFilms();

    static void AddHandlers(TiHandlerList& handlers);

    // The film file playing ("" when none).
    const std::string& FilmPlaying() const { return playing_; }
    // Stops the film and closes its display; nothing when none plays.
    void FilmStop();

    // --- Handlers ---

    void film_click(TObject* sender);
    void filmy_video_end(TObject* sender);

private:
    // Plays file; false (nothing shown) when it does not open.
    bool FilmStart(const std::string& file);
    TiDirector* Director() const;
    TiDisplay* Display() const;
    TiVideo* Video() const;

    TiForma& window_;
    TiFormaShell& shell_;
    std::string playing_;
};
