#pragma once
// Window handles: every windowed control's widget gets a number that any
// thread may post messages to. Private to the platform layer.

#include "platform/Messages.h"

#include <QEvent>

class QObject;

// A message posted to a window, delivered as an event to its receiver.
class TPostedMessageEvent : public QEvent {
public:
    explicit TPostedMessageEvent(const TMessage& message);
    static QEvent::Type EventType();
    TMessage Message;
};

// Gives the receiver a new handle.
TWindowId RegisterWindowHandle(QObject* receiver);
// The receiver of a handle, or null (user-interface thread).
QObject* HandleReceiver(TWindowId handle);
// After this no message reaches the receiver through the handle.
void UnregisterWindowHandle(TWindowId handle);
