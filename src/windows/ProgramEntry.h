#pragma once
// The program entry: the single-instance question, the starter window, the
// message loop and the clean-up after it.
//
//   1. The title's cursor table is registered.
//   2. The instances of the program are counted by the program file's full
//      path (with "\" as "/"). A copy that is not the first asks the user
//      whether to go on (a message box with OK and Cancel); any answer but
//      OK ends it at once, without a window.
//   3. The starter window is created (it becomes the application's main
//      window) and the message loop runs.
//   4. Afterwards the guard is released and the main window, if one was
//      created, and the starter are destroyed.
//
// An error escaping 3 or 4 releases the guard and is shown as every error
// is (a message box, and the same line on standard error); the program then
// ends with status 1.

#include "components/Components.h"
#include "platform/Forms.h"

#include <functional>
#include <string>

// The program-wide state that lives from entry to exit.
struct TProgramState {
    // This copy was the first one running.
    bool FirstInstance = false;
    TComponentRef<TCustomForm> Starter;
    TComponentRef<TCustomForm> MainWindow;
};

TProgramState& ProgramState();

// The question a copy that is not the first asks (UTF-8).
extern const char* const SecondCopyQuestion;
extern const char* const SecondCopyCaption;

struct TProgramEntry {
    // Creates the starter window (from its stream).
    std::function<TCustomForm*()> CreateStarter;
    // Where the guard keeps its locks (empty: the user's runtime folder).
    std::string LockFolder;
};

// Runs the program; returns the process's exit code.
int RunProgram(const TProgramEntry& entry);
