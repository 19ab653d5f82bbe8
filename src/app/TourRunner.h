#pragma once
// Runs the steps of a scripted tour on the title's windows, on the virtual
// clock: between steps the clock stands still; a step that waits moves it on
// frame by frame, ringing every alarm due (timers, directors, the sound
// device) and letting the program handle what each one started before the
// next. The same tour therefore gives the same pictures on any machine.

#include "app/TourScripts.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class TControl;
class TCustomForm;
class TWinControl;
class TiPages;

class TTourRunner {
public:
    TTourRunner(std::vector<TTourStep> steps, std::string fileName, std::string shotsFolder);

    // Runs every step; raises TTourError naming the step that failed.
    void Run();

    // Lets the program handle everything that is waiting: messages, then its
    // idle handlers, until both are done (without moving the clock).
    static void Settle();
    // Moves the clock on by that much, settling after every alarm.
    static void Advance(std::chrono::milliseconds time);

    // A message box came up: the answer the tour gave for it, or a failure
    // of the step under way when it gave none.
    int AnswerMessageBox(const std::string& text);

private:
    void RunStep(const TTourStep& step);
    void Press(const TTourStep& step);
    void Move(const TTourStep& step);
    void Keys(const TTourStep& step);
    void Type(const TTourStep& step);
    void WaitForPage(const TTourStep& step);
    void WaitForFrames(const TTourStep& step);
    void WaitForHints(const TTourStep& step);
    void Shot(const TTourStep& step);
    void Answer(const TTourStep& step);

    // Moves the clock on frame by frame until done holds; false when it
    // still does not after frames frames.
    static bool WaitUntil(const std::function<bool()>& done, int frames);
    // The window the user sees: the main window once it shows, else the starter.
    static TCustomForm* Window();
    // The page set of that window.
    static TiPages* Pages();
    // The centre of the named control or scene item on the window: where to
    // send the mouse. Raises a step failure when there is none or it is not shown.
    void Centre(const TTourStep& step, const std::string& name, TWinControl*& target, int& x, int& y);
    // The mouse moved to the centre of the step's control; its window
    // (the centre kept in centreX_, centreY_).
    TWinControl* MoveToCentre(const TTourStep& step);
    TCustomForm* ShownWindow(const TTourStep& step) const;
    [[noreturn]] void Fail(const TTourStep& step, const std::string& why) const;

    std::vector<TTourStep> steps_;
    std::string fileName_;
    std::string shotsFolder_;
    int centreX_ = 0;
    int centreY_ = 0;
    int answer_ = 0;             // for the next message box; 0: none given
    std::string unanswered_;     // a message box that came without an answer
};
