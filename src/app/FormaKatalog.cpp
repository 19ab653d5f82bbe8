/*
 * Runs the house-design catalogue: it loads the designs, fills the search form, shows lists of
 * designs a page at a time, and opens single designs in their own page. ShowList or SetSelection
 * chooses a list by setting mode_, list_, title_ and page_. spis_show_before then draws the list
 * when the window moves to one of two alternating list pages, so that state must be set before the
 * page change. Opening a design works the same way: next_ is set, one of two design pages is
 * shown, and projekt_show_before copies next_ into current_ and fills the page. tiles_ picks the
 * tile pages (spis_A) or the detail pages (spis_B), and viewMode_ picks which groups the design
 * page shows.
 */
#include "app/FormaKatalog.h"

#include "app/FormaHints.h"
#include "app/FormaShell.h"
#include "app/HandlerList.h"
#include "app/SenderTags.h"
#include "app/KatalogFormats.h"
#include "app/KatalogIcons.h"
#include "app/KatalogPaging.h"
#include "app/ProjektyFile.h"
#include "app/iChromesOld.h"
#include "core/LanguageTables.h"
#include "core/ProblemReports.h"
#include "imaging/iBitmapsOld.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/FlatComboBoxes.h"
#include "platform/Canvases.h"
#include "platform/FlatEdits.h"
#include "windows/BuildSettings.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <algorithm>

