/*
 * Runs the help hints. A table of picture balloons, each tied to a topic, is built once, and a 200
 * ms clock (pomoc_ontimer) takes the first unseen hint whose topic is active or empty, waits out
 * its delay, shows it and fades it after its duration. Showing goes through one shared menu item:
 * ShowHint points its eject action at the hint's image and pomoc_menuitem_eject_after reveals the
 * buttons. HideHint(false) points the hiding action at it, and pomoc_menuitem_hide_after clears
 * current_ when hiding ends. The close and hide buttons go where the picture has pure red pixels.
 */
#include "app/FormaHints.h"

#include "animation/iActions.h"
#include "animation/iMenus.h"
#include "app/HandlerList.h"
#include "imaging/iBitmapsOld.h"
#include "imaging/iEffects.h"
#include "media/iMixers.h"
#include "pages/iEffectButtons.h"
#include "pages/iEffectImages.h"
#include "platform/Timers.h"
#include "windows/BuildSettings.h"
#include "windows/NamedParts.h"
#include "windows/forma.h"

#include <algorithm>

namespace {

// The clock ticks every 200 ms: five ticks a second.
constexpr int kTicksPerSecond = 5;
// A hint shown this many ticks (3 seconds) is seen.
constexpr int kSeenAfterTicks = 14;
// Ticks without input before a hint that waits for idle may show (2 s).
constexpr int kIdleTicks = 10;
// Once the time counter passes this many ticks, the clock switches itself off.
constexpr int kClockLimit = 5000000;
// A narration's volume, and a muted one.
constexpr int kNarrationVolume = -300;
// Volume given to matching narration sounds when their hint hides, so they fall silent without
// being stopped.
constexpr int kMuted = -10000;
// Tags above this name a hint's narration.
constexpr int kNarrationTag = 100;
// The OK button sits this far left of the close button and above the hide
// check box.
constexpr int kOkOffsetX = 31;
constexpr int kOkOffsetY = 5;

// Image name of the start help hint, which ShowNextHint never picks.
const char* const kStartHelpHint = "pomoc_start_pomoc";

bool IsPureRed(const TiPixel24& pixel)
{
    return pixel.Red == 255 && pixel.Green == 0 && pixel.Blue == 0;
}

} // namespace

TiFormaHints::TiFormaHints(TiForma& window) : window_(window) {}

TiFormaHints::~TiFormaHints() = default;

template<class T>
T* TiFormaHints::Part(const std::string& name) const
{
    return NamedPart<T>(window_, name);
}

void TiFormaHints::AddHandlers(TiHandlerList& handlers)
{
    using H = TiFormaHints;
    handlers.Add("pomoc_ontimer", &H::pomoc_ontimer);
    handlers.Add("pomoc_button_close_press", &H::pomoc_button_close_press);
    handlers.Add("pomoc_menuitem_eject_after", &H::pomoc_menuitem_eject_after);
    handlers.Add("pomoc_menuitem_hide_after", &H::pomoc_menuitem_hide_after);
    handlers.Add("pomoc_enter", &H::pomoc_enter);
    handlers.Add("pomoc_leave", &H::pomoc_leave);
}

// --- The table -------------------------------------------------------------

void TiFormaHints::AddHint(const std::string& topic, const std::string& image, bool idle, int delay, int duration)
{
    TiPomoc hint;
    hint.Topic = topic;
    hint.Image = Part<TiEffectImage>(image);
    hint.WaitForIdle = idle;
    hint.Delay = delay;
    hint.Duration = duration;
    // A hint whose picture the presentation lacks cannot be shown.
    if (hint.Image)
        hints_.push_back(std::move(hint));
}

