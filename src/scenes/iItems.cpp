/*
 * Implements the base scene item: its place in a layer, view geometry, preparing, and mouse, key,
 * focus, capture and pop-up handling. Geometry setters run through GeometryChange. It invalidates
 * the current screen rectangle deferred, applies the change, recomputes bounds from the layer's
 * world position and scale, and invalidates the new rectangle. Preparing calls the virtual
 * DoPrepareOn and DoPrepareOff with their exceptions swallowed and fires the prepared events.
 * Mouse events are converted to item coordinates, hit tested, and turned into enter, leave and
 * click hooks from the hovered and pressed state. Focus, capture and idle membership live in the
 * director.
 */
#include "scenes/iItems.h"

#include "core/Exceptions.h"
#include "components/Properties.h"
#include "imaging/iGraphics.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"
#include "scenes/iScenes.h"

#include <algorithm>
#include <cmath>

// --- TiItem ---

const TClassInfo& TiItem::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiItem>("TiItem", {
        Property("Layer", &TiItem::Layer, &TiItem::SetLayer),
        Property("Order", &TiItem::Order, &TiItem::SetOrder),
        Property("PrepareCache", &TiItem::PrepareCache, &TiItem::SetPrepareCache),
        Property("PrepareStart", &TiItem::PrepareStart, &TiItem::SetPrepareStart),
        Property("ViewSizeAuto", &TiItem::ViewSizeAuto, &TiItem::SetViewSizeAuto),
        Property("Visible", &TiItem::Visible, &TiItem::SetVisible),
        Property("ViewPositionX", &TiItem::ViewIndexed<1>, &TiItem::ViewIndexedSet<1>),
        Property("ViewPositionY", &TiItem::ViewIndexed<2>, &TiItem::ViewIndexedSet<2>),
        Property("ViewScaleX", &TiItem::ViewIndexed<3>, &TiItem::ViewIndexedSet<3>),
        Property("ViewScaleY", &TiItem::ViewIndexed<4>, &TiItem::ViewIndexedSet<4>),
        Property("ViewSizeX", &TiItem::ViewIndexed<5>, &TiItem::ViewIndexedSet<5>),
        Property("ViewSizeY", &TiItem::ViewIndexed<6>, &TiItem::ViewIndexedSet<6>),
        Property("ViewAlignHorz", &TiItem::ViewAlignHorz, &TiItem::SetViewAlignHorz),
        Property("ViewAlignVert", &TiItem::ViewAlignVert, &TiItem::SetViewAlignVert),
        Property("TagReal", &TiItem::TagReal, &TiItem::SetTagReal),
        Property("TagString", &TiItem::TagString, &TiItem::SetTagString),
        Property("OnPreparedOn", &TiItem::OnPreparedOn),
        Property("OnPreparedOff", &TiItem::OnPreparedOff),
        Property("OnPreparedRestore", &TiItem::OnPreparedRestore),
        Property("OnTouch", &TiItem::OnTouch),
        Property("OnFramePrepare", &TiItem::OnFramePrepare),
        Property("OnFrameRender", &TiItem::OnFrameRender),
    });
    return info;
}

TiItem::TiItem(TComponent* owner) : TComponent(owner) {}

TiItem::~TiItem()
{
    // Set first so that SetLayer defers its erase and skips the bounds update. Capture is released
    // before the layer is left.
    destroying_ = true;
    MouseCaptureSet(false);
    SetLayer(nullptr);
    if (prepared_) {
        prepared_ = false;
        DoPrepareOff();
    }
}

void TiItem::SetLayer(TiLayer* layer)
{
    if (layer == layer_.Get())
        return;
    if (layer_) {
        // An item that goes away is erased by the next frame, not by one
        // started from its destructor.
        Invalidate(destroying_);
        // Leaving an active layer deactivates the item first: focus and any pop-up are dropped,
        // and it leaves the director's idle list.
        if (layer_->Active())
            DoActivate(false);
        layer_->ItemRemove(this);
    }
    layer_ = layer;
    if (layer) {
        layer->ItemAdd(this);
        if (layer->Active())
            DoActivate(true);
    }
    // During destruction no bounds are computed and no new rectangle is invalidated.
    if (destroying_)
        return;
    BoundsUpdate();
    Invalidate(false);
}

