/*
 * Runs the window's handlers for the text pages, the advice icons and the paged slide-show pages.
 * AddHandlers registers each method under its own name. RememberPages must run first: it fills
 * homes_, and ForEachOwnControl then visits only the controls whose remembered page is the one
 * being walked, so controls a page borrows are skipped. The show-before handlers move a page's
 * controls into shared groups and set their texts and enabled states, while selectedIcon_ and
 * lastTextPage_ carry state from one handler call to the next. paged_ and advice_ each hold a
 * slide show and its buttons; their prepare handlers fill them, and the click handlers read them
 * through TurnTo and UpdatePaging.
 */
#include "app/FormaTexts.h"

#include "app/FormaShell.h"
#include "app/HandlerList.h"
#include "app/RowLayout.h"
#include "core/CodePages.h"
#include "core/LanguageTables.h"
#include "pages/iEffectButtonDrawing.h"
#include "pages/iEffectGroups.h"
#include "pages/iEffectScrollers.h"
#include "pages/iEffectSlideShows.h"
#include "pages/iEffectTexts.h"
#include "pages/iPages.h"
#include "windows/BuildSettings.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <algorithm>

namespace {

// Where the advice groups are placed, and the fly-in delay after each
// previously chosen icon (none, 1, 2, 3).
constexpr int kAdviceGroupLeft = 13;
// Indexed by the previously selected icon, clamped to 0..3. For example, coming from icon 2, a
// chosen group with Tag 1 waits 7 + 1 + 3 = 11.
constexpr int kIconDelays[] = {0, 4, 7, 5};
constexpr int kExtraIconDelay = 3;
// Must match the size of TPaging::numbers (5), which is indexed by a button's Tag minus one.
constexpr int kPageButtons = 5;

// A null control gives false, so callers can pass the result of a failed dynamic_cast straight in.
bool InCategory(TiControl* control, const char* category)
{
    return control && control->Categories().IndexOf(category) >= 0;
}

// Every engine control directly on the page (its own and those it borrows).
template<class F>
void ForEachControl(TiPage* page, F&& visit)
{
    // Controls that are not TiControl fail the dynamic_cast and are skipped.
    if (!page)
        return;
    for (int i = 0; i < page->ControlCount(); ++i) {
        if (auto* control = dynamic_cast<TiControl*>(page->Controls(i)))
            visit(control);
    }
}

// A null or non-component sender gives 0. The range checks in porady_ikona_press and TurnTo then
// turn that into no action.
int TagOf(TObject* sender)
{
    auto* component = dynamic_cast<TComponent*>(sender);
    return component ? component->Tag() : 0;
}

} // namespace

// Both are stored as references, so the window and the shell must outlive this object.
TiFormaTexts::TiFormaTexts(TiForma& window, TiFormaShell& shell) : window_(window), shell_(shell) {}

TiFormaTexts::~TiFormaTexts() = default;

template<class T>
T* TiFormaTexts::Part(const std::string& name) const
{
    // Every caller checks the result for null before using it.
    return NamedPart<T>(window_, name);
}

// Which page each control belongs to, taken before any page borrows the
// controls of its layers.
void TiFormaTexts::RememberPages()
{
    // Clearing first lets a repeated call rebuild the map instead of keeping stale entries.
    // Controls are keyed by pointer.
    homes_.clear();
    TiPages* pages = window_.MainPages();
    for (int i = 0; pages && i < pages->PageCount(); ++i) {
        TiPage* page = pages->PageAt(i);
        for (int k = 0; k < page->ControlCount(); ++k)
            homes_[page->Controls(k)] = page;
    }
}

template<class F>
void TiFormaTexts::ForEachOwnControl(TiPage* page, F&& visit) const
{
    ForEachControl(page, [&](TiControl* control) {
        // A control missing from homes_ is never visited, such as one created after RememberPages
        // ran.
        const auto home = homes_.find(control);
        if (home != homes_.end() && home->second == page)
            visit(control);
    });
}

TiPage* TiFormaTexts::NextPage() const
{
    // Handlers fall back to this when they are called without a page.
    return shell_.PageOnScreen();
}