void TiFormaHints::BuildHintTable()
{
    hints_.clear();
    topics_.clear();
    current_ = -1;
    timeCounter_ = 0;
    // Rows whose present flag is false are left out: the start page hints need edition 0, and two
    // of them also need Polish.
    const bool edition0 = TitleSettings().Edition == 0;
    const bool polish = TitleSettings().Language == "pl";
    struct Row {
        const char* topic;
        const char* image;
        bool idle;
        int delay;
        int duration;
        bool present;
    };
    // Row order is showing order, since FirstWaitingHint and ShowNextHint take the lowest index;
    // an empty topic makes a hint eligible on any page. Example: the "start" row waits 2 s (10
    // ticks) and stays 9 s (45 ticks).
    const Row rows[] = {
        {"start", "pomoc_start_kategorie", true, 2, 9, true},
        {"spis_projekty", "pomoc_spis_karnacje", true, 2, 6, true},
        {"spis_projekty", "pomoc_spis_strony", true, 2, 12, true},
        {"spis_projekty", "pomoc_spis_notes_dodaj", true, 7, 5, true},
        {"spis_projekty", "pomoc_spis_notes", false, 0, 20, true},
        {"projekt_kolor", "pomoc_projekt_kolor", false, 3, 9, true},
        {"projekt_kolor", "pomoc_projekt_karnacje_zapisz", false, 8, 22, true},
        {"projekt_widok", "pomoc_projekt_karnacje", true, 2, 7, true},
        {"projekt_widok", "pomoc_projekt_kanaly", true, 2, 8, true},
        {"projekt_mebel", "pomoc_rzuty_meble_obrot", false, 2, 5, true},
        {"projekt_miarka", "pomoc_rzuty_aranzacja", true, 6, 7, true},
        {"projekt_meble", "pomoc_rzuty_meble_przesuwanie", true, 2, 9, true},
        {"projekt_rzuty", "pomoc_rzuty_meble_nowe", true, 2, 18, true},
        {"projekt_rzuty", "pomoc_rzuty_miarka", true, 6, 6, true},
        {"projekt", "pomoc_projekt_menu", true, 2, 26, true},
        {"projekt", "pomoc_projekt_notes", true, 2, 8, true},
        {"projekt", "pomoc_projekt_druk", true, 2, 7, true},
        {"projekt", "pomoc_projekt_zamowienie", true, 2, 9, true},
        {"projekt", "pomoc_projekt_spis", true, 6, 11, true},
        {"", "pomoc_start_projekty", true, 2, 7, edition0},
        {"", "pomoc_start_wyszukiwanie", true, 2, 9, edition0},
        {"", "pomoc_start_notes", true, 2, 25, edition0 && polish},
        {"", "pomoc_start_poradnik", true, 2, 6, edition0 && polish},
        {"", "pomoc_projekt_home", true, 2, 6, edition0},
        {"", kStartHelpHint, true, 20, 8, edition0},
        {"", "pomoc_start_ekran", true, 4, 7, edition0},
        {"_projekt_notes", "pomoc_projekt_notes_dodaj", false, 0, 5, true},
        {"_projekt_notes", "pomoc_projekt_notes_usun", false, 0, 5, true},
        {"_projekt_rzut", "pomoc_rzuty_miarka_opis", false, 0, 13, true},
        {"_spis_notes", "pomoc_spis_notes_akcja_dodaj", false, 0, 5, true},
        {"_spis_notes", "pomoc_spis_notes_akcja_usun", false, 0, 5, true},
        {"_spis_notes", "pomoc_spis_notes_akcja_dodaj2", false, 0, 5, true},
        {"_spis_notes", "pomoc_spis_notes_akcja_usun2", false, 0, 5, true},
    };
    for (const Row& row : rows) {
        if (row.present)
            AddHint(row.topic, row.image, row.idle, row.delay, row.duration);
    }
    // The table starts with every hint control hidden and hints off; nothing shows until
    // SetHintsEnabled(true) and StartClock.
    HideHintGroup();
    enabled_ = false;
}

// --- Topics ----------------------------------------------------------------

bool TiFormaHints::TopicActive(const std::string& topic) const
{
    return std::find(topics_.begin(), topics_.end(), topic) != topics_.end();
}

void TiFormaHints::TopicOn(const std::string& topic)
{
    // A topic is stored once, however often it is switched on; each switch restarts the delay
    // count.
    if (!TopicActive(topic))
        topics_.push_back(topic);
    timeCounter_ = 0;
}

void TiFormaHints::TopicOff(const std::string& topic)
{
    std::erase(topics_, topic);
    timeCounter_ = 0;
    // A hint whose topic just went off fades out rather than staying on a page it no longer
    // explains.
    if (current_ >= 0 && !Eligible(hints_[current_]))
        HideHint(false);
}

