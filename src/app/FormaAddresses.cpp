/*
 * Runs the address page of the main window. The map sets a voivodeship, the district and commune
 * lists fill from the office directory, and the chosen offices' sheet is drawn into the text area
 * with clickable links and can be printed. Names bound in AddHandlers reach the methods. Each of
 * ChooseVoivodeship, ChooseDistrict and ChooseCommune resets what lies below its choice. ShowSheet
 * and HideSheet keep sheetShown_, the link controls and the scroller in step. While the page
 * shows, the text area is narrowed using bounds that NarrowTextArea saves, and it is put back when
 * the page hides.
 */
#include "app/FormaAddresses.h"

#include "app/AddressPrintout.h"
#include "app/AddressSheetPicture.h"
#include "app/FormaTexts.h"
#include "app/HandlerList.h"
#include "core/CodePages.h"
#include "core/LanguageTables.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iEffectBitmaps.h"
#include "media/iMixers.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectImages.h"
#include "pages/iEffectMaps.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/FlatListBoxes.h"
#include "platform/Printers.h"
#include "windows/BuildSettings.h"
#include "windows/NamedParts.h"
#include "windows/ProgramLanguage.h"
#include "windows/forma.h"

#include <cstring>
#include <exception>

namespace {

// Lists of up to this many items need no scroll bar.
constexpr int kListWithoutScrollBar = 31;
// From 32 items on, the list's height is capped at this many rows plus room for the scroll bar
// (see FillList).
constexpr int kListRowsWithScrollBar = 29;
// The sheet's picture sits this far below the top of its group.
constexpr int kSheetTop = 50;
// On the address page the text area leaves room for the map on the right.
constexpr int kNarrowTextWidth = 410;
constexpr int kNarrowScrollerLeft = 475;
// The cursor each sheet link shows; it is set in MakeLink.
constexpr TCursor kLinkCursor = 1113;
// LabelColour uses the first colour while the button is hovered, enabled and not pressed, and the
// second otherwise.
constexpr TColor kLabelHovered = clBlack;
constexpr TColor kLabelPlain = clWhite;

// The printed pages' footer, the printouts' common text; none while the
// language table lacks it.
std::string FooterText()
{
    // Only std::exception is caught here. The footer is then empty and printing goes on.
    try {
        return LanguageText("druk_stopka");
    } catch (const std::exception&) {
        return {};
    }
}

std::string Choose()
{
    // The prompt a list's label shows until a choice is made, converted from UTF-8 to the
    // program's code page.
    return CodePageFromUtf8("(wybierz)");
}

// The label shown on a list's button.
const char* LabelOf(const std::string& button)
{
    // Any name other than the commune button's gives the district label.
    return button == "adres_gmina_button" ? "adres_gmina_text" : "adres_powiat_text";
}

} // namespace

TiFormaAddresses::TiFormaAddresses(TiForma& window, TiFormaTexts& texts) : window_(window), texts_(texts) {}

TiFormaAddresses::~TiFormaAddresses() = default;

// Binds each published handler name to its method. These keys must match the names the window's
// stream uses, or the event is left without a handler.
void TiFormaAddresses::AddHandlers(TiHandlerList& handlers)
{
    using X = TiFormaAddresses;
    handlers.Add("adresy_show_before", &X::adresy_show_before);
    handlers.Add("adresy_hide_before", &X::adresy_hide_before);
    handlers.Add("adresy_mapa_press", &X::adresy_mapa_press);
    handlers.Add("adres_powiat_click", &X::adres_powiat_click);
    handlers.Add("adres_powiat_list_click", &X::adres_powiat_list_click);
    handlers.Add("adres_gmina_click", &X::adres_gmina_click);
    handlers.Add("adres_gmina_list_click", &X::adres_gmina_list_click);
    handlers.Add("system_glass_click", &X::system_glass_click);
    handlers.Add("adres_button_update", &X::adres_button_update);
    handlers.Add("adres_button_move", &X::adres_button_move);
    handlers.Add("adres_button_down", &X::adres_button_down);
    handlers.Add("adresy_druk_click", &X::adresy_druk_click);
}

