/*
 * Drives a control's window the way the window system would, with synthetic Qt mouse and key
 * events. Each event carries the program's clock time and is sent synchronously to the top-level
 * QWindow, so the toolkit's own dispatch picks the target widget. SendKeys parses the toolkit's
 * portable key text and checks every key before sending any. SendText turns each character into a
 * press and release carrying that character. SaveControlPicture grabs a widget, or part of it,
 * into a PNG file.
 */
#include "platform/TourInput.h"

#include "platform/Clocks.h"
#include "platform/Widgets.h"
#include "platform/WinControls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace {

// Events carry the program's clock, so that what the toolkit decides from
// their times (double clicks) follows a tour's clock too.
quint64 EventTime()
{
    return static_cast<quint64>(
        std::chrono::duration_cast<std::chrono::milliseconds>(ClockNow().time_since_epoch()).count());
}

QWindow* WindowOf(TWinControl* control, QPoint& inWindow, QPoint local)
{
    QWidget* widget = WidgetOf(control);
    QWidget* top = widget->window();
    // Forces the native window to exist, so windowHandle below returns a window rather than null.
    top->winId(); // the window exists from now on
    // The point is mapped into the top-level widget, because the event goes to that window and not
    // to the control's widget.
    inWindow = widget->mapTo(top, local);
    return top->windowHandle();
}

void SendMouse(TWinControl* control, QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QPoint inWindow;
    QWindow* window = WindowOf(control, inWindow, QPoint(x, y));
    const QPoint global = WidgetOf(control)->mapToGlobal(QPoint(x, y));
    // The local and window positions are both top-level coordinates, since the receiver is the
    // window. The global position comes from the control's widget.
    QMouseEvent event(type, QPointF(inWindow), QPointF(inWindow), QPointF(global), button, buttons,
                      Qt::NoModifier);
    event.setTimestamp(EventTime());
    // Delivered synchronously, so the stack event is finished with before the function returns.
    QCoreApplication::sendEvent(window, &event);
}

void SendKey(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent event(type, key, modifiers, text);
    event.setTimestamp(EventTime());
    QCoreApplication::sendEvent(window, &event);
}

// What a key types, for the keys that type something.
QString TextOf(int key, Qt::KeyboardModifiers modifiers)
{
    // With Ctrl, Alt or Meta held, no text is produced, so a shortcut is not also typed.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        break;
    }
    // Printable ASCII only. Qt's letter codes are the upper-case characters, so the text is
    // lowered unless Shift is held: Key_A without Shift types "a".
    if (key >= 0x20 && key < 0x7F) {
        const QString typed{QChar(key)};
        return modifiers & Qt::ShiftModifier ? typed : typed.toLower();
    }
    return {};
}

} // namespace

void UseOffscreenWindowSystem()
{
    // The last argument overwrites any value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void HoldToolkitStill()
{
    QApplication::setCursorFlashTime(0);
}

void CallFromLoop(std::function<void()> call)
{
    // A zero-delay single shot runs once the event loop starts processing.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(call));
}

void SendMouseMove(TWinControl* control, int x, int y)
{
    SendMouse(control, QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
}

void SendMouseClick(TWinControl* control, int x, int y)
{
    SendMouse(control, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    // The release reports no buttons held, because the left button has just come up.
    SendMouse(control, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

bool SendKeys(TWinControl* control, const std::string& keys)
{
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
    // Everything is checked before any event is sent, so text with an unknown key sends nothing at
    // all.
    if (sequence.isEmpty())
        return false;
    for (int i = 0; i < sequence.count(); ++i)
        if (sequence[i].key() == Qt::Key_unknown)
            return false;
    QPoint ignored;
    QWindow* window = WindowOf(control, ignored, QPoint());
    for (int i = 0; i < sequence.count(); ++i) {
        const int key = sequence[i].key();
        const Qt::KeyboardModifiers modifiers = sequence[i].keyboardModifiers();
        SendKey(window, QEvent::KeyPress, key, modifiers, TextOf(key, modifiers));
        // Only the press carries text; the release carries none.
        SendKey(window, QEvent::KeyRelease, key, modifiers, QString());
    }
    return true;
}

void SendText(TWinControl* control, const std::string& text)
{
    QPoint ignored;
    QWindow* window = WindowOf(control, ignored, QPoint());
    for (const QChar character : QString::fromUtf8(text)) {
        // Letters use their upper-case code as the key and Shift only when upper case. 'a' gives
        // key 'A' with no modifiers and text "a"; 'B' gives key 'B' with Shift.
        const int key = character.isLetter() ? character.toUpper().unicode() : character.unicode();
        const Qt::KeyboardModifiers modifiers = character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        SendKey(window, QEvent::KeyPress, key, modifiers, QString(character));
        SendKey(window, QEvent::KeyRelease, key, modifiers, QString());
    }
}

std::string SaveControlPicture(TWinControl* control, const TRect& area, const std::string& fileName)
{
    QWidget* widget = WidgetOf(control);
    // A zero or negative width or height means the whole widget.
    const QRect part = area.Width > 0 && area.Height > 0 ? QRect(area.Left, area.Top, area.Width, area.Height)
                                                         : widget->rect();
    // grab renders the widget afresh, and the conversion drops any alpha channel before writing.
    const QImage picture = widget->grab(part).toImage().convertToFormat(QImage::Format_RGB888);
    QImageWriter writer(QString::fromStdString(fileName), "png");
    // On failure the writer's own message is returned; success returns an empty string.
    if (!writer.write(picture))
        return writer.errorString().toStdString();
    return {};
}