void TiFormaTexts::AddHandlers(TiHandlerList& handlers)
{
    using X = TiFormaTexts;
    // Each handler is registered under a string equal to its method name.
    handlers.Add("teksty_above_show_before", &X::teksty_above_show_before);
    handlers.Add("teksty_show_before", &X::teksty_show_before);
    handlers.Add("teksty_show_after", &X::teksty_show_after);
    handlers.Add("porady_show_before", &X::porady_show_before);
    handlers.Add("porady_ikona_press", &X::porady_ikona_press);
    handlers.Add("porady_ikona_press_sub", &X::porady_ikona_press_sub);
    handlers.Add("strona_porady_show_before", &X::strona_porady_show_before);
    handlers.Add("porady_prev_click", &X::porady_prev_click);
    handlers.Add("porady_next_click", &X::porady_next_click);
    handlers.Add("porady_strona_click", &X::porady_strona_click);
    handlers.Add("strona_prepare", &X::strona_prepare);
    handlers.Add("strona_button_click", &X::strona_button_click);
    handlers.Add("strona_next_click", &X::strona_next_click);
    handlers.Add("strona_prev_click", &X::strona_prev_click);
}

// --- The text frame --------------------------------------------------------

void TiFormaTexts::teksty_above_show_before(TiPage*)
{
    // If the page or either group is missing, nothing changes at all.
    TiPage* next = NextPage();
    auto* body = Part<TiEffectGroup>("teksty_body_grupa");
    auto* scroll = Part<TiGroup>("teksty_scroll_grupa");
    if (!next || !body || !scroll)
        return;
    body->Show();
    body->SetGroupEject(true);
    // The previous page's texts leave the shared areas.
    for (int i = scroll->MemberCount() - 1; i >= 0; --i) {
        auto* member = dynamic_cast<TiControl*>(scroll->Members(i));
        if (InCategory(member, "tekst") || InCategory(member, "tytul"))
            member->SetGroup(nullptr);
    }
    // The scroll is reset before the new texts are placed, so they line up with the area's top.
    scroll->SetScrollY(0);
    ForEachOwnControl(next, [&](TiControl* control) {
        if (InCategory(control, "tekst")) {
            // A text that takes its height from its words (the long ones
            // that scroll) fits it to the words it has now: setting a text
            // alone does not re-fit.
            if (auto* text = dynamic_cast<TiEffectText*>(control); text && text->AutoHeight())
                text->SetAutoHeight(true);
            control->SetGroup(scroll);
            // Each text is set at the area's top-left corner and keeps its own width and height.
            control->SetBounds(scroll->Left(), scroll->Top(), control->Width(), control->Height());
        } else if (InCategory(control, "tytul")) {
            control->SetGroup(body);
        }
        if (auto* button = dynamic_cast<TiEffectButtonAbstract*>(control); button && InCategory(control, "submenu"))
            button->SetEnabled(button->OnPressPage() != next);
    });
    scroll->RecalcScroll();
    const TRect members = scroll->MembersBounds();
    // Scrolling is enabled only when the members reach below the area. For example, with area top
    // 100 and height 400 (bottom 500), members at top 100 with height 620 end at 720, so they
    // scroll.
    const bool scrolls = members.Top + members.Height > scroll->Top() + scroll->Height();
    for (const char* name : {"teksty_scroller", "teksty_scroller_up", "teksty_scroller_down"}) {
        if (auto* control = Part<TControl>(name))
            control->SetEnabled(scrolls);
    }
    scroll->SetEnabled(scrolls);
}

void TiFormaTexts::ShowPageTexts(TiPage* page, bool titlesToo)
{
    // "language" texts always take their words. "tytul" texts do so only when titlesToo is set. A
    // text with an empty TagString keeps its current words.
    ForEachOwnControl(page, [&](TiControl* control) {
        auto* text = dynamic_cast<TiEffectText*>(control);
        const bool labelled = InCategory(control, "language") || (titlesToo && InCategory(control, "tytul"));
        if (text && labelled && !text->TagString.empty())
            text->SetText(LanguageText(text->TagString));
    });
}