template<class T>
T* TiFormaAddresses::Part(const std::string& name) const
{
    // Finds a window part by name as type T. The code here treats a null result as an absent part
    // and skips that step.
    return NamedPart<T>(window_, name);
}

// --- The page ---------------------------------------------------------------------

void TiFormaAddresses::adresy_show_before(TiPage* page)
{
    // The directory loads the first time the page shows. ChooseVoivodeship(-1) then sets the
    // starting state: both lists empty and the commune button disabled. Later shows keep the
    // earlier choice.
    if (!directory_.Loaded()) {
        if (TiPages* pages = window_.MainPages(); pages && pages->Loader())
            directory_.Load(*pages->Loader());
        ChooseVoivodeship(-1);
    }
    // The text pages' shared show handler runs first; only then is the area narrowed to leave room
    // for the map.
    texts_.teksty_show_before(page);
    NarrowTextArea(true);
    auto* body = Part<TiEffectGroup>("teksty_body_grupa");
    if (body) {
        // The sheet's titles come back with the page; without a sheet they
        // stay away.
        body->SetGroupEject(sheetShown_);
        if (!sheetShown_)
            body->Hide();
    }
    CloseLists();
    // Hiding the page does not hide the sheet, so a sheet chosen on an earlier visit is drawn
    // again here. ShowSheet rebuilds the picture and links from the kept choice.
    if (sheetShown_)
        ShowSheet();
}

void TiFormaAddresses::adresy_hide_before(TiPage*)
{
    // Lists and glass are closed before the page goes. The text area then gets its width back for
    // the other text pages.
    CloseLists();
    NarrowTextArea(false);
}

void TiFormaAddresses::NarrowTextArea(bool narrow)
{
    auto* area = Part<TControl>("teksty_scroll_grupa");
    auto* scroller = Part<TControl>("teksty_scroller");
    auto* up = Part<TControl>("teksty_scroller_up");
    auto* down = Part<TControl>("teksty_scroller_down");
    // All four parts must exist. A call asking for the state already in force does nothing, so the
    // wide bounds are saved once per narrowing. For example, two show handlers in a row keep the
    // bounds from the first.
    if (!area || !scroller || !up || !down || narrow == narrowed_)
        return;
    if (narrow) {
        // The wide bounds are kept so that hiding the page can put them back.
        textArea_ = area->BoundsRect();
        scroller_ = scroller->BoundsRect();
        scrollerUp_ = up->BoundsRect();
        scrollerDown_ = down->BoundsRect();
        area->SetBounds(textArea_.Left, textArea_.Top, kNarrowTextWidth, textArea_.Height);
        // The scroller and its two buttons move by one shared shift, so the up button's left edge
        // lands on kNarrowScrollerLeft. For example, if it was at 600, the shift is -125 and all
        // three move 125 pixels left.
        const int shift = kNarrowScrollerLeft - scrollerUp_.Left;
        scroller->SetBounds(scroller_.Left + shift, scroller_.Top, scroller_.Width, scroller_.Height);
        up->SetBounds(scrollerUp_.Left + shift, scrollerUp_.Top, scrollerUp_.Width, scrollerUp_.Height);
        down->SetBounds(scrollerDown_.Left + shift, scrollerDown_.Top, scrollerDown_.Width, scrollerDown_.Height);
    } else {
        // Only lefts and widths are restored. Tops and heights keep their present values, so a
        // height changed while narrowed stays.
        area->SetBounds(area->Left(), area->Top(), textArea_.Width, area->Height());
        scroller->SetBounds(scroller_.Left, scroller->Top(), scroller_.Width, scroller->Height());
        up->SetBounds(scrollerUp_.Left, up->Top(), scrollerUp_.Width, up->Height());
        down->SetBounds(scrollerDown_.Left, down->Top(), scrollerDown_.Width, down->Height());
    }
    narrowed_ = narrow;
}

// --- Choosing ----------------------------------------------------------------------

void TiFormaAddresses::adresy_mapa_press(TObject* sender)
{
    auto* map = dynamic_cast<TiEffectMap*>(sender);
    // A press that gives a negative region is ignored.
    if (!map || map->FilePressed() < 0)
        return;
    if (auto* sound = Part<TiMixerSound>("button_press"))
        sound->Play();
    // The region index is shifted by one to give the voivodeship number: region 0 chooses 1. -1
    // remains the value for "none".
    ChooseVoivodeship(map->FilePressed() + 1);
}