void TiItem::SetOrder(int32_t order)
{
    order_ = order;
    // While loading, or without a layer, only the value is kept and nothing is reordered or
    // redrawn.
    if (IsLoading() || !layer_)
        return;
    layer_->ItemOrderSet(this, order);
    Invalidate(false);
}

void TiItem::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    Invalidate(false);
}

template <class Change>
void TiItem::GeometryChange(Change change)
{
    // Invalidating before and after the change redraws both the old and the new screen area.
    Invalidate(true);
    change();
    BoundsUpdate();
    Invalidate(false);
}

void TiItem::SetViewSizeAuto(bool value)
{
    // Turning auto size off keeps the current size. Turning it on takes the natural size at once
    // if the item is prepared.
    viewSizeAuto_ = value;
    if (!value)
        return;
    BoundsUpdate();
    Invalidate(false);
}

void TiItem::SetViewAlignHorz(TiAlignHorz value)
{
    GeometryChange([&] { alignHorz_ = value; });
}

void TiItem::SetViewAlignVert(TiAlignVert value)
{
    GeometryChange([&] { alignVert_ = value; });
}

double TiItem::GetView(int index) const
{
    // Indices 1 to 6 map to view_[0..5]: position X and Y, scale X and Y, size X and Y. Any other
    // index reads 0.
    return index >= 1 && index <= 6 ? view_[index - 1] : 0;
}

void TiItem::SetView(int index, double value)
{
    switch (index) {
    // Each case keeps the other half of its pair. For example, index 4 with value 2 sets the scale
    // to (view_[2], 2).
    case 1: ViewPositionSet(MakePointReal(value, view_[1])); break;
    case 2: ViewPositionSet(MakePointReal(view_[0], value)); break;
    case 3: ViewScaleSet(MakePointReal(value, view_[3])); break;
    case 4: ViewScaleSet(MakePointReal(view_[2], value)); break;
    case 5: ViewSizeSet(MakePointReal(value, view_[5])); break;
    case 6: ViewSizeSet(MakePointReal(view_[4], value)); break;
    default: break;
    }
}

void TiItem::ViewPairSet(int first, TiPointReal value)
{
    // An unchanged pair skips both invalidations and the bounds update.
    if (view_[first] == value.X && view_[first + 1] == value.Y)
        return;
    GeometryChange([&] {
        view_[first] = value.X;
        view_[first + 1] = value.Y;
    });
}

void TiItem::ViewPositionSet(TiPointReal position)
{
    ViewPairSet(0, position);
}

void TiItem::ViewScaleSet(TiPointReal scale)
{
    ViewPairSet(2, scale);
}

void TiItem::ViewSizeSet(TiPointReal size)
{
    ViewPairSet(4, size);
}

void TiItem::PreparedSet(bool prepared)
{
    if (prepared == prepared_)
        return;
    if (prepared) {
        // An exception from DoPrepareOn counts as failure: prepared_ stays false and no event
        // fires.
        bool ok = false;
        try {
            ok = DoPrepareOn();
        } catch (...) {
            ok = false;
        }
        prepared_ = ok;
        if (ok) {
            BoundsUpdate();
            CallSwallowed(OnPreparedOn, this);
            Invalidate(false);
        }
        return;
    }
    // Unpreparing always completes. A throwing DoPrepareOff is ignored, and prepared_ becomes
    // false.
    try {
        DoPrepareOff();
    } catch (...) {
    }
    CallSwallowed(OnPreparedOff, this);
    prepared_ = false;
    Invalidate(false);
}

void TiItem::Invalidate(bool defer)
{
    if (TiDirector* director = Director())
        director->FrameInvalidate(screenRect_, defer);
}