namespace {

// Slot numbers run from 1 to cTileSlots for spis_projekt parts and from 1 to cDetailSlots for
// spisB_projekt parts. ResetSlots clears both sets.
constexpr int cTileSlots = 12;
constexpr int cDetailSlots = 4;
// Where the page buttons start right of the next button, and the extra
// room a two-digit number takes.
constexpr int cPageButtonsGap = 6;
constexpr int cTwoDigitExtra = 3;

// The collections' titles, fixed in every language.
const char* const cCollectionTitles[cKolekcjeCount] = {"Domy dla Brenika", "Domy Parterowe", "Domy z Poddaszem",
                                                       "Domy z Sortą", "Domy dla Valtrych"};
// projekty_kategoria_press matches these against the sender's tag string. Index i here is
// collection i in cCollectionTitles and in CollectionDesigns.
const char* const cCategoryTags[cKolekcjeCount] = {"brenik", "parter", "pietro", "sorta", "valtry"};

// The search form's drop-down lists and the language texts of their items.
const std::pair<const char*, const char*> cSearchLists[] = {
    {"wyszukiwanie_kondygnacje", "wyszukiwanie_kondygnacje"}, {"wyszukiwanie_styl", "wyszukiwanie_typ"},
    {"wyszukiwanie_zabudowa", "wyszukiwanie_zabudowa"},       {"wyszukiwanie_garaz", "wyszukiwanie_garaz"},
    {"wyszukiwanie_piwnica", "wyszukiwanie_piwnica"},         {"wyszukiwanie_strych", "wyszukiwanie_strych"},
};
// These are shown and hidden together with the search group, and ReadSearchForm reads them.
const char* const cSearchEdits[] = {"wyszukiwanie_nazwa",           "wyszukiwanie_powierzchnia_min",
                                    "wyszukiwanie_powierzchnia_max", "wyszukiwanie_wysokosc",
                                    "wyszukiwanie_dach_kat",         "wyszukiwanie_ilosc_sypialnie",
                                    "wyszukiwanie_ilosc_lazienki",   "wyszukiwanie_dzialka_szerokosc",
                                    "wyszukiwanie_dzialka_dlugosc"};
// Each name here also has a label part named with _etykieta appended, which is shown and hidden
// with it.
const char* const cPlotFields[] = {"wyszukiwanie_dzialka_szerokosc", "wyszukiwanie_dzialka_dlugosc",
                                   "wyszukiwanie_autor"};

bool PolishTitle()
{
    // The settings are read on every call, so the Polish-only fields and labels follow the current
    // title settings.
    return TitleSettings().Language == "pl";
}

int TagOf(TObject* sender)
{
    auto* component = dynamic_cast<TComponent*>(sender);
    // A sender that is not a component gives 0. SlotDesign treats that as no slot, and
    // nawigacja_click turns it into page -1, which it ignores.
    return component ? component->Tag() : 0;
}

std::string Slot(const char* prefix, int slot, const char* suffix)
{
    // Slot("spis_projekt", 3, "_nazwa") gives "spis_projekt3_nazwa".
    return prefix + std::to_string(slot) + suffix;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Every separator yields a part, empty parts included. "a||b" gives "a", "" and "b", "a|"
    // gives "a" and "", and an empty text gives one empty part.
    while (true) {
        const size_t end = text.find(separator, start);
        // When end is npos, end - start still takes the rest of the text, because substr clamps
        // the length.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::string Joined(const std::vector<std::string>& lines, const std::string& separator)
{
    std::string text;
    // Joined({"a","b"}, ", ") gives "a, b", and an empty vector gives an empty string.
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? separator : "") + lines[i];
    return text;
}

} // namespace

TiFormaKatalog::TiFormaKatalog(TiForma& window, TiFormaShell& shell, TiFormaHints& hints)
    : window_(window), shell_(shell), hints_(hints)
{
}

TiFormaKatalog::~TiFormaKatalog() = default;

void TiFormaKatalog::AddHandlers(TiHandlerList& handlers)
{
    handlers.Add("header_menu_projekty_click", &TiFormaKatalog::header_menu_projekty_click);
    handlers.Add("header_menu_projekty2_click", &TiFormaKatalog::header_menu_projekty2_click);
    handlers.Add("projekty_kategoria_press", &TiFormaKatalog::projekty_kategoria_press);
    handlers.Add("spis_kolekcja_down", &TiFormaKatalog::spis_kolekcja_down);
    handlers.Add("spis_kolekcja_click", &TiFormaKatalog::spis_kolekcja_click);
    handlers.Add("spis_wyszukiwanie_click", &TiFormaKatalog::spis_wyszukiwanie_click);
    handlers.Add("header_menu_notes_click", &TiFormaKatalog::header_menu_notes_click);
    handlers.Add("header_menu_wyszukiwanie_click", &TiFormaKatalog::header_menu_wyszukiwanie_click);
    handlers.Add("wyszukiwanie_przycisk_szukaj_click", &TiFormaKatalog::wyszukiwanie_przycisk_szukaj_click);
    handlers.Add("wyszukiwanie_close_click", &TiFormaKatalog::wyszukiwanie_close_click);
    handlers.Add("wyszukiwanie_after_hide", &TiFormaKatalog::wyszukiwanie_after_hide);
    handlers.Add("wyszukiwanie_radio_click", &TiFormaKatalog::wyszukiwanie_radio_click);
    handlers.Add("ComboBoxDrawItem", &TiFormaKatalog::ComboBoxDrawItem);
    handlers.Add("spis_show_before", &TiFormaKatalog::spis_show_before);
    handlers.Add("spis_show_after", &TiFormaKatalog::spis_show_after);
    handlers.Add("spis_hide_before", &TiFormaKatalog::spis_hide_before);
    handlers.Add("spis_projekt_click", &TiFormaKatalog::spis_projekt_click);
    handlers.Add("spis_projekt_enter", &TiFormaKatalog::spis_projekt_enter);
    handlers.Add("spis_projekt_leave", &TiFormaKatalog::spis_projekt_leave);
    handlers.Add("spis_ulubione_dodaj_click", &TiFormaKatalog::spis_ulubione_dodaj_click);
    handlers.Add("spis_nastepne_click", &TiFormaKatalog::spis_nastepne_click);
    handlers.Add("spis_poprzednie_click", &TiFormaKatalog::spis_poprzednie_click);
    handlers.Add("nawigacja_click", &TiFormaKatalog::nawigacja_click);
    handlers.Add("spis_typ_przycisk_click", &TiFormaKatalog::spis_typ_przycisk_click);
    handlers.Add("spis_karnacje_przycisk_click", &TiFormaKatalog::spis_karnacje_przycisk_click);
    handlers.Add("projekt_spis_click", &TiFormaKatalog::projekt_spis_click);
    handlers.Add("projekt_nastepny_click", &TiFormaKatalog::projekt_nastepny_click);
    handlers.Add("projekt_poprzedni_click", &TiFormaKatalog::projekt_poprzedni_click);
    handlers.Add("menu_ulubione_click", &TiFormaKatalog::menu_ulubione_click);
    handlers.Add("menu_click", &TiFormaKatalog::menu_click);
    handlers.Add("projekt_show_before", &TiFormaKatalog::projekt_show_before);
    handlers.Add("projekt_show_after", &TiFormaKatalog::projekt_show_after);
    handlers.Add("projekt_hide_before", &TiFormaKatalog::projekt_hide_before);
    handlers.Add("projekt_hide_after", &TiFormaKatalog::projekt_hide_after);
}

template<class T>
T* TiFormaKatalog::Part(const std::string& name) const
{
    // Every lookup by name goes through here. Callers below skip their step when the result is
    // null.
    return NamedPart<T>(window_, name);
}

void TiFormaKatalog::SetText(const std::string& name, const std::string& text) const
{
    if (auto* control = Part<TiEffectText>(name))
        control->SetText(text);
}

void TiFormaKatalog::SetVisible(const std::string& name, bool visible) const
{
    if (auto* control = Part<TControl>(name))
        control->SetVisible(visible);
}

TiEffectButtonAbstract* TiFormaKatalog::Button(const std::string& name) const
{
    return Part<TiEffectButtonAbstract>(name);
}

// --- Preparation -------------------------------------------------------------

void TiFormaKatalog::PrepareKatalog()
{
    // Everything that points into the old designs is cleared before they are reloaded. list_,
    // current_, next_ and highlight_ all hold TiProjekt pointers.
    projekty_.Clear();
    list_.clear();
    current_ = next_ = highlight_ = nullptr;
    // Without main pages nothing is loaded and projekty_ stays empty.
    if (TiPages* pages = window_.MainPages())
        LoadProjekty(*pages->Loader(), TitleSettings().Language, projekty_);
    // This must run after loading, because the authors' list is built from projekty_.Autorzy.
    FillSearchLists();
    // The favourites are matched against the designs just loaded.
    ulubione_.Read(projekty_);
    for (const auto& [name, key] : {std::pair{"dane_przekroj_tytul", "dane_przekroj"},
                                    {"dane_sytuacja_tytul", "dane_sytuacja"},
                                    {"dane_opis_wykonczenie_tytul", "dane_wykonczenie"},
                                    {"dane_opis_technologia_tytul", "dane_technologia"},
                                    {"dane_opis_tytul", "dane_charakterystyka"}, {"dane_tytul", "dane_parametry"}})
        SetText(name, LanguageText(key));
    // The labels are separated by blank lines, the same spacing FillDescription uses for the
    // values in dane_parametry.
    SetText("dane_parametry_tekst", ParameterLabels(false));
    // The info strip names its ten values likewise, one to a line.
    std::vector<std::string> info;
    for (const char* key : {"dane_pow_uzytkowa", "dane_pow_garaz", "dane_pow_piwnica", "dane_pow_strych",
                            "dane_pow_zabudowy", "dane_kubatura", "dane_szerokosc", "dane_dlugosc", "dane_wysokosc",
                            "dane_dach_kat"})
        info.push_back(LanguageText(key) + ":");
    SetText("info_parametry_tekst", Joined(info, "\r\n"));
    SetVisible("projekt_menu_kosztorys", false);
}

void TiFormaKatalog::FillSearchLists()
{
    // Each list starts with an empty item at index 0. Item n after it is the n-th entry of the
    // |-separated language text, so index 0 stands for the blank choice.
    for (const auto& [name, key] : cSearchLists) {
        auto* list = Part<TFlatComboBox>(name);
        if (!list)
            continue;
        list->Items()->Clear();
        list->Items()->Add("");
        for (const std::string& item : Split(LanguageText(key), '|'))
            list->Items()->Add(item);
        list->SetItemIndex(0);
    }
    if (auto* authors = Part<TFlatComboBox>("wyszukiwanie_autor")) {
        authors->Items()->Clear();
        authors->Items()->Add("");
        for (const std::string& author : projekty_.Autorzy)
            authors->Items()->Add(author);
        authors->SetItemIndex(0);
    }
}

// --- Filters -------------------------------------------------------------------

void TiFormaKatalog::ShowList(TiListMode mode, TiProjektList list, const std::string& title)
{
    // page_ goes back to 0. spis_show_before draws the list once ShowOtherListPage has changed
    // page.
    mode_ = mode;
    list_ = std::move(list);
    title_ = title;
    page_ = 0;
    ShowOtherListPage();
}

// The list is only set, not shown, and the tile layout is forced.
void TiFormaKatalog::SetSelection(TiProjektList list)
{
    mode_ = TiListMode::Selection;
    list_ = std::move(list);
    title_ = LanguageText("widok_domy");
    page_ = 0;
    tiles_ = true;
}

void TiFormaKatalog::ShowOtherListPage()
{
    TiPages* pages = window_.MainPages();
    if (!pages)
        return;
    // The two list pages alternate: from spis_A1 it goes to spis_A2, and from anything else to
    // spis_A1. A new list is therefore always a change of page, even when a list page is already
    // showing.
    const char* first = tiles_ ? "spis_A1" : "spis_B1";
    const char* second = tiles_ ? "spis_A2" : "spis_B2";
    TiPage* active = pages->ActivePage();
    auto* target = Part<TiPage>(active && active->Name() == first ? second : first);
    if (target)
        pages->GoToPage(target);
}

void TiFormaKatalog::ShowListPage(int page)
{
    page_ = page;
    ShowOtherListPage();
}

void TiFormaKatalog::ListAll()
{
    ShowList(TiListMode::All, AllDesigns(projekty_), LanguageText("widok_projekty_domow"));
}

void TiFormaKatalog::ListCollection(int collection)
{
    // A number outside 0 to cKolekcjeCount-1 still lists whatever CollectionDesigns returns for
    // it, but under the general title widok_domy.
    const bool known = collection >= 0 && collection < cKolekcjeCount;
    ShowList(TiListMode::Selection, CollectionDesigns(projekty_, collection),
             known ? cCollectionTitles[collection] : LanguageText("widok_domy"));
}

void TiFormaKatalog::ListKind(int kind)
{
    static const char* const titles[] = {"widok_domy", "widok_domy_tradycyjne", "widok_domy_valtry",
                                         "widok_domy_brenika"};
    kind_ = kind;
    // Kinds 1 to 3 get their own titles. Kind 0 and any other kind fall back to titles[0]; for
    // example, kind 5 shows widok_domy.
    ShowList(TiListMode::Kind, KindDesigns(projekty_, kind), LanguageText(titles[kind >= 1 && kind <= 3 ? kind : 0]));
}

void TiFormaKatalog::ListFavourites()
{
    ShowList(TiListMode::Favourites, ulubione_.List(), LanguageText("widok_notes"));
}

void TiFormaKatalog::ListSearch(const TiSearchCriteria& criteria)
{
    ShowList(TiListMode::Selection, SearchDesigns(projekty_, criteria), LanguageText("widok_domy"));
}

// --- Menu and filter handlers ------------------------------------------------

void TiFormaKatalog::header_menu_projekty_click(TObject*)
{
    // The hint is marked seen, other windows are closed and running hints are stopped before the
    // full list appears.
    hints_.MarkSeen("pomoc_start_projekty");
    shell_.CloseWindows();
    hints_.StopHints();
    ListAll();
}

void TiFormaKatalog::header_menu_projekty2_click(TObject*)
{
    hints_.MarkSeen("pomoc_start_wyszukiwanie");
    shell_.CloseWindows();
    hints_.StopHints();
    ListAll();
}

void TiFormaKatalog::projekty_kategoria_press(TObject* sender)
{
    hints_.MarkSeen("pomoc_start_wyszukiwanie");
    shell_.CloseWindows();
    // The search window is closed as well. That also restarts the hints' clock, just before
    // StopHints.
    wyszukiwanie_close_click(nullptr);
    hints_.StopHints();
    // The catalogue's collection buttons and the estate's hotspots.
    const std::string tag = TagStringOf(sender);
    // A tag that matches no collection lists nothing, though the windows are still closed.
    for (int collection = 0; collection < cKolekcjeCount; ++collection) {
        if (tag == cCategoryTags[collection])
            return ListCollection(collection);
    }
}

void TiFormaKatalog::spis_kolekcja_down(TObject* sender)
{
    hints_.MarkSeen("pomoc_start_kategorie");
    // The sender's Tag is the kind here, and a non-component sender gives kind 0.
    ListKind(TagOf(sender));
}

void TiFormaKatalog::spis_kolekcja_click(TObject* sender)
{
    // Here the Tag is the collection index counted from 0, unlike spis_kolekcja_down, where it is
    // the kind.
    ListCollection(TagOf(sender));
}

void TiFormaKatalog::spis_wyszukiwanie_click(TObject*)
{
    // Every design is listed in Selection mode rather than All, so the menu's all-designs button
    // is not shown pressed.
    ShowList(TiListMode::Selection, AllDesigns(projekty_), LanguageText("widok_domy"));
}

void TiFormaKatalog::header_menu_notes_click(TObject*)
{
    hints_.MarkSeen("pomoc_start_notes");
    ListFavourites();
}

// --- The search window ---------------------------------------------------------

void TiFormaKatalog::header_menu_wyszukiwanie_click(TObject*)
{
    hints_.MarkSeen("pomoc_start_wyszukiwanie");
    shell_.CloseWindows();
    hints_.StopHints();
    SetVisible("wyszukiwanie_szyba", true);
    SetVisible("wyszukiwanie_grupa", true);
    for (const char* name : cSearchEdits)
        SetVisible(name, true);
    for (const auto& [name, key] : cSearchLists)
        SetVisible(name, true);
    // The plot sizes and the authors are asked for in Polish only.
    for (const char* name : cPlotFields) {
        // PolishTitle is read again for each field, so the fields and their labels always agree.
        SetVisible(name, PolishTitle());
        SetVisible(std::string(name) + "_etykieta", PolishTitle());
    }
}

void TiFormaKatalog::wyszukiwanie_close_click(TObject*)
{
    SetVisible("wyszukiwanie_szyba", false);
    SetVisible("wyszukiwanie_grupa", false);
    // The edit boxes and lists are windows of their own: they go with the group.
    for (const char* name : cSearchEdits)
        SetVisible(name, false);
    for (const auto& [name, key] : cSearchLists)
        SetVisible(name, false);
    // The authors' list is in cPlotFields only, so it is hidden here by itself. The plot edits are
    // already hidden with cSearchEdits.
    SetVisible("wyszukiwanie_autor", false);
    // Restarts the hints' clock, which header_menu_wyszukiwanie_click stopped.
    hints_.StartClock();
}

void TiFormaKatalog::wyszukiwanie_przycisk_szukaj_click(TObject*)
{
    // The form is read before it is hidden, because ReadSearchForm skips controls that are not
    // visible.
    const TiSearchCriteria criteria = ReadSearchForm();
    wyszukiwanie_close_click(nullptr);
    ListSearch(criteria);
}

void TiFormaKatalog::wyszukiwanie_after_hide(TiPage*) {}

void TiFormaKatalog::wyszukiwanie_radio_click(TObject* sender)
{
    // Buttons under the same parent with the same PressCategory act as a radio group. Each one
    // other than the pressed button is released, and the pressed button keeps its own state.
    auto* pressed = dynamic_cast<TiEffectButtonAbstract*>(sender);
    if (!pressed || !pressed->Parent())
        return;
    TWinControl* parent = pressed->Parent();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* other = dynamic_cast<TiEffectButtonAbstract*>(parent->Controls(i));
        if (other && other != pressed && other->PressCategory == pressed->PressCategory)
            other->SetPressed(false);
    }
}

