/*
 * Runs the frame of the main window around the pages. PrepareShell, called with the sound
 * progress, links the language's pages, applies the edition (home page, folders, music, layers),
 * lays out the shadow frame and starts the mixer. LayoutShell runs after the preload and places
 * the hint markers and the menu rows. The page-change handlers close open windows, stop hints and
 * set which menu buttons are pressed; the header handlers control music, screen mode, help and the
 * exit question. Shared flags record the first start, the intro, an open exit question and a drag
 * of the frame. Confirming the exit goes to the ending page, ejects its items one after another,
 * and a timer then ends the program.
 */
#include "app/FormaShell.h"

#include "animation/iMenus.h"
#include "app/FormaHints.h"
#include "app/HandlerList.h"
#include "app/SenderTags.h"
#include "app/RowLayout.h"
#include "core/CodePages.h"
#include "media/iMixers.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectImages.h"
#include "pages/iPages.h"
#include "platform/Application.h"
#include "platform/Cursors.h"
#include "platform/MousePosition.h"
#include "platform/Timers.h"
#include "scenes/iButtons.h"
#include "windows/BuildSettings.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <cstdlib>
#include <ctime>

namespace {

// Used by MusicVolume: the normal level at sound start and when a narration stops, the quiet level
// from the ending page on.
constexpr int kMusicNormal = -500;
constexpr int kMusicQuiet = -1300;
// The cursor of a window being dragged: the closed hand.
constexpr TCursor kCursorDragging = 1112;

// Both settings are read from the title's settings on every call.
std::string Language()
{
    return TitleSettings().Language;
}

int Edition()
{
    return TitleSettings().Edition;
}

// A null page has no category.
bool HasCategory(TiPage* page, const char* category)
{
    return page && page->Categories().IndexOf(category) >= 0;
}

// Whether a header button or its scene twin is pressed.
bool ButtonPressed(TObject* sender)
{
    // Accepts either an effect button or a scene button. Any other sender counts as not pressed.
    if (auto* button = dynamic_cast<TiEffectButtonAbstract*>(sender))
        return button->Pressed();
    if (auto* twin = dynamic_cast<TiButtonAbstract*>(sender))
        return twin->ButtonPressed();
    return false;
}

// Every effect group that lies directly on the page.
std::vector<TiEffectGroup*> EffectGroupsOf(TiPage* page)
{
    // Only direct children of the page are collected. Groups nested inside other controls are not.
    std::vector<TiEffectGroup*> groups;
    if (!page)
        return groups;
    for (int i = 0; i < page->ControlCount(); ++i) {
        if (auto* group = dynamic_cast<TiEffectGroup*>(page->Controls(i)))
            groups.push_back(group);
    }
    return groups;
}

// The menu buttons that are pressed exactly while the page about to show
// has their category (the second row, and edition 4's row).
const std::vector<TiFormaShell::TCategoryButton> kCategoryButtons = {
    {"kredyty", "header_menu_kredytowanie", "system_header_kredyty"},
    {"wzory", "header_menu_wzory", "system_header_wzory"},
    {"adresy", "header_menu_adresy", "system_header_adresy"},
    {"przepisy", "header_menu_przepisy", "system_header_przepisy"},
    {"slownik", "header_menu_slownik", "system_header_definicje"},
    {"partnerzy", "header_menu_partnerzy2", "system_header_partnerzy2"},
};
// Edition 4's row has no scene twins, so only its effect buttons change.
const std::vector<TiFormaShell::TCategoryButton> kFenwaryButtons = {
    {"start", "fenwary_menu_start", nullptr},
    {"fenwary_konkurs", "fenwary_menu_konkurs", nullptr},
    {"kalkulator_finansowy", "fenwary_menu_finansowy", nullptr},
    {"kalkulator_kredytowy", "fenwary_menu_kredytowy", nullptr},
    {"projekty", "fenwary_menu_projekty", nullptr},
    {"wzory", "fenwary_menu_wzory", nullptr},
    {"adresy", "fenwary_menu_adresy", nullptr},
    {"partnerzy", "fenwary_menu_partnerzy", nullptr},
};

// The first menu row, left to right, edition 4's and the second.
const std::vector<std::string> kMenuRow = {
    "header_menu_home",  "header_menu_projekty",  "header_menu_wyszukiwanie", "header_menu_notes",
    "header_menu_poradnik", "header_menu_pracownia", "header_menu_wspolpraca", "header_menu_sponsorzy",
};
const std::vector<std::string> kFenwaryRow = {
    "fenwary_menu_start",   "fenwary_menu_konkurs", "fenwary_menu_finansowy", "fenwary_menu_kredytowy",
    "fenwary_menu_projekty", "fenwary_menu_wzory",  "fenwary_menu_adresy",    "fenwary_menu_partnerzy",
};
const std::vector<std::string> kMenuRow2 = {
    "header_menu_start2", "header_menu_projekty2", "header_menu_kredytowanie", "header_menu_wzory",
    "header_menu_adresy", "header_menu_przepisy",  "header_menu_slownik",      "header_menu_partnerzy2",
};

// The header buttons and the hint balloons that point at them.
const std::vector<std::pair<const char*, const char*>> kHintMarkers = {
    {"header_menu_home", "pomoc_projekt_home"},         {"header_menu_projekty", "pomoc_start_projekty"},
    {"header_menu_wyszukiwanie", "pomoc_start_wyszukiwanie"}, {"header_menu_notes", "pomoc_start_notes"},
    {"header_menu_poradnik", "pomoc_start_poradnik"},   {"header_pomoc", "pomoc_start_pomoc"},
    {"header_resize", "pomoc_start_ekran"},
};

// The close handlers of the dialogue windows over the pages: the exit
// question, the order, print, partner-notice, search and colour-set windows.
const char* const kWindowClosers[] = {
    "finish_okno_close",           "zamowienie_close_click",   "druk_close_click",
    "otworz_parterzy_close_click", "wyszukiwanie_close_click", "spis_kompozycje_close_click",
};

} // namespace

