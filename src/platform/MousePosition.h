#pragma once
// Where the mouse is on the screen, for controls that place something next
// to it (pop-up context controls).

#include "core/iPoints.h"

// The mouse cursor's position in screen coordinates.
TPoint MouseCursorPos();
