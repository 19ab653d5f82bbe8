#pragma once
// Window messages: a windowed control has a handle, and any thread may post a
// message to that handle; the control receives it on the user-interface
// thread, in posting order, through its Dispatch. This is how worker threads
// (the engine timers) reach the windows.

#include "core/iFunctions.h" // TWindowId

#include <cstdint>

struct TMessage {
    uint32_t Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// The first number free for the program's own messages.
constexpr uint32_t WM_USER = 0x400;

// Posts a message to the window with that handle. Safe from any thread.
// False when no window has the handle (it was destroyed).
bool PostWindowMessage(TWindowId window, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