void TiFormaKatalog::ComboBoxDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState)
{
    auto* list = dynamic_cast<TFlatComboBox*>(control);
    TCanvas* canvas = list ? list->Canvas() : nullptr;
    // The index is checked against the item count before Strings is read, so -1 or an index past
    // the end draws nothing.
    if (!canvas || index < 0 || index >= list->Items()->Count())
        return;
    canvas->Brush().Color = list->Color();
    canvas->FillRect(rect);
    // The text is drawn 2 pixels in from the left, on the list's own colour.
    canvas->TextOut(rect.Left + 2, rect.Top, list->Items()->Strings(index));
}

TiSearchCriteria TiFormaKatalog::ReadSearchForm() const
{
    TiSearchCriteria criteria;
    // A value that is not a number is cleared and asks for nothing.
    const auto decimal = [&](const char* name, std::optional<double>& value) {
        auto* edit = Part<TFlatEdit>(name);
        // Only visible edits are read, so plot fields hidden outside Polish titles leave their
        // criteria unset. An edit is emptied only when its text fails to parse.
        if (edit && edit->Visible() && !ParseSearchDecimal(edit->Text(), value))
            edit->SetText("");
    };
    const auto integer = [&](const char* name, std::optional<int>& value) {
        auto* edit = Part<TFlatEdit>(name);
        if (edit && edit->Visible() && !ParseSearchInteger(edit->Text(), value))
            edit->SetText("");
    };
    const auto item = [&](const char* name) {
        auto* list = Part<TFlatComboBox>(name);
        // A hidden list, or one with no selection (ItemIndex -1), counts as 0, the blank first
        // item.
        return list && list->Visible() ? std::max(0, list->ItemIndex()) : 0;
    };
    // The name is taken as typed, without the visibility check the other fields use.
    if (auto* name = Part<TFlatEdit>("wyszukiwanie_nazwa"))
        criteria.Nazwa = name->Text();
    decimal("wyszukiwanie_powierzchnia_min", criteria.PowierzchniaMin);
    decimal("wyszukiwanie_powierzchnia_max", criteria.PowierzchniaMax);
    decimal("wyszukiwanie_wysokosc", criteria.Wysokosc);
    decimal("wyszukiwanie_dach_kat", criteria.DachKat);
    integer("wyszukiwanie_ilosc_sypialnie", criteria.Sypialnie);
    integer("wyszukiwanie_ilosc_lazienki", criteria.Lazienki);
    decimal("wyszukiwanie_dzialka_szerokosc", criteria.DzialkaSzerokosc);
    decimal("wyszukiwanie_dzialka_dlugosc", criteria.DzialkaDlugosc);
    criteria.Kondygnacje = item("wyszukiwanie_kondygnacje");
    criteria.Styl = item("wyszukiwanie_styl");
    criteria.Zabudowa = item("wyszukiwanie_zabudowa");
    criteria.Autor = item("wyszukiwanie_autor");
    criteria.Garaz = item("wyszukiwanie_garaz");
    criteria.Piwnica = item("wyszukiwanie_piwnica");
    criteria.Strych = item("wyszukiwanie_strych");
    return criteria;
}