void TiFormaAddresses::ChooseVoivodeship(int voivodeship)
{
    // A new voivodeship drops the sheet and both lower choices before the lists refill.
    HideSheet();
    CloseLists();
    voivodeship_ = voivodeship;
    district_ = nullptr;
    commune_ = nullptr;
    FillList("adres_powiat_list", "adres_powiat_button",
             voivodeship < 0 ? std::vector<const TiAdres*>{} : directory_.DistrictsOf(voivodeship));
    FillList("adres_gmina_list", "adres_gmina_button", {});
    // Only a reset to "none" clears the map's pressed region; a choice made on the map keeps its
    // highlight.
    if (auto* map = Part<TiEffectMap>("adresy_mapa"); map && voivodeship < 0)
        map->SetFilePressed(-1);
    const bool chosen = voivodeship >= 0;
    if (auto* button = Part<TControl>("adres_powiat_button"))
        button->SetEnabled(chosen);
    if (auto* button = Part<TControl>("adres_gmina_button"))
        button->SetEnabled(false);
    // The district label prompts only once a voivodeship is chosen; otherwise it is blank.
    SetLabel("adres_powiat_text", chosen ? Choose() : "");
    SetLabel("adres_gmina_text", "");
}

void TiFormaAddresses::ChooseDistrict(const std::string& listText)
{
    // The list text is matched back to a record among this voivodeship's districts. An unknown
    // text leaves every choice as it was.
    const TiAdres* district = TiOfficeDirectory::Find(directory_.DistrictsOf(voivodeship_), listText);
    if (!district)
        return;
    district_ = district;
    commune_ = nullptr;
    SetLabel("adres_powiat_text", district->Nazwa);
    const std::vector<const TiAdres*> communes = directory_.CommunesOf(*district);
    FillList("adres_gmina_list", "adres_gmina_button", communes);
    // A district with fewer than two communes needs no commune choice and its sheet shows at once,
    // with commune_ null. With two or more, the commune button enables, its label prompts, and any
    // previous sheet is hidden.
    const bool choice = communes.size() >= 2;
    if (auto* button = Part<TControl>("adres_gmina_button"))
        button->SetEnabled(choice);
    SetLabel("adres_gmina_text", choice ? Choose() : "");
    if (choice)
        HideSheet();
    else
        ShowSheet();
}

void TiFormaAddresses::ChooseCommune(const std::string& listText)
{
    // A commune is found only among a chosen district's communes.
    if (!district_)
        return;
    const TiAdres* commune = TiOfficeDirectory::Find(directory_.CommunesOf(*district_), listText);
    if (!commune)
        return;
    commune_ = commune;
    SetLabel("adres_gmina_text", commune->Nazwa);
    ShowSheet();
}

void TiFormaAddresses::SetLabel(const char* name, const std::string& text)
{
    if (auto* label = Part<TiEffectText>(name))
        label->SetText(text);
}

// --- The lists -------------------------------------------------------------------------

void TiFormaAddresses::FillList(const char* listName, const char* buttonName, const std::vector<const TiAdres*>& records)
{
    auto* list = Part<TFlatListBox>(listName);
    auto* button = Part<TControl>(buttonName);
    if (!list || !button)
        return;
    TStringList texts;
    for (const TiAdres* record : records)
        texts.Add(record->ListText());
    // The list is sorted by text. The choose methods find records by that text, so the order does
    // not matter to them.
    texts.Sort();
    list->Items()->Assign(texts);
    const int rows = texts.Count();
    const int itemHeight = list->ItemHeight();
    // Up to 31 items, the height is one row more than the items, plus 2: 5 items of 16 px give
    // 6*16+2 = 98. Above that it is capped: 29*16+22 = 486.
    const int height = rows <= kListWithoutScrollBar ? (rows + 1) * itemHeight + 2
                                                       : kListRowsWithScrollBar * itemHeight + 22;
    // The list's bottom edge sits on the button's top, so the list opens upward.
    list->SetBounds(button->Left(), button->Top() - height, list->Width(), height);
    // Nothing is selected, so closing the list by its button without a pick takes nothing.
    list->SetItemIndex(-1);
}

