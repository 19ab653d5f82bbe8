#pragma once
// Scoped stand-ins for the core's global services. Each guard installs what a
// test gives and puts the service back when it goes out of scope, also when a
// failed assertion or an exception ends the test early, so no test leaks its
// stand-in into the next. The platform's services have theirs in
// ScopedPlatformHooks.h.
//
//     TScopedShellOpen shell([&](const TShellRequest& r) { ...; return true; });
//     TScopedProgramFile program("\\opt\\title\\hearth");

#include "core/Files.h"
#include "core/iFunctions.h"

#include <string>
#include <utility>

// The shell: requests go to handler; afterwards nothing can be opened again
// (the state every test program starts in).
class TScopedShellOpen {
public:
    explicit TScopedShellOpen(TShellOpenHandler handler = nullptr) { SetShellOpenHandler(std::move(handler)); }
    ~TScopedShellOpen() { SetShellOpenHandler(nullptr); }
    TScopedShellOpen(const TScopedShellOpen&) = delete;
    TScopedShellOpen& operator=(const TScopedShellOpen&) = delete;
};

// The program's file (title form); afterwards the one before.
class TScopedProgramFile {
public:
    explicit TScopedProgramFile(const std::string& name) : saved_(ProgramFileName()) { SetProgramFileName(name); }
    ~TScopedProgramFile() { SetProgramFileName(saved_); }
    TScopedProgramFile(const TScopedProgramFile&) = delete;
    TScopedProgramFile& operator=(const TScopedProgramFile&) = delete;

private:
    std::string saved_;
};
