#pragma once
// The widget behind a windowed control. Private to the platform layer.
//
// TWidgetLink ties one control to its widget: it watches the widget's events
// (mouse, keys, wheel, focus, geometry, visibility, closing, activation) and
// turns them into the control's messages; it receives the messages posted to
// the control's handle; it keeps the control's update region and paints it
// when the queue runs empty or on Update.

#include "platform/Controls.h"
#include "platform/Messages.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

class TWinControl;
class QHelpEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QWheelEvent;

class TWidgetLink : public QObject {
public:
    // host: the widget is our own plain widget, drawn by the control;
    // otherwise a toolkit widget that draws and handles input itself.
    TWidgetLink(TWinControl* control, QWidget* widget, bool host);
    ~TWidgetLink() override;

    TWinControl* Control() const { return control_; }
    QWidget* Widget() const { return widget_; }
    bool Host() const { return host_; }
    TWindowId Handle() const { return handle_; }

    void Invalidate(const QRegion& region);
    void Validate(const QRegion& region);
    const QRegion& Pending() const { return pending_; }
    // Paints the update region now.
    void PaintPending();
    // The host widget's paint event.
    void Paint(QPaintEvent* event);

    // Treats a child widget's mouse input (the viewport of a list, the edit
    // field of a combo box) as the widget's own.
    void WatchChild(QWidget* child);

    // Sets the widget's cursor from the control (or the child) under the mouse.
    void ShowCursorOf(TControl* control);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void customEvent(QEvent* event) override;

private:
    bool MouseEvent(QWidget* source, QMouseEvent* event);
    bool KeyEvent(QKeyEvent* event);
    bool WheelEvent(QWheelEvent* event);
    // Shows the hint of the control under the mouse (when it shows hints).
    void ShowHint(QHelpEvent* event);
    void RequestPaint();

    TWinControl* control_;
    QPointer<QWidget> widget_;
    bool host_;
    TWindowId handle_;
    QRegion pending_;
    QList<QPointer<QWidget>> children_;
    bool paintRequested_ = false;
};

// Our own plain widget: the control paints it.
class THostWidget : public QWidget {
public:
    explicit THostWidget(TWidgetLink* link = nullptr) : link_(link) {}
    void SetLink(TWidgetLink* link) { link_ = link; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TWidgetLink* link_;
};

QWidget* WidgetOf(const TWinControl* control);
// The control a widget belongs to (the widget's or its nearest ancestor's).
TWinControl* ControlOfWidget(const QWidget* widget);

// Input conversions.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
uint16_t VirtualKeyOf(const QKeyEvent* event);