// --- Filling a list page -------------------------------------------------------

void TiFormaKatalog::LoadThumbnails()
{
    // Thumbnails are loaded once. The flag is set before the pages check, so later calls return at
    // once whatever the first call found.
    if (thumbnailsLoaded_)
        return;
    thumbnailsLoaded_ = true;
    TiPages* pages = window_.MainPages();
    if (!pages)
        return;
    for (const auto& projekt : projekty_.Projekty)
        projekt->LoadMiniatura(*pages->Loader());
}

void TiFormaKatalog::ResetSlots()
{
    // FillSlot refills entering_ with the groups that should appear, so it is emptied together
    // with the slots.
    entering_.clear();
    const auto reset = [&](const char* prefix, int slot) {
        if (auto* button = Button(Slot(prefix, slot, "_przycisk")))
            button->SetPressed(false);
        if (auto* chrome = Part<TiChromeOld>(Slot(prefix, slot, "_chrome")))
            chrome->SetExternal(nullptr, nullptr);
        if (auto* group = Part<TiEffectGroup>(Slot(prefix, slot, "_grupa"))) {
            group->Hide();
            group->SetGroupEject(false);
        }
    };
    // The slots of both layouts are reset whichever layout is in use, so a layout switch leaves no
    // earlier tiles or rows behind.
    for (int slot = 1; slot <= cTileSlots; ++slot)
        reset("spis_projekt", slot);
    for (int slot = 1; slot <= cDetailSlots; ++slot)
        reset("spisB_projekt", slot);
}