void TiFormaTexts::teksty_show_before(TiPage* page)
{
    TiPage* next = page ? page : NextPage();
    if (!next)
        return;
    // Prepared here; teksty_show_after ejects them once the page is shown.
    shell_.PrepareFlyingGroups(next);
    ForEachOwnControl(next, [&](TiControl* control) {
        auto* button = dynamic_cast<TiEffectButtonAbstract*>(control);
        if (button && InCategory(control, "submenu"))
            button->SetEnabled(button->OnPressPage() != next && !SameTextAscii(button->TagString, next->Name()));
    });
    ShowPageTexts(next, true);
    // The body group is hidden here, and teksty_above_show_before shows it again.
    if (auto* body = Part<TControl>("teksty_body_grupa"))
        body->Hide();
    AdvanceBackground(next);
}

// The background picture: the page's own (its Tag) or the next one.
void TiFormaTexts::AdvanceBackground(TiPage* page)
{
    auto* background = Part<TiEffectSlideShow>("film_bg");
    // Returning early when there are no files also avoids a modulo by zero below.
    if (!background || background->FileCount() == 0)
        return;
    // Tag 3 shows file 2. With Tag 0, four files and file 3 active, (3 + 1) % 4 = 0 wraps back to
    // the first file.
    if (page->Tag() > 0)
        background->ShowFile(page->Tag() - 1);
    else
        background->ShowFile((background->FileActive() + 1) % background->FileCount());
}

void TiFormaTexts::teksty_show_after(TiPage* page)
{
    TiPage* shown = page ? page : NextPage();
    // porady_show_before later matches its tiles against this page's name.
    lastTextPage_ = shown;
    shell_.EjectFlyingGroups(shown);
}

// --- The advice icons ------------------------------------------------------

void TiFormaTexts::porady_show_before(TiPage* page)
{
    TiPage* advice = page ? page : NextPage();
    // Keeps the icon buttons in step with selectedIcon_. A value of 0 presses none of them.
    for (int icon = 1; icon <= 3; ++icon) {
        if (auto* button = Part<TiEffectButtonAbstract>("porady_ikona_" + std::to_string(icon)))
            button->SetPressed(icon == selectedIcon_);
    }
    const std::string chosen = "ikona_" + std::to_string(selectedIcon_);
    const std::string lastName = lastTextPage_ ? lastTextPage_->Name() : std::string();
    ForEachOwnControl(advice, [&](TiControl* control) {
        if (auto* group = dynamic_cast<TiEffectGroup*>(control); group && InCategory(control, "porady_grupy")) {
            group->SetBounds(kAdviceGroupLeft, group->Top(), group->Width(), group->Height());
            // Each group's eject delay is its own Tag. Only the group whose TagString names the
            // selected icon is set to eject.
            group->TransitionEject()->SetDelay(group->Tag());
            group->SetGroupEject(group->TagString == chosen);
            group->Hide();
        }
        auto* tile = dynamic_cast<TiEffectButtonTile*>(control);
        if (tile && InCategory(control, "porady_button_main"))
            tile->SetSelected(lastName.size() >= 9 && tile->TagString == lastName.substr(7, 2));
    });
    shell_.PrepareFlyingGroups(advice);
}

void TiFormaTexts::porady_ikona_press(TObject* sender)
{
    const int icon = TagOf(sender);
    // Tags outside 1..3 are ignored, and the selection is left unchanged.
    if (icon < 1 || icon > 3)
        return;
    const std::string chosen = "ikona_" + std::to_string(icon);
    // The delay is read before selectedIcon_ changes, so it reflects the icon chosen before this
    // press.
    const int delay = kIconDelays[std::clamp(selectedIcon_, 0, 3)];
    // This walks every control on the page, borrowed ones included, not just the page's own.
    ForEachControl(shell_.PageOnScreen(), [&](TiControl* control) {
        auto* group = dynamic_cast<TiEffectGroup*>(control);
        if (!group || !InCategory(control, "porady_grupy"))
            return;
        if (group->TagString == chosen) {
            group->TransitionEject()->SetDelay(delay + group->Tag() + kExtraIconDelay);
            group->EjectGroup();
        } else if (group->Visible()) {
            // Other visible groups hide at once, while the chosen group ejects after its computed
            // delay.
            group->TransitionHide()->SetDelay(0);
            group->HideGroup();
        }
    });
    selectedIcon_ = icon;
    for (int other = 1; other <= 3; ++other) {
        if (auto* button = Part<TiEffectButtonAbstract>("porady_ikona_" + std::to_string(other)))
            button->SetPressed(other == icon);
    }
}

