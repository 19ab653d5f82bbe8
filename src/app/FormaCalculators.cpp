/*
 * Drives the title's two calculator pages, financial and credit. It reads named fields into
 * TFinancialInputs or TCreditInputs, passes them to CalculateFinances or CalculateCredit, writes
 * the results into fields and texts, and saves the inputs. The loading_ flag marks writes made by
 * the code itself, so the update handlers do not recalculate while fields are being filled.
 * LoadCalculators records each calculator page's flat fields, which TurnNotes and ShowPageFields
 * rely on, and loads the saved inputs. Each page's notes slide show turns to the note whose number
 * equals the Tag of the focused field.
 */
#include "app/FormaCalculators.h"

#include "app/CalculatorSettings.h"
#include "app/FormaShell.h"
#include "app/HandlerList.h"
#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "core/LanguageTables.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectSlideShows.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "platform/FlatComboBoxes.h"
#include "platform/FlatEdits.h"
#include "platform/FlatSpinEdits.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// The financial calculator's number fields and what each holds.
const std::pair<const char*, double TFinancialInputs::*> kFinancialFields[] = {
    {"finansowy_mieszkanie_powierzchnia", &TFinancialInputs::FlatArea},
    {"finansowy_mieszkanie_cena_m2", &TFinancialInputs::FlatPricePerM2},
    {"finansowy_mieszkanie_oplaty", &TFinancialInputs::FlatFees},
    {"finansowy_oszczednosci_wartosc", &TFinancialInputs::Savings},
    {"finansowy_dzialka_powierzchnia", &TFinancialInputs::PlotArea},
    {"finansowy_dzialka_cena_m2", &TFinancialInputs::PlotPricePerM2},
    {"finansowy_dzialka_oplaty", &TFinancialInputs::PlotFees},
    {"finansowy_dom_powierzchnia", &TFinancialInputs::HouseArea},
    {"finansowy_dom_cena_m2", &TFinancialInputs::HouseCostPerM2},
    {"finansowy_dom_oplaty", &TFinancialInputs::HouseFees},
    {"finansowy_dom_przylacza", &TFinancialInputs::Connections},
};

// The fee switches, read and written as the buttons' pressed state.
const std::pair<const char*, bool TFinancialInputs::*> kFinancialSwitches[] = {
    {"finansowy_mieszkanie_oplaty_auto", &TFinancialInputs::FlatFeesAutomatic},
    {"finansowy_dzialka_oplaty_auto", &TFinancialInputs::PlotFeesAutomatic},
};

// The fields' texts are written by the fields themselves ("80.00"), but a
// field being edited may hold anything: what is not a number counts as 0.
double NumberIn(const TFlatSpinEditFloat* field)
{
    // A missing field counts as 0.
    if (!field)
        return 0;
    const std::string text = field->Text();
    // Read the C way whatever the user's locale: the fields write "." too.
    const char* first = text.data();
    const char* last = first + text.size();
    // Only spaces are trimmed, and the whole rest must parse. " 80.00 " gives 80, while "80,5"
    // stops at the comma, so end differs from last and the result is 0. An empty text fails to
    // parse and gives 0.
    while (first != last && *first == ' ')
        ++first;
    while (last != first && last[-1] == ' ')
        --last;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last ? value : 0;
}

// A text of the title's language; fallback (the title's own Polish text)
// when the table has none.
std::string TextOr(const std::string& key, const std::string& fallback)
{
    // Only the program's Exception type is caught here.
    try {
        return LanguageText(key);
    } catch (const Exception&) {
        return fallback;
    }
}

int TagOf(TObject* sender)
{
    // Senders that are not components count as Tag 0.
    auto* component = dynamic_cast<TComponent*>(sender);
    return component ? component->Tag() : 0;
}

bool InCategory(TControl* control, const char* category)
{
    auto* effect = dynamic_cast<TiControl*>(control);
    return effect && effect->Categories().IndexOf(category) >= 0;
}

template<class F>
void ForEachChild(TiPage* page, F&& visit)
{
    // A null page visits nothing.
    for (int i = 0; page && i < page->ControlCount(); ++i)
        visit(page->Controls(i));
}

} // namespace

