/*
 * Shows up to two example designs on the calculator's designs page, picked at random from
 * catalogue designs whose area lies within 20 m² of the calculator's house area. PickAndFill
 * writes the range texts, sets the catalogue selection, hides both slot groups and fills the
 * slots; EnterExamples then ejects the filled groups. state_ follows the groups: 0 nothing
 * entering, 1 entering, 2 all in, 3 hiding. While the area field has focus, a timer compares the
 * rounded area with area_ and repicks or hides the examples when it has changed.
 */
#include "app/FormaExampleDesigns.h"

#include "app/CalculatorFigures.h"
#include "app/FormaCalculators.h"
#include "app/FormaHints.h"
#include "app/FormaKatalog.h"
#include "app/HandlerList.h"
#include "app/iChromesOld.h"
#include "core/LanguageTables.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectTexts.h"
#include "platform/Timers.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <algorithm>

namespace {

// How far from the typed area an example may lie, in m².
constexpr int64_t kExampleSpread = 20;

const char* const kGroups[] = {"kalkulator_projekt1_grupa", "kalkulator_projekt2_grupa"};

std::string SlotPart(int slot, const char* suffix)
{
    return "kalkulator_projekt" + std::to_string(slot) + suffix;
}

// The language's text with the range put in for its two "#" (the unit is
// in the text: the title's fonts have no special glyph for m²).
std::string RangeText(const std::string& key, TiExampleRange range)
{
    // Each '#' in turn takes Low, then High: "# – # m²" with 80..120 becomes "80 – 120 m²". A text
    // with one '#' gets only Low, and one with none is unchanged.
    std::string text = LanguageText(key);
    for (const int64_t value : {range.Low, range.High}) {
        const size_t mark = text.find('#');
        if (mark == std::string::npos)
            break;
        text.replace(mark, 1, std::to_string(value));
    }
    return text;
}

} // namespace

TiExampleRange ExampleRange(int64_t area)
{
    // Both ends are clamped at 0: area 100 gives 80..120, and area 15 gives 0..35.
    return {std::max<int64_t>(0, area - kExampleSpread), std::max<int64_t>(0, area + kExampleSpread)};
}

TiExamplePick PickExamples(int count, std::mt19937& random)
{
    TiExamplePick pick;
    // An empty list leaves both indexes at the pick's defaults; a list of one fills only First.
    if (count <= 0)
        return pick;
    std::uniform_int_distribution<int> index(0, count - 1);
    pick.First = index(random);
    if (count < 2)
        return pick;
    pick.Second = index(random);
    // A repeat moves to a neighbour, which is always in the list.
    if (pick.Second == pick.First)
        pick.Second = pick.Second <= 0 ? pick.Second + 1 : pick.Second - 1;
    return pick;
}

TiFormaExampleDesigns::TiFormaExampleDesigns(TiForma& window, TiFormaCalculators& calculators, TiFormaKatalog& katalog,
                                             TiFormaHints& hints)
    : window_(window), calculators_(calculators), katalog_(katalog), hints_(hints)
{
}

TiFormaExampleDesigns::~TiFormaExampleDesigns() = default;

void TiFormaExampleDesigns::AddHandlers(TiHandlerList& handlers)
{
    using C = TiFormaExampleDesigns;
    handlers.Add("finansowy_dom_powierzchnia_enter", &C::finansowy_dom_powierzchnia_enter);
    handlers.Add("finansowy_dom_powierzchnia_exit", &C::finansowy_dom_powierzchnia_exit);
    handlers.Add("kalkulator_projekty_show_before", &C::kalkulator_projekty_show_before);
    handlers.Add("kalkulator_projekty_show_after", &C::kalkulator_projekty_show_after);
    handlers.Add("kalkulator_projekty_ontimer", &C::kalkulator_projekty_ontimer);
    handlers.Add("kalkulator_projekty_grupa_oneject", &C::kalkulator_projekty_grupa_oneject);
    handlers.Add("kalkulator_projekty_update", &C::kalkulator_projekty_update);
    handlers.Add("kalkulator_projekty_przycisk_press", &C::kalkulator_projekty_przycisk_press);
}

template<class T>
T* TiFormaExampleDesigns::Part(const std::string& name) const
{
    return NamedPart<T>(window_, name);
}

void TiFormaExampleDesigns::SetVisible(const std::string& name, bool visible) const
{
    if (auto* control = Part<TControl>(name))
        control->SetVisible(visible);
}

int64_t TiFormaExampleDesigns::RoundedArea() const
{
    return RoundedWhole(calculators_.HouseArea());
}

bool TiFormaExampleDesigns::GroupsInTransition() const
{
    return std::any_of(std::begin(kGroups), std::end(kGroups), [&](const char* name) {
        auto* group = Part<TiEffectGroup>(name);
        return group && group->Transition()->Running();
    });
}

