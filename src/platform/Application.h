#pragma once
// The application: the message loop, the idle hook, activation of the
// program as a whole, and the standard handling of errors that escape an
// event handler.
//
// Idle: when the message queue runs empty the idle handlers run; a handler
// that sets done to false is called again (after any message that arrived
// meanwhile) instead of letting the loop wait for the next message.

#include "core/Objects.h"
#include "components/Events.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

class TCustomForm;

using TExceptionEvent = TEvent<TObject*, const std::exception&>;

class TApplication : public TObject {
public:
    using TIdleHandler = std::function<void(bool& done)>;
    using TActivationHandler = std::function<void(bool active)>;

    // Creates the toolkit's application when there is none yet.
    void Initialize();
    // Runs the message loop until Terminate. Shows the main form first
    // unless ShowMainForm was switched off. Returns at once when Terminate
    // came first.
    void Run();
    // Ends the message loop (at once when it runs, else the next Run returns
    // at once).
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every message that is waiting, then returns.
    void ProcessMessages();

    int AddIdleHandler(TIdleHandler handler);
    void RemoveIdleHandler(int id);
    // Runs the idle handlers once, as the loop does when its queue is empty;
    // returns whether every handler was done.
    bool Idle();

    // True while the program is the active application.
    bool Active() const { return active_; }
    // Told after every change of Active.
    int AddActivationHandler(TActivationHandler handler);
    void RemoveActivationHandler(int id);
    // The activation message: the program became active or inactive. Every
    // form and every activation handler is told.
    void ActivationChanged(bool active);

    TCustomForm* MainForm() const { return mainForm_; }
    void SetMainForm(TCustomForm* form) { mainForm_ = form; }
    bool ShowMainForm = true;
    // The caption of the application's message boxes.
    std::string Title = "Hearth";

    // The standard handling of an error that escaped an event handler:
    // OnException when set, else ShowException.
    void HandleException(const std::exception& error);
    // Shows the error's text in a message box (a full stop is added when the
    // text does not end in one).
    void ShowException(const std::exception& error);
    TExceptionEvent OnException;

private:
    struct Entry {
        int id;
        TIdleHandler handler;
    };
    struct Activation {
        int id;
        TActivationHandler handler;
    };
    void HookIdle();

    bool terminated_ = false;
    bool running_ = false;
    bool active_ = false;
    bool idleHooked_ = false;
    bool inIdle_ = false;
    int nextId_ = 1;
    std::vector<Entry> idleHandlers_;
    std::vector<Activation> activationHandlers_;
    TCustomForm* mainForm_ = nullptr;
};

TApplication& Application();

// Runs an engine handler for the toolkit: an error it raises goes to the
// application's standard handling instead of into the toolkit's loop.
template<class F>
void RunHandler(F&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        Application().HandleException(error);
    }
}