void TiItem::IdleSet(bool idle)
{
    if (idle == idle_)
        return;
    idle_ = idle;
    TiDirector* director = Director();
    // The director's idle list changes here only while the layer is active. DoActivate adds or
    // removes idle items when activation changes.
    if (!director || !layer_->Active())
        return;
    if (idle)
        director->IdleItemAdd(this);
    else
        director->IdleItemRemove(this);
}

void TiItem::DoPreparedRestore()
{
    if (prepared_)
        CallSwallowed(OnPreparedRestore, this);
}

void TiItem::DoActivate(bool active)
{
    // Deactivation drops focus and hides a shown pop-up before the idle list is updated.
    if (!active) {
        FocusSet(false);
        TouchHide();
    }
    TiDirector* director = Director();
    if (!idle_ || !director)
        return;
    if (active)
        director->IdleItemAdd(this);
    else
        director->IdleItemRemove(this);
}

void TiItem::DoFocus(bool) {}

void TiItem::DoCharset(TFontCharset) {}

void TiItem::DoPrepareIfContainer()
{
    if (layer_ && layer_->Prepared())
        PreparedSet(true);
}

// --- Geometry ---

TiPointReal TiItem::AlignOffset() const
{
    // Left and top alignment offset by the whole size, centre alignment by half, and anything else
    // by 0. A width of 40 gives -40 for left, -20 for centre and 0 otherwise.
    const double ax = alignHorz_ == TiAlignHorz::ihLeft     ? -view_[4]
                      : alignHorz_ == TiAlignHorz::ihCenter ? -view_[4] / 2
                                                            : 0.0;
    const double ay = alignVert_ == TiAlignVert::ivTop      ? -view_[5]
                      : alignVert_ == TiAlignVert::ivCenter ? -view_[5] / 2
                                                            : 0.0;
    return MakePointReal(ax, ay);
}

void TiItem::BoundsUpdate()
{
    // The natural size replaces the view size only while the item is prepared and only when both
    // sides are positive.
    if (viewSizeAuto_ && prepared_) {
        const TiPointReal natural = NaturalSize();
        if (natural.X > 0 && natural.Y > 0) {
            view_[4] = natural.X;
            view_[5] = natural.Y;
        }
    }
    const TiPointReal align = AlignOffset();
    TiPointReal layerPosition;
    TiPointReal layerScale{1, 1};
    if (layer_) {
        layerPosition = layer_->WorldPosition();
        layerScale = layer_->WorldScale();
    }
    // Take a layer at (100,50) with scale (2,2), and an item at view position (10,5), scale (1,1),
    // size (40,20), centred. The offset is (-20,-10), the world position (120,60), the world scale
    // (2,2), the world rectangle (80,40,80,40) and the local rectangle (-10,-5,40,20).
    worldPosition_ = MakePointReal(layerScale.X * view_[0] + layerPosition.X, layerScale.Y * view_[1] + layerPosition.Y);
    worldScale_ = MakePointReal(layerScale.X * view_[2], layerScale.Y * view_[3]);
    localRect_ = {view_[0] + view_[2] * align.X, view_[1] + view_[3] * align.Y, view_[2] * view_[4],
                  view_[3] * view_[5]};
    worldRect_ = {worldPosition_.X + worldScale_.X * align.X, worldPosition_.Y + worldScale_.Y * align.Y,
                  worldScale_.X * view_[4], worldScale_.Y * view_[5]};
    screenRect_ = RectRound(worldRect_);
}

bool TiItem::ToLocal(TiPointReal& point) const
{
    // A zero scale has no inverse, so the point is left unchanged and the callers treat the item
    // as missed.
    if (view_[2] == 0 || view_[3] == 0)
        return false;
    point = MakePointReal((point.X - view_[0]) / view_[2], (point.Y - view_[1]) / view_[3]);
    return true;
}

// --- Frames ---

void TiItem::DoFramePrepare(double)
{
    CallSwallowed(OnFramePrepare, this);
}

