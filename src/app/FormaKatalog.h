#pragma once
// The catalogue of house designs: the designs read from the language's
// projects file, the list pages in two layouts (12 tiles or 4 details a
// page) with paging, the filters (all designs, a collection, a design kind,
// the favourites, the search form), the favourites kept in the registry,
// and the design pages, shown alternately so that one design fades into
// the next, with their description view.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "app/KatalogFilters.h"
#include "app/Projekty.h"
#include "app/Ulubione.h"
#include "components/Components.h"
#include "core/iRects.h"
#include "platform/FlatControls.h"

#include <memory>
#include <string>
#include <vector>

class TControl;
class TiBitmap24;
class TiBitmap8;
class TiEffectButtonAbstract;
class TiEffectGroup;
class TiForma;
class TiFormaHints;
class TiFormaShell;
class TiHandlerList;
class TiPage;

// What the list shows (the list mode).
enum class TiListMode { All = 0, Selection = 1, Kind = 2, Favourites = 3 };

class TiFormaKatalog {
public:
    TiFormaKatalog(TiForma& window, TiFormaShell& shell, TiFormaHints& hints);
    virtual ~TiFormaKatalog();

    static void AddHandlers(TiHandlerList& handlers);

    // Once, at preparation: the designs, the authors list of the search
    // form, the favourites and the fixed texts of the list and design pages.
    void PrepareKatalog();

    // --- Operations other parts use ---

    const TiProjekty& Projekty() const { return projekty_; }
    const TiProjektList& CatalogueList() const { return list_; }
    const TiUlubione& Favourites() const { return ulubione_; }
    TiListMode ListMode() const { return mode_; }
    int PageIndex() const { return page_; }
    bool TilesLayout() const { return tiles_; }
    int SlotsPerPage() const { return tiles_ ? 12 : 4; }
    const std::string& ListTitle() const { return title_; }
    // The design shown on the design pages, or null.
    TiProjekt* CurrentProject() const { return current_; }
    // 0 colour, 1 rotation, 2 plans, 3 mirrored plans, 5 description,
    // 6 cost estimate, 7 interior.
    int ViewMode() const { return viewMode_; }

    // Shows the design on whichever design page is not on screen.
    void OpenDesign(TiProjekt* projekt);
    // Leaves the groups of the old mode and brings in those of the new one.
    void SwitchViewMode(int mode);

    // The filters: each fills the list and shows the other list page.
    void ListAll();
    void ListCollection(int collection);
    void ListKind(int kind);
    void ListFavourites();
    void ListSearch(const TiSearchCriteria& criteria);
    // Makes list the catalogue list (a selection titled "widok_domy", first
    // page, tiles) without showing it; ShowCatalogueList shows it.
    void SetSelection(TiProjektList list);
    void ShowCatalogueList() { ShowOtherListPage(); }
    // Every design's list thumbnail (once).
    void LoadThumbnails();

    // --- Handlers ---

    void header_menu_projekty_click(TObject* sender);
    void header_menu_projekty2_click(TObject* sender);
    void projekty_kategoria_press(TObject* sender);
    void spis_kolekcja_down(TObject* sender);
    void spis_kolekcja_click(TObject* sender);
    void spis_wyszukiwanie_click(TObject* sender);
    void header_menu_notes_click(TObject* sender);
    void header_menu_wyszukiwanie_click(TObject* sender);
    void wyszukiwanie_przycisk_szukaj_click(TObject* sender);
    void wyszukiwanie_close_click(TObject* sender);
    void wyszukiwanie_after_hide(TiPage* page);
    void wyszukiwanie_radio_click(TObject* sender);
    void ComboBoxDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);

    void spis_show_before(TiPage* page);
    void spis_show_after(TiPage* page);
    void spis_hide_before(TiPage* page);
    void spis_projekt_click(TObject* sender);
    void spis_projekt_enter(TObject* sender);
    void spis_projekt_leave(TObject* sender);
    void spis_ulubione_dodaj_click(TObject* sender);
    void spis_nastepne_click(TObject* sender);
    void spis_poprzednie_click(TObject* sender);
    void nawigacja_click(TObject* sender);
    void spis_typ_przycisk_click(TObject* sender);
    void spis_karnacje_przycisk_click(TObject* sender);

    void projekt_spis_click(TObject* sender);
    void projekt_nastepny_click(TObject* sender);
    void projekt_poprzedni_click(TObject* sender);
    void menu_ulubione_click(TObject* sender);
    void menu_click(TObject* sender);
    void projekt_show_before(TiPage* page);
    void projekt_show_after(TiPage* page);
    void projekt_hide_before(TiPage* page);
    void projekt_hide_after(TiPage* page);

protected:
    // What the colour part of the window does for the catalogue: the views
    // of a design being shown (here: its front view in its own colours),
    // the colours of a list thumbnail (here: the design's own), and a new
    // view mode (here: nothing).
    virtual void DesignViewsLoad(const TiProjekt& projekt);
    virtual std::vector<TColor> ThumbnailColours(const TiProjekt& projekt) const;
    virtual void ViewModeChanged(int mode);
    // What the design pages tell the other parts of the window: filled
    // with a design (before they show), on screen, being left.
    virtual void DesignPagesFilled(const TiProjekt&) {}
    virtual void DesignPagesShown(const TiProjekt&) {}
    virtual void DesignPagesLeaving() {}
    // The view mode changes: a selected piece of furniture is let go.
    virtual void ViewModeSwitching() {}

private:
    template<class T>
    T* Part(const std::string& name) const;
    void SetText(const std::string& name, const std::string& text) const;
    void SetVisible(const std::string& name, bool visible) const;
    TiEffectButtonAbstract* Button(const std::string& name) const;

    void ShowList(TiListMode mode, TiProjektList list, const std::string& title);
    void ShowOtherListPage();
    void ShowListPage(int page);
    void ResetSlots();
    void FillSlot(int slot, TiProjekt& projekt);
    void FillDetails(int slot, const TiProjekt& projekt);
    void FillPageButtons();
    TiProjekt* SlotDesign(TObject* sender) const;
    int IndexInList(const TiProjekt* projekt) const;
    TiProjekt* ActiveNeighbour(int from, int step) const;
    void UpdateNeighbourButtons();
    void FillDesignPage(TiProjekt& projekt);
    void FillDescription(const TiProjekt& projekt);
    void LoadView(const TiProjekt& projekt);
    std::string AuthorsText(const TiProjekt& projekt) const;
    std::string ParameterLabels(bool details) const;
    TiSearchCriteria ReadSearchForm() const;
    void FillSearchLists();
    void SetFavourite(TiProjekt* projekt, bool favourite);
    std::vector<std::string> ModeGroups(int mode) const;

    TiForma& window_;
    TiFormaShell& shell_;
    TiFormaHints& hints_;
    TiProjekty projekty_;
    TiUlubione ulubione_;
    TiProjektList list_;
    TiListMode mode_ = TiListMode::All;
    int kind_ = 1;
    bool tiles_ = true;
    int page_ = 0;
    std::string title_;
    TiProjekt* highlight_ = nullptr;
    TiProjekt* current_ = nullptr;
    TiProjekt* next_ = nullptr;
    int viewMode_ = 0;
    bool thumbnailsLoaded_ = false;
    // The front view of the current design (picture and weight bands).
    std::unique_ptr<TiBitmap24> viewPicture_;
    std::unique_ptr<TiBitmap8> viewMap_;
    // The slot groups that enter once the list page is on screen.
    std::vector<TComponentRef<TiEffectGroup>> entering_;
};
