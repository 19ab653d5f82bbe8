#pragma once
// Message boxes. Tests install an answering handler so that no dialog
// blocks; otherwise the toolkit shows a real dialog.

#include "core/iFunctions.h" // TWindowId

#include <cstdint>
#include <functional>
#include <string>

// Buttons
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
// Icons
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
// Answers
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct TMessageBoxRequest {
    std::string Text;    // UTF-8
    std::string Caption; // UTF-8
    uint32_t Flags = MB_OK;
    TWindowId Owner = 0;
};

// Answers a message box (returns one of the ID* answers).
using TMessageBoxHandler = std::function<int(const TMessageBoxRequest& request)>;
// Installs a handler in place of the real dialog; an empty one restores it.
void SetMessageBoxHandler(TMessageBoxHandler handler);

// Shows a message box with engine texts (in the engine's code page).
int MessageBox(const std::string& text, const std::string& caption, uint32_t flags, TWindowId owner = 0);
// The same with UTF-8 texts (the program's own fixed texts).
int MessageBoxUtf8(const std::string& text, const std::string& caption, uint32_t flags,
                   TWindowId owner = 0);