TiFormaCalculators::TiFormaCalculators(TiForma& window, TiFormaShell& shell) : window_(window), shell_(shell) {}

TiFormaCalculators::~TiFormaCalculators() = default;

// The loading handlers run at preparation and the note-turning ones are
// bound to no component, so they stay methods: the stream names every
// handler the window publishes.
void TiFormaCalculators::AddHandlers(TiHandlerList& handlers)
{
    using C = TiFormaCalculators;
    handlers.Add("finansowy_update", &C::finansowy_update);
    handlers.Add("finansowy_uwagi_focus", &C::finansowy_uwagi_focus);
    handlers.Add("finansowy_show_before", &C::finansowy_show_before);
    handlers.Add("finansowy_grupa_eject", &C::finansowy_grupa_eject);
    handlers.Add("finansowy_kredytowy_press", &C::finansowy_kredytowy_press);
    handlers.Add("kredytowy_update", &C::kredytowy_update);
    handlers.Add("kredytowy_uwagi_focus", &C::kredytowy_uwagi_focus);
    handlers.Add("kredytowy_show_before", &C::kredytowy_show_before);
    handlers.Add("kredytowy_grupa_eject", &C::kredytowy_grupa_eject);
}

template<class T>
T* TiFormaCalculators::Part(const std::string& name) const
{
    return NamedPart<T>(window_, name);
}

TiPage* TiFormaCalculators::CurrentPage() const
{
    return shell_.PageOnScreen();
}

void TiFormaCalculators::LoadCalculators()
{
    // The fields are recorded first, so the focus and show code can find them.
    RememberFields();
    // The kinds of instalment in the title's language (the stream has them
    // in Polish); the chosen item is kept by its index.
    if (auto* kinds = Part<TFlatComboBox>("kredytowy_raty")) {
        // The chosen index is kept while item i is replaced by the "kredytowy_raty_<i>" text; an
        // item with no text in the table keeps its own. For example, item 1 looks up
        // "kredytowy_raty_1".
        const int chosen = kinds->ItemIndex();
        for (int i = 0; i < kinds->Items()->Count(); ++i)
            kinds->Items()->SetString(i, TextOr("kredytowy_raty_" + std::to_string(i), kinds->Items()->Strings(i)));
        kinds->SetItemIndex(chosen);
    }
    // Both loads put the saved inputs into the fields under loading_, so no recalculation runs
    // while they are filled.
    finansowy_load(nullptr);
    kredytowy_load(nullptr);
}

void TiFormaCalculators::RememberFields()
{
    fields_.clear();
    TiPages* pages = window_.MainPages();
    for (int i = 0; pages && i < pages->PageCount(); ++i) {
        TiPage* page = pages->PageAt(i);
        // rfind from position 0 is a prefix test: only pages whose names begin with "kalkulator_"
        // are scanned.
        if (page->Name().rfind("kalkulator_", 0) != 0)
            continue;
        ForEachChild(page, [&](TControl* control) {
            // Only TFlatControl children are recorded, grouped by their page.
            if (dynamic_cast<TFlatControl*>(control))
                fields_[page].emplace_back(control);
        });
    }
}

// --- Financial calculator --------------------------------------------------

void TiFormaCalculators::finansowy_load(TObject*)
{
    // The fields' current values are read first and handed to LoadFinancialInputs. Whatever it
    // leaves in inputs is written back into the fields.
    TFinancialInputs inputs = ReadFinancialInputs();
    LoadFinancialInputs(inputs);
    PutFinancialInputs(inputs);
}

double TiFormaCalculators::HouseArea() const
{
    return NumberIn(Part<TFlatSpinEditFloat>("finansowy_dom_powierzchnia"));
}

TFinancialInputs TiFormaCalculators::ReadFinancialInputs() const
{
    TFinancialInputs inputs;
    for (const auto& [name, field] : kFinancialFields) {
        // A missing field keeps the TFinancialInputs default.
        if (auto* edit = Part<TFlatSpinEditFloat>(name))
            inputs.*field = NumberIn(edit);
    }
    for (const auto& [name, field] : kFinancialSwitches) {
        if (auto* box = Part<TiEffectButtonAbstract>(name))
            inputs.*field = box->Pressed();
    }
    return inputs;
}

