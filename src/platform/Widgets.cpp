/*
 * Ties each windowed control to its widget through one TWidgetLink. A global hash maps each widget
 * to its link, so ControlOfWidget can walk up widget parents to find the owning control. The link
 * filters the widget's events, and the mouse events of watched children, into control messages,
 * dividing positions by the widget's scale and running each handler through RunHandler. Painting
 * is deferred. Invalidate collects a pending region in widget pixels and posts a single
 * low-priority event. customEvent then paints that region. A host widget's paint event renders the
 * control into an image at the control's own pixel size and draws it scaled up.
 */
#include "platform/Widgets.h"

#include "platform/Application.h"
#include "platform/CanvasDevices.h"
#include "platform/CursorShapes.h"
#include "platform/Forms.h"
#include "platform/MouseTracking.h"
#include "platform/PixelScales.h"
#include "platform/QtBridge.h"
#include "platform/WinControls.h"
#include "platform/WindowHandles.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace {

QHash<const QWidget*, TWidgetLink*>& Links()
{
    // Filled in each link's constructor and emptied in its destructor; a widget maps to at most
    // one link.
    static QHash<const QWidget*, TWidgetLink*> links;
    return links;
}

QEvent::Type PaintRequestType()
{
    // Registered once, so every link posts and recognises the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TMouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        // Any other button, including none on a move, is reported as the left one.
        return TMouseButton::mbLeft;
    }
}

} // namespace

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier)
        shift.Include(TShiftStateFlag::ssShift);
    if (modifiers & Qt::AltModifier)
        shift.Include(TShiftStateFlag::ssAlt);
    if (modifiers & Qt::ControlModifier)
        shift.Include(TShiftStateFlag::ssCtrl);
    if (buttons & Qt::LeftButton)
        shift.Include(TShiftStateFlag::ssLeft);
    if (buttons & Qt::RightButton)
        shift.Include(TShiftStateFlag::ssRight);
    if (buttons & Qt::MiddleButton)
        shift.Include(TShiftStateFlag::ssMiddle);
    return shift;
}

uint16_t VirtualKeyOf(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Keypad digits become numeric-pad codes: keypad 5 gives VK_NUMPAD0 + 5. Plain digits and
    // letters pass through unchanged, because Qt's codes for them are the same ASCII values the
    // virtual-key codes use.
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<uint16_t>(VK_NUMPAD0 + (key - Qt::Key_0));
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<uint16_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return keypad ? VK_ADD : 0xBB;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : 0xBD;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : 0xBE;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : 0xBF;
    case Qt::Key_Comma: return 0xBC;
    // 0 means no virtual key, and KeyEvent relies on that to skip key-down and key-up routing.
    default: return 0;
    }
}

// --- THostWidget ---

void THostWidget::paintEvent(QPaintEvent* event)
{
    // The link is cleared in the link's destructor, so a paint arriving afterwards draws nothing.
    if (link_)
        link_->Paint(event);
}

// --- TWidgetLink ---

TWidgetLink::TWidgetLink(TWinControl* control, QWidget* widget, bool host)
    : control_(control), widget_(widget), host_(host), handle_(RegisterWindowHandle(this))
{
    // Registered before anything else, so lookups from the widget work as soon as events can
    // arrive.
    Links().insert(widget, this);
    widget->installEventFilter(this);
    // A host widget is painted in full by the control, so no background is cleared. Mouse tracking
    // delivers moves with no button held. It takes no focus until SetFocus grants some.
    if (host) {
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
        widget->setAttribute(Qt::WA_NoSystemBackground);
        widget->setMouseTracking(true);
        widget->setFocusPolicy(Qt::NoFocus);
    }
}

TWidgetLink::~TWidgetLink()
{
    UnregisterWindowHandle(handle_);
    // widget_ is a QPointer and is null when Qt has already deleted the widget, for example
    // together with its parent.
    if (widget_) {
        Links().remove(widget_);
        widget_->removeEventFilter(this);
        for (const QPointer<QWidget>& child : children_) {
            if (child)
                child->removeEventFilter(this);
        }
        // The host is unlinked before deletion, so no paint event during deletion reaches this
        // dying link.
        if (auto* host = dynamic_cast<THostWidget*>(widget_.data()))
            host->SetLink(nullptr);
        // The link owns its widget and deletes it.
        delete widget_.data();
    }
}

QWidget* WidgetOf(const TWinControl* control)
{
    return control ? control->Link().Widget() : nullptr;
}

TWinControl* ControlOfWidget(const QWidget* widget)
{
    // Walks up the parents, so a toolkit-made child inside a control, such as a viewport, resolves
    // to that control.
    for (; widget; widget = widget->parentWidget()) {
        const auto found = Links().constFind(widget);
        if (found != Links().constEnd())
            return (*found)->Control();
    }
    return nullptr;
}

