#pragma once
// The shell of the main window: the title's frame round every page.
//
//   - the preparation of the content after the window was created (language
//     and edition settings, the home page, the music), and the layout of the
//     header's rows after the preload;
//   - the header's system buttons (help, music, window size, exit) and the
//     two menu rows with their pressed states;
//   - going from page to page: the menu buttons, "more" links, home;
//   - the first start of the home page, with its flying groups;
//   - the music and its two volumes;
//   - the exit question, which hides the windowed controls behind it, and
//     the closing credits, after which the program ends;
//   - dragging the window by its frame in windowed mode.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "app/HelpMarkers.h"
#include "core/iPoints.h"
#include "core/iRects.h"
#include "pages/iPages.h"
#include "components/Components.h"
#include "platform/Input.h"

#include <string>
#include <vector>

class TControl;
class TiHandlerList;
class TiForma;
class TiFormaHints;
class TiPage;
class TiPages;
class TiProgress;

class TiFormaShell {
public:
    TiFormaShell(TiForma& window, TiFormaHints& hints);
    virtual ~TiFormaShell();

    static void AddHandlers(TiHandlerList& handlers);

    // --- The window's life ---

    // Once, before the preload; sub-progress goes to progress's stage.
    void PrepareShell(TiProgress& progress);
    // After the preload: the header's rows by the width of their pictures.
    void LayoutShell();
    // End of the creation event: the language's pages join the layers.
    void LinkLanguagePages();

    // A menu button pressed exactly while the page about to show has its
    // category, and its twin in the scenes' header.
    struct TCategoryButton {
        const char* category;
        const char* button;
        const char* sceneTwin; // null when the scenes repeat none
    };

    // --- Operations other parts use ---

    // The page the home buttons lead to.
    TiPage* HomePage() const;
    // The first start page has been shown.
    bool Started() const { return started_; }
    // Closes every dialogue window over the pages (all but the exit question
    // when exitQuestionToo is false).
    void CloseWindows(bool exitQuestionToo = true);
    // The music at normal (-500) or quiet (-1300) volume.
    void MusicVolume(bool normal);
    // Goes to the page of that name unless it is on screen already.
    void ShowPageNamed(const std::string& name);
    // Hides the groups of the page that fly in (GroupEject) and, after the
    // page showed, makes them fly in.
    void PrepareFlyingGroups(TiPage* page);
    void EjectFlyingGroups(TiPage* page);
    // The page on screen, or the one being entered.
    TiPage* PageOnScreen() const;
    // A hint balloon that follows control when the layout moves it, and
    // the balloons placed after it did.
    void AttachMarker(TControl* control, TControl* marker);
    void PlaceMarkers();
    // The edition's films folder for the language ("" when it has none).
    const std::string& FilmsFolder() const { return filmsFolder_; }
    // Closes the film view when one is open (the films part's).
    virtual void CloseFilmView() {}
    // The scene director paused behind page, or resumed over it, when page
    // is one the director draws (the scenes part's).
    virtual void PauseScenePage(TiPage*) {}
    virtual void ResumeScenePage(TiPage*) {}

    // --- Handlers ---

    void header_exit_click(TObject* sender);
    void header_music_click(TObject* sender);
    void header_resize_click(TObject* sender);
    void header_pomoc_click(TObject* sender);
    void header_menu_poradnik_click(TObject* sender);
    void header_menu_showpage(TObject* sender);
    void page_open(TObject* sender);
    void teksty_start_click(TObject* sender);

    void page_show_before(TiPage* page);
    void page_hide_before(TiPage* page);
    void page_show_after(TiPage* page);
    void page_hide_after(TiPage* page);
    void system_menu_show_before(TiPage* page);
    void menu_fenwary_show_before(TiPage* page);
    void eject_show_before(TiPage* page);
    void eject_show_after(TiPage* page);

    void start_show_after(TiPage* page);
    void start_hide_before(TiPage* page);
    void new_start_show_before(TiPage* page);
    void new_start_show_after(TiPage* page);
    void new_start_hide_before(TiPage* page);
    void fenwary_start_show_after(TiPage* page);

    void lektor_sound_stop(TObject* sender);
    void muzyka_intro_stop(TObject* sender);

    void finish_okno_ok_click(TObject* sender);
    void finish_okno_close(TObject* sender);
    void finish_vexo_show_before(TiPage* page);
    void finish_vexo_show_after(TiPage* page);
    void finish_vexo_0_after(TObject* sender);
    void finish_vexo_1_after(TObject* sender);
    void finish_vexo_2_after(TObject* sender);
    void finish_korvel_1_after(TObject* sender);
    void vexo_ontimer(TObject* sender);
    void music_ontimer(TObject* sender);
    void walker_ontimer(TObject* sender);

    void ramka_mouse_down(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ramka_mouse_move(TObject* sender, TShiftState shift, int x, int y);
    void ramka_mouse_up(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void global_mouse_down(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void global_mouse_move(TObject* sender, TShiftState shift, int x, int y);

private:
    template<class T>
    T* Part(const std::string& name) const;
    TiPages* Pages() const;

    void HideForLanguage();
    void LinkMenuPagesForLanguage();
    void ApplyEdition();
    void StartSound(TiProgress& progress);
    void LayoutFrame();
    void LayoutMenuRows();
    void MarkPageForPreload(const std::string& name);
    void SetMenuPressed(TiPage* next);
    void SetCategoryButtons(TiPage* next, const std::vector<TCategoryButton>& buttons);
    // Both music buttons, the header's and its scene twin, pressed or not.
    void SetMusicButtonsPressed(bool pressed);
    void PlayMusicOnce();
    void EjectMenuItem(const std::string& name);
    void HideWindowedControls();
    void ShowHiddenControls();

    TiForma& window_;
    TiFormaHints& hints_;
    TComponentRef<TiPage> homePage_;
    bool started_ = false;
    bool introShown_ = false;
    std::string contentFolder_;
    std::string filmsFolder_;
    // The page area the shadow frame surrounds.
    TRectBounds frame_{0, 0, 800, 600};
    // Windowed controls hidden while the exit question is shown.
    std::vector<TComponentRef<TControl>> hiddenControls_;
    bool exitQuestionShown_ = false;
    bool dragging_ = false;
    TPoint dragFrom_{};
    TiHelpMarkers markers_;
};