void TiFormaCalculators::PutFinancialInputs(const TFinancialInputs& inputs)
{
    // loading_ is set so that finansowy_update, if a field's change reaches it, does not
    // recalculate from half-written fields.
    loading_ = true;
    for (const auto& [name, field] : kFinancialFields) {
        if (auto* edit = Part<TFlatSpinEditFloat>(name))
            edit->SetValue(inputs.*field);
    }
    for (const auto& [name, field] : kFinancialSwitches) {
        if (auto* box = Part<TiEffectButtonAbstract>(name))
            box->SetPressed(inputs.*field);
    }
    loading_ = false;
}

void TiFormaCalculators::finansowy_update(TObject*)
{
    if (!loading_)
        RecalculateFinances();
}

void TiFormaCalculators::RecalculateFinances()
{
    const TFinancialInputs inputs = ReadFinancialInputs();
    const TFinancialFigures figures = CalculateFinances(inputs);
    ShowFinancialFigures(figures, inputs);
    // The shortfall is kept for the button that carries it over to the credit calculator.
    missing_ = figures.Missing;
    // What the fields hold now, with the fees worked out put in.
    SaveFinancialInputs(ReadFinancialInputs());
}

void TiFormaCalculators::ShowFinancialFigures(const TFinancialFigures& f, const TFinancialInputs& inputs)
{
    const std::pair<const char*, TZloty> shown[] = {
        {"finansowy_mieszkanie_wartosc", f.FlatValue}, {"finansowy_mieszkanie_kwota", f.FlatNet},
        {"finansowy_oszczednosci_kwota", f.OwnMeans},  {"finansowy_dzialka_wartosc", f.PlotValue},
        {"finansowy_dzialka_kwota", f.PlotTotal},      {"finansowy_dom_koszt", f.HouseCost},
        {"finansowy_suma_wartosc", f.Total},           {"finansowy_suma_rezerwa", f.Reserve},
        {"finansowy_suma_razem", f.GrandTotal},        {"finansowy_suma_kwota", f.Balance},
    };
    for (const auto& [name, amount] : shown) {
        if (auto* edit = Part<TFlatEdit>(name))
            edit->SetText(std::to_string(amount));
    }
    ShowFees("finansowy_mieszkanie_oplaty", "finansowy_mieszkanie_oplaty_show", inputs.FlatFeesAutomatic, f.FlatFees);
    ShowFees("finansowy_dzialka_oplaty", "finansowy_dzialka_oplaty_show", inputs.PlotFeesAutomatic, f.PlotFees);
    if (auto* text = Part<TiEffectText>("finansowy_suma_opis")) {
        // The wording depends on Short; the fallbacks are the title's Polish texts.
        text->SetText(f.Short ? TextOr("finansowy_suma_brakuje", "Tyle Ci brakuje:")
                              : TextOr("finansowy_suma_wiecej", CodePageFromUtf8("O tyle masz więcej:")));
    }
}

// Worked-out fees stand in a read-only field instead of the input, and go
// into the input too; typed fees keep the input.
void TiFormaCalculators::ShowFees(const char* inputName, const char* shownName, bool automatic, TZloty fees)
{
    auto* input = Part<TFlatSpinEditFloat>(inputName);
    auto* shown = Part<TFlatEdit>(shownName);
    if (!input || !shown)
        return;
    if (automatic) {
        // The write is wrapped in loading_, so it does not start another recalculation.
        loading_ = true;
        input->SetValue(static_cast<double>(fees));
        loading_ = false;
    }
    shown->SetText(std::to_string(fees));
    // Fields of a page whose panel has not flown in yet stay hidden.
    TiPage* page = CurrentPage();
    // While the current page's panel is still flying in, visibility is left to ShowPageFields,
    // which sets it on eject. Fields of other pages switch at once.
    if (input->Parent() == page && !financialNotes_.fieldsShown)
        return;
    input->SetVisible(!automatic);
    shown->SetVisible(automatic);
}

