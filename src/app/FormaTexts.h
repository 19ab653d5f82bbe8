#pragma once
// The guide's text pages and the advice section.
//
// Text pages share one frame, the layer page "teksty_above", with a scrolling
// text area, a title area and a scroller. A text page only carries its own
// controls, marked by category ("tekst" body text, "tytul" title, "submenu"
// links to neighbouring pages, "language" labels); before the page shows,
// they are moved into the shared areas and the titles and labels take their
// texts from the language table.
//
// The advice page's three icons make groups of advice buttons fly in and
// out; paged pages turn the pictures of a slide show with numbered page
// buttons.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "pages/iEffectButtons.h"
#include "pages/iEffectSlideShows.h"
#include "pages/iPages.h"
#include "components/Components.h"

#include <array>
#include <string>
#include <unordered_map>

class TiHandlerList;
class TControl;
class TiEffectButtonAbstract;
class TiEffectSlideShow;
class TiForma;
class TiFormaShell;
class TiPage;

class TiFormaTexts {
public:
    TiFormaTexts(TiForma& window, TiFormaShell& shell);
    virtual ~TiFormaTexts();

    static void AddHandlers(TiHandlerList& handlers);

    // At preparation, before any page is shown: which page holds each
    // control, so that a page's own controls are told from those it borrows.
    void RememberPages();

    // The text page shown last, or null.
    TiPage* LastTextPage() const { return lastTextPage_; }
    // The advice icon chosen: 0 none, 1 to 3.
    int SelectedIcon() const { return selectedIcon_; }

    // --- Handlers ---

    void teksty_above_show_before(TiPage* page);
    void teksty_show_before(TiPage* page);
    void teksty_show_after(TiPage* page);

    void porady_show_before(TiPage* page);
    void porady_ikona_press(TObject* sender);
    void porady_ikona_press_sub(TObject* sender);

    void strona_porady_show_before(TiPage* page);
    void porady_prev_click(TObject* sender);
    void porady_next_click(TObject* sender);
    void porady_strona_click(TObject* sender);

    void strona_prepare(TiPage* page);
    void strona_button_click(TObject* sender);
    void strona_next_click(TObject* sender);
    void strona_prev_click(TObject* sender);

private:
    // The slide show of a paged page and its buttons.
    struct TPaging {
        TComponentRef<TiPage> page;
        TComponentRef<TiEffectSlideShow> slides;
        TComponentRef<TiEffectButtonAbstract> previous;
        TComponentRef<TiEffectButtonAbstract> next;
        std::array<TComponentRef<TiEffectButtonAbstract>, 5> numbers;
        // The category of the controls shown on one page only.
        std::string elementCategory;
    };

    template<class T>
    T* Part(const std::string& name) const;
    TiPage* NextPage() const;
    template<class F>
    void ForEachOwnControl(TiPage* page, F&& visit) const;
    void ShowPageTexts(TiPage* page, bool titlesToo);
    void AdvanceBackground(TiPage* page);
    void UpdatePaging(TPaging& paging);
    void TurnTo(TPaging& paging, int picture);

    TiForma& window_;
    TiFormaShell& shell_;
    TComponentRef<TiPage> lastTextPage_;
    int selectedIcon_ = 0;
    TPaging paged_;
    TPaging advice_;
    std::unordered_map<const TControl*, TiPage*> homes_;
};