TiFormaShell::TiFormaShell(TiForma& window, TiFormaHints& hints) : window_(window), hints_(hints) {}

TiFormaShell::~TiFormaShell() = default;

template<class T>
T* TiFormaShell::Part(const std::string& name) const
{
    return NamedPart<T>(window_, name);
}

TiPages* TiFormaShell::Pages() const
{
    return window_.MainPages();
}

void TiFormaShell::AddHandlers(TiHandlerList& handlers)
{
    using S = TiFormaShell;
    handlers.Add("header_exit_click", &S::header_exit_click);
    handlers.Add("header_music_click", &S::header_music_click);
    handlers.Add("header_resize_click", &S::header_resize_click);
    handlers.Add("header_pomoc_click", &S::header_pomoc_click);
    handlers.Add("header_menu_poradnik_click", &S::header_menu_poradnik_click);
    handlers.Add("header_menu_showpage", &S::header_menu_showpage);
    handlers.Add("page_open", &S::page_open);
    handlers.Add("teksty_start_click", &S::teksty_start_click);
    handlers.Add("page_show_before", &S::page_show_before);
    handlers.Add("page_hide_before", &S::page_hide_before);
    handlers.Add("page_show_after", &S::page_show_after);
    handlers.Add("page_hide_after", &S::page_hide_after);
    handlers.Add("system_menu_show_before", &S::system_menu_show_before);
    handlers.Add("menu_fenwary_show_before", &S::menu_fenwary_show_before);
    handlers.Add("eject_show_before", &S::eject_show_before);
    handlers.Add("eject_show_after", &S::eject_show_after);
    handlers.Add("start_show_after", &S::start_show_after);
    handlers.Add("start_hide_before", &S::start_hide_before);
    handlers.Add("new_start_show_before", &S::new_start_show_before);
    handlers.Add("new_start_show_after", &S::new_start_show_after);
    handlers.Add("new_start_hide_before", &S::new_start_hide_before);
    handlers.Add("fenwary_start_show_after", &S::fenwary_start_show_after);
    handlers.Add("lektor_sound_stop", &S::lektor_sound_stop);
    handlers.Add("muzyka_intro_stop", &S::muzyka_intro_stop);
    handlers.Add("finish_okno_ok_click", &S::finish_okno_ok_click);
    handlers.Add("finish_okno_close", &S::finish_okno_close);
    handlers.Add("finish_vexo_show_before", &S::finish_vexo_show_before);
    handlers.Add("finish_vexo_show_after", &S::finish_vexo_show_after);
    handlers.Add("finish_vexo_0_after", &S::finish_vexo_0_after);
    handlers.Add("finish_vexo_1_after", &S::finish_vexo_1_after);
    handlers.Add("finish_vexo_2_after", &S::finish_vexo_2_after);
    handlers.Add("finish_korvel_1_after", &S::finish_korvel_1_after);
    handlers.Add("vexo_ontimer", &S::vexo_ontimer);
    handlers.Add("music_ontimer", &S::music_ontimer);
    handlers.Add("walker_ontimer", &S::walker_ontimer);
    handlers.Add("ramka_mouse_down", &S::ramka_mouse_down);
    handlers.Add("ramka_mouse_move", &S::ramka_mouse_move);
    handlers.Add("ramka_mouse_up", &S::ramka_mouse_up);
    handlers.Add("global_mouse_down", &S::global_mouse_down);
    handlers.Add("global_mouse_move", &S::global_mouse_move);
}

// --- Creation: the language's pages join the layers ------------------------

namespace {

// Puts page directly above base: it becomes base's upper layer and takes
// base's previous upper layer as its own.
void InsertLayerAbove(TiPage* base, TiPage* page)
{
    // Inserts page into base's chain of layers. Example: with A below C, inserting B above A gives
    // A, B, C. If page is already directly above base, the call returns; otherwise page would
    // become its own upper layer.
    if (!base || !page || base->LayerAbove() == page)
        return;
    page->SetLayerAbove(base->LayerAbove());
    base->SetLayerAbove(page);
}

} // namespace

void TiFormaShell::LinkLanguagePages()
{
    const std::string language = Language();
    std::string designPage = "projekt_info";
    // For Polish, a non-zero edition uses the Korvel design page and edition 0 uses the Polish
    // one. Every other language uses projekt_info.
    if (language == "pl")
        designPage = Edition() != 0 ? "projekt_korvel" : "projekt_lang_pl";
    InsertLayerAbove(Part<TiPage>("projekt_menu"), Part<TiPage>(designPage));
    // Only these five languages get a start page of their own above "start".
    for (const char* code : {"lt", "lv", "cz", "ru", "pl"}) {
        if (language == code)
            InsertLayerAbove(Part<TiPage>("start"), Part<TiPage>("lang_" + language + "_start"));
    }
}

