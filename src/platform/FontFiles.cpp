/*
 * Registers font files with the toolkit's application font database from their bytes. For each
 * file it keeps a stack of the ids it received, so repeated registrations of one file are undone
 * one at a time, latest first. Files are keyed by their absolute native path, so different
 * spellings of the same file share one stack.
 */
#include "platform/FontFiles.h"

#include "core/Files.h"
#include "platform/QtBridge.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <map>

namespace {

// Registrations by file (absolute native path), the latest last.
std::map<QString, std::vector<int>>& Registrations()
{
    static std::map<QString, std::vector<int>> registrations;
    return registrations;
}

QString Key(const std::string& fileName)
{
    // A relative name is resolved against the current directory, so "a.ttf" and "./a.ttf" give the
    // same key.
    return QFileInfo(ToQString(NativePath(fileName))).absoluteFilePath();
}

} // namespace

int AddFontResource(const std::string& fileName)
{
    QFile file(Key(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The font is registered from the bytes already read, not from the path; a negative id means
    // the toolkit rejected them.
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    if (id < 0)
        return 0;
    // An id is pushed only after success, so a failed add leaves nothing to remove.
    Registrations()[Key(fileName)].push_back(id);
    return static_cast<int>(QFontDatabase::applicationFontFamilies(id).size());
}

bool RemoveFontResource(const std::string& fileName)
{
    const auto found = Registrations().find(Key(fileName));
    if (found == Registrations().end() || found->second.empty())
        return false;
    // The latest id is removed first, and the key is erased once its stack is empty.
    QFontDatabase::removeApplicationFont(found->second.back());
    found->second.pop_back();
    if (found->second.empty())
        Registrations().erase(found);
    return true;
}

std::vector<std::string> FontResourceFamilies(const std::string& fileName)
{
    std::vector<std::string> families;
    const auto found = Registrations().find(Key(fileName));
    if (found == Registrations().end() || found->second.empty())
        return families;
    // Only the latest registration of the file is asked for its families.
    for (const QString& family : QFontDatabase::applicationFontFamilies(found->second.back()))
        families.push_back(FromQString(family));
    return families;
}
