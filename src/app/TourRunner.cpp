/*
 * Runs a parsed tour against the live program on the virtual clock. Run waits for the starter's
 * first page, then hands each step to RunStep, which dispatches on the verb and settles
 * afterwards. Control and window lookups go through Window, Pages and Centre, and any failure is
 * raised through Fail as a TTourError. Message boxes reach AnswerMessageBox, which uses up the
 * answer left by the last "answer" step; a box with no answer is recorded and fails the step under
 * way once it returns. Waiting steps only move time through Advance and WaitUntil.
 */
#include "app/TourRunner.h"

#include "app/FormaTitle.h"
#include "core/CodePages.h"
#include "pages/iPages.h"
#include "platform/Application.h"
#include "platform/Clocks.h"
#include "platform/MessageBoxes.h"
#include "platform/TourInput.h"
#include "platform/WinControls.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iItems.h"
#include "windows/NamedParts.h"
#include "windows/ProgramEntry.h"

#include <map>
#include <utility>

namespace {

// How often messages and idle handlers are run before a settle gives up on
// an idle handler that always wants more (a film decoding ahead does).
constexpr int kSettleRounds = 50;

// Maps each answer word to its dialog result; the keys are the same words the script's reader
// accepts for "answer", so at() finds every word that gets through.
const std::map<std::string, int>& Answers()
{
    static const std::map<std::string, int> answers = {
        {"ok", IDOK},       {"cancel", IDCANCEL}, {"yes", IDYES},   {"no", IDNO},
        {"abort", IDABORT}, {"retry", IDRETRY},   {"ignore", IDIGNORE},
    };
    return answers;
}

// Puts back the single spaces that word splitting removed, so "Down, Down, Return" reaches
// SendKeys as written, with no leading space.
std::string JoinWords(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

} // namespace

TTourRunner::TTourRunner(std::vector<TTourStep> steps, std::string fileName, std::string shotsFolder)
    : steps_(std::move(steps)), fileName_(std::move(fileName)), shotsFolder_(std::move(shotsFolder))
{
}

void TTourRunner::Run()
{
    Settle();
    // A tour starts where a user starts: with the starter's first page shown.
    const bool started = WaitUntil(
        [] {
            const TiPages* pages = Pages();
            return pages && pages->ActivePage() && !pages->InTransition();
        },
        kTourWaitFrames);
    // Failing here comes before any step, so the message names the file alone and not a line.
    if (!started)
        throw TTourError(fileName_ + ": the starter showed no page within " + std::to_string(kTourWaitFrames) +
                         " frames");
    for (const TTourStep& step : steps_) {
        RunStep(step);
        // The box has already been cancelled by AnswerMessageBox; the failure is charged to the
        // step during which it came up.
        if (!unanswered_.empty())
            Fail(step, "a message box came up without an answer: \"" + unanswered_ + "\"");
    }
}

void TTourRunner::RunStep(const TTourStep& step)
{
    using TStepMethod = void (TTourRunner::*)(const TTourStep&);
    static const std::map<std::string, TStepMethod> methods = {
        {"press", &TTourRunner::Press},          {"move", &TTourRunner::Move},
        {"key", &TTourRunner::Keys},             {"type", &TTourRunner::Type},
        {"page", &TTourRunner::WaitForPage},     {"frames", &TTourRunner::WaitForFrames},
        {"hints", &TTourRunner::WaitForHints},   {"answer", &TTourRunner::Answer},
        {"shot", &TTourRunner::Shot},
    };
    // The script's reader lets only these verbs through.
    (this->*methods.at(step.Verb))(step);
    Settle();
}

void TTourRunner::Answer(const TTourStep& step)
{
    // Check has already limited Words[0] to a known answer. A second "answer" before any box comes
    // up replaces the first.
    answer_ = Answers().at(step.Words[0]);
}

int TTourRunner::AnswerMessageBox(const std::string& text)
{
    // With no answer given, the box is cancelled so the program can go on, and its text is kept
    // for Run to report.
    if (answer_ == 0) {
        unanswered_ = text;
        return IDCANCEL;
    }
    // Resets answer_ to 0 so that each answer serves one box only.
    return std::exchange(answer_, 0);
}

// --- Time ---

void TTourRunner::Settle()
{
    // Returns as soon as Idle() reports done both before and after a second message pass. After
    // kSettleRounds rounds it returns silently, so a handler that never goes idle cannot stall the
    // tour.
    for (int round = 0; round < kSettleRounds; ++round) {
        Application().ProcessMessages();
        if (Application().Idle()) {
            // Idle handlers may have posted messages of their own.
            Application().ProcessMessages();
            if (Application().Idle())
                return;
        }
    }
}

void TTourRunner::Advance(std::chrono::milliseconds time)
{
    // Settle is handed to the clock so that the program reacts to each alarm before the next one
    // rings; the final Settle handles whatever the last alarm started.
    TVirtualClock::AdvanceTo(ClockNow() + time, &Settle);
    Settle();
}

bool TTourRunner::WaitUntil(const std::function<bool()>& done, int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        // Checked before each advance, so a condition that already holds costs no time. With the
        // default 400 frames, at most 400 × 25 ms = 10 s of virtual time pass before the final
        // check.
        if (done())
            return true;
        Advance(std::chrono::milliseconds(kTourFrameMs));
    }
    return done();
}

