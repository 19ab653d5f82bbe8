#pragma once
// Mouse and keyboard input as controls receive it: buttons, the state of the
// modifier keys and mouse buttons, virtual key codes, and the event types of
// the standard mouse and key events.

#include "core/iPoints.h"
#include "components/EnumNames.h"
#include "components/Events.h"
#include "components/Sets.h"

#include <cstdint>

class TObject;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
HEARTH_ENUM_NAMES(TMouseButton, "mbLeft", "mbRight", "mbMiddle");

enum class TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
HEARTH_ENUM_NAMES(TShiftStateFlag, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble");
using TShiftState = TSet<TShiftStateFlag>;

// (Sender, Button, Shift, X, Y) with X, Y in the sender's coordinates.
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
// (Sender, Shift, X, Y)
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
// (Sender, Key, Shift): a handler may change Key; 0 means handled.
using TKeyEvent = TEvent<TObject*, uint16_t&, TShiftState>;
// (Sender, Key): the character typed, in the engine's code page; 0 means handled.
using TKeyPressEvent = TEvent<TObject*, char&>;
// (Sender, Shift, WheelDelta, MousePos in screen coordinates, Handled)
using TMouseWheelEvent = TEvent<TObject*, TShiftState, int, TPoint, bool&>;

// A mouse message as a control receives it, before the standard handling
// turns it into events. A double click arrives as mmDown for the second
// press followed at once by mmDblClick.
enum class TMouseMessageKind { mmMove, mmDown, mmUp, mmDblClick };

struct TMouseMessage {
    TMouseMessageKind Kind = TMouseMessageKind::mmMove;
    TMouseButton Button = TMouseButton::mbLeft;
    TShiftState Shift;
    // In the receiving control's coordinates.
    int32_t X = 0;
    int32_t Y = 0;
};

// A turn of the mouse wheel: 120 per notch, positive away from the user.
struct TWheelMessage {
    int32_t Delta = 0;
    TShiftState Shift;
    // The mouse position in screen coordinates.
    TPoint Pos;
};

// Virtual key codes.
constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_TAB = 9;
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_SHIFT = 16;
constexpr uint16_t VK_CONTROL = 17;
constexpr uint16_t VK_MENU = 18;
constexpr uint16_t VK_PAUSE = 19;
constexpr uint16_t VK_CAPITAL = 20;
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_SPACE = 32;
constexpr uint16_t VK_PRIOR = 33;
constexpr uint16_t VK_NEXT = 34;
constexpr uint16_t VK_END = 35;
constexpr uint16_t VK_HOME = 36;
constexpr uint16_t VK_LEFT = 37;
constexpr uint16_t VK_UP = 38;
constexpr uint16_t VK_RIGHT = 39;
constexpr uint16_t VK_DOWN = 40;
constexpr uint16_t VK_INSERT = 45;
constexpr uint16_t VK_DELETE = 46;
// '0' to '9' and 'A' to 'Z' are their ASCII codes.
constexpr uint16_t VK_NUMPAD0 = 96; // to VK_NUMPAD0 + 9
constexpr uint16_t VK_MULTIPLY = 106;
constexpr uint16_t VK_ADD = 107;
constexpr uint16_t VK_SUBTRACT = 109;
constexpr uint16_t VK_DECIMAL = 110;
constexpr uint16_t VK_DIVIDE = 111;
constexpr uint16_t VK_F1 = 112; // to VK_F1 + 11