void TiFormaAddresses::ShowList(const char* listName, const char* buttonName, bool open)
{
    auto* list = Part<TControl>(listName);
    auto* button = Part<TiEffectButtonAbstract>(buttonName);
    auto* glass = Part<TControl>("system_glass");
    if (!list)
        return;
    if (open) {
        // Opening one list closes both first, so only one is ever open. The glass is raised before
        // the list, so the list lies above it and clicks outside land on the glass, which closes
        // the lists.
        CloseLists();
        if (glass) {
            glass->BringToFront();
            glass->Show();
        }
        list->BringToFront();
        list->Show();
    } else {
        list->Hide();
        if (glass)
            glass->Hide();
    }
    if (button)
        button->SetPressed(open);
    // The label colour is refreshed after the pressed state changes, because a pressed button's
    // label shows the plain colour.
    LabelColour(button);
}

void TiFormaAddresses::CloseLists()
{
    // The two list and button pairs, one per level of choice below the voivodeship.
    for (const auto& [list, button] : {std::pair{"adres_powiat_list", "adres_powiat_button"},
                                       std::pair{"adres_gmina_list", "adres_gmina_button"}}) {
        if (auto* control = Part<TControl>(list))
            control->Hide();
        if (auto* toggle = Part<TiEffectButtonAbstract>(button)) {
            toggle->SetPressed(false);
            LabelColour(toggle);
        }
    }
    if (auto* glass = Part<TControl>("system_glass"))
        glass->Hide();
}

// A list's button opens it, or closes it and takes its selection.
void TiFormaAddresses::ToggleList(const char* listName, const char* buttonName, TChoose choose)
{
    auto* list = Part<TFlatListBox>(listName);
    if (!list)
        return;
    // Visibility decides the direction: a hidden list opens, a shown one closes. On closing, the
    // selected item is taken even when it is the current choice, so the same district picked again
    // refills the commune list.
    const bool open = !list->Visible();
    ShowList(listName, buttonName, open);
    if (!open && list->ItemIndex() >= 0)
        (this->*choose)(list->Items()->Strings(list->ItemIndex()));
}

// An item chosen in an open list closes it and, when it is a new choice,
// is taken.
void TiFormaAddresses::TakeListChoice(const char* listName, const char* buttonName, const TiAdres* current,
                                      TChoose choose)
{
    auto* list = Part<TFlatListBox>(listName);
    if (!list || list->ItemIndex() < 0)
        return;
    const std::string chosen = list->Items()->Strings(list->ItemIndex());
    ShowList(listName, buttonName, false);
    // Unlike ToggleList, a pick equal to the current choice only closes the list, so the lower
    // choice and sheet stay.
    if (!current || current->ListText() != chosen)
        (this->*choose)(chosen);
}

void TiFormaAddresses::adres_powiat_click(TObject*)
{
    ToggleList("adres_powiat_list", "adres_powiat_button", &TiFormaAddresses::ChooseDistrict);
}

void TiFormaAddresses::adres_powiat_list_click(TObject*)
{
    TakeListChoice("adres_powiat_list", "adres_powiat_button", district_, &TiFormaAddresses::ChooseDistrict);
}

void TiFormaAddresses::adres_gmina_click(TObject*)
{
    ToggleList("adres_gmina_list", "adres_gmina_button", &TiFormaAddresses::ChooseCommune);
}

void TiFormaAddresses::adres_gmina_list_click(TObject*)
{
    TakeListChoice("adres_gmina_list", "adres_gmina_button", commune_, &TiFormaAddresses::ChooseCommune);
}

void TiFormaAddresses::system_glass_click(TObject*)
{
    CloseLists();
}

// --- The buttons' labels ------------------------------------------------------------

void TiFormaAddresses::LabelColour(TObject* sender)
{
    auto* button = dynamic_cast<TiEffectButtonAbstract*>(sender);
    // Senders that are not effect buttons are ignored.
    if (!button)
        return;
    auto* label = Part<TiEffectText>(LabelOf(button->Name()));
    if (!label)
        return;
    const TColor colour = button->Hovered() && !button->Pressed() && button->Enabled() ? kLabelHovered : kLabelPlain;
    // The label repaints only when its colour actually changes, so mouse moves over the button
    // cause no repaint.
    if (label->Font()->Color() != colour) {
        label->Font()->SetColor(colour);
        label->Invalidate();
    }
}