// --- Windows and controls ---

TCustomForm* TTourRunner::Window()
{
    TCustomForm* main = ProgramState().MainWindow.Get();
    // The main window counts only once it is showing; until then, steps act on the starter.
    if (main && main->Showing())
        return main;
    return ProgramState().Starter.Get();
}

TiPages* TTourRunner::Pages()
{
    TCustomForm* window = Window();
    // The main form exposes its page set directly, while the starter's is found as a named part
    // "iPages".
    if (auto* main = dynamic_cast<TiForma*>(window))
        return main->MainPages();
    return window ? NamedPart<TiPages>(*window, "iPages") : nullptr;
}

void TTourRunner::Centre(const TTourStep& step, const std::string& name, TWinControl*& target, int& x, int& y)
{
    TCustomForm* window = Window();
    TComponent* part = window ? window->FindComponent(name) : nullptr;
    if (!part)
        Fail(step, "no control named '" + name + "' on the window");
    // A scene item has no window of its own, so the mouse goes to its display at the centre of the
    // item's ScreenRect.
    if (auto* item = dynamic_cast<TiItem*>(part)) {
        TiDirector* director = item->Director();
        TiDisplay* display = director ? director->Display() : nullptr;
        if (!display || !display->Showing() || !item->Visible() || !item->Layer()->Visible())
            Fail(step, "the scene item '" + name + "' is not shown");
        const TRect rect = item->ScreenRect();
        target = display;
        x = rect.Left + rect.Width / 2;
        y = rect.Top + rect.Height / 2;
        return;
    }
    auto* control = dynamic_cast<TControl*>(part);
    if (!control)
        Fail(step, "'" + name + "' is not a control");
    if (!control->Showing())
        Fail(step, "the control '" + name + "' is not shown");
    // A windowed control receives the mouse itself, in its own client coordinates.
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        target = windowed;
        x = windowed->ClientWidth() / 2;
        y = windowed->ClientHeight() / 2;
        return;
    }
    // A non-windowed control is reached through its parent, in the parent's coordinates: Left 10
    // and Width 41 give x = 10 + 20 = 30.
    target = control->Parent();
    x = control->Left() + control->Width() / 2;
    y = control->Top() + control->Height() / 2;
}

void TTourRunner::Fail(const TTourStep& step, const std::string& why) const
{
    // Fail is declared noreturn, so callers rely on it never coming back after a failed check.
    throw TTourError(TourStepError(fileName_, step, why));
}

// --- Steps ---

