#pragma once
// The toolkit's side of a scripted tour: real mouse and key events delivered
// to a window the way the window system delivers them (so the toolkit picks
// the widget under the point and the platform layer routes the message to
// windowless controls), pictures of what a window shows, and a call run once
// the message loop is running. Positions are in the given control's client
// coordinates.

#include "core/iRects.h"

#include <functional>
#include <string>

class TWinControl;

// The offscreen window system, chosen before the toolkit's application exists.
void UseOffscreenWindowSystem();

// What the toolkit itself would do on the system's clock is held still: the
// caret of edit controls stays on instead of blinking. After the toolkit's
// application exists.
void HoldToolkitStill();

// Runs call from the message loop, as soon as it runs.
void CallFromLoop(std::function<void()> call);

void SendMouseMove(TWinControl* control, int x, int y);
// Press and release of the left button there.
void SendMouseClick(TWinControl* control, int x, int y);
// Keys in the toolkit's portable notation ("Return", "Ctrl+Tab", "F1",
// several separated by ", "), pressed and released in order in the control's
// window. False when the text names no key.
bool SendKeys(TWinControl* control, const std::string& keys);
// Types the text (UTF-8) into the control's window, one character at a time.
void SendText(TWinControl* control, const std::string& text);

// A part of the control's client area (all of it when area is empty),
// painted afresh, written as a PNG file. Empty on success, otherwise why it
// failed.
std::string SaveControlPicture(TWinControl* control, const TRect& area, const std::string& fileName);