bool TiFormaHints::Eligible(const TiPomoc& hint) const
{
    return hint.Topic.empty() || TopicActive(hint.Topic);
}

int TiFormaHints::FirstWaitingHint() const
{
    for (size_t i = 0; i < hints_.size(); ++i) {
        if (!hints_[i].Seen && Eligible(hints_[i]))
            return static_cast<int>(i);
    }
    return -1;
}

bool TiFormaHints::IsStartHelpHint(const TiPomoc& hint) const
{
    return hint.Image && hint.Image->Name() == kStartHelpHint;
}

// --- The clock -------------------------------------------------------------

void TiFormaHints::StartClock()
{
    if (auto* clock = Part<TTimer>("pomoc_timer"))
        clock->SetEnabled(true);
}

void TiFormaHints::RestartClock()
{
    StartClock();
    timeCounter_ = 0;
}

void TiFormaHints::StopHints()
{
    if (auto* clock = Part<TTimer>("pomoc_timer"))
        clock->SetEnabled(false);
    HideHint(true);
    timeCounter_ = 0;
}

void TiFormaHints::pomoc_ontimer(TObject*)
{
    // Grows on every tick; only ResetIdleCounter brings it back to 0.
    ++idleCounter_;
    auto* clock = Part<TTimer>("pomoc_timer");
    // With hints off the clock stops itself, so turning hints on again also needs StartClock.
    if (!enabled_) {
        if (clock)
            clock->SetEnabled(false);
        return;
    }
    if (timeCounter_ > kClockLimit && clock)
        clock->SetEnabled(false);
    if (current_ >= 0) {
        TiPomoc& hint = hints_[current_];
        ++timeCounter_;
        // After 15 ticks (3 s) on screen a hint counts as seen, and the clock does not pick it
        // again.
        if (timeCounter_ > kSeenAfterTicks)
            hint.Seen = true;
        // While the mouse is over the balloon the hint stays; the counter keeps growing, so it
        // fades on the first tick after the mouse leaves.
        if (timeCounter_ >= hint.Duration * kTicksPerSecond && !mouseOver_) {
            timeCounter_ = 0;
            HideHint(false);
        }
        return;
    }
    const int next = FirstWaitingHint();
    if (next < 0) {
        ++timeCounter_;
        return;
    }
    // The delay counts only idle ticks: while input keeps the idle counter under 10, the time
    // counter does not advance.
    if (hints_[next].WaitForIdle && idleCounter_ < kIdleTicks)
        return;
    ++timeCounter_;
    // Delay 2 needs 10 counted ticks; Delay 0 shows the hint on its first counted tick.
    if (timeCounter_ >= hints_[next].Delay * kTicksPerSecond) {
        timeCounter_ = 0;
        ShowHint(next);
    }
}

// --- Showing and hiding ----------------------------------------------------

// Finds the close and hide places marked in pure red in the hint's picture.
// False when the picture is not there to look at.
bool TiFormaHints::FindButtonPositions(TiPomoc& hint)
{
    // Positions are looked up once per hint; a found close position is reused at later showings.
    if (hint.ClosePosition.X >= 0)
        return true;
    TiEffectImage& image = *hint.Image;
    const TiBitmap24* picture = image.Effect()->Bitmap()->Bitmap24();
    if (!image.IsLoaded() || !picture || picture->Width() <= 0 || picture->Height() <= 0)
        return false;
    TiPixel24 pixel;
    // Example: red pixels at (300,10), (305,10) and (20,180) give close (300,10), then hide
    // (305,10), then hide (20,180), so hide ends as the first red pixel of the last row holding
    // one.
    for (int y = 0; y < picture->Height(); ++y) {
        bool rowHasHide = false;
        for (int x = 0; x < picture->Width(); ++x) {
            picture->PixelAt(x, y, pixel);
            if (!IsPureRed(pixel))
                continue;
            if (hint.ClosePosition.X < 0) {
                hint.ClosePosition = MakePoint(x, y);
                continue;
            }
            if (!rowHasHide) {
                // The next red pixel of the close row, or the first of a
                // later row, which overrides an earlier one.
                hint.HidePosition = MakePoint(x, y);
                rowHasHide = true;
            }
        }
    }
    // A picture without red still returns true; PlaceButtons then moves nothing, and the buttons
    // stay hidden.
    return true;
}