void TiFormaTexts::porady_ikona_press_sub(TObject* sender)
{
    // The tag is stored unchecked. After the page change, porady_show_before presses the matching
    // icon, and a tag outside 1..3 presses none.
    selectedIcon_ = TagOf(sender);
    if (TiPages* pages = window_.MainPages())
        pages->GoToPageByName("porady");
}

// --- Pages turned with numbered buttons ------------------------------------

void TiFormaTexts::UpdatePaging(TPaging& paging)
{
    TiEffectSlideShow* slides = paging.slides;
    const bool shown = slides && slides->Visible();
    const int picture = slides ? slides->FileActive() : 0;
    const int count = slides ? slides->FileCount() : 0;
    // Buttons are updated only while the slide show is visible. For example, with 2 files and
    // picture 1, "previous" is enabled, "next" is disabled and button 2 is pressed.
    if (shown) {
        for (int k = 1; k <= kPageButtons; ++k) {
            if (TiEffectButtonAbstract* button = paging.numbers[k - 1])
                button->SetPressed(picture == k - 1);
        }
        if (TiEffectButtonAbstract* previous = paging.previous)
            previous->SetEnabled(picture > 0);
        if (TiEffectButtonAbstract* next = paging.next)
            next->SetEnabled(picture < count - 1);
    }
    const std::string& category = paging.elementCategory;
    const bool byLanguage = category == "language";
    ForEachOwnControl(paging.page, [&](TiControl* control) {
        if (!InCategory(control, category.c_str()))
            return;
        // Texts that take their words from the language table by key are
        // not one language's own controls.
        if (byLanguage && !IsTitleLanguage(control->TagString))
            return;
        // With the slide show hidden, every matching control is visible. Otherwise only those with
        // Tag picture + 1 are, so picture 0 shows Tag 1.
        bool visible = !shown || control->Tag() == picture + 1;
        if (byLanguage)
            visible = visible && control->TagString == TitleSettings().Language;
        control->SetVisible(visible);
    });
}

void TiFormaTexts::TurnTo(TPaging& paging, int picture)
{
    TiEffectSlideShow* slides = paging.slides;
    // Pictures out of range, and the current picture, are ignored. "Next" on the last picture, or
    // a click on the pressed number, does nothing.
    if (!slides || picture < 0 || picture >= slides->FileCount() || picture == slides->FileActive())
        return;
    slides->ShowFile(picture);
    UpdatePaging(paging);
}

void TiFormaTexts::strona_prepare(TiPage* page)
{
    TiPage* next = page ? page : NextPage();
    // Resetting drops the previous page's references before this page's controls are collected.
    paged_ = TPaging{};
    paged_.page = next;
    paged_.elementCategory = "strona_element";
    ForEachOwnControl(next, [&](TiControl* control) {
        auto* button = dynamic_cast<TiEffectButtonAbstract*>(control);
        if (auto* slides = dynamic_cast<TiEffectSlideShow*>(control); slides && InCategory(control, "strona_slide"))
            paged_.slides = slides;
        // Buttons whose Tag is outside 1..5 are not collected.
        if (button && InCategory(control, "strona_button") && control->Tag() >= 1 && control->Tag() <= kPageButtons)
            paged_.numbers[control->Tag() - 1] = button;
        if (button && InCategory(control, "strona_button_next"))
            paged_.next = button;
        if (button && InCategory(control, "strona_button_prev"))
            paged_.previous = button;
        if (InCategory(control, "strona_element"))
            control->SetVisible(control->Tag() == 1);
    });
    TiEffectSlideShow* slides = paged_.slides;
    // Without a slide show, the buttons are collected but never updated.
    if (!slides)
        return;
    slides->ShowFile(0);
    for (int k = 1; k <= kPageButtons; ++k) {
        if (TiEffectButtonAbstract* button = paged_.numbers[k - 1])
            button->SetVisible(slides->FileCount() >= k);
    }
    UpdatePaging(paged_);
    // (The map overlay of the estate pages belongs to the addresses' part.)
}