// --- Preparation -----------------------------------------------------------

void TiFormaShell::PrepareShell(TiProgress& progress)
{
    // Seeds the C random generator from the clock once per preparation.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    HideForLanguage();
    LinkMenuPagesForLanguage();
    hints_.BuildHintTable();
    started_ = false;
    introShown_ = false;
    // Preparation starts with no flags set and no hidden controls remembered.
    hiddenControls_.clear();
    exitQuestionShown_ = true; // so that closing it below restores nothing
    if (auto* question = Part<TControl>("finish_okno_grupa"))
        question->Hide();
    exitQuestionShown_ = false;
    LayoutFrame();
    // The shadow and background are sent to the back so that all other controls lie above them.
    for (const char* name : {"shadow_pages", "bg_pages"}) {
        if (auto* control = Part<TControl>(name))
            control->SendToBack();
    }
    ApplyEdition();
    StartSound(progress);
}

void TiFormaShell::HideForLanguage()
{
    // Polish-only parts are hidden in every other language. The cost entry is hidden in all
    // languages, and that keeps the print window's cost option behind its veil.
    if (Language() != "pl") {
        for (const char* name : {"projekt_menu_opis", "autor_tekst", "finish_vexo_www2", "finish_korvel_www"}) {
            if (auto* control = Part<TControl>(name))
                control->Hide();
        }
    }
    if (auto* control = Part<TControl>("projekt_menu_kosztorys"))
        control->Hide();
}

void TiFormaShell::LinkMenuPagesForLanguage()
{
    const std::string language = Language();
    // A button is linked only when its target page exists, so a missing page leaves the button's
    // earlier link unchanged.
    auto link = [this](const char* button, const std::string& page) {
        auto* control = Part<TiEffectButtonAbstract>(button);
        if (control && Part<TiPage>(page))
            control->SetOnPressPage(Part<TiPage>(page));
    };
    // Polish removes the guide button's page link. German and English keep the stream's links
    // unchanged.
    if (language == "pl") {
        if (auto* poradnik = Part<TiEffectButtonAbstract>("header_menu_poradnik"))
            poradnik->SetOnPressPage(nullptr);
        return;
    }
    if (language == "de" || language == "en")
        return;
    // The language's order window joins the windows above the print window.
    if (auto* order = Part<TiPage>("projekt_okno_zamowienie_" + language))
        InsertLayerAbove(Part<TiPage>("system_okno_druk"), order);
    link("header_menu_sponsorzy", "lang_" + language + "_partnerzy");
    if (language == "lt") {
        if (auto* twin = Part<TiControl>("system_header_sponsorzy"))
            twin->TagString = "lang_lt_partnerzy";
    }
    if (language == "cz") {
        link("header_menu_pracownia", "lang_cz_pracownia");
        link("header_menu_wspolpraca", "lang_cz_firmy");
        link("header_menu_poradnik", "lang_cz_poradnik");
    }
}

// Every effect control directly on the page keeps its media and is loaded
// by the starter's preload.
void TiFormaShell::MarkPageForPreload(const std::string& name)
{
    // Sets each direct effect control's load-at-start flag to its cache flag, so only caching
    // controls are loaded by the preload.
    auto* page = Part<TiPage>(name);
    if (!page)
        return;
    for (int i = 0; i < page->ControlCount(); ++i) {
        if (auto* control = dynamic_cast<TiEffectControl*>(page->Controls(i)))
            control->SetLoadStart(control->LoadCache());
    }
}

