/*
 * Keeps the process-wide table from window handles to receiving objects and delivers posted
 * messages as custom events. RegisterWindowHandle hands out handles counting up from 0x10000, and
 * UnregisterWindowHandle removes one. HandleReceiver and PostWindowMessage look handles up, and
 * every access holds the table's mutex. PostWindowMessage wraps the message in a
 * TPostedMessageEvent that the toolkit queues for the receiver.
 */
#include "platform/Messages.h"

#include "platform/WindowHandles.h"

#include <QCoreApplication>
#include <QObject>

#include <mutex>
#include <unordered_map>

namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<TWindowId, QObject*> receivers;
    // Each registration takes the next number, so a handle is not handed out twice.
    TWindowId next = 0x10000;
};

HandleTable& Handles()
{
    static HandleTable* table = new HandleTable; // outlives every window, whatever the exit order
    return *table;
}

} // namespace

TPostedMessageEvent::TPostedMessageEvent(const TMessage& message) : QEvent(EventType()), Message(message) {}

QEvent::Type TPostedMessageEvent::EventType()
{
    // Registered once, on first call, so every event of this class carries the same type id.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TWindowId RegisterWindowHandle(QObject* receiver)
{
    HandleTable& table = Handles();
    std::lock_guard guard(table.lock);
    const TWindowId handle = table.next++;
    table.receivers[handle] = receiver;
    return handle;
}

QObject* HandleReceiver(TWindowId handle)
{
    HandleTable& table = Handles();
    std::lock_guard guard(table.lock);
    const auto found = table.receivers.find(handle);
    return found == table.receivers.end() ? nullptr : found->second;
}

void UnregisterWindowHandle(TWindowId handle)
{
    HandleTable& table = Handles();
    std::lock_guard guard(table.lock);
    table.receivers.erase(handle);
}

bool PostWindowMessage(TWindowId window, uint32_t msg, intptr_t wParam, intptr_t lParam)
{
    HandleTable& table = Handles();
    // Posting under the lock: the receiver cannot be destroyed meanwhile,
    // because it leaves the table (under the same lock) before it goes.
    std::lock_guard guard(table.lock);
    const auto found = table.receivers.find(window);
    if (found == table.receivers.end())
        return false;
    TMessage message;
    message.Msg = msg;
    message.WParam = wParam;
    message.LParam = lParam;
    // The toolkit takes ownership of the posted event and deletes it after delivery.
    QCoreApplication::postEvent(found->second, new TPostedMessageEvent(message));
    return true;
}