void TiFormaKatalog::FillSlot(int slot, TiProjekt& projekt)
{
    // Slots are counted from 1 and named by layout; slot 2 in the detail layout fills the
    // spisB_projekt2_ parts.
    const char* prefix = tiles_ ? "spis_projekt" : "spisB_projekt";
    if (auto* chrome = Part<TiChromeOld>(Slot(prefix, slot, "_chrome"))) {
        chrome->SetExternal(projekt.Miniatura(), projekt.MiniaturaKanaly());
        chrome->SetChannelColors(ThumbnailColours(projekt));
    }
    SetText(Slot(prefix, slot, "_nazwa"), projekt.Nazwa);
    if (auto* button = Button(Slot(prefix, slot, "_przycisk"))) {
        // An inactive design is still shown, but its button is disabled.
        button->SetEnabled(projekt.IsActive());
        // highlight_ is the design the user came back from through projekt_spis_click. Its button
        // is pressed once, and then the pointer is cleared so the highlight does not follow to
        // later pages.
        button->SetPressed(highlight_ == &projekt);
    }
    if (highlight_ == &projekt)
        highlight_ = nullptr;
    if (auto* favourite = Button(Slot(prefix, slot, "_ulubione")))
        favourite->SetPressed(ulubione_.Contains(&projekt));
    if (auto* group = Part<TiEffectGroup>(Slot(prefix, slot, "_grupa"))) {
        group->SetGroupEject(true);
        // The groups enter one after another. The delay is the slot number for tiles and three
        // times the slot number for detail rows, so slot 4 waits 4 or 12.
        group->TransitionEject()->SetDelay(tiles_ ? slot : 3 * slot);
        // spis_show_after shows and ejects these groups once the page is up.
        entering_.emplace_back(group);
    }
    if (!tiles_)
        FillDetails(slot, projekt);
}

std::string TiFormaKatalog::ParameterLabels(bool details) const
{
    std::vector<std::string> keys = {"dane_pow_uzytkowa", "dane_pow_garaz", "dane_pow_piwnica", "dane_pow_strych"};
    // Polish titles add the net area after the four areas, and the plot width and length before
    // the height, giving 13 labels instead of 10. FillDetails builds its values in the same order,
    // so line n of the labels matches line n of the values.
    if (PolishTitle())
        keys.push_back("dane_pow_netto");
    for (const char* key : {"dane_pow_zabudowy", "dane_kubatura", "dane_szerokosc", "dane_dlugosc"})
        keys.push_back(key);
    if (PolishTitle()) {
        keys.push_back("dane_dzialka_szerokosc");
        keys.push_back("dane_dzialka_dlugosc");
    }
    keys.push_back("dane_wysokosc");
    keys.push_back("dane_dach_kat");
    std::vector<std::string> labels;
    for (const std::string& key : keys)
        labels.push_back(LanguageText(key) + ":");
    // With details true there is one label per line, matching the detail values. Otherwise a blank
    // line separates the labels.
    return Joined(labels, details ? "\r\n" : "\r\n\r\n");
}

void TiFormaKatalog::FillDetails(int slot, const TiProjekt& p)
{
    std::vector<int32_t> values = {p.PowUzytkowa, p.PowGaraz, p.PowPiwnica, p.PowStrych};
    if (PolishTitle())
        values.push_back(p.PowNetto);
    for (const int32_t value : {p.PowZabudowy, p.Kubatura, p.Szerokosc, p.Dlugosc})
        values.push_back(value);
    if (PolishTitle()) {
        values.push_back(p.DzialkaSzerokosc);
        values.push_back(p.DzialkaDlugosc);
    }
    values.push_back(p.Wysokosc);
    values.push_back(p.DachKat);
    std::vector<std::string> lines;
    // Each value becomes one line, matching ParameterLabels(true) line by line.
    for (const int32_t value : values)
        lines.push_back(FormatTenths(value));
    SetText(Slot("spisB_projekt", slot, "_wymiary"), Joined(lines, "\r\n"));
    SetText(Slot("spisB_projekt", slot, "_parametry"), ParameterLabels(true));
    // Slot("spis_kosztorys", 2, "") names spis_kosztorys2. The cost's group is hidden whatever the
    // cost is.
    SetText(Slot("spis_kosztorys", slot, ""), FormatMoney(p.Kosztorys));
    SetVisible(Slot("spis_kosztorys", slot, "_grupa"), false);
    ApplyIcons(window_, Slot("spis_ikona", slot, "_"), p, TiIconSet::List);
}

void TiFormaKatalog::FillPageButtons()
{
    // All page buttons are hidden first. Numbers below 10 use a zero-padded name, so 3 is
    // spis_strona_03 and 12 is spis_strona_12.
    for (int number = 1; number <= cPageButtonCount; ++number)
        SetVisible(number < 10 ? Slot("spis_strona_0", number, "") : Slot("spis_strona_", number, ""), false);
    // PageButtonsFor decides which page numbers to show, and which one is current, from the list
    // length, the slots per page and page_.
    const TiPageButtons buttons = PageButtonsFor(static_cast<int>(list_.size()), SlotsPerPage(), page_);
    auto* next = Part<TControl>("spis_nastepne_przycisk");
    // Without a next button the row starts at 0,0. Otherwise it starts cPageButtonsGap pixels
    // right of that button, at the same height.
    int left = next ? next->Left() + next->Width() + cPageButtonsGap : 0;
    const int top = next ? next->Top() : 0;
    for (int number = buttons.First; number <= buttons.Last; ++number) {
        auto* button = Button(number < 10 ? Slot("spis_strona_0", number, "") : Slot("spis_strona_", number, ""));
        if (!button)
            continue;
        button->SetBounds(left, top, button->Width(), button->Height());
        button->Show();
        button->SetPressed(number == buttons.Current);
        // Each button follows the previous one's width, and from 10 on each adds cTwoDigitExtra
        // pixels more.
        left += button->Width() + (number >= 10 ? cTwoDigitExtra : 0);
    }
}

void TiFormaKatalog::spis_show_before(TiPage*)
{
    LoadThumbnails();
    ResetSlots();
    const int slots = SlotsPerPage();
    const int length = static_cast<int>(list_.size());
    for (int slot = 1; slot <= slots; ++slot) {
        // Page 2 with 12 slots covers list indexes 24 to 35. Slots past the end of the list stay
        // as ResetSlots left them.
        const int index = page_ * slots + slot - 1;
        if (index < length)
            FillSlot(slot, *list_[static_cast<size_t>(index)]);
    }
    if (auto* previous = Part<TControl>("spis_poprzednie_przycisk"))
        previous->SetEnabled(page_ > 0);
    // Next is enabled while a later item exists. With 12 slots and 25 designs, page 1 gives 24 <
    // 25, so page 2 can still be reached.
    if (auto* next = Part<TControl>("spis_nastepne_przycisk"))
        next->SetEnabled((page_ + 1) * slots < length);
    FillPageButtons();
    SetText("spis_tytul", title_);
    // An empty list shows the favourites notice in favourites mode and the no-results notice
    // otherwise.
    SetVisible("spis_nic_ulubione", mode_ == TiListMode::Favourites && list_.empty());
    SetVisible("spis_nic_wyszukiwanie", mode_ != TiListMode::Favourites && list_.empty());
    // The layout button is pressed in the detail layout.
    if (auto* layout = Button("spis_porownanie_przycisk"))
        layout->SetPressed(!tiles_);
    // The menu row shows which list this is.
    if (auto* all = Button("header_menu_projekty"))
        all->SetPressed(mode_ == TiListMode::All);
    if (auto* favourites = Button("header_menu_notes"))
        favourites->SetPressed(mode_ == TiListMode::Favourites);
}