void TiFormaShell::ApplyEdition()
{
    const int edition = Edition();
    auto* music = Part<TiMixerSound>("muzyka");
    auto* header = Part<TiPage>("system_header");
    // Later assignments win: edition 2 starts at budowa_start, 5 and 6 at talmoren_start, 4 at
    // fenwary_start, and any other edition at "start".
    const bool talmoren = edition == 5 || edition == 6;
    std::string home = "start";
    if (edition == 2)
        home = "budowa_start";
    if (talmoren)
        home = "talmoren_start";
    if (edition == 4)
        home = "fenwary_start";
    homePage_ = Part<TiPage>(home);

    contentFolder_ = edition == 2 ? "i\\budowa\\" : talmoren ? "i\\talmoren\\" : "";
    filmsFolder_ = edition == 2 ? "i\\budowa\\filmy\\" : talmoren ? "i\\porady\\filmy\\" : "";
    // Outside Polish the films come from a language subfolder. Edition 2 in English, for example,
    // reads "i\budowa\filmy\en\".
    if (!filmsFolder_.empty() && Language() != "pl")
        filmsFolder_ += Language() + "\\";

    // Only editions 0, 2, 5 and 6 get a music file here. Other editions keep the file set in the
    // stream.
    if (music) {
        if (edition == 0)
            music->SetFileName("i\\sound\\muzyka\\rodzinne.mp3");
        else if (edition == 2)
            music->SetFileName("i\\sound\\muzyka\\budowa.mp3");
        else if (talmoren)
            music->SetFileName("i\\talmoren\\sound\\loop.mp3");
    }
    if (talmoren) {
        if (auto* intro = Part<TiMixerSound>("muzyka_intro"))
            intro->SetFileName("i\\talmoren\\sound\\intro.mp3");
    }
    // In editions 0 and 2 the first menu row lies under the header and the search window lies
    // above it. The four header buttons are also loaded at start.
    if (edition == 0 || edition == 2) {
        if (header) {
            if (auto* row = Part<TiPage>("system_menu"))
                header->SetLayerUnder(row);
            if (auto* search = Part<TiPage>("system_okno_wyszukiwanie"))
                header->SetLayerAbove(search);
        }
        for (const char* name : {"header_pomoc", "header_music", "header_resize", "header_exit"}) {
            if (auto* button = Part<TiEffectControl>(name))
                button->SetLoadStart(true);
        }
    }
    // Edition 4 has its own menu row under the header.
    if (edition == 4 && header) {
        if (auto* row = Part<TiPage>("system_menu_fenwary"))
            header->SetLayerUnder(row);
    }
    // The partners button's tag names the page it opens, which is chosen by edition.
    auto* partners = Part<TiControl>("header_menu_partnerzy2");
    if (partners && edition == 2)
        partners->TagString = "budowa_partnerzy";
    if (partners && edition == 5)
        partners->TagString = "talmoren_partnerzy";
    if (partners && edition == 6)
        partners->TagString = "talmoren2_partnerzy";

    // Edition 2 hides one dictionary submenu and moves the other submenu and the title down 26
    // pixels.
    if (edition == 2) {
        for (const char* page : {"teksty_filmy", "teksty_above", "teksty_under", "budowa_start", "budowa_under"})
            MarkPageForPreload(page);
        if (auto* submenu = Part<TControl>("slownik_obowiazki_submenu"))
            submenu->Hide();
        for (const char* name : {"slownik_definicje_submenu", "slownik_title"}) {
            if (auto* control = Part<TControl>(name))
                control->SetBounds(control->Left(), control->Top() + 26, control->Width(), control->Height());
        }
        if (auto* background = Part<TiPage>("teksty_under_bg"))
            background->SetLayerUnder(Part<TiPage>("budowa_under"));
    }
    if (talmoren) {
        for (const char* page :
             {"system_menu2", "talmoren_start", "talmoren_under", "teksty_filmy", "teksty_above", "teksty_under"})
            MarkPageForPreload(page);
        if (auto* background = Part<TiPage>("teksty_under_bg"))
            background->SetLayerUnder(Part<TiPage>("porady_under"));
    }
}

void TiFormaShell::StartSound(TiProgress& progress)
{
    // If the mixer fails to start, the music buttons are left as they were and nothing plays.
    if (!window_.StartMixer(progress))
        return;
    MusicVolume(true);
    if (auto* button = Part<TiEffectButtonAbstract>("header_music"))
        button->SetEnabled(true);
    if (auto* twin = Part<TiButtonAbstract>("system_header_music"))
        twin->SetButtonEnabled(true);
    SetMusicButtonsPressed(true);
    // The building guide's music starts with its intro film; the page-side
    // title has no film, so the music starts as the film would start it.
    if (Edition() == 2) {
        if (auto* music = Part<TiMixerSound>("muzyka"); music && music->SoundLoaded())
            music->Play();
    }
}

// The shadow pieces round the page area, in the frame's page set (which
// lies 25 pixels left of and above the page area) and, at the same screen
// places, on the page "system_shadow".
void TiFormaShell::LayoutFrame()
{
    // frame_ is the page area's frame in page coordinates, and each shadow piece is 25 pixels
    // thick. With l = 100 and t = 50, the corner piece sa1 goes to (75, 25) on the shadow page and
    // shadow_a1 to (100, 50) in the frame's set.
    const int l = frame_.Left, r = frame_.Right, t = frame_.Top, b = frame_.Bottom;
    struct Piece {
        const char* frame;
        const char* page;
        TRect bounds; // in page-area coordinates
    };
    const Piece pieces[] = {
        {"shadow_a1", "sa1", {l - 25, t - 25, 25, 25}}, {"shadow_a2", "sa2", {l, t - 25, r - l, 25}},
        {"shadow_a3", "sa3", {r, t - 25, 25, 25}},      {"shadow_b1", "sb1", {l - 25, t, 25, b - t}},
        {"shadow_b3", "sb3", {r, t, 25, b - t}},        {"shadow_c1", "sc1", {l - 25, b, 25, 25}},
        {"shadow_c2", "sc2", {l, b, r - l, 25}},        {"shadow_c3", "sc3", {r, b, 25, 25}},
    };
    for (const Piece& piece : pieces) {
        const TRect& p = piece.bounds;
        if (auto* control = Part<TControl>(piece.frame))
            control->SetBounds(p.Left + 25, p.Top + 25, p.Width, p.Height);
        if (auto* control = Part<TControl>(piece.page))
            control->SetBounds(p.Left, p.Top, p.Width, p.Height);
    }
    // The four margin groups fill the rest of an 800 by 600 area outside the frame: above it, the
    // full-height strip left of it, below it, and the full-height strip right of it.
    const std::pair<const char*, TRect> margins[] = {
        {"sa2_grupa", {l, 0, r - l, t}},
        {"sb1_grupa", {0, 0, l, 600}},
        {"sc2_grupa", {l, b, r - l, 600 - b}},
        {"sb3_grupa", {r, 0, 800 - r, 600}},
    };
    for (const auto& [name, bounds] : margins) {
        if (auto* control = Part<TControl>(name))
            control->SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    }
}