void TiItem::DoFrameRender()
{
    CallSwallowed(OnFrameRender, this);
}

bool TiItem::DoFrameIdle(TiCounter&)
{
    return false;
}

// --- Focus, capture, pop-up ---

bool TiItem::Focused() const
{
    const TiDirector* director = Director();
    return director && director->FocusItem() == this;
}

void TiItem::FocusSet(bool focused)
{
    TiDirector* director = Director();
    // Nothing happens without a director or when the focus already matches the request.
    if (!director || focused == Focused())
        return;
    if (focused) {
        // The previous holder loses focus first, so only one item is focused and each one gets its
        // DoFocus(false).
        if (TiItem* previous = director->FocusItem())
            previous->FocusSet(false);
        director->FocusItemSet(this);
    } else {
        director->FocusItemSet(nullptr);
    }
    try {
        DoFocus(focused);
    } catch (...) {
    }
}

bool TiItem::MouseCapture() const
{
    const TiDirector* director = Director();
    return director && director->CaptureItem() == this;
}

void TiItem::MouseCaptureSet(bool capture)
{
    TiDirector* director = Director();
    if (!director)
        return;
    // Releasing capture clears it only when this item holds it, so another item's capture is kept.
    if (capture)
        director->CaptureItemSet(this);
    else if (director->CaptureItem() == this)
        director->CaptureItemSet(nullptr);
}

void TiItem::SetMouseCursor(int16_t cursor)
{
    mouseCursor_ = cursor;
    if (TiDirector* director = Director())
        director->CursorChanged();
}

void TiItem::TouchShow(TiItem* sender)
{
    // An item already shown, or one being designed, is not shown again. The pop-up sits 10 units
    // right of and below the pointer, in layer coordinates.
    if (touched_ || IsDesigning())
        return;
    touched_ = true;
    SetVisible(true);
    if (layer_) {
        const TiPointReal mouse = layer_->MouseLocal();
        ViewPositionSet(MakePointReal(mouse.X + 10, mouse.Y + 10));
    }
    CallSwallowed(OnTouch, this, sender);
}

void TiItem::TouchFollow(TiItem*)
{
    if (!touched_ || !layer_)
        return;
    const TiPointReal mouse = layer_->MouseLocal();
    ViewPositionSet(MakePointReal(mouse.X + 10, mouse.Y + 10));
}

void TiItem::TouchHide()
{
    if (!touched_)
        return;
    SetVisible(false);
    touched_ = false;
}

// --- Mouse and keys ---

bool TiItem::DoHitTest(TiPointReal point)
{
    // imLayer items hit everywhere. Otherwise the point must lie in the half-open rectangle that
    // starts at AlignOffset and spans view_[4] by view_[5]. OnMouseHitTest may then change the
    // answer.
    bool hit = mouseMode_ == TiMouseMode::imLayer;
    if (!hit) {
        const TiPointReal align = AlignOffset();
        hit = align.X <= point.X && point.X < align.X + view_[4] && align.Y <= point.Y &&
              point.Y < align.Y + view_[5];
    }
    CallSwallowed(OnMouseHitTest, this, point, hit);
    return hit;
}

void TiItem::DoMouse(const TiMouseEvent& event)
{
    switch (event.State) {
    case TiMouseState::imsMove: CallSwallowed(OnMouseMove, this, event.Keys, event.Position); break;
    case TiMouseState::imsEnter: CallSwallowed(OnMouseEnter, this, event.Keys, event.Position); break;
    case TiMouseState::imsLeave: CallSwallowed(OnMouseLeave, this, event.Keys, event.Position); break;
    case TiMouseState::imsDown: CallSwallowed(OnMouseDown, this, event.Button, event.Keys, event.Position); break;
    case TiMouseState::imsUp: CallSwallowed(OnMouseUp, this, event.Button, event.Keys, event.Position); break;
    case TiMouseState::imsClick: CallSwallowed(OnMouseClick, this, event.Button, event.Keys, event.Position); break;
    case TiMouseState::imsDoubleClick:
        CallSwallowed(OnMouseClickDouble, this, event.Button, event.Keys, event.Position);
        break;
    case TiMouseState::imsWheel:
    case TiMouseState::imsLeaveCheck: break;
    }
}