void TWidgetLink::Invalidate(const QRegion& region)
{
    // The region arrives in control pixels, is scaled to widget pixels and clipped to the widget.
    // Anything wholly outside queues nothing.
    const QRegion inside = ScaledUp(region, WidgetScale(widget_)) & widget_->rect();
    if (inside.isEmpty())
        return;
    pending_ += inside;
    RequestPaint();
}

void TWidgetLink::Validate(const QRegion& region)
{
    // Only removes from the region; no paint request is posted.
    pending_ -= ScaledUp(region, WidgetScale(widget_));
}

void TWidgetLink::RequestPaint()
{
    // Coalesces invalidations: at most one request is in flight, and customEvent clears the flag.
    if (paintRequested_)
        return;
    paintRequested_ = true;
    // Like a paint message: delivered after everything else that is waiting.
    QCoreApplication::postEvent(this, new QEvent(PaintRequestType()), Qt::LowEventPriority);
}

void TWidgetLink::PaintPending()
{
    if (pending_.isEmpty())
        return;
    // Copied and cleared before painting, so invalidations made while painting queue up afresh.
    const QRegion region = pending_;
    pending_ = QRegion();
    // A hidden widget simply drops what was pending.
    if (!widget_->isVisible())
        return;
    // Host widgets repaint synchronously, because Update means paint now. Toolkit widgets only
    // schedule an update.
    if (host_)
        widget_->repaint(region);
    else
        widget_->update(region);
}

void TWidgetLink::Paint(QPaintEvent* event)
{
    // What this event paints is no longer pending, whoever triggered it.
    pending_ -= event->region();
    // The control paints in its own pixels; a scaled window shows each of
    // them as a block with hard edges, and so does a screen whose pixel
    // ratio the toolkit scales by: never a smoothed picture.
    const int scale = WidgetScale(widget_);
    // The image is the control's size, not the widget's: a 200x100 widget at scale 2 gives a
    // 100x50 image.
    auto device = std::make_unique<TImageDevice>(ScaledDown(widget_->size(), scale),
                                                 ScaledDown(event->region(), scale));
    TImageDevice& image = *device;
    {
        TDeviceCanvas canvas(std::move(device));
        RunHandler([&] { control_->PaintHandler(canvas); });
        QPainter painter(widget_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setClipRegion(event->region());
        painter.scale(scale, scale);
        painter.drawImage(image.Offset(), image.Image());
    }
}

void TWidgetLink::customEvent(QEvent* event)
{
    if (event->type() == PaintRequestType()) {
        // Cleared before painting, so an invalidation made by the paint handler posts a new
        // request.
        paintRequested_ = false;
        PaintPending();
    } else if (event->type() == TPostedMessageEvent::EventType()) {
        // Copied so the handler works on its own message rather than the event's.
        TMessage message = static_cast<TPostedMessageEvent*>(event)->Message;
        RunHandler([&] { control_->Dispatch(message); });
    }
}

void TWidgetLink::ShowHint(QHelpEvent* event)
{
    const int scale = WidgetScale(widget_);
    // The position is brought down to control pixels to find the windowless child under the mouse,
    // falling back to the control itself.
    TControl* control =
        control_->ControlAtPos(MakePoint(DivideDown(event->pos().x(), scale), DivideDown(event->pos().y(), scale)));
    if (!control)
        control = control_;
    // The short hint: the text before the first "|".
    const std::string hint = control->Hint().substr(0, control->Hint().find('|'));
    // Hides any showing tooltip when there is nothing to show.
    if (control->ShowHint() && !hint.empty())
        QToolTip::showText(event->globalPos(), ToQString(hint), widget_);
    else
        QToolTip::hideText();
}

void TWidgetLink::ShowCursorOf(TControl* control)
{
    // The child's cursor wins, then the control's, and the toolkit default only when both are
    // crDefault.
    TCursor cursor = control ? control->Cursor() : crDefault;
    if (cursor == crDefault)
        cursor = control_->Cursor();
    if (cursor == crDefault)
        widget_->unsetCursor();
    else
        widget_->setCursor(CursorShape(cursor, WidgetScale(widget_)));
}

void TWidgetLink::WatchChild(QWidget* child)
{
    if (!child)
        return;
    // Held as QPointer so the destructor skips children Qt has already deleted.
    children_.append(child);
    child->installEventFilter(this);
}

bool TWidgetLink::MouseEvent(QWidget* source, QMouseEvent* event)
{
    TMouseMessage message;
    // Any other event type reaching here is treated as a move.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        message.Kind = TMouseMessageKind::mmDown;
        break;
    case QEvent::MouseButtonDblClick:
        message.Kind = TMouseMessageKind::mmDblClick;
        break;
    case QEvent::MouseButtonRelease:
        message.Kind = TMouseMessageKind::mmUp;
        break;
    default:
        message.Kind = TMouseMessageKind::mmMove;
        break;
    }
    message.Button = ButtonOf(event->button());
    message.Shift = ShiftOf(event->modifiers(), event->buttons());
    // A child's position is mapped into the widget's coordinates before scaling.
    QPoint local = event->position().toPoint();
    if (source != widget_)
        local = source->mapTo(widget_, local);
    const int scale = WidgetScale(widget_);
    message.X = DivideDown(local.x(), scale);
    message.Y = DivideDown(local.y(), scale);
    const QPoint global = widget_->mapToGlobal(local);
    // The handler may destroy the widget. On release, tracking runs after the handler and only if
    // the guard shows the widget still exists.
    QPointer<QWidget> guard = widget_.data();
    if (message.Kind != TMouseMessageKind::mmUp)
        TrackMouse(widget_, global);
    RunHandler([&] { control_->RouteMouse(message); });
    if (message.Kind == TMouseMessageKind::mmUp && guard)
        TrackMouse(guard, global);
    // A host widget consumes its input; a toolkit widget still gets the event and handles it
    // itself.
    return host_;
}