// --- Layout after the preload ----------------------------------------------

void TiFormaShell::LayoutShell()
{
    // The markers are cleared before they are attached again, so repeated layouts do not attach
    // them twice.
    markers_.Clear();
    for (const auto& [control, marker] : kHintMarkers)
        AttachMarker(Part<TControl>(control), Part<TControl>(marker));
    // The Polish header has its logo at the left: the first row starts
    // after it.
    if (Language() == "pl") {
        // The logo spans x 20 to 20 + 175 = 195, which is where the home button starts.
        if (auto* home = Part<TControl>("header_menu_home"))
            home->SetBounds(195, home->Top(), home->Width(), home->Height());
        if (auto* logo = Part<TControl>("header_logo_przycisk"))
            logo->SetBounds(20, 0, 175, 58);
    }
    LayoutMenuRows();
    PlaceMarkers();
    // Except in editions 5 and 6, the scene display is sent to the back and shrunk to 1 by 1 pixel
    // at the pages' corner.
    if (Edition() != 5 && Edition() != 6) {
        if (auto* display = Part<TControl>("iDisplay")) {
            display->SendToBack();
            display->SetBounds(Pages() ? Pages()->Left() : 0, Pages() ? Pages()->Top() : 0, 1, 1);
        }
    }
}

void TiFormaShell::LayoutMenuRows()
{
    TiLoader* loader = Pages() ? Pages()->Loader() : nullptr;
    // Each row is laid out from 0. Names missing from this edition are skipped, so the remaining
    // buttons close up.
    for (const auto* row : {&kMenuRow, &kMenuRow2, &kFenwaryRow}) {
        std::vector<TControl*> controls;
        for (const std::string& name : *row) {
            if (auto* control = Part<TControl>(name))
                controls.push_back(control);
        }
        LayoutRow(controls, 0, loader);
    }
}

// --- Operations ------------------------------------------------------------

TiPage* TiFormaShell::HomePage() const
{
    return homePage_;
}

TiPage* TiFormaShell::PageOnScreen() const
{
    TiPages* pages = Pages();
    if (!pages)
        return nullptr;
    // During a transition the incoming page counts as the page on screen.
    return pages->NextPage() ? pages->NextPage() : pages->ActivePage();
}

void TiFormaShell::CloseWindows(bool exitQuestionToo)
{
    // Each window's part publishes its close handler; a part the title does
    // not have yet has nothing open.
    for (const char* closer : kWindowClosers) {
        // The exit question's closer runs only when exitQuestionToo is true.
        if (exitQuestionToo || std::string(closer) != "finish_okno_close")
            RunPublishedHandler(window_, closer, nullptr);
    }
}

void TiFormaShell::AttachMarker(TControl* control, TControl* marker)
{
    markers_.Attach(control, marker);
}

void TiFormaShell::PlaceMarkers()
{
    markers_.Place();
}

void TiFormaShell::MusicVolume(bool normal)
{
    // Sets both the music and the intro to the same level.
    for (const char* name : {"muzyka", "muzyka_intro"}) {
        if (auto* sound = Part<TiMixerSound>(name))
            sound->SetVolume(normal ? kMusicNormal : kMusicQuiet);
    }
}

void TiFormaShell::ShowPageNamed(const std::string& name)
{
    TiPages* pages = Pages();
    if (!pages || name.empty())
        return;
    // If the page on screen already has this name (ASCII letters compared case-insensitively), it
    // is not opened again. An empty name does nothing.
    if (TiPage* shown = PageOnScreen(); shown && SameTextAscii(shown->Name(), name))
        return;
    pages->GoToPageByName(name);
}

void TiFormaShell::PrepareFlyingGroups(TiPage* page)
{
    for (TiEffectGroup* group : EffectGroupsOf(page)) {
        // Groups that fly in are hidden before their page shows; EjectFlyingGroups then sends them
        // in once the page is on screen.
        if (group->GroupEject())
            group->Hide();
    }
}

void TiFormaShell::EjectFlyingGroups(TiPage* page)
{
    for (TiEffectGroup* group : EffectGroupsOf(page)) {
        if (group->GroupEject())
            group->EjectGroup();
    }
}

// --- Header buttons --------------------------------------------------------

void TiFormaShell::header_exit_click(TObject*)
{
    // HideWindowedControls returns early once exitQuestionShown_ is true, so the flag is set only
    // after it has run. The exit question itself is left open by CloseWindows(false).
    hints_.StopHints();
    // (The films' check timer belongs to the films' part.)
    CloseWindows(false);
    PauseScenePage(PageOnScreen());
    CloseFilmView();
    if (auto* group = Part<TControl>("finish_okno_grupa"))
        group->Show();
    HideWindowedControls();
    exitQuestionShown_ = true;
}