void TiFormaExampleDesigns::FillSlot(int slot, int index)
{
    TiProjekt& projekt = *katalog_.CatalogueList()[static_cast<size_t>(index)];
    if (auto* chrome = Part<TiChromeOld>(SlotPart(slot, "_chrome"))) {
        chrome->SetExternal(projekt.Miniatura(), projekt.MiniaturaKanaly());
        chrome->SetChannelColors(std::vector<TColor>(projekt.Kolory.begin(), projekt.Kolory.end()));
    }
    if (auto* name = Part<TiEffectText>(SlotPart(slot, "_nazwa")))
        name->SetText(projekt.Nazwa);
    // The slot's buttons act on list entry index, as the list's own do.
    if (auto* button = Part<TiEffectButtonAbstract>(SlotPart(slot, "_przycisk"))) {
        // Tags are one-based: list entry 0 gets tag 1.
        button->SetTag(index + 1);
        button->SetEnabled(projekt.IsActive());
    }
    if (auto* notes = Part<TiEffectButtonAbstract>(SlotPart(slot, "_notes"))) {
        notes->SetTag(index + 1);
        notes->SetPressed(katalog_.Favourites().Contains(&projekt));
    }
}

bool TiFormaExampleDesigns::PickAndFill()
{
    // Nothing changes while a group is moving; area_ keeps its old value, so the timer tries again
    // on its next tick.
    if (GroupsInTransition())
        return false;
    area_ = RoundedArea();
    const TiExampleRange range = ExampleRange(area_);
    if (auto* text = Part<TiEffectText>("kalkulator_projekty_opis"))
        text->SetText(RangeText("kalk_projekty_opis", range));
    if (auto* text = Part<TiEffectText>("kalkulator_projekty_nic"))
        text->SetText(RangeText("kalk_projekty_nic", range));
    katalog_.SetSelection(AreaDesigns(katalog_.Projekty(), range.Low, range.High));

    // Both groups are hidden before filling, so a slot without a new pick stays hidden when
    // EnterExamples shows only the filled ones.
    for (const char* name : kGroups) {
        if (auto* group = Part<TiEffectGroup>(name))
            group->Hide();
    }
    filled_ = 0;
    entering_ = 0;
    state_ = 0;
    hints_.HideHint(false);

    const TiExamplePick pick = PickExamples(static_cast<int>(katalog_.CatalogueList().size()), random_);
    // Slots fill in order from 1; a negative index ends the loop, so a single pick fills only slot
    // 1.
    for (const int index : {pick.First, pick.Second}) {
        if (index < 0)
            break;
        FillSlot(++filled_, index);
    }
    SetVisible("kalkulator_projekty_nic", filled_ == 0);
    for (const char* name : {"kalkulator_projekty_opis", "kalkulator_projekty_korvel", "kalkulator_projekty_przycisk"})
        SetVisible(name, filled_ > 0);
    return true;
}

void TiFormaExampleDesigns::EnterExamples()
{
    if (filled_ == 0)
        return;
    state_ = 1;
    // entering_ counts the ejects still to come; kalkulator_projekty_grupa_oneject moves state_ to
    // 2 when it reaches 0.
    entering_ = filled_;
    for (int slot = 1; slot <= filled_; ++slot) {
        if (auto* group = Part<TiEffectGroup>(kGroups[slot - 1])) {
            group->Show();
            group->EjectGroup();
        }
    }
}

void TiFormaExampleDesigns::SetTimer(bool on)
{
    if (auto* timer = Part<TTimer>("kalkulator_projekty_timer"))
        timer->SetEnabled(on);
}

// --- Handlers ----------------------------------------------------------------------

void TiFormaExampleDesigns::finansowy_dom_powierzchnia_enter(TObject* sender)
{
    // Focus is passed on to the calculators' handler as well; the timer polls the area only while
    // the field has focus.
    calculators_.finansowy_uwagi_focus(sender);
    SetTimer(true);
}

void TiFormaExampleDesigns::finansowy_dom_powierzchnia_exit(TObject* sender)
{
    // A last check as the field loses focus, then polling stops.
    kalkulator_projekty_ontimer(sender);
    SetTimer(false);
}

void TiFormaExampleDesigns::kalkulator_projekty_show_before(TiPage*)
{
    katalog_.LoadThumbnails();
    // A transition left from the last visit ended with its page.
    state_ = 0;
    PickAndFill();
}

void TiFormaExampleDesigns::kalkulator_projekty_show_after(TiPage*)
{
    EnterExamples();
}

void TiFormaExampleDesigns::kalkulator_projekty_ontimer(TObject*)
{
    // An edit that keeps the same rounded whole number does nothing.
    if (RoundedArea() == area_)
        return;
    // With nothing entering or shown (state 0), the examples are repicked and entered at once.
    if (state_ == 0) {
        kalkulator_projekty_update(nullptr);
        return;
    }
    // While the groups are entering (1) or hiding (3), the change waits; area_ still holds the old
    // area, so a later tick sees the change again.
    if (state_ != 2)
        return;
    // The examples cover themselves out; the last one out brings the new.
    state_ = 3;
    for (int slot = 1; slot <= filled_; ++slot) {
        if (auto* group = Part<TiEffectGroup>(kGroups[slot - 1]))
            group->HideGroup();
    }
}

void TiFormaExampleDesigns::kalkulator_projekty_grupa_oneject(TObject*)
{
    // Each finished eject counts down; the last one moves state_ to 2, after which an area change
    // hides the examples.
    if (state_ == 1 && --entering_ <= 0)
        state_ = 2;
}

void TiFormaExampleDesigns::kalkulator_projekty_update(TObject*)
{
    // Groups enter only when the pick was made, not when a running transition blocked it.
    if (PickAndFill())
        EnterExamples();
}

void TiFormaExampleDesigns::kalkulator_projekty_przycisk_press(TObject*)
{
    katalog_.ShowCatalogueList();
}