void TiFormaTexts::strona_button_click(TObject* sender)
{
    // Button tag k turns to picture k - 1.
    TurnTo(paged_, TagOf(sender) - 1);
}

void TiFormaTexts::strona_next_click(TObject*)
{
    if (TiEffectSlideShow* slides = paged_.slides)
        TurnTo(paged_, slides->FileActive() + 1);
}

void TiFormaTexts::strona_prev_click(TObject*)
{
    if (TiEffectSlideShow* slides = paged_.slides)
        TurnTo(paged_, slides->FileActive() - 1);
}

// --- The advice page with pages --------------------------------------------

void TiFormaTexts::strona_porady_show_before(TiPage* page)
{
    TiPage* next = page ? page : NextPage();
    auto* text = Part<TControl>("porady_tekst");
    auto* slides = Part<TiEffectSlideShow>("strona_porady_slide");
    // The text is shown first and hidden again below when there are pages to turn.
    if (text)
        text->Show();
    TiLoader* loader = window_.MainPages() ? window_.MainPages()->Loader() : nullptr;
    std::vector<TControl*> strip;
    for (const char* name : {"porady_strony_prev", "porady_strony", "porady_strony_next"}) {
        if (auto* control = Part<TControl>(name))
            strip.push_back(control);
    }
    // Only the strip controls that exist are laid out; missing ones are skipped.
    LayoutRow(strip, 6, loader);
    std::vector<TControl*> numbers;
    for (int k = 1; k <= kPageButtons; ++k) {
        if (auto* control = Part<TControl>("porady_strona_" + std::to_string(k)))
            numbers.push_back(control);
    }
    LayoutRow(numbers, 0, loader);

    // Only the "cz" language gets pages (2); any other language gets 0 and keeps the plain text.
    const int pages = TitleSettings().Language == "cz" ? 2 : 0;
    if (text && pages > 0)
        text->Hide();
    // The slide show and its strip show only when the text is absent or hidden.
    const bool paged = !text || !text->Visible();
    if (slides) {
        slides->SetVisible(paged);
        // The file list is rebuilt on every showing, with one file per page numbered from 1.
        slides->FileNames()->Clear();
        for (int k = 1; k <= pages; ++k)
            slides->FileNames()->Add("i\\strony\\~\\poradnik_" + std::to_string(k) + ".png");
    }
    if (auto* strip = Part<TControl>("porady_strony_grupa"))
        strip->SetVisible(paged);
    advice_ = TPaging{};
    advice_.page = next;
    advice_.slides = slides;
    advice_.previous = Part<TiEffectButtonAbstract>("porady_strony_prev");
    advice_.next = Part<TiEffectButtonAbstract>("porady_strony_next");
    advice_.elementCategory = "language";
    for (int k = 1; k <= kPageButtons; ++k) {
        advice_.numbers[k - 1] = Part<TiEffectButtonAbstract>("porady_strona_" + std::to_string(k));
        if (TiEffectButtonAbstract* button = advice_.numbers[k - 1])
            button->SetVisible(pages >= k);
    }
    UpdatePaging(advice_);
}

void TiFormaTexts::porady_prev_click(TObject*)
{
    if (TiEffectSlideShow* slides = advice_.slides)
        TurnTo(advice_, slides->FileActive() - 1);
}

void TiFormaTexts::porady_next_click(TObject*)
{
    if (TiEffectSlideShow* slides = advice_.slides)
        TurnTo(advice_, slides->FileActive() + 1);
}

void TiFormaTexts::porady_strona_click(TObject* sender)
{
    TurnTo(advice_, TagOf(sender) - 1);
}
