#include "platform/SingleInstance.h"

#include "platform/QtBridge.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString LockFile(const std::string& name, const std::string& folder)
{
    QString path = Utf8ToQString(name);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QByteArray key = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(24);
    QString where = Utf8ToQString(folder);
    if (where.isEmpty())
        where = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (where.isEmpty())
        where = QDir::tempPath();
    QDir().mkpath(where);
    return QDir(where).filePath(QStringLiteral("hearth-%1.lock").arg(QString::fromLatin1(key)));
}

} // namespace

TSingleInstance::TSingleInstance(const std::string& name, const std::string& folder)
{
    const QByteArray path = QFile::encodeName(LockFile(name, folder));
    file_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file_ < 0)
        return; // no lock: count as another copy running
    // Alone with the name: the first. Either way keep a shared hold, so
    // that copies started later learn that this one runs.
    first_ = ::flock(file_, LOCK_EX | LOCK_NB) == 0;
    if (::flock(file_, LOCK_SH) != 0)
        first_ = false;
}

TSingleInstance::~TSingleInstance()
{
    Release();
}

void TSingleInstance::Release()
{
    if (file_ >= 0)
        ::close(file_);
    file_ = -1;
}