void TiFormaHints::SetButtonsVisible(bool close, bool others)
{
    if (auto* button = Part<TControl>("pomoc_button_close"))
        button->SetVisible(close);
    for (const char* name : {"pomoc_button_hide", "pomoc_button_ok"}) {
        if (auto* button = Part<TControl>(name))
            button->SetVisible(others);
    }
}

void TiFormaHints::PlaceButtons(const TiPomoc& hint)
{
    const int left = hint.Image->Left();
    const int top = hint.Image->Top();
    auto place = [this](const char* name, int x, int y) {
        if (auto* button = Part<TControl>(name))
            button->SetBounds(x, y, button->Width(), button->Height());
    };
    const TPoint close = hint.ClosePosition;
    const TPoint hide = hint.HidePosition;
    if (close.X >= 0)
        place("pomoc_button_close", left + close.X, top + close.Y);
    if (hide.X >= 0) {
        place("pomoc_button_hide", left + hide.X, top + hide.Y);
        // The OK button takes its x from the close place and its y from the hide place. Example:
        // image at (100,50), close (300,10), hide (20,180) give close (400,60), hide (120,230), OK
        // (369,225).
        place("pomoc_button_ok", left + close.X - kOkOffsetX, top + hide.Y - kOkOffsetY);
    }
}

void TiFormaHints::ShowHint(int index)
{
    if (index < 0 || index >= static_cast<int>(hints_.size()))
        return;
    TiPomoc& hint = hints_[index];
    // The buttons stay hidden through the eject animation; pomoc_menuitem_eject_after shows them.
    SetButtonsVisible(false, false);
    if (hint.Placement)
        hint.Placement(*hint.Image);
    // When the picture cannot be read, the hint is not shown and current_ keeps its earlier value.
    if (!FindButtonPositions(hint))
        return;
    PlaceButtons(hint);
    auto* item = Part<TiMenuItem>("pomoc_menuitem");
    // The first eject action is retargeted at this hint's image, so one menu item animates every
    // hint.
    if (item && item->Ejecting()->ActionCount() > 0)
        item->Ejecting()->Actions(0)->SetActionFor(hint.Image);
    hint.Image->SetActionAlpha(255);
    hint.Image->Show();
    current_ = index;
    timeCounter_ = 0;
    if (item)
        item->Eject();
    SpeakNarration(*hint.Image, true);
}

void TiFormaHints::pomoc_menuitem_eject_after(TObject*)
{
    if (current_ < 0)
        return;
    const TiPomoc& hint = hints_[current_];
    const bool close = hint.ClosePosition.X >= 0;
    // The hide and OK buttons show only when both red places were found.
    SetButtonsVisible(close, close && hint.HidePosition.X >= 0);
}

void TiFormaHints::HideHint(bool immediately)
{
    if (current_ < 0)
        return;
    TiPomoc& hint = hints_[current_];
    auto* item = Part<TiMenuItem>("pomoc_menuitem");
    TiActionSet* hiding = item ? item->Hiding() : nullptr;
    // Immediate hiding removes the image now and detaches the hiding action; otherwise current_
    // stays set until pomoc_menuitem_hide_after.
    if (immediately) {
        hint.Image->Hide();
        current_ = -1;
        if (hiding && hiding->ActionCount() > 0)
            hiding->Actions(0)->SetActionFor(nullptr);
    } else if (hiding && hiding->ActionCount() > 0) {
        hiding->Actions(0)->SetActionFor(hint.Image);
    }
    SpeakNarration(*hint.Image, false);
    SetButtonsVisible(false, false);
    auto* hideBox = Part<TiEffectButtonAbstract>("pomoc_button_hide");
    // A pressed hide check box switches every hint off, and the next tick stops the clock.
    if (hideBox && hideBox->Pressed())
        enabled_ = false;
    if (item)
        item->Hide();
}