void TiFormaKatalog::spis_show_after(TiPage*)
{
    // Each reference is tested before use, and the list is emptied afterwards so the groups are
    // ejected only once.
    for (TComponentRef<TiEffectGroup>& group : entering_) {
        if (group) {
            group->Show();
            group->EjectGroup();
        }
    }
    entering_.clear();
    hints_.TopicOn("spis");
    // The designs' hint topic is switched on only when there are designs to point at.
    if (!list_.empty())
        hints_.TopicOn("spis_projekty");
}

void TiFormaKatalog::spis_hide_before(TiPage*)
{
    hints_.TopicOff("spis");
    hints_.TopicOff("spis_projekty");
}

// --- Slots -------------------------------------------------------------------------

TiProjekt* TiFormaKatalog::SlotDesign(TObject* sender) const
{
    // The sender's Tag is the slot, counted from 1. On page 1 with 12 slots, tag 3 gives index 14.
    // A tag below 1, or an index past the end of the list, gives null.
    const int index = page_ * SlotsPerPage() + TagOf(sender) - 1;
    if (TagOf(sender) < 1 || index >= static_cast<int>(list_.size()))
        return nullptr;
    return list_[static_cast<size_t>(index)];
}

void TiFormaKatalog::spis_projekt_click(TObject* sender)
{
    if (TiProjekt* projekt = SlotDesign(sender))
        OpenDesign(projekt);
}

void TiFormaKatalog::spis_projekt_enter(TObject*) {}

void TiFormaKatalog::spis_projekt_leave(TObject*) {}

void TiFormaKatalog::SetFavourite(TiProjekt* projekt, bool favourite)
{
    ulubione_.Set(projekt, favourite);
    // A design released from the favourites' list leaves it at once.
    if (mode_ == TiListMode::Favourites)
        ListFavourites();
}

void TiFormaKatalog::spis_ulubione_dodaj_click(TObject* sender)
{
    hints_.MarkSeen("pomoc_spis_notes_dodaj");
    hints_.MarkSeen("pomoc_spis_notes");
    auto* toggle = dynamic_cast<TiEffectButtonAbstract*>(sender);
    TiProjekt* projekt = SlotDesign(sender);
    if (!toggle || !projekt)
        return;
    const bool pressed = toggle->Pressed();
    // In favourites mode SetFavourite has already redrawn the list, so no action hint is shown.
    SetFavourite(projekt, pressed);
    if (mode_ == TiListMode::Favourites)
        return;
    // Slots with a Tag below 9 use the plain hint names, and the others use the names ending in 2;
    // for example, tag 10 shows pomoc_spis_notes_akcja_dodaj2.
    const bool upper = toggle->Tag() < 9;
    hints_.HideHint(true);
    hints_.ShowHintOf(std::string(pressed ? "pomoc_spis_notes_akcja_dodaj" : "pomoc_spis_notes_akcja_usun") +
                          (upper ? "" : "2"),
                      true);
}

// --- Paging and layout -------------------------------------------------------------

void TiFormaKatalog::spis_nastepne_click(TObject*)
{
    hints_.MarkSeen("pomoc_spis_strony");
    // This is the same test spis_show_before uses to enable the next button.
    if ((page_ + 1) * SlotsPerPage() < static_cast<int>(list_.size()))
        ShowListPage(page_ + 1);
}

void TiFormaKatalog::spis_poprzednie_click(TObject*)
{
    hints_.MarkSeen("pomoc_spis_strony");
    if (page_ > 0)
        ShowListPage(page_ - 1);
}

void TiFormaKatalog::nawigacja_click(TObject* sender)
{
    hints_.MarkSeen("pomoc_spis_strony");
    // Page buttons carry page numbers counted from 1 in their Tag. Tags below 1, and the page
    // already shown, are ignored.
    const int page = TagOf(sender) - 1;
    if (page >= 0 && page != page_)
        ShowListPage(page);
}

void TiFormaKatalog::spis_typ_przycisk_click(TObject*)
{
    hints_.MarkSeen("pomoc_spis_szczegoly");
    // The slot count from before the switch lets PageAfterLayoutSwitch map the current page onto
    // the new layout's page count.
    const int oldSlots = SlotsPerPage();
    tiles_ = !tiles_;
    ShowListPage(PageAfterLayoutSwitch(page_, oldSlots, SlotsPerPage()));
}

void TiFormaKatalog::spis_karnacje_przycisk_click(TObject* sender)
{
    hints_.MarkSeen("pomoc_spis_karnacje");
    auto* button = dynamic_cast<TiEffectButtonAbstract*>(sender);
    // The composition group follows the button's pressed state, and a sender that is not a button
    // hides it.
    SetVisible("spis_kompozycje_grupa", button && button->Pressed());
}

// --- Design pages ------------------------------------------------------------------

int TiFormaKatalog::IndexInList(const TiProjekt* projekt) const
{
    const auto at = std::find(list_.begin(), list_.end(), projekt);
    // Returns -1 when the design is not in the current list.
    return at == list_.end() ? -1 : static_cast<int>(at - list_.begin());
}

TiProjekt* TiFormaKatalog::ActiveNeighbour(int from, int step) const
{
    // Walks from from in steps of step, skips inactive designs and stops at either end of the
    // list. A start outside the list, such as -1, finds nothing.
    for (int i = from; i >= 0 && i < static_cast<int>(list_.size()); i += step) {
        if (list_[static_cast<size_t>(i)]->IsActive())
            return list_[static_cast<size_t>(i)];
    }
    return nullptr;
}

void TiFormaKatalog::UpdateNeighbourButtons()
{
    const int index = IndexInList(current_);
    if (auto* next = Part<TControl>("menu_projekt_prawo"))
        next->SetEnabled(index >= 0 && ActiveNeighbour(index + 1, 1));
    if (auto* previous = Part<TControl>("menu_projekt_lewo"))
        previous->SetEnabled(index >= 0 && ActiveNeighbour(index - 1, -1));
}