void TiFormaShell::HideWindowedControls()
{
    // Pressed twice: the controls are hidden already and stay remembered.
    if (exitQuestionShown_)
        return;
    TiPage* page = PageOnScreen();
    if (!page)
        return;
    // Only visible windowed controls directly on the page are hidden. Each one is remembered so
    // ShowHiddenControls can show it again.
    for (int i = 0; i < page->ControlCount(); ++i) {
        TControl* control = page->Controls(i);
        if (dynamic_cast<TWinControl*>(control) && control->Visible()) {
            control->Hide();
            hiddenControls_.emplace_back(control);
        }
    }
}

void TiFormaShell::ShowHiddenControls()
{
    // Empty references are skipped. The list is cleared afterwards, so each control is shown at
    // most once.
    for (TComponentRef<TControl>& control : hiddenControls_) {
        if (control)
            control->Show();
    }
    hiddenControls_.clear();
}

void TiFormaShell::SetMusicButtonsPressed(bool pressed)
{
    if (auto* button = Part<TiEffectButtonAbstract>("header_music"))
        button->SetPressed(pressed);
    if (auto* twin = Part<TiButtonAbstract>("system_header_music"))
        twin->SetButtonPressed(pressed);
}

void TiFormaShell::header_music_click(TObject* sender)
{
    // Senders that are not buttons are ignored.
    if (!dynamic_cast<TiEffectButtonAbstract*>(sender) && !dynamic_cast<TiButtonAbstract*>(sender))
        return;
    // A press on either twin leaves both in the same state.
    const bool pressed = ButtonPressed(sender);
    SetMusicButtonsPressed(pressed);
    auto* music = Part<TiMixerSound>("muzyka");
    // Pressing plays only the music. Releasing stops both the intro and the music.
    if (pressed) {
        if (music)
            music->Play();
        return;
    }
    if (auto* intro = Part<TiMixerSound>("muzyka_intro"))
        intro->Stop();
    if (music)
        music->Stop();
}

void TiFormaShell::header_resize_click(TObject*)
{
    hints_.MarkSeen("pomoc_start_ekran");
    // A maximised window switches to windowed mode; any other state switches to full screen.
    window_.SetWindowMode(window_.WindowState() == TWindowState::wsMaximized ? TiWindowMode::wmWindowed
                                                                             : TiWindowMode::wmFullScreen);
}

void TiFormaShell::header_pomoc_click(TObject*)
{
    hints_.ShowNextHint();
}

void TiFormaShell::header_menu_poradnik_click(TObject*)
{
    hints_.MarkSeen("pomoc_start_poradnik");
}

// --- Navigation ------------------------------------------------------------

void TiFormaShell::header_menu_showpage(TObject* sender)
{
    hints_.MarkSeen("pomoc_start_wyszukiwanie");
    CloseWindows();
    hints_.StopHints();
    // The sender's tag string names the page to open.
    ShowPageNamed(TagStringOf(sender));
}

void TiFormaShell::page_open(TObject* sender)
{
    if (TiPages* pages = Pages())
        pages->GoToPageByName(TagStringOf(sender));
}

void TiFormaShell::teksty_start_click(TObject*)
{
    TiPages* pages = Pages();
    TiPage* home = HomePage();
    // Does nothing when the home page is already on screen or there is no home page.
    if (!pages || !home || PageOnScreen() == home)
        return;
    hints_.MarkSeen("pomoc_start_wyszukiwanie");
    CloseWindows();
    hints_.StopHints();
    pages->GoToPage(home);
}

// --- Page changes ----------------------------------------------------------

void TiFormaShell::page_show_before(TiPage*)
{
    CloseWindows();
}

void TiFormaShell::page_hide_before(TiPage*)
{
    CloseFilmView();
    // Hints are stopped only while they are enabled.
    if (hints_.HintsEnabled())
        hints_.StopHints();
}

void TiFormaShell::page_show_after(TiPage*)
{
    hints_.RestartClock();
}

void TiFormaShell::page_hide_after(TiPage*)
{
    hints_.HideHintGroup();
}

// --- Menu state ------------------------------------------------------------

void TiFormaShell::system_menu_show_before(TiPage*)
{
    // Uses the incoming page, since this runs before it is shown.
    SetMenuPressed(Pages() ? Pages()->NextPage() : nullptr);
}

void TiFormaShell::SetCategoryButtons(TiPage* next, const std::vector<TCategoryButton>& buttons)
{
    for (const TCategoryButton& entry : buttons) {
        const bool pressed = HasCategory(next, entry.category);
        if (auto* button = Part<TiEffectButtonAbstract>(entry.button))
            button->SetPressed(pressed);
        if (auto* twin = entry.sceneTwin ? Part<TiButtonAbstract>(entry.sceneTwin) : nullptr)
            twin->SetButtonPressed(pressed);
    }
}

