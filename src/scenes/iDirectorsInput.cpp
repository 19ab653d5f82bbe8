// The director's input: window messages of the display made into mouse and
// key events, routed through the capture item and the active layers from
// the top down; Tab navigation; the cursor under the pointer; the list of
// playing videos.
#include "scenes/iDirectors.h"

#include "scenes/iDisplays.h"
#include "scenes/iItems.h"

#include <algorithm>
#include <utility>

// A forced cursor wins even while the mouse is off. Otherwise 0 means no cursor choice, returned
// when the mouse is off, when the point falls outside the scene, or when no visible layer gives a
// cursor.
int16_t TiDirector::CursorAt(TiPointReal point) const
{
    if (forcedCursor_ != 0)
        return forcedCursor_;
    // ViewToScene works on a copy, so `point` stays in view coordinates for the layers. The
    // converted value only decides whether the point is in the scene.
    TiPointReal scene = point;
    if (!mouseEnabled_ || !ViewToScene(scene))
        return 0;
    int16_t cursor = 0;
    // The last entry of layers_ is the topmost layer. The first visible layer that reports a
    // cursor decides it, so layers below never override one above.
    for (auto at = layers_.rbegin(); at != layers_.rend(); ++at) {
        if ((*at)->Visible() && (*at)->CursorAt(point, cursor))
            return cursor;
    }
    return 0;
}

void TiDirector::CursorChanged()
{
    // Without a display, a cursor change has nowhere to go and is dropped.
    if (display_)
        display_->CursorUpdate();
}

// --- Input ---

static TiMouseKeys MouseKeysOf(TShiftState shift)
{
    TiMouseKeys keys;
    // Each shift flag present sets its mouse key. Flags not in this table are dropped.
    const std::pair<TShiftStateFlag, TiMouseKey> pairs[] = {
        {TShiftStateFlag::ssLeft, TiMouseKey::imkLeft},       {TShiftStateFlag::ssMiddle, TiMouseKey::imkMiddle},
        {TShiftStateFlag::ssRight, TiMouseKey::imkRight},     {TShiftStateFlag::ssShift, TiMouseKey::imkShift},
        {TShiftStateFlag::ssCtrl, TiMouseKey::imkControl},    {TShiftStateFlag::ssAlt, TiMouseKey::imkAlt},
    };
    for (const auto& [flag, key] : pairs) {
        if (shift.Contains(flag))
            keys.Include(key);
    }
    return keys;
}

static TiMouseButton MouseButtonOf(TMouseButton button)
{
    switch (button) {
    case TMouseButton::mbLeft: return TiMouseButton::imbLeft;
    case TMouseButton::mbRight: return TiMouseButton::imbRight;
    case TMouseButton::mbMiddle: return TiMouseButton::imbMiddle;
    }
    // Any button not listed above maps to imbNone.
    return TiMouseButton::imbNone;
}