void TiFormaKatalog::OpenDesign(TiProjekt* projekt)
{
    TiPages* pages = window_.MainPages();
    if (!projekt || !pages)
        return;
    // next_ carries the design to projekt_show_before. The two design pages alternate, so opening
    // a design from a design page is still a change of page.
    next_ = projekt;
    TiPage* active = pages->ActivePage();
    auto* target = Part<TiPage>(active && active->Name() == "projekt_1" ? "projekt_2" : "projekt_1");
    if (target)
        pages->GoToPage(target);
}

void TiFormaKatalog::projekt_nastepny_click(TObject*)
{
    hints_.MarkSeen("pomoc_projekt_spis");
    const int index = IndexInList(current_);
    // ActiveNeighbour returns null past the last active design, and OpenDesign then does nothing.
    if (index >= 0)
        OpenDesign(ActiveNeighbour(index + 1, 1));
}

void TiFormaKatalog::projekt_poprzedni_click(TObject*)
{
    hints_.MarkSeen("pomoc_projekt_spis");
    const int index = IndexInList(current_);
    if (index >= 0)
        OpenDesign(ActiveNeighbour(index - 1, -1));
}

void TiFormaKatalog::projekt_spis_click(TObject*)
{
    hints_.MarkSeen("pomoc_projekt_spis");
    // The list opens on the page holding the design and highlights it there; index 14 with 12
    // slots is page 1.
    highlight_ = current_;
    const int index = IndexInList(current_);
    // A design that is no longer in the list sends the user to page 0.
    ShowListPage(index < 0 ? 0 : index / SlotsPerPage());
}

void TiFormaKatalog::menu_ulubione_click(TObject* sender)
{
    hints_.MarkSeen("pomoc_projekt_notes");
    auto* toggle = dynamic_cast<TiEffectButtonAbstract*>(sender);
    if (!toggle || !current_)
        return;
    ulubione_.Set(current_, toggle->Pressed());
    // The favourites' list keeps up; it is shown again when the user goes back to it.
    if (mode_ == TiListMode::Favourites)
        list_ = ulubione_.List();
    hints_.HideHint(true);
    hints_.ShowHintOf(toggle->Pressed() ? "pomoc_projekt_notes_dodaj" : "pomoc_projekt_notes_usun", true);
}

std::string TiFormaKatalog::AuthorsText(const TiProjekt& projekt) const
{
    const std::string names = projekty_.AuthorNames(projekt);
    if (names.empty())
        return "";
    // A ", " in the names picks the plural label dane_autorzy, and a single name gets dane_autor.
    const bool several = names.find(", ") != std::string::npos;
    return LanguageText(several ? "dane_autorzy" : "dane_autor") + ": " + names;
}

void TiFormaKatalog::projekt_show_before(TiPage*)
{
    // When next_ is null the page is left as it was.
    current_ = next_;
    if (!current_)
        return;
    // The groups of every mode that has any are hidden first. Then only mode 0's groups are marked
    // to eject, so each opened design starts in the colour view.
    for (const int mode : {0, 1, 2, 3, 5, 6, 7}) {
        for (const std::string& name : ModeGroups(mode))
            SetVisible(name, false);
    }
    for (const std::string& name : ModeGroups(0)) {
        if (auto* group = Part<TiEffectGroup>(name))
            group->SetGroupEject(true);
    }
    viewMode_ = 0;
    FillDesignPage(*current_);
    DesignPagesFilled(*current_);
}

void TiFormaKatalog::FillDesignPage(TiProjekt& projekt)
{
    SetText("nazwa_tekst", projekt.Nazwa);
    SetText("autor_tekst", AuthorsText(projekt));
    if (auto* favourite = Button("menu_ulubione_dodaj"))
        favourite->SetPressed(ulubione_.Contains(&projekt));
    UpdateNeighbourButtons();
    FillDescription(projekt);
    // The cost button is always reset here: released, disabled and hidden, whatever the design.
    if (auto* cost = Button("projekt_menu_kosztorys")) {
        cost->SetPressed(false);
        cost->SetEnabled(false);
        cost->Hide();
    }
    if (auto* interior = Button("projekt_menu_wnetrze"))
        interior->SetPressed(false);
    // The view button starts pressed, matching viewMode_ 0 set in projekt_show_before.
    if (auto* colour = Button("projekt_menu_widok"))
        colour->SetPressed(true);
    for (const char* name : {"projekt_menu_obrot", "projekt_menu_opis"}) {
        if (auto* button = Button(name))
            button->SetPressed(false);
    }
    DesignViewsLoad(projekt);
}

void TiFormaKatalog::DesignViewsLoad(const TiProjekt& projekt)
{
    LoadView(projekt);
}

std::vector<TColor> TiFormaKatalog::ThumbnailColours(const TiProjekt& projekt) const
{
    // The design's own colours (the first colour set).
    return std::vector<TColor>(projekt.Kolory.begin(), projekt.Kolory.end());
}

void TiFormaKatalog::ViewModeChanged(int) {}

void TiFormaKatalog::LoadView(const TiProjekt& projekt)
{
    auto* chrome = Part<TiChromeOld>("widok_chrome");
    TiPages* pages = window_.MainPages();
    if (!chrome || !pages)
        return;
    // The chrome lets go of the old bitmaps before the new unique_ptrs replace and free them.
    chrome->SetExternal(nullptr, nullptr);
    viewPicture_ = std::make_unique<TiBitmap24>();
    viewMap_ = std::make_unique<TiBitmap8>();
    // If either file fails, the chrome is left without pictures and the design's colours are not
    // applied.
    try {
        viewPicture_->LoadFromLoader(*pages->Loader(), projekt.Folder() + "widok_k1.jpg");
        viewMap_->LoadFromLoader(*pages->Loader(), projekt.Folder() + "widok_m1.jpg");
    } catch (const std::exception& error) {
        // A view that does not load is not shown.
        ReportMissingMedia("picture", projekt.Folder() + "widok_k1.jpg", error.what());
        return;
    }
    chrome->SetExternal(viewPicture_.get(), viewMap_.get());
    chrome->SetChannelColors(std::vector<TColor>(projekt.Kolory.begin(), projekt.Kolory.end()));
}

