#pragma once
// The scene engine's pages of the main window. A page in the category
// "director" shows the scene director iDirectorNew through its display
// iDisplay: when the page is shown the director resumes (frames on, the
// display over the page area and in front), when it is hidden the director
// pauses (frames off, the display hidden behind the pages) and leaves its
// last frame as a still picture (system_director_image, on the page
// system_director that director pages have below them), so a window over the
// page or the page's transition out shows the scene as it was. The scenes'
// buttons publish their handlers here too.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include <memory>

class TiBitmap;
class TiForma;
class TiHandlerList;
class TiPage;
class TObject;

class TiFormaScenes {
public:
    explicit TiFormaScenes(TiForma& window);
    virtual ~TiFormaScenes();

    static void AddHandlers(TiHandlerList& handlers);

    // Frames on and the display shown over the page area, when page (or
    // the page on screen) has the category "director".
    void ResumeScene(TiPage* page);
    // Frames off, the last frame drawn into the still picture and the
    // display hidden, for a "director" page.
    void PauseScene(TiPage* page);
    // The first frame of the start scene as the still picture, so that the
    // first way into a "director" page shows the scene, not a plain page.
    void PrepareSceneStill();

    // --- Handlers ---

    void scena_show_after(TiPage* page);
    void scena_hide_before(TiPage* page);
    // The start scene's pause switch: the house animation stops while it
    // is pressed.
    void scena_pauza_press(TObject* sender);

private:
    void DrawSceneStill();

    TiForma& window_;
    // The scene's last frame, as the director draws it.
    std::unique_ptr<TiBitmap> still_;
};
