#pragma once
// Real mouse, wheel and key events for tests: each is delivered to the
// top-level window the way the window system delivers it, so the toolkit
// picks the widget under the point, keeps the button-down grab, and the
// platform layer routes the message to windowless controls, tracks enter and
// leave and fires the events. Positions are in the given control's client
// coordinates. Header-only.

#include "platform/WinControls.h"
#include "platform/Widgets.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace input_detail {

inline QWindow* WindowOf(TWinControl* control, QPoint& inWindow, QPoint local)
{
    QWidget* widget = WidgetOf(control);
    QWidget* top = widget->window();
    top->winId(); // the window exists from now on
    inWindow = widget->mapTo(top, local);
    return top->windowHandle();
}

inline void SendMouse(TWinControl* control, QEvent::Type type, int x, int y, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QPoint inWindow;
    QWindow* window = WindowOf(control, inWindow, QPoint(x, y));
    const QPoint global = WidgetOf(control)->mapToGlobal(QPoint(x, y));
    QMouseEvent event(type, QPointF(inWindow), QPointF(inWindow), QPointF(global), button, buttons,
                      modifiers);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace input_detail

inline void MouseMove(TWinControl* control, int x, int y, Qt::MouseButtons buttons = Qt::NoButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    input_detail::SendMouse(control, QEvent::MouseMove, x, y, Qt::NoButton, buttons, modifiers);
}

inline void MousePress(TWinControl* control, int x, int y, Qt::MouseButton button = Qt::LeftButton,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    input_detail::SendMouse(control, QEvent::MouseButtonPress, x, y, button, button, modifiers);
}

inline void MouseRelease(TWinControl* control, int x, int y, Qt::MouseButton button = Qt::LeftButton,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    input_detail::SendMouse(control, QEvent::MouseButtonRelease, x, y, button, Qt::NoButton, modifiers);
}

// Move there, press and release.
inline void MouseClick(TWinControl* control, int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    MouseMove(control, x, y);
    MousePress(control, x, y, button);
    MouseRelease(control, x, y, button);
}

// A double click as the window system delivers it: a click, then the second
// press, the double-click event and the release.
inline void MouseDoubleClick(TWinControl* control, int x, int y)
{
    MouseClick(control, x, y);
    MousePress(control, x, y);
    input_detail::SendMouse(control, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    MouseRelease(control, x, y);
}

// A wheel turn of delta (120 per notch) with the mouse at (x, y).
inline void MouseWheel(TWinControl* control, int x, int y, int delta,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QPoint inWindow;
    QWindow* window = input_detail::WindowOf(control, inWindow, QPoint(x, y));
    const QPoint global = WidgetOf(control)->mapToGlobal(QPoint(x, y));
    QWheelEvent event(QPointF(inWindow), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}

// A key pressed (and released) in the control's window; text is what it types.
inline void KeyDown(TWinControl* control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = QString())
{
    QPoint ignored;
    QWindow* window = input_detail::WindowOf(control, ignored, QPoint());
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(window, &event);
}

inline void KeyUp(TWinControl* control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QPoint ignored;
    QWindow* window = input_detail::WindowOf(control, ignored, QPoint());
    QKeyEvent event(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(window, &event);
}

inline void KeyStroke(TWinControl* control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      const QString& text = QString())
{
    KeyDown(control, key, modifiers, text);
    KeyUp(control, key, modifiers);
}

// What the window of a control shows now, painted afresh (client area).
inline QImage Snapshot(TWinControl* control)
{
    return WidgetOf(control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