void TiFormaKatalog::FillDescription(const TiProjekt& p)
{
    const std::pair<const char*, const std::string*> texts[] = {
        {"dane_opis", &p.Opis}, {"dane_opis_technologia", &p.Technologia}, {"dane_opis_wykonczenie", &p.Wykonczenie}};
    // Each text and its title are hidden when the design has no such text.
    for (const auto& [name, text] : texts) {
        SetText(name, *text);
        SetVisible(name, !text->empty());
        SetVisible(std::string(name) + "_tytul", !text->empty());
    }
    std::vector<std::string> values;
    // All thirteen values are listed in every language.
    for (const int32_t value : {p.PowUzytkowa, p.PowGaraz, p.PowPiwnica, p.PowStrych, p.PowNetto, p.PowZabudowy,
                                p.Kubatura, p.Szerokosc, p.Dlugosc, p.DzialkaSzerokosc, p.DzialkaDlugosc, p.Wysokosc,
                                p.DachKat})
        values.push_back(FormatTenths(value));
    SetText("dane_parametry", Joined(values, "\r\n\r\n"));
    std::vector<std::string> info;
    for (const int32_t value : {p.PowUzytkowa, p.PowGaraz, p.PowPiwnica, p.PowStrych, p.PowZabudowy, p.Kubatura,
                                p.Szerokosc, p.Dlugosc, p.Wysokosc, p.DachKat})
        info.push_back(FormatTenths(value));
    SetText("info_parametry", Joined(info, "\r\n"));
    ApplyIcons(window_, "ikona_", p, TiIconSet::Description);
    ApplyIcons(window_, "info_ikona_", p, TiIconSet::Info);
}

void TiFormaKatalog::projekt_show_after(TiPage*)
{
    for (const std::string& name : ModeGroups(0)) {
        // Only the groups that projekt_show_before marked to eject are shown and ejected here.
        if (auto* group = Part<TiEffectGroup>(name); group && group->GroupEject()) {
            group->Show();
            group->EjectGroup();
        }
    }
    hints_.TopicOn("projekt_widok");
    hints_.TopicOn("projekt");
    hints_.TopicOff("projekt_miarka");
    hints_.TopicOff("projekt_rzuty");
    if (current_)
        DesignPagesShown(*current_);
}

void TiFormaKatalog::projekt_hide_before(TiPage*)
{
    DesignPagesLeaving();
    for (const char* topic : {"projekt", "projekt_widok", "projekt_rzuty", "projekt_meble", "projekt_miarka",
                              "projekt_opis", "projekt_wnetrze"})
        hints_.TopicOff(topic);
}

void TiFormaKatalog::projekt_hide_after(TiPage*) {}

// --- View modes ----------------------------------------------------------------------

std::vector<std::string> TiFormaKatalog::ModeGroups(int mode) const
{
    // The palette comes and goes with the channel chosen (ViewModeChanged).
    std::vector<std::string> colour = {"kompozycje_grupa", "partnerzy_banner_grupa", "adres_grupa",
                                       PolishTitle() ? "rzut_odbicie_grupa" : "info_grupa"};
    // Modes 0 and 1 share the palette groups, led by widok_grupa or obrot_grupa and then
    // widok_kanaly_grupa. Mode 4, and any value not listed, gives no groups.
    switch (mode) {
    case 0:
    case 1:
        colour.insert(colour.begin(), mode == 0 ? "widok_grupa" : "obrot_grupa");
        colour.insert(colour.begin() + 1, "widok_kanaly_grupa");
        return colour;
    case 2:
    case 3:
        return {mode == 2 ? "rzut_1_grupa" : "rzut_2_grupa", "rzut_aranzacja_grupa", "rzut_odbicie_grupa", "meble_grupa"};
    case 5:
        return {"dane_grupa_1", "dane_grupa_2", "dane_grupa_3", "dane_sytuacja_grupa", "dane_przekroj_grupa"};
    case 6:
        return {"kosztorys_grupa"};
    case 7:
        return {"wnetrze_grupa",        "wnetrze_pokoj1_grupa", "wnetrze_pokoj2_grupa",
                "wnetrze_pokoj3_grupa", "wnetrze_kanaly_grupa"};
    default:
        return {};
    }
}

void TiFormaKatalog::SwitchViewMode(int mode)
{
    // Switching to the mode already shown does nothing.
    if (mode == viewMode_)
        return;
    ViewModeSwitching();
    const std::vector<std::string> before = ModeGroups(viewMode_);
    const std::vector<std::string> after = ModeGroups(mode);
    const auto contains = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Groups that belong to both modes stay as they are. Only departing groups are hidden, and
    // only arriving groups are shown and ejected; from mode 0 to 1, widok_grupa hides, obrot_grupa
    // appears and the palette stays.
    for (const std::string& name : before) {
        auto* group = Part<TiEffectGroup>(name);
        if (group && group->Visible() && !contains(after, name))
            group->HideGroup();
    }
    for (const std::string& name : after) {
        auto* group = Part<TiEffectGroup>(name);
        if (group && !group->Visible() && !contains(before, name)) {
            group->Show();
            group->EjectGroup();
        }
    }
    viewMode_ = mode;
    ViewModeChanged(mode);
    // The hint topics follow the mode: the view topic for 0 and 1, and the plan and furniture
    // topics for 2 and 3. The ruler topic is only ever switched off here, outside modes 2 and 3.
    if (mode <= 1)
        hints_.TopicOn("projekt_widok");
    else
        hints_.TopicOff("projekt_widok");
    for (const char* topic : {"projekt_rzuty", "projekt_meble"}) {
        if (mode == 2 || mode == 3)
            hints_.TopicOn(topic);
        else
            hints_.TopicOff(topic);
    }
    if (mode != 2 && mode != 3)
        hints_.TopicOff("projekt_miarka");
}

void TiFormaKatalog::menu_click(TObject*)
{
    hints_.MarkSeen("pomoc_projekt_menu");
    int mode = 0;
    // The first pressed button in this order decides the mode, and with none pressed the mode is
    // 0. No button here leads to modes 2 or 3.
    for (const auto& [name, value] : {std::pair{"projekt_menu_widok", 0}, {"projekt_menu_obrot", 1},
                                      {"projekt_menu_opis", 5}, {"projekt_menu_kosztorys", 6},
                                      {"projekt_menu_wnetrze", 7}}) {
        if (auto* button = Button(name); button && button->Pressed()) {
            mode = value;
            break;
        }
    }
    SwitchViewMode(mode);
}