void TiFormaAddresses::adres_button_update(TObject* sender)
{
    LabelColour(sender);
}

void TiFormaAddresses::adres_button_move(TObject* sender, TShiftState, int, int)
{
    LabelColour(sender);
}

void TiFormaAddresses::adres_button_down(TObject* sender, TMouseButton, TShiftState, int, int)
{
    LabelColour(sender);
}

// --- The sheet ---------------------------------------------------------------------------

void TiFormaAddresses::DestroyLinks()
{
    // Only references that still yield a text are deleted. The list is emptied in any case.
    for (TComponentRef<TiEffectText>& link : links_) {
        if (TiEffectText* text = link.Get())
            delete text;
    }
    links_.clear();
}

void TiFormaAddresses::HideSheet()
{
    // Does nothing when no sheet is shown, so the calls from ChooseVoivodeship and ChooseDistrict
    // leave an already hidden state alone.
    if (!sheetShown_)
        return;
    sheetShown_ = false;
    if (auto* body = Part<TiEffectGroup>("teksty_body_grupa"); body && body->Visible())
        body->HideGroup();
    if (auto* group = Part<TControl>("adresy_grupa"))
        group->Hide();
    DestroyLinks();
    // The page's own title and text come back in the sheet's place, and the area scrolls to the
    // top.
    for (const char* name : {"adresy_tytul", "adresy_tekst"}) {
        if (auto* control = Part<TControl>(name))
            control->Show();
    }
    if (auto* area = Part<TiGroup>("teksty_scroll_grupa"))
        area->SetScrollY(0);
    UpdateScroller();
}

void TiFormaAddresses::ShowSheet()
{
    // A district is required; commune_ may be null for districts without a commune choice.
    if (!district_)
        return;
    // sheet_ is rebuilt on every show from the current choice.
    sheet_ = MakeAddressSheet(directory_, *district_, commune_);
    auto* body = Part<TiEffectGroup>("teksty_body_grupa");
    auto* area = Part<TiGroup>("teksty_scroll_grupa");
    auto* group = Part<TiGroup>("adresy_grupa");
    auto* image = Part<TiEffectImage>("adresy_body");
    TiPage* page = Part<TiPage>("adresy");
    // An invalid sheet or any missing part falls back to the hidden state.
    if (!sheet_.Valid || !body || !area || !group || !image || !page) {
        HideSheet();
        return;
    }
    SetLabel("adresy_body_title", sheet_.Title);
    SetLabel("adresy_body_subtitle", sheet_.Subtitle);
    for (const char* name : {"adresy_tytul", "adresy_tekst"}) {
        if (auto* control = Part<TControl>(name))
            control->Hide();
    }

    // The picture, at the top of the text area.
    area->SetScrollY(0);
    // The picture is drawn at the area's width on the page's colour.
    TiSheetPicture drawn = DrawAddressSheet(sheet_, area->Width(), static_cast<uint32_t>(page->Color()));
    const int width = drawn.Picture->Width(), height = drawn.Picture->Height();
    // The group is the picture plus kSheetTop above it: a 700-pixel picture gives a 750-pixel
    // group.
    group->SetBounds(area->Left(), area->Top(), area->Width(), height + kSheetTop);
    image->SetBounds(group->Left(), group->Top() + kSheetTop, width, height);
    if (TiPages* pages = window_.MainPages())
        image->Load(pages->Loader());
    // Rows are copied one by one at width*3 bytes each, for 24-bit pixels. A 410-pixel-wide
    // picture copies 1230 bytes per row.
    if (TiBitmap24* picture = image->Effect()->Bitmap()->ProgramPicture(width, height)) {
        for (int y = 0; y < height; ++y)
            std::memcpy(picture->ScanLine(y), drawn.Picture->ScanLine(y), size_t(width) * 3);
    }
    group->Show();
    image->Show();
    image->Invalidate();

    // The links over it, new with every sheet.
    DestroyLinks();
    for (const TiSheetLink& link : drawn.Links)
        links_.emplace_back(MakeLink(*page, *group, image->Left(), image->Top(), link));

    const bool wasShown = sheetShown_;
    sheetShown_ = true;
    UpdateScroller();
    // The fly-in plays only on the first show or when the body is hidden. Redrawing a shown sheet,
    // for example for a new commune, does not replay it.
    if (!wasShown || !body->Visible()) {
        body->SetGroupEject(true);
        body->EjectGroup();
    }
}

