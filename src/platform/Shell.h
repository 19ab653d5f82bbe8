#pragma once
// The desktop's shell for the runtime's ShellOpen and OpenURL: web and mail
// addresses open in the user's browser or mail program, documents in the
// program the desktop associates with them, programs start with their
// parameters as separate arguments. No command interpreter is involved, so
// nothing in a name or a parameter is ever run as a command.

#include "core/iFunctions.h"

#include <string>
#include <vector>

// What the desktop shell does with a request.
struct TShellAction {
    enum class TKind { skOpenAddress, skOpenDocument, skStartProgram, skNothing };
    TKind Kind = TKind::skNothing;
    std::string Target;                 // address, document or program (native path)
    std::vector<std::string> Arguments; // a program's parameters
    std::string Folder;                 // a program's working folder (native path)
};

// How a request is carried out (without doing it): an address has a scheme
// ("http:", "https:", "mailto:", "ftp:"); otherwise the file (title form,
// relative names found in the request's folder) is started when it is an
// executable program and opened as a document when it is any other existing
// file; a missing file gives skNothing.
TShellAction PlanShellRequest(const TShellRequest& request);

// Parameters split as a command line is: at spaces, with double quotes
// grouping (a quote doubled inside quotes is a quote).
std::vector<std::string> SplitParameters(const std::string& parameters);

// Installs the desktop shell as the runtime's shell handler.
void InstallDesktopShell();
