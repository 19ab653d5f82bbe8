#pragma once
// The address page: the directory of public offices. The user picks a
// voivodeship on the map, then a district and a commune from the lists that
// open above their buttons; the sheet of their offices (local, regional and
// central) shows in the text area with the e-mail and web addresses as
// links, and prints on A4.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "app/AddressSheet.h"
#include "app/OfficeDirectory.h"
#include "components/Components.h"
#include "core/iRects.h"
#include "platform/Input.h"

#include <string>
#include <vector>

class TFlatListBox;
class TiEffectText;
class TiForma;
class TiGroup;
struct TiSheetLink;
class TiFormaTexts;
class TiHandlerList;
class TiPage;
class TObject;

class TiFormaAddresses {
public:
    TiFormaAddresses(TiForma& window, TiFormaTexts& texts);
    virtual ~TiFormaAddresses();

    static void AddHandlers(TiHandlerList& handlers);

    const TiOfficeDirectory& Directory() const { return directory_; }
    // The voivodeship chosen (-1: none), the district and commune (null:
    // none), and whether their sheet is shown.
    int Voivodeship() const { return voivodeship_; }
    const TiAdres* District() const { return district_; }
    const TiAdres* Commune() const { return commune_; }
    bool SheetShown() const { return sheetShown_; }
    const TiAddressSheet& Sheet() const { return sheet_; }

    // The choices the map and the lists make.
    void ChooseVoivodeship(int voivodeship);
    void ChooseDistrict(const std::string& listText);
    void ChooseCommune(const std::string& listText);

    // --- Handlers ---

    void adresy_show_before(TiPage* page);
    void adresy_hide_before(TiPage* page);
    void adresy_mapa_press(TObject* sender);
    void adres_powiat_click(TObject* sender);
    void adres_powiat_list_click(TObject* sender);
    void adres_gmina_click(TObject* sender);
    void adres_gmina_list_click(TObject* sender);
    void system_glass_click(TObject* sender);
    void adres_button_update(TObject* sender);
    void adres_button_move(TObject* sender, TShiftState shift, int x, int y);
    void adres_button_down(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void adresy_druk_click(TObject* sender);

private:
    template<class T>
    T* Part(const std::string& name) const;
    // A list filled with the records' texts, sorted, sized and placed above
    // its button.
    void FillList(const char* list, const char* button, const std::vector<const TiAdres*>& records);
    // Opens or closes a list (and the glass behind it) with its button.
    void ShowList(const char* list, const char* button, bool open);
    void CloseLists();
    using TChoose = void (TiFormaAddresses::*)(const std::string& listText);
    void ToggleList(const char* list, const char* button, TChoose choose);
    void TakeListChoice(const char* list, const char* button, const TiAdres* current, TChoose choose);
    void SetLabel(const char* name, const std::string& text);
    void ShowSheet();
    void HideSheet();
    void DestroyLinks();
    void UpdateScroller();
    void LabelColour(TObject* button);
    void NarrowTextArea(bool narrow);
    TiEffectText* MakeLink(TiPage& page, TiGroup& group, int left, int top, const TiSheetLink& link);

    TiForma& window_;
    TiFormaTexts& texts_;
    TiOfficeDirectory directory_;
    int voivodeship_ = -1;
    const TiAdres* district_ = nullptr;
    const TiAdres* commune_ = nullptr;
    TiAddressSheet sheet_;
    bool sheetShown_ = false;
    std::vector<TComponentRef<TiEffectText>> links_;
    // The text area's place on the other text pages.
    bool narrowed_ = false;
    TRect textArea_;
    TRect scroller_, scrollerUp_, scrollerDown_;
};