void TiFormaShell::SetMenuPressed(TiPage* next)
{
    // The design-page state sets both twins. Outside edition 0 it also enables help, so help works
    // only on design pages.
    const bool designs = HasCategory(next, "projekty");
    if (auto* button = Part<TiEffectButtonAbstract>("header_menu_projekty2"))
        button->SetPressed(designs);
    if (auto* twin = Part<TiButtonAbstract>("system_header_projekty2")) {
        twin->SetButtonPressed(designs);
        twin->SetButtonHovered(false);
    }
    if (Edition() != 0) {
        if (auto* help = Part<TControl>("header_pomoc"))
            help->SetEnabled(designs);
        if (auto* twin = Part<TiButtonAbstract>("system_header_help"))
            twin->SetButtonEnabled(designs);
    }
    // The catalogue's list pages press their buttons through the
    // catalogue's part; without it no list page is shown.
    if (auto* search = Part<TiEffectButtonAbstract>("header_menu_wyszukiwanie"))
        search->SetPressed(false);
    for (const char* name : {"header_menu_poradnik", "header_menu_pracownia", "header_menu_wspolpraca",
                             "header_menu_sponsorzy", "header_menu_home"}) {
        if (auto* button = Part<TiEffectButtonAbstract>(name))
            button->SetPressed(next && button->OnPressPage() == next);
    }
    SetCategoryButtons(next, kCategoryButtons);
    if (auto* group = Part<TControl>("header_grupa"))
        group->Show();
}

void TiFormaShell::menu_fenwary_show_before(TiPage*)
{
    TiPage* next = Pages() ? Pages()->NextPage() : nullptr;
    // The category buttons are set first, because the help button's visibility reads the designs
    // button they have just pressed or released.
    SetCategoryButtons(next, kFenwaryButtons);
    if (auto* help = Part<TControl>("fenwary_menu_pomoc")) {
        auto* designs = Part<TiEffectButtonAbstract>("fenwary_menu_projekty");
        help->SetVisible(designs && designs->Pressed());
    }
}

// --- Flying groups ---------------------------------------------------------

void TiFormaShell::eject_show_before(TiPage*)
{
    TiPage* next = Pages() ? Pages()->NextPage() : nullptr;
    // After the first start, the start page fades in 5 alpha steps and its three groups fly in.
    // Before the first start they do not.
    if (started_) {
        if (auto* start = Part<TiPage>("start")) {
            start->Transition()->Style = TiTransitionStyle::tsAlpha;
            start->Transition()->Steps = 5;
        }
        for (const char* name : {"start_grupa1", "start_grupa2", "start_grupa3"}) {
            if (auto* group = Part<TiEffectGroup>(name))
                group->SetGroupEject(true);
        }
    }
    PrepareFlyingGroups(next);
}

void TiFormaShell::eject_show_after(TiPage*)
{
    EjectFlyingGroups(Pages() ? Pages()->ActivePage() : nullptr);
}

// --- Home and first start --------------------------------------------------

void TiFormaShell::start_show_after(TiPage* page)
{
    // The first show of "start" enables hints, plays the music once and sets the ending page.
    // Every show ejects the page's flying groups, using "start" when no page is given.
    if (!started_) {
        hints_.SetHintsEnabled(true);
        PlayMusicOnce();
        if (TiPages* pages = Pages())
            pages->SetEndPage(Part<TiPage>("finish_vexo"));
        started_ = true;
    }
    EjectFlyingGroups(page ? page : Part<TiPage>("start"));
    hints_.TopicOn("start");
}

void TiFormaShell::PlayMusicOnce()
{
    auto* music = Part<TiMixerSound>("muzyka");
    // Does nothing when the music is not loaded or is already playing.
    if (music && music->SoundLoaded() && !music->Playing())
        music->Play();
}

void TiFormaShell::start_hide_before(TiPage*)
{
    hints_.TopicOff("start");
}

void TiFormaShell::new_start_show_before(TiPage*)
{
    for (const char* name : {"start_film_1", "start_film_2", "start_film_3", "start_film_4", "start_filmy_layer"}) {
        if (auto* control = Part<TControl>(name))
            control->Hide();
    }
    // The first show returns before the menu state is set.
    if (!introShown_) {
        introShown_ = true;
        // The intro scene is shown by the scene engine's part.
        return;
    }
    SetMenuPressed(Pages() ? Pages()->NextPage() : nullptr);
}

void TiFormaShell::new_start_show_after(TiPage* page)
{
    ResumeScenePage(page);
    // On the first show, the music button is enabled only if the intro is loaded and the button is
    // still disabled.
    if (!started_) {
        auto* intro = Part<TiMixerSound>("muzyka_intro");
        auto* button = Part<TControl>("header_music");
        if (intro && intro->SoundLoaded() && button && !button->Enabled())
            button->SetEnabled(true);
        started_ = true;
    }
}

void TiFormaShell::new_start_hide_before(TiPage* page)
{
    PauseScenePage(page);
}

void TiFormaShell::fenwary_start_show_after(TiPage* page)
{
    if (!started_) {
        auto* music = Part<TiMixerSound>("muzyka");
        auto* button = Part<TiEffectButtonAbstract>("header_music");
        // On the first show, the music plays and both music twins are enabled only if the music is
        // loaded and the header button is still disabled. started_ is set either way.
        if (music && music->SoundLoaded() && button && !button->Enabled()) {
            music->Play();
            for (const char* name : {"header_music", "system_header_music"}) {
                if (auto* twin = Part<TControl>(name))
                    twin->SetEnabled(true);
            }
        }
        started_ = true;
    }
    EjectFlyingGroups(page);
}

// --- Music -----------------------------------------------------------------

void TiFormaShell::lektor_sound_stop(TObject*)
{
    MusicVolume(true);
}

void TiFormaShell::muzyka_intro_stop(TObject*) {}

void TiFormaShell::music_ontimer(TObject*) {}

