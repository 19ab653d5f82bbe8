#pragma once
// Mouse cursors. A cursor is a number: the toolkit's standard shapes are
// negative (crHourGlass = -11), 0 is the default arrow, and the title
// registers its own pictures under 1111 to 1120.
//
// The screen cursor overrides the cursor of every window while it is not
// crDefault (the busy cursors of loading and page changes).

#include <cstdint>
#include <string>

using TCursor = int16_t;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// The title's cursor table and the names of the pictures behind it.
constexpr TCursor crHandOpened = 1111; // "HANDOPENED"
constexpr TCursor crHandClosed = 1112; // "HANDCLOSED"
constexpr TCursor crFinger = 1113;     // "FINGER"
constexpr TCursor crFingerPush = 1114; // "FINGERPUSH"
constexpr TCursor crCrossMove = 1115;  // "CROSSMOVE"
constexpr TCursor crZoom = 1116;       // "ZOOM"
constexpr TCursor crRotate = 1117;     // "ROTATE"
constexpr TCursor crPaint = 1118;      // "PAINT"
constexpr TCursor crProbe = 1119;      // "PROBE"
constexpr TCursor crCD = 1120;         // "CD"

// A cursor picture compiled into the program, by its resource name
// ("HANDOPENED", letter case ignored): a handle above 0, or 0 when the
// program has no cursor of that name.
int LoadCursorResource(const std::string& name);
// Puts a loaded picture under a cursor number (0 removes the number).
void SetCursorImage(TCursor number, int handle);
// Whether a number names a cursor: a standard shape or a registered picture.
bool CursorExists(TCursor number);
// Registers the pictures of the title's table (1111 to 1120).
void RegisterTitleCursors();

TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);