// A window position: signed 16-bit coordinates.
static TiPointReal MessagePoint(int32_t x, int32_t y)
{
    // Only the low 16 bits are kept, read as signed, so positions left of or above the window come
    // out negative. For example, an x of 0xFFFF becomes -1.
    return MakePointReal(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void TiDirector::MouseMessage(const TMouseMessage& message)
{
    if (!mouseEnabled_)
        return;
    TiMouseEvent event;
    switch (message.Kind) {
    case TMouseMessageKind::mmMove: event.State = TiMouseState::imsMove; break;
    case TMouseMessageKind::mmDown: event.State = TiMouseState::imsDown; break;
    case TMouseMessageKind::mmUp: event.State = TiMouseState::imsUp; break;
    case TMouseMessageKind::mmDblClick: event.State = TiMouseState::imsDoubleClick; break;
    }
    // A move carries no button, so Button keeps its default for moves.
    if (message.Kind != TMouseMessageKind::mmMove)
        event.Button = MouseButtonOf(message.Button);
    event.Keys = MouseKeysOf(message.Shift);
    event.Position = MessagePoint(message.X, message.Y);
    MouseInput(event);
}

void TiDirector::MouseMessage(const TWheelMessage& message, const TPoint& position)
{
    if (!mouseEnabled_)
        return;
    TiMouseEvent event;
    event.State = TiMouseState::imsWheel;
    // The wheel delta is cut to 16 bits as well.
    event.WheelDelta = static_cast<int16_t>(message.Delta);
    event.Keys = MouseKeysOf(message.Shift);
    event.Position = MessagePoint(position.X, position.Y);
    MouseInput(event);
}

void TiDirector::MouseLeaveMessage()
{
    if (!mouseEnabled_)
        return;
    TiMouseEvent event;
    event.State = TiMouseState::imsLeave;
    // The notice carries no position: the pointer left where it was last.
    event.Position = mousePosition_;
    MouseInput(event);
}

void TiDirector::KeyMessage(TiKeyState state, uint16_t code, TShiftState shift)
{
    TiKeyEvent event;
    event.State = state;
    event.CharCode = code;
    // Char is the low byte of the code. For KeyDown and KeyUp that is the key code; for KeyPress
    // it is the character.
    event.Char = static_cast<char>(code & 0xFF);
    event.Keys = MouseKeysOf(shift);
    KeyInput(event);
}

// The layers that take input, topmost first, each asked while it is still
// active (handlers may hide scenes); visit returns true to stop.
template <class Visit>
static bool LayersFromTop(const std::vector<TiLayer*>& layers, Visit visit)
{
    // An index is used instead of iterators because a handler may change the list while it runs.
    // Each index is checked against the current size, so slots past a shrunken end are skipped
    // rather than read.
    for (int i = int(layers.size()) - 1; i >= 0; --i) {
        if (i >= int(layers.size()))
            continue;
        TiLayer* layer = layers[size_t(i)];
        if (layer->Visible() && visit(layer))
            return true;
    }
    return false;
}

void TiDirector::MouseInput(TiMouseEvent event)
{
    if (!mouseEnabled_)
        return;
    // The position is stored before the scene test, so a later leave event reports the last
    // position even when it lay outside the scene.
    mousePosition_ = event.Position;
    TiPointReal scene = event.Position;
    if (!ViewToScene(scene))
        return;
    // capture_ is read again on each pass, since a handler may change or clear the capture item. A
    // capture item without a layer handles nothing.
    const auto capturePass = [this](TiMouseEvent pass) {
        TiItem* capture = capture_;
        if (!capture || !capture->Layer())
            return false;
        pass.CapturePass = true;
        return capture->Layer()->MouseInput(pass);
    };
    // A move first sends a leave check to the capture item and then to every visible layer without
    // stopping. Covered builds up as the check goes down, so lower layers learn that something
    // above already holds the pointer.
    if (event.State == TiMouseState::imsMove) {
        TiMouseEvent check = event;
        check.State = TiMouseState::imsLeaveCheck;
        check.Covered = capturePass(check);
        LayersFromTop(layers_, [&](TiLayer* layer) {
            if (layer->MouseInput(check))
                check.Covered = true;
            return false;
        });
    }
    // The real event starts uncovered. If the capture item's layer handles it, it ends there;
    // otherwise it goes down the layers until one handles it.
    event.Covered = false;
    if (capturePass(event))
        return;
    LayersFromTop(layers_, [&](TiLayer* layer) { return layer->MouseInput(event); });
}

void TiDirector::KeyInput(const TiKeyEvent& event)
{
    if (!keysEnabled_)
        return;
    // A Tab key-down is used for focus navigation and never reaches the focus item. The Shift key
    // state is passed on as FocusNext's forward argument.
    if (event.State == TiKeyState::iksDown && event.CharCode == VK_TAB) {
        FocusNext(event.Keys.Contains(TiMouseKey::imkShift));
        return;
    }
    if (TiItem* focus = focus_)
        focus->KeyInput(event);
}

void TiDirector::FocusNext(bool forward)
{
    TiItem* focus = focus_;
    const auto own = focus ? std::find(layers_.begin(), layers_.end(), focus->Layer()) : layers_.end();
    const int count = LayerCount();
    const auto find = [&](int index, TiItem* from) {
        TiLayer* layer = layers_[size_t(index)];
        return layer->Visible() && layer->FocusFind(from, forward);
    };
    // With no focus item, or when its layer is not in the list, the layers are searched from one
    // end, all of them from their start.
    if (own == layers_.end()) {
        for (int k = 0; k < count; ++k) {
            if (find(forward ? k : count - 1 - k, nullptr))
                return;
        }
        return;
    }
    // The focus item's layer from the item on, then the layers beyond it,
    // then from the far end round to the focus item's layer again.
    const int at = int(own - layers_.begin());
    if (find(at, focus))
        return;
    const int step = forward ? 1 : -1;
    // For example, with 4 layers, the focus in layer 1, and forward set, layer 1 is searched from
    // the focus item, then layers 2 and 3.
    for (int i = at + step; i >= 0 && i < count; i += step) {
        if (find(i, nullptr))
            return;
    }
    // The scan then wraps from the far end up to the focus layer itself, searched again from its
    // start. Continuing the example, layers 0 and 1 are searched, so items before the focus item
    // in its own layer are reached last.
    for (int i = forward ? 0 : count - 1; i != at + step; i += step) {
        if (find(i, nullptr))
            return;
    }
}

TiItem* TiDirector::FocusItem() const
{
    return focus_;
}

void TiDirector::FocusItemSet(TiItem* item)
{
    // Only the pointer changes; no item is told about it.
    focus_ = item;
}

void TiDirector::CaptureItemSet(TiItem* item)
{
    capture_ = item;
}

TiItem* TiDirector::CaptureItem() const
{
    return capture_;
}

void TiDirector::VideoAdd(TiItem* video)
{
    // A video already in the list is not added twice.
    if (std::find(videos_.begin(), videos_.end(), video) == videos_.end())
        videos_.push_back(video);
}

void TiDirector::VideoRemove(TiItem* video)
{
    // This removes every occurrence of the video; a video that is absent leaves the list as it
    // was.
    std::erase(videos_, video);
}