TWinControl* TTourRunner::MoveToCentre(const TTourStep& step)
{
    TWinControl* target = nullptr;
    int x = 0;
    int y = 0;
    Centre(step, step.Words[0], target, x, y);
    SendMouseMove(target, x, y);
    // Kept so that Press and Type click exactly where the mouse was moved.
    centreX_ = x;
    centreY_ = y;
    return target;
}

TCustomForm* TTourRunner::ShownWindow(const TTourStep& step) const
{
    TCustomForm* window = Window();
    if (!window)
        Fail(step, "no window is shown");
    return window;
}

void TTourRunner::Press(const TTourStep& step)
{
    TWinControl* target = MoveToCentre(step);
    SendMouseClick(target, centreX_, centreY_);
}

void TTourRunner::Move(const TTourStep& step)
{
    // Check has made sure both words are counts when there are two; otherwise the single word
    // names a control.
    if (step.Words.size() == 2)
        SendMouseMove(ShownWindow(step), TourCount(step.Words[0]), TourCount(step.Words[1]));
    else
        MoveToCentre(step);
}

void TTourRunner::Keys(const TTourStep& step)
{
    if (!SendKeys(ShownWindow(step), JoinWords(step.Words)))
        Fail(step, "not a key");
}

void TTourRunner::Type(const TTourStep& step)
{
    TWinControl* target = MoveToCentre(step);
    SendMouseClick(target, centreX_, centreY_);
    // Lets the click's focus change take effect before the text is sent.
    Settle();
    SendText(target, step.Rest);
}

void TTourRunner::WaitForPage(const TTourStep& step)
{
    const std::string& name = step.Words[0];
    // An explicit limit is the optional second word.
    const int frames = step.Words.size() > 1 ? TourCount(step.Words[1]) : kTourWaitFrames;
    const bool shown = WaitUntil(
        [&] {
            const TiPages* pages = Pages();
            return pages && pages->ActivePage() && SameTextAscii(pages->ActivePage()->Name(), name) &&
                   !pages->InTransition();
        },
        frames);
    if (shown)
        return;
    const TiPages* pages = Pages();
    // The failure message names the page actually shown, to help tell a wrong name from a slow
    // transition.
    const std::string showing = pages && pages->ActivePage() ? pages->ActivePage()->Name() : "no page";
    Fail(step, "the page did not show within " + std::to_string(frames) + " frames (showing " + showing + ")");
}

void TTourRunner::WaitForFrames(const TTourStep& step)
{
    // For example, "frames 8" moves the clock on by 8 × 25 = 200 ms.
    Advance(std::chrono::milliseconds(kTourFrameMs) * TourCount(step.Words[0]));
}

void TTourRunner::WaitForHints(const TTourStep& step)
{
    const int frames = step.Words.empty() ? kTourWaitFrames : TourCount(step.Words[0]);
    const bool idle = WaitUntil(
        [] {
            // When the main window is not the title form, for example while only the starter is
            // shown, there is no hint to wait for and the wait ends at once.
            const auto* title = dynamic_cast<TiFormaTitle*>(ProgramState().MainWindow.Get());
            return !title || title->CurrentHint() < 0;
        },
        frames);
    if (!idle)
        Fail(step, "a hint was still shown after " + std::to_string(frames) + " frames");
}

void TTourRunner::Shot(const TTourStep& step)
{
    TCustomForm* window = ShownWindow(step);
    const std::string fileName = shotsFolder_ + "/" + step.Words[0] + ".png";
    // The main window: its page area, without the backdrop round it; the
    // starter: all of it.
    TRect area;
    // The page area is taken from the pages' own position and size within the window; otherwise
    // area stays default for the starter.
    if (auto* main = dynamic_cast<TiForma*>(window); main && main->MainPages()) {
        const TiPages* pages = main->MainPages();
        area = {pages->Left(), pages->Top(), pages->Width(), pages->Height()};
    }
    const std::string error = SaveControlPicture(window, area, fileName);
    if (!error.empty())
        Fail(step, "cannot write " + fileName + ": " + error);
}