TiEffectText* TiFormaAddresses::MakeLink(TiPage& page, TiGroup& group, int left, int top, const TiSheetLink& link)
{
    // The window owns the text as a component. It is also kept in links_, and DestroyLinks deletes
    // it.
    auto* text = new TiEffectText(&window_);
    text->SetParent(&page);
    text->Font()->SetName(kSheetLinkFont);
    text->Font()->SetCharset(FontCharset());
    text->Font()->SetSize(kSheetLinkSize);
    text->Font()->SetColor(static_cast<TColor>(kSheetLinkColor));
    text->SetTextWrap(false);
    text->SetText(link.Text);
    // The link's target is carried in TagString on the text.
    text->TagString = link.Target;
    text->SetCursor(kLinkCursor);
    text->SetBounds(left + link.Bounds.Left, top + link.Bounds.Top, link.Bounds.Width, link.Bounds.Height);
    text->SetGroup(&group);
    for (const auto& [event, handler] : {std::pair{&text->OnClick, "link_click"},
                                         std::pair{&text->OnMouseEnter, "link_enter"},
                                         std::pair{&text->OnMouseLeave, "link_leave"}}) {
        // The name is copied into the lambda. The handler is looked up by that name through the
        // window each time the event fires.
        const std::string name = handler;
        *event = TNotifyEvent([this, name](TObject* sender) { RunPublishedHandler(window_, name, sender); });
    }
    text->Show();
    return text;
}

void TiFormaAddresses::UpdateScroller()
{
    auto* area = Part<TiGroup>("teksty_scroll_grupa");
    auto* group = Part<TControl>("adresy_grupa");
    if (!area)
        return;
    // The scroll range is recalculated first, so it reflects the group's new height.
    area->RecalcScroll();
    // The scroller is enabled only when a sheet is shown and its group is taller than the area.
    // For example, a 750-pixel group in a 400-pixel area enables it.
    const bool taller = sheetShown_ && group && group->Height() > area->Height();
    for (const char* name : {"teksty_scroller", "teksty_scroller_up", "teksty_scroller_down"}) {
        if (auto* control = Part<TControl>(name))
            control->SetEnabled(taller);
    }
    area->SetEnabled(taller);
}

// --- The printout -------------------------------------------------------------------------

void TiFormaAddresses::adresy_druk_click(TObject*)
{
    auto* shade = Part<TControl>("okno_druk_progress_szyba");
    auto* progress = Part<TControl>("okno_druk_progress_grupa");
    auto* bar = Part<TControl>("okno_druk_progress_bar");
    // The progress panel stays up through the printer dialog and the printing.
    for (TControl* control : {shade, progress}) {
        if (control)
            control->Show();
    }
    if (bar)
        bar->SetWidth(5);
    TPrinterSetupDialog* dialog = Part<TPrinterSetupDialog>("PrinterSetup");
    // A local dialog stands in when the window has none.
    TPrinterSetupDialog own(nullptr);
    const bool confirmed = (dialog ? dialog : &own)->Execute();
    // Printing happens only when the dialog is confirmed and a valid sheet for a chosen district
    // exists.
    if (confirmed && district_ && sheet_.Valid) {
        try {
            // The last argument is true only when the title's language is "pl".
            PrintAddressSheet(Printer(), sheet_, FooterText(), TitleSettings().Language == "pl");
        } catch (const std::exception&) {
            // A printer that fails leaves the page as it was.
            if (Printer().Printing())
                Printer().Abort();
        }
    }
    // The panel is hidden whether or not anything printed.
    for (TControl* control : {shade, progress}) {
        if (control)
            control->Hide();
    }
}