void TiFormaHints::HideHintIf(int index)
{
    if (index == current_)
        HideHint(false);
}

void TiFormaHints::pomoc_menuitem_hide_after(TObject*)
{
    if (current_ < 0)
        return;
    hints_[current_].Image->Hide();
    current_ = -1;
}

void TiFormaHints::HideHintGroup()
{
    auto* group = Part<TControl>("pomoc_grupa");
    if (!group || !group->Parent())
        return;
    TWinControl* page = group->Parent();
    // Every control on the group's parent page that belongs to pomoc_grupa is hidden, not only the
    // balloon shown.
    for (int i = 0; i < page->ControlCount(); ++i) {
        auto* control = dynamic_cast<TiControl*>(page->Controls(i));
        if (control && control->Group() == group)
            control->Hide();
    }
}

// Plays (or mutes) every sound of the mixer that carries the image's tag.
void TiFormaHints::SpeakNarration(const TiEffectImage& image, bool speak)
{
    auto* mixer = Part<TiMixer>("iMixer");
    // Images tagged 100 or less have no narration.
    if (!mixer || image.Tag() <= kNarrationTag)
        return;
    bool spoke = false;
    for (int i = 0; i < mixer->SoundCount(); ++i) {
        TiMixerSound* sound = mixer->Sound(i);
        if (!sound || sound->Tag() != image.Tag() || !sound->SoundLoaded())
            continue;
        if (!speak) {
            sound->SetVolume(kMuted);
            continue;
        }
        sound->Rewind();
        sound->Play();
        sound->SetVolume(kNarrationVolume);
        spoke = true;
    }
    // OnNarration runs once per call, and only when at least one matching loaded sound played.
    if (spoke && OnNarration)
        OnNarration();
}

// --- The user's part -------------------------------------------------------

void TiFormaHints::MarkSeen(const std::string& image)
{
    for (size_t i = 0; i < hints_.size(); ++i) {
        // The loop goes on after a match, so every hint sharing the image is marked.
        if (!hints_[i].Image || hints_[i].Image->Name() != image)
            continue;
        hints_[i].Seen = true;
        if (static_cast<int>(i) == current_)
            HideHint(false);
    }
}

void TiFormaHints::ShowHintOf(const std::string& image, bool force)
{
    for (size_t i = 0; i < hints_.size(); ++i) {
        if (!hints_[i].Image || hints_[i].Image->Name() != image)
            continue;
        // Only the first hint with that image counts; one already seen shows again only when
        // forced.
        if (hints_[i].Seen && !force)
            return;
        HideHint(true);
        ShowHint(static_cast<int>(i));
        return;
    }
}

void TiFormaHints::ShowNextHint()
{
    if (current_ >= 0)
        hints_[current_].Seen = true;
    const int count = static_cast<int>(hints_.size());
    int next = -1;
    // First choice: the earliest unseen eligible hint other than the start help hint.
    for (int i = 0; i < count && next < 0; ++i) {
        if (!hints_[i].Seen && !IsStartHelpHint(hints_[i]) && Eligible(hints_[i]))
            next = i;
    }
    // When every eligible hint is seen, roundRobin_ steps on from its last place and takes the
    // next eligible one, seen or not, so repeated presses cycle; an empty table runs neither loop.
    for (int step = 0; step < count && next < 0; ++step) {
        roundRobin_ = (roundRobin_ + 1) % count;
        if (!IsStartHelpHint(hints_[roundRobin_]) && Eligible(hints_[roundRobin_]))
            next = roundRobin_;
    }
    if (next < 0)
        return;
    // Marking it seen keeps the clock from showing it again later.
    hints_[next].Seen = true;
    HideHint(true);
    ShowHint(next);
}

void TiFormaHints::pomoc_button_close_press(TObject*)
{
    // Closing marks the hint seen before its fade starts, so the clock moves on to the next one.
    timeCounter_ = 0;
    if (current_ >= 0)
        hints_[current_].Seen = true;
    HideHint(false);
}

void TiFormaHints::pomoc_enter(TObject*)
{
    mouseOver_ = true;
}

void TiFormaHints::pomoc_leave(TObject*)
{
    mouseOver_ = false;
}
