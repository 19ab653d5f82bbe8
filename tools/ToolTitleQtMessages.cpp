/*
 * Routes Qt messages through one handler that is installed once per process. Warnings and worse go
 * to the calling thread's innermost collector, and everything else goes to the handler that was
 * there before. Collectors nest, each restoring the one it replaced.
 */
#include "ToolTitleQtMessages.h"

#include <QString>
#include <QtGlobal>

#include <mutex>

namespace {

thread_local std::vector<std::string>* tCollected = nullptr;
QtMessageHandler gPrevious = nullptr;

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (tCollected && type != QtDebugMsg && type != QtInfoMsg) {
        tCollected->push_back(message.toStdString());
        return;
    }
    if (gPrevious)
        gPrevious(type, context, message);
}

} // namespace

TQtMessages::TQtMessages() : outer_(tCollected)
{
    static std::once_flag installed;
    std::call_once(installed, [] { gPrevious = qInstallMessageHandler(Collect); });
    tCollected = &messages_;
}

TQtMessages::~TQtMessages()
{
    tCollected = outer_;
}
