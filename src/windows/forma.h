#pragma once
// TiForma: the title's main window. It carries the whole presentation: the
// page sets "iPages" (the 800 × 600 page area), "bg_pages" (the tiled
// backdrop round it) and "shadow_pages" (the frame), the archives, the frame
// director, the sound mixer and the timers, all read from its stream
// "TIFORMA".
//
// Its life, as the starter drives it:
//   created hidden (the stream installs the fonts and opens the archives;
//   the creation event loads the window's language table and picks the
//   edition's first page) → prepared by the application and preloaded →
//   started in full-screen mode → switched between full screen and a window
//   → closing: the first close request plays the page set's finish and is
//   refused, a later one is granted; a granted close hides the window and
//   closes the starter, which ends the message loop → destroyed afterwards.
//
// What the house catalogue application adds to this life (its content
// preparation, the header layout, the language pages, the film view, key
// commands, its clean-up) are the virtual steps below; here they do nothing
// except the part of the preparation the pages need to sound.

#include "platform/Input.h"
#include "windows/iForms.h"

#include <cstdint>
#include <functional>

class TiPage;
class TiPages;
class TiMixer;
class TiProgress;

// The window modes: the borderless window maximised over the desktop, or an
// 850 × 650 window round the page area. Neither changes the display's mode.
enum class TiWindowMode { wmFullScreen = 0, wmWindowed = 2 };

class TiForma : public TiFormMixed {
    HEARTH_CLASS(TiForma, TiFormMixed)
    explicit TiForma(TComponent* owner);
    ~TiForma() override;

    // Turns the mixer "iMixer" on and loads its sounds into progress;
    // nullptr when the window has none or there is no sound device.
    TiMixer* StartMixer(TiProgress& progress);

    // --- Handlers the stream names ---

    // Language fonts, the window's language table, the loader's language,
    // the edition's first page, the language's own pages.
    void iFormCreate(TObject* sender);
    // Full screen and to the front.
    void iFormBeforeStart(TObject* sender);
    // Centres the page area (at 0 in a direction where the window is
    // smaller) and puts the scene display and the frame round it.
    void iFormResize(TObject* sender);
    // The display's mode was given up: a window instead of full screen.
    void iFormResolutionChange(TObject* sender);
    // The help clock runs only while the program is active (and sounds).
    void iFormActiveChange(TObject* sender);
    void iFormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
    // The first request finishes the page set and is refused.
    void iFormCloseQuery(TObject* sender, bool& canClose);
    // A window that hides closes the starter, which ends the program.
    void iFormClose(TObject* sender, TCloseAction& action);
    void iFormDestroy(TObject* sender);

    // --- Operations ---

    // Closes the film view first; the header's window-size button uses it too.
    void SetWindowMode(TiWindowMode mode);
    // The first close request has been handled.
    bool Closing() const { return closing_; }
    // "iPages", or null when the stream has none.
    TiPages* MainPages() const;

    // --- The application's part ---

    // Prepares the content after the window was created; sub-progress goes
    // to progress's current stage. Here: the texts in the category
    // "language" take their text from the language table (by TagString),
    // the mixer is switched on, its sounds load, and the music starts.
    virtual void PrepareContent(TiProgress& progress);
    // Lays out the header's rows and help markers after the preload.
    virtual void LayoutContent();

protected:
    // The stream "TIFORMA", also for a class the application derives.
    void ReadStream() override;
    // The scene directors' filers read the program's language from the
    // program's folder; then the directors start.
    void AfterStreamRead() override;
    // Prepares the main scene director (through the window's device context
    // when the display cannot be used) and hides its display until a page
    // shows it.
    void StartSceneEngine();
    // The texts in the category "language" take their text from the
    // language table (by TagString).
    void ShowLanguageTexts();
    // End of the creation event: the language's own pages join the layers.
    virtual void LinkLanguagePages();
    virtual void CloseFilmView();
    // The arrow keys move the selected piece of furniture.
    virtual void MoveFurnitureByKey(uint16_t& key, TShiftState shift);
    // Ctrl+C: the coloured view of the open design to the clipboard.
    virtual void CopyColourView();
    // Any key: the user is not idle.
    virtual void ResetIdleCounter();
    // Frees what the application keeps for the window.
    virtual void DestroyContent();

private:
    void ChooseStartPage();
    // The backdrop shows in both modes; its page and the frame's take the
    // mouse (which drags the window) only in windowed mode.
    void ShowBackdrop(bool frameDrags);

    bool closing_ = false;
};

// The main window the starter creates: CreateForm<TiForma>, or what the
// program installs instead (an empty factory restores that).
using TMainWindowFactory = std::function<TiForma*()>;
void SetMainWindowFactory(TMainWindowFactory factory);
TiForma* CreateMainWindow();