void TiFormaCalculators::finansowy_uwagi_focus(TObject* sender)
{
    // The notes turn first, then the figures are recalculated.
    TurnNotes(financialNotes_, TagOf(sender), sender);
    finansowy_update(sender);
}

void TiFormaCalculators::finansowy_uwagi_show(TObject* sender)
{
    // Turns the notes to the note numbered by the sender's Tag.
    if (auto* notes = Part<TiEffectSlideShow>(financialNotes_.slideShow))
        notes->ShowFile(TagOf(sender));
    finansowy_update(sender);
}

void TiFormaCalculators::finansowy_show_before(TiPage* page)
{
    // The page's Tag gives the starting note; a negative Tag becomes 0.
    if (auto* notes = Part<TiEffectSlideShow>(financialNotes_.slideShow))
        notes->SetFileActive(static_cast<uint16_t>(std::max(page ? page->Tag() : 0, 0)));
    // The page's fields stay hidden until its panel has flown in.
    ShowPageFields(financialNotes_, page, false);
    finansowy_update(page);
}

void TiFormaCalculators::finansowy_grupa_eject(TObject* sender)
{
    // The page on screen is used, not the sender, because the sender is the panel group.
    ShowPageFields(financialNotes_, CurrentPage(), true);
    finansowy_update(sender);
}

void TiFormaCalculators::finansowy_kredytowy_press(TObject*)
{
    // Recalculating first makes missing_ current; for example, a shortfall of 120000 becomes the
    // credit amount before the credit page opens.
    RecalculateFinances();
    if (auto* amount = Part<TFlatSpinEditFloat>("kredytowy_kwota"))
        amount->SetValue(static_cast<double>(missing_));
    shell_.ShowPageNamed("kalkulator_kredytowy");
}

// --- Credit calculator -----------------------------------------------------

void TiFormaCalculators::kredytowy_load(TObject*)
{
    // Same pattern as finansowy_load: read, let the saved inputs replace them, write back.
    TCreditInputs inputs = ReadCreditInputs();
    LoadCreditInputs(inputs);
    PutCreditInputs(inputs);
}

TCreditInputs TiFormaCalculators::ReadCreditInputs() const
{
    TCreditInputs inputs;
    inputs.Amount = NumberIn(Part<TFlatSpinEditFloat>("kredytowy_kwota"));
    if (auto* currency = Part<TFlatComboBox>("kredytowy_waluta"))
        inputs.Currency = currency->ItemIndex() == 1 ? TCreditCurrency::PLN : TCreditCurrency::CHF;
    if (auto* months = Part<TFlatSpinEditInteger>("kredytowy_okres"))
        inputs.Months = months->Value();
    if (auto* kind = Part<TFlatComboBox>("kredytowy_raty"))
        inputs.Instalments = kind->ItemIndex() == 1 ? TInstalments::Decreasing : TInstalments::Equal;
    return inputs;
}

void TiFormaCalculators::PutCreditInputs(const TCreditInputs& inputs)
{
    loading_ = true;
    if (auto* amount = Part<TFlatSpinEditFloat>("kredytowy_kwota"))
        amount->SetValue(inputs.Amount);
    if (auto* currency = Part<TFlatComboBox>("kredytowy_waluta"))
        currency->SetItemIndex(static_cast<int>(inputs.Currency));
    if (auto* months = Part<TFlatSpinEditInteger>("kredytowy_okres"))
        months->SetValue(inputs.Months);
    if (auto* kind = Part<TFlatComboBox>("kredytowy_raty"))
        kind->SetItemIndex(static_cast<int>(inputs.Instalments));
    loading_ = false;
}

void TiFormaCalculators::kredytowy_update(TObject*)
{
    if (!loading_)
        RecalculateCredit();
}