void TiItem::DoKey(const TiKeyEvent& event)
{
    switch (event.State) {
    case TiKeyState::iksDown: CallSwallowed(OnKeyDown, this, event.CharCode, event.Char); break;
    case TiKeyState::iksUp: CallSwallowed(OnKeyUp, this, event.CharCode, event.Char); break;
    case TiKeyState::iksChar: CallSwallowed(OnKeyPress, this, event.CharCode, event.Char); break;
    }
}

// Runs an item's mouse hook with its exceptions swallowed.
static void MouseHook(TiItem* item, const TiMouseEvent& event, TiMouseState state)
{
    // A copy carries the new state, so the caller's event is not changed.
    TiMouseEvent own = event;
    own.State = state;
    try {
        item->DoMouse(own);
    } catch (...) {
    }
}

void TiItem::MouseLeaveNow(const TiMouseEvent& event)
{
    hovered_ = false;
    // Leaving forgets pressed buttons, so an up after coming back in produces no click.
    std::fill(std::begin(pressed_), std::end(pressed_), false);
    MouseHook(this, event, TiMouseState::imsLeave);
}

bool TiItem::MouseInput(TiMouseEvent event)
{
    if (!ToLocal(event.Position))
        return false;
    bool hit = false;
    try {
        // A pointer outside the clip skips the hit test, but imLayer items hit anyway, and so does
        // the capture item on the capture pass.
        hit = (!event.OutsideClip && DoHitTest(event.Position)) || mouseMode_ == TiMouseMode::imLayer ||
              (event.CapturePass && MouseCapture());
    } catch (...) {
    }
    const bool leaving = event.State == TiMouseState::imsLeave || event.State == TiMouseState::imsLeaveCheck;
    // Non-leave events take this branch, and so does any event on a disabled item, which then does
    // nothing. This means a disabled item never gets a leave.
    if (!leaving || !mouseEnabled_) {
        if (mouseEnabled_ && mouseActive_ && hit) {
            const int button = int(event.Button);
            // Enter is raised before the move hook of the event that brought the pointer in.
            if (event.State == TiMouseState::imsMove && !hovered_) {
                hovered_ = true;
                MouseHook(this, event, TiMouseState::imsEnter);
            }
            if (event.State == TiMouseState::imsDown)
                pressed_[button] = true;
            // A click needs a down and then an up with the same button on this item, and it fires
            // before the up hook.
            if (event.State == TiMouseState::imsUp && pressed_[button]) {
                pressed_[button] = false;
                MouseHook(this, event, TiMouseState::imsClick);
            }
            if (event.State == TiMouseState::imsDown)
                FocusSet(true);
            MouseHook(this, event, event.State);
        }
    } else if (hovered_ && (!hit || event.Covered || event.State == TiMouseState::imsLeave)) {
        MouseLeaveNow(event);
    }
    // Reports that the event was taken only for an enabled, opaque item that was hit.
    return hit && mouseOpaque_ && mouseEnabled_;
}

bool TiItem::CursorAt(TiPointReal point, int16_t& cursor, bool outsideClip)
{
    if (!ToLocal(point))
        return false;
    bool hit = false;
    try {
        // Outside the clip, only imLayer items can claim the cursor, and inactive items never do.
        hit = DoHitTest(point) && !(outsideClip && mouseMode_ != TiMouseMode::imLayer);
    } catch (...) {
    }
    if (!hit || !mouseActive_)
        return false;
    cursor = mouseCursor_;
    return true;
}

bool TiItem::KeyInput(const TiKeyEvent& event)
{
    // Every enabled item reports the key as taken, even when no handler is set or DoKey throws.
    if (!keyEnabled_)
        return false;
    try {
        DoKey(event);
    } catch (...) {
    }
    return true;
}