bool TWidgetLink::KeyEvent(QKeyEvent* event)
{
    // The key is passed by reference, and a handler that sets it to 0 has handled it.
    uint16_t key = VirtualKeyOf(event);
    const TShiftState shift = ShiftOf(event->modifiers(), Qt::NoButton);
    bool handled = false;
    RunHandler([&] {
        if (event->type() == QEvent::KeyPress) {
            if (key != 0)
                control_->RouteKeyDown(key, shift);
            // Handled when a key-down handler zeroed a key that had a virtual-key code.
            handled = key == 0 && VirtualKeyOf(event) != 0;
            const std::string text = FromQString(event->text());
            // Single-byte text of code 8 or above is routed as a key press, and setting typed to 0
            // swallows it.
            if (!handled && text.size() == 1 && static_cast<unsigned char>(text[0]) >= 8) {
                char typed = text[0];
                control_->RouteKeyPress(typed);
                handled = typed == 0;
            }
        } else if (key != 0) {
            control_->RouteKeyUp(key, shift);
            handled = key == 0;
        }
    });
    // Host widgets always consume keys; toolkit widgets only when a handler swallowed the key.
    return handled || host_;
}

bool TWidgetLink::WheelEvent(QWheelEvent* event)
{
    TWheelMessage message;
    // Vertical movement if any, otherwise horizontal, so a sideways wheel still scrolls.
    message.Delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    message.Shift = ShiftOf(event->modifiers(), event->buttons());
    message.Pos = EngineScreenPoint(event->globalPosition().toPoint(), widget_);
    // Toolkit widgets scroll themselves, so the wheel is not routed for them.
    if (!host_)
        return false;
    RunHandler([&] { control_->WheelMessage(message); });
    return true;
}

bool TWidgetLink::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (watched != widget_) {
        // A watched child: its mouse counts (its keys reach the widget
        // first, which passes them on).
        auto* child = qobject_cast<QWidget*>(watched);
        // For watched children only mouse events count; everything else passes through.
        if (!mouse || !child || !children_.contains(child))
            return false;
        return MouseEvent(child, static_cast<QMouseEvent*>(event));
    }
    if (mouse)
        return MouseEvent(widget_, static_cast<QMouseEvent*>(event));
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(static_cast<QKeyEvent*>(event));
    case QEvent::Wheel:
        return WheelEvent(static_cast<QWheelEvent*>(event));
    case QEvent::Leave:
        // Only leaving a top-level window counts as the mouse leaving the program's windows.
        if (widget_->isWindow())
            TrackMouseOutside();
        return false;
    case QEvent::ToolTip:
        ShowHint(static_cast<QHelpEvent*>(event));
        // Tooltip events are always consumed, whether a hint was shown or hidden.
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        RunHandler([&] { control_->WidgetFocus(event->type() == QEvent::FocusIn); });
        return false;
    case QEvent::Move:
    case QEvent::Resize: {
        // The geometry is in widget pixels; WidgetMoved scales it down to control pixels.
        const QRect geometry = widget_->geometry();
        RunHandler([&] { control_->WidgetMoved(geometry.x(), geometry.y(), geometry.width(), geometry.height()); });
        return false;
    }
    case QEvent::Show:
    case QEvent::Hide:
        RunHandler([&] { control_->WidgetShown(event->type() == QEvent::Show); });
        return false;
    case QEvent::Close:
        // For forms, the close event is ignored and consumed, and WindowCloseRequest decides what
        // happens.
        if (auto* form = dynamic_cast<TCustomForm*>(control_)) {
            event->ignore();
            RunHandler([&] { form->WindowCloseRequest(); });
            return true;
        }
        return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (auto* form = dynamic_cast<TCustomForm*>(control_))
            RunHandler([&] { form->WindowActivated(event->type() == QEvent::WindowActivate); });
        return false;
    default:
        return false;
    }
}
