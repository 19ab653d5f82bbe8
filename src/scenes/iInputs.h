#pragma once
// The input of the scene engine: the mouse and key events the director makes
// from the display's window messages and routes through the active layers to
// the items, and the handler types items publish for them.

#include "core/iPoints.h"
#include "components/EnumNames.h"
#include "components/Events.h"
#include "components/Sets.h"

#include <cstdint>

class TiItem;
class TiLayer;

enum class TiMouseButton { imbNone, imbLeft, imbMiddle, imbRight };
HEARTH_ENUM_NAMES(TiMouseButton, "imbNone", "imbLeft", "imbMiddle", "imbRight");

// The mouse buttons and modifier keys held during an event.
enum class TiMouseKey { imkLeft, imkMiddle, imkRight, imkShift, imkControl, imkAlt };
HEARTH_ENUM_NAMES(TiMouseKey, "imkLeft", "imkMiddle", "imkRight", "imkShift", "imkControl", "imkAlt");
using TiMouseKeys = TSet<TiMouseKey>;

// imItem: the item takes the events over its own rectangle; imLayer: every
// event that reaches its layer, wherever the pointer is.
enum class TiMouseMode { imItem, imLayer };
HEARTH_ENUM_NAMES(TiMouseMode, "imItem", "imLayer");

// What a mouse event reports. A leave check is the pass before every move
// that tells hovered items the pointer is no longer theirs.
enum class TiMouseState : uint8_t {
    imsMove,
    imsEnter,
    imsLeave,
    imsDown,
    imsUp,
    imsClick,
    imsDoubleClick,
    imsWheel,
    imsLeaveCheck
};

// A mouse event on its way through layers and items. Position is in frame
// coordinates at the director, in layer coordinates inside a layer and in
// item coordinates when an item handles it.
struct TiMouseEvent {
    TiMouseState State = TiMouseState::imsMove;
    TiMouseButton Button = TiMouseButton::imbNone;
    TiPointReal Position;
    TiMouseKeys Keys;
    // Signed, in the platform's wheel units (120 a notch).
    double WheelDelta = 0;
    // An item above already took the event.
    bool Covered = false;
    // The pointer lies outside the layer's clip rectangle.
    bool OutsideClip = false;
    // This pass is for the capture item only.
    bool CapturePass = false;
};

enum class TiKeyState : uint8_t { iksDown, iksUp, iksChar };

struct TiKeyEvent {
    TiKeyState State = TiKeyState::iksDown;
    // The virtual key (down, up) or the character code (character).
    uint16_t CharCode = 0;
    // The low byte of CharCode.
    char Char = 0;
    TiMouseKeys Keys;
};

// (Item, Button, Keys, Position): down, up, click, double click.
using TiMouseActionEvent = TEvent<TiItem*, TiMouseButton, TiMouseKeys, TiPointReal>;
// (Item, Keys, Position): move, enter, leave.
using TiMouseMoveEvent = TEvent<TiItem*, TiMouseKeys, TiPointReal>;
// (Item, Position, hit): a handler may change hit.
using TiMouseHitTestEvent = TEvent<TiItem*, TiPointReal, bool&>;
// (Item, CharCode, Char)
using TiKeyActionEvent = TEvent<TiItem*, uint16_t, char>;
// (item, sender): a pop-up item shown at the pointer for sender.
using TiItemTouchEvent = TEvent<TiItem*, TiItem*>;
// (layer, sender): a pop-up layer shown at the pointer for sender.
using TiLayerTouchEvent = TEvent<TiLayer*, TiItem*>;
