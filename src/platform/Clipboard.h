#pragma once
// The clipboard and the screen: pictures put on the clipboard, the screen
// copied into caller memory, and the colour of one screen pixel. "The
// screen" is what the window system lets the program see: on desktops that
// keep other programs' windows private, the program's own windows.

#include "core/iColors.h"
#include "core/iRects.h"
#include "platform/PixelRows.h"

// Puts part of caller memory on the clipboard as a picture.
void CopyImageToClipboard(const TPixelRows& source, const TRect& part);
// The picture on the clipboard copied into caller memory at (0, 0), clipped
// to it; false when the clipboard holds no picture.
bool PasteImageFromClipboard(const TPixelRows& dest, int& width, int& height);

// Copies the screen rectangle r into dest at (0, 0) (clipped to dest);
// false when the screen cannot be read.
bool CaptureScreen(const TRect& r, const TPixelRows& dest);
// The colour of the screen pixel at (x, y); clBlack when it cannot be read.
TColor ScreenPixel(int x, int y);
