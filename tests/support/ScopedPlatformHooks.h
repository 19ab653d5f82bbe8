#pragma once
// Scoped stand-ins for the platform's global services (the core's are in
// ScopedHooks.h). Each guard installs what a test gives and puts the service
// back when it goes out of scope, also when a failed assertion or an
// exception ends the test early.
//
//     TMessageBoxAnswers answers(IDCANCEL);      // every message box answered
//     TScopedSystemVersion version({true, 6, 0});
//     TScopedPrinterDialog dialog([](TPrinter&) { return true; });
//     TScopedDisplayModes modes(std::make_unique<MyModes>());
//     TScopedRegistryFile registry;             // settings in a file of the test's

#include "platform/DisplayModes.h"
#include "platform/MessageBoxes.h"
#include "platform/Printers.h"
#include "platform/Registry.h"
#include "platform/SystemVersion.h"
#include "support/TempFolder.h"

#include <memory>
#include <utility>
#include <vector>

// Answers every message box with answer and counts them; restores the real
// dialog when it goes.
class TMessageBoxAnswers {
public:
    explicit TMessageBoxAnswers(int answer = IDOK)
    {
        SetMessageBoxHandler([this, answer](const TMessageBoxRequest& request) {
            Requests.push_back(request);
            return answer;
        });
    }
    ~TMessageBoxAnswers() { SetMessageBoxHandler({}); }
    TMessageBoxAnswers(const TMessageBoxAnswers&) = delete;
    TMessageBoxAnswers& operator=(const TMessageBoxAnswers&) = delete;

    std::vector<TMessageBoxRequest> Requests;
};

// The system version the window services answer for; afterwards the one before.
class TScopedSystemVersion {
public:
    explicit TScopedSystemVersion(const TSystemVersion& version) : saved_(SystemVersion())
    {
        SetSystemVersion(version);
    }
    ~TScopedSystemVersion() { SetSystemVersion(saved_); }
    TScopedSystemVersion(const TScopedSystemVersion&) = delete;
    TScopedSystemVersion& operator=(const TScopedSystemVersion&) = delete;

    void Set(const TSystemVersion& version) { SetSystemVersion(version); }

private:
    TSystemVersion saved_;
};

// The printer set-up dialog; afterwards the real one.
class TScopedPrinterDialog {
public:
    explicit TScopedPrinterDialog(TPrinterDialogRunner runner) { SetPrinterDialogRunner(std::move(runner)); }
    ~TScopedPrinterDialog() { SetPrinterDialogRunner({}); }
    TScopedPrinterDialog(const TScopedPrinterDialog&) = delete;
    TScopedPrinterDialog& operator=(const TScopedPrinterDialog&) = delete;
};

// The display modes; afterwards the desktop's.
class TScopedDisplayModes {
public:
    explicit TScopedDisplayModes(std::unique_ptr<TDisplayModeSource> source)
    {
        SetDisplayModeSource(std::move(source));
    }
    ~TScopedDisplayModes() { SetDisplayModeSource(nullptr); }
    TScopedDisplayModes(const TScopedDisplayModes&) = delete;
    TScopedDisplayModes& operator=(const TScopedDisplayModes&) = delete;
};

// The registry in a settings file of a temporary folder of its own, so a
// test (and a restart within it) reads what it wrote and leaves the user's
// settings alone; afterwards the default file.
class TScopedRegistryFile {
public:
    TScopedRegistryFile() { SetRegistryFile(folder_.File("registry.ini")); }
    ~TScopedRegistryFile() { SetRegistryFile({}); }
    TScopedRegistryFile(const TScopedRegistryFile&) = delete;
    TScopedRegistryFile& operator=(const TScopedRegistryFile&) = delete;

private:
    TempFolder folder_;
};