void TiFormaCalculators::RecalculateCredit()
{
    const TCreditInputs inputs = ReadCreditInputs();
    const TCreditFigures figures = CalculateCredit(inputs);
    if (auto* rate = Part<TFlatEdit>("kredytowy_oprocentowanie"))
        rate->SetText(GroszeText(RoundedGrosze(figures.AnnualRatePercent)));
    const std::pair<const char*, TGrosze> amounts[] = {
        {"kredytowy_rata0_kapital", figures.First.Capital}, {"kredytowy_rata0_odsetki", figures.First.Interest},
        {"kredytowy_rata0_suma", figures.First.Total},      {"kredytowy_rata1_kapital", figures.Last.Capital},
        {"kredytowy_rata1_odsetki", figures.Last.Interest}, {"kredytowy_rata1_suma", figures.Last.Total},
    };
    for (const auto& [name, amount] : amounts) {
        if (auto* text = Part<TiEffectText>(name))
            text->SetText(GroszeText(amount) + CodePageFromUtf8(" zł"));
    }
    // The inputs are saved, not the figures.
    SaveCreditInputs(inputs);
}

void TiFormaCalculators::kredytowy_uwagi_focus(TObject* sender)
{
    TurnNotes(creditNotes_, TagOf(sender), sender);
    kredytowy_update(sender);
}

void TiFormaCalculators::kredytowy_uwagi_show(TObject* sender)
{
    if (auto* notes = Part<TiEffectSlideShow>(creditNotes_.slideShow))
        notes->ShowFile(TagOf(sender));
    kredytowy_update(sender);
}

void TiFormaCalculators::kredytowy_show_before(TiPage* page)
{
    // The credit page starts at its first note.
    if (auto* notes = Part<TiEffectSlideShow>(creditNotes_.slideShow))
        notes->SetFileActive(1);
    ShowPageFields(creditNotes_, page, false);
    kredytowy_update(page);
}

void TiFormaCalculators::kredytowy_grupa_eject(TObject* sender)
{
    ShowPageFields(creditNotes_, CurrentPage(), true);
    kredytowy_update(sender);
}

// --- Notes and fields ------------------------------------------------------

// The notes turn to the field's note, the field of the page with that Tag
// takes the focus, and every note button but that field's shows.
void TiFormaCalculators::TurnNotes(TNotes& notes, int tag, TObject* sender)
{
    // A field of a page that is leaving gets the focus when the one before
    // it is hidden; the notes stay with the page on screen.
    auto* field = dynamic_cast<TControl*>(sender);
    TiPage* page = CurrentPage();
    if (field && dynamic_cast<TWinControl*>(field) && !dynamic_cast<TiControl*>(field) && field->Parent() != page)
        return;
    // The show turns only when it is on another note, so a note already showing does not restart.
    if (auto* show = Part<TiEffectSlideShow>(notes.slideShow); show && show->FileActive() != tag)
        show->ShowFile(tag);
    ForEachChild(page, [&](TControl* control) {
        // Among the page's note buttons, the one whose Tag equals tag hides and the rest show. For
        // example, tag 3 hides the button tagged 3.
        if (InCategory(control, "uwagi_buttons"))
            control->SetVisible(control->Tag() != tag);
    });
    if (auto own = fields_.find(page); own != fields_.end()) {
        for (const TComponentRef<TControl>& control : own->second) {
            auto* other = dynamic_cast<TWinControl*>(control.Get());
            // Focus goes to the page's visible, focusable field with that Tag, never to the sender
            // itself. With several matches, the last one in the list ends up focused.
            if (other && other != sender && other->Tag() == tag && other->Visible() && other->CanFocus())
                other->SetFocus();
        }
    }
}

// The page's own windowed fields (not its engine controls, nor the windowed
// controls its layers lend it) are hidden while its panel flies in and
// shown when it is in; the fees' pair then follows the automatic switches.
void TiFormaCalculators::ShowPageFields(TNotes& notes, TiPage* page, bool shown)
{
    // fieldsShown tells ShowFees whether it may switch the fee fields' visibility.
    notes.fieldsShown = shown;
    if (auto own = fields_.find(page); own != fields_.end()) {
        for (const TComponentRef<TControl>& control : own->second) {
            // References that no longer yield a control are skipped.
            if (control)
                control->SetVisible(shown);
        }
    }
}
