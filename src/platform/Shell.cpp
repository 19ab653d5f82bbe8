/*
 * Turns a shell open request into a plan, then carries it out on the desktop. PlanShellRequest
 * only inspects the request and the file system and launches nothing, so the decision can be
 * checked on its own. Addresses are tried first, then the file is resolved against the folder and
 * must exist. An executable file is started with its split parameters, and anything else is opened
 * as a document. InstallDesktopShell registers a handler that runs the plan through
 * QDesktopServices or QProcess.
 */
#include "platform/Shell.h"

#include "core/CodePages.h"
#include "core/Files.h"
#include "platform/QtBridge.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

bool IsAddress(const std::string& text)
{
    // Schemes match ignoring ASCII case, and only the four listed count as addresses.
    const std::string lower = LowerCaseAscii(text);
    for (const char* scheme : {"http://", "https://", "mailto:", "ftp://"}) {
        if (lower.starts_with(scheme))
            return true;
    }
    return false;
}

QString Native(const std::string& name)
{
    return ToQString(NativePath(name));
}

} // namespace

std::vector<std::string> SplitParameters(const std::string& parameters)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inQuotes = false;
    bool any = false;
    // A quote toggles quoting, and two quotes inside quotes give one literal quote. any lets a
    // bare "" become an empty argument. Input `a "b c" "" d""e` gives a, "b c", an empty argument,
    // and "de".
    for (size_t i = 0; i < parameters.size(); ++i) {
        const char c = parameters[i];
        if (c == '"') {
            if (inQuotes && i + 1 < parameters.size() && parameters[i + 1] == '"') {
                current += '"';
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
            any = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (any)
                arguments.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        arguments.push_back(current);
    return arguments;
}

TShellAction PlanShellRequest(const TShellRequest& request)
{
    TShellAction action;
    // An empty file name returns the action as constructed.
    if (request.File.empty())
        return action;
    if (IsAddress(request.File)) {
        action.Kind = TShellAction::TKind::skOpenAddress;
        action.Target = request.File;
        return action;
    }
    const QString folder = request.Folder.empty() ? QString() : Native(request.Folder);
    QString path = Native(request.File);
    // Only a relative file is resolved against the folder; an absolute file ignores it.
    if (QFileInfo(path).isRelative() && !folder.isEmpty())
        path = QDir(folder).filePath(path);
    const QFileInfo file(path);
    // A file that does not exist also returns the action as constructed, with Target still empty.
    if (!file.exists())
        return action;
    action.Target = FromQString(file.absoluteFilePath());
    // Only an executable regular file is started. Directories and other files are opened as
    // documents.
    if (file.isFile() && file.isExecutable()) {
        action.Kind = TShellAction::TKind::skStartProgram;
        action.Arguments = SplitParameters(request.Parameters);
        // The program runs in the given folder when there is one, otherwise in the folder that
        // holds it.
        action.Folder = folder.isEmpty() ? FromQString(file.absolutePath()) : FromQString(QDir(folder).absolutePath());
    } else {
        action.Kind = TShellAction::TKind::skOpenDocument;
    }
    return action;
}

void InstallDesktopShell()
{
    SetShellOpenHandler([](const TShellRequest& request) {
        const TShellAction action = PlanShellRequest(request);
        switch (action.Kind) {
        case TShellAction::TKind::skOpenAddress:
            return QDesktopServices::openUrl(QUrl(ToQString(action.Target)));
        case TShellAction::TKind::skOpenDocument:
            return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(action.Target)));
        case TShellAction::TKind::skStartProgram: {
            QStringList arguments;
            for (const std::string& argument : action.Arguments)
                arguments << ToQString(argument);
            // The program is started detached and not waited for; the result only says whether it
            // started.
            return QProcess::startDetached(ToQString(action.Target), arguments, ToQString(action.Folder));
        }
        case TShellAction::TKind::skNothing:
            break;
        }
        return false;
    });
}
