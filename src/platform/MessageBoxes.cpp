/*
 * Turns a message-box request into an answer. MessageBox converts code-page texts to UTF-8 and
 * passes them to MessageBoxUtf8, which bundles texts, flags and owner into a request. An installed
 * handler answers that request; otherwise a modal toolkit dialog does. The dialog takes its icon
 * from the flags' second hex digit and its buttons from the lowest digit, and the pressed button
 * is mapped back to an ID* answer.
 */
#include "platform/MessageBoxes.h"

#include "platform/QtBridge.h"
#include "platform/WindowHandles.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace {

TMessageBoxHandler& Handler()
{
    // Created on first use and empty until SetMessageBoxHandler installs one; every later call
    // sees the same object.
    static TMessageBoxHandler handler;
    return handler;
}

QMessageBox::Icon IconOf(uint32_t flags)
{
    // Only bits 0xF0 choose the icon, so MB_ICONQUESTION | MB_YESNO (0x24) gives Question; any
    // other value there shows no icon.
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;
};

ButtonSet ButtonsOf(uint32_t flags)
{
    // The low four bits pick the buttons; MB_OK and unknown values give a single Ok. The second
    // member is what Escape presses: Cancel where present, otherwise Abort or No.
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    case MB_ABORTRETRYIGNORE:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort};
    case MB_YESNOCANCEL:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel};
    case MB_YESNO:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    case MB_RETRYCANCEL:
        return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok, QMessageBox::Ok};
    }
}

// Any value not listed, Cancel included, reads as IDCANCEL.
int AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Abort:
        return IDABORT;
    case QMessageBox::Retry:
        return IDRETRY;
    case QMessageBox::Ignore:
        return IDIGNORE;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

int ShowDialog(const TMessageBoxRequest& request)
{
    const ButtonSet set = ButtonsOf(request.Flags);
    // An unknown or zero handle, or a receiver that is not a widget, falls back to the active
    // window; the box is parented to that widget's top-level window, or to none.
    QWidget* owner = qobject_cast<QWidget*>(HandleReceiver(request.Owner));
    if (!owner)
        owner = QApplication::activeWindow();
    QWidget* window = owner ? owner->window() : nullptr;
    QMessageBox box(IconOf(request.Flags), Utf8ToQString(request.Caption), Utf8ToQString(request.Text),
                    set.buttons, window);
    box.setEscapeButton(set.escape);
    // A box must never end up behind a window that stays on top (the
    // starter), with or without a window manager to keep it above.
    if (window && (window->windowFlags() & Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The zero-delay shot runs once exec() has started its loop and the box is shown, bringing it
    // to the front; being tied to box, it is dropped if the box is gone first.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    return AnswerOf(box.exec());
}

} // namespace

void SetMessageBoxHandler(TMessageBoxHandler handler)
{
    Handler() = std::move(handler);
}

int MessageBoxUtf8(const std::string& text, const std::string& caption, uint32_t flags, TWindowId owner)
{
    const TMessageBoxRequest request{text, caption, flags, owner};
    // An installed handler answers in place of the dialog, so nothing blocks.
    if (Handler())
        return Handler()(request);
    return ShowDialog(request);
}

int MessageBox(const std::string& text, const std::string& caption, uint32_t flags, TWindowId owner)
{
    return MessageBoxUtf8(CodePageToUtf8(text), CodePageToUtf8(caption), flags, owner);
}