// Never enabled in this title: the next design is the catalogue's.
void TiFormaShell::walker_ontimer(TObject*) {}

// --- Exit ------------------------------------------------------------------

void TiFormaShell::finish_okno_close(TObject*)
{
    // Returns when the question is not shown, so running it as one of the window closers does not
    // resume the scene or restart the hint clock.
    if (!exitQuestionShown_)
        return;
    exitQuestionShown_ = false;
    ResumeScenePage(PageOnScreen());
    hints_.StartClock();
    if (auto* group = Part<TControl>("finish_okno_grupa"))
        group->Hide();
    ShowHiddenControls();
}

void TiFormaShell::finish_okno_ok_click(TObject*)
{
    if (TiPages* pages = Pages())
        pages->GoToPage(Part<TiPage>("finish_vexo"));
}

// The ending page's images are set to alpha 255 and its narration starts.
void TiFormaShell::finish_vexo_show_before(TiPage*)
{
    hints_.StopHints();
    hints_.SetHintsEnabled(false);
    for (const char* name : {"finish_vexo_www2", "finish_korvel_logo", "finish_korvel_www"}) {
        if (auto* image = Part<TiEffectImage>(name))
            image->SetActionAlpha(255);
    }
    if (auto* narration = Part<TiMixerSound>("lektor_vexo"))
        narration->Play();
}

void TiFormaShell::finish_vexo_show_after(TiPage*)
{
    MusicVolume(false);
    SetMusicButtonsPressed(false);
    // Outside Polish, the first two ejecting actions of the second item get time 1.
    if (Language() != "pl") {
        if (auto* item = Part<TiMenuItem>("finish_vexo_1")) {
            for (int i = 0; i < 2 && i < item->Ejecting()->ActionCount(); ++i)
                item->Ejecting()->Actions(i)->Time = 1;
        }
    }
    // Each item's after-handler ejects the next one: vexo 0, 1, 2, then korvel 1 and korvel 2.
    EjectMenuItem("finish_vexo_0");
    if (auto* timer = Part<TTimer>("vexo_timer"))
        timer->SetEnabled(true);
}

void TiFormaShell::EjectMenuItem(const std::string& name)
{
    // A missing item ends the chain without error.
    if (auto* item = Part<TiMenuItem>(name))
        item->Eject();
}

void TiFormaShell::finish_vexo_0_after(TObject*)
{
    EjectMenuItem("finish_vexo_1");
    if (auto* logo = Part<TiControl>("finish_vexo_animacja"))
        logo->Show();
}

void TiFormaShell::finish_vexo_1_after(TObject*)
{
    EjectMenuItem("finish_vexo_2");
}

void TiFormaShell::finish_vexo_2_after(TObject*)
{
    EjectMenuItem("finish_korvel_1");
}

void TiFormaShell::finish_korvel_1_after(TObject*)
{
    EjectMenuItem("finish_korvel_2");
}

void TiFormaShell::vexo_ontimer(TObject*)
{
    // The timer is disabled first so it fires only once. Then the music stops and the application
    // terminates.
    if (auto* timer = Part<TTimer>("vexo_timer"))
        timer->SetEnabled(false);
    if (auto* music = Part<TiMixerSound>("muzyka"))
        music->Stop();
    Application().Terminate();
}

// --- Frame -----------------------------------------------------------------

namespace {

// Where a mouse event on the frame happened, on the screen.
TPoint ScreenPoint(TObject* sender, int x, int y)
{
    // Screen coordinates are used because the window moves during the drag, which shifts client
    // coordinates. Without a control sender, the cursor position is used.
    if (auto* control = dynamic_cast<TControl*>(sender))
        return control->ClientToScreen(MakePoint(x, y));
    return MouseCursorPos();
}

} // namespace

void TiFormaShell::ramka_mouse_down(TObject* sender, TMouseButton button, TShiftState, int x, int y)
{
    if (button != TMouseButton::mbLeft)
        return;
    dragging_ = true;
    // The drag starts only with the left button.
    dragFrom_ = ScreenPoint(sender, x, y);
    SetScreenCursor(kCursorDragging);
}

void TiFormaShell::ramka_mouse_move(TObject* sender, TShiftState, int x, int y)
{
    if (!dragging_)
        return;
    const TPoint now = ScreenPoint(sender, x, y);
    // The window moves by the change since the last event. From (500, 300) to (510, 295) it moves
    // 10 pixels right and 5 up. dragFrom_ is then updated so the next move is measured from here.
    window_.SetBounds(window_.Left() + now.X - dragFrom_.X, window_.Top() + now.Y - dragFrom_.Y, window_.Width(),
                      window_.Height());
    dragFrom_ = now;
}

void TiFormaShell::ramka_mouse_up(TObject*, TMouseButton button, TShiftState, int, int)
{
    // Only releasing the left button ends the drag and restores the cursor.
    if (button != TMouseButton::mbLeft)
        return;
    dragging_ = false;
    SetScreenCursor(crDefault);
}

void TiFormaShell::global_mouse_down(TObject*, TMouseButton, TShiftState, int, int)
{
    // Any click or mouse move resets the hints' idle counter.
    hints_.ResetIdleCounter();
}

void TiFormaShell::global_mouse_move(TObject*, TShiftState, int, int)
{
    hints_.ResetIdleCounter();
}
