#include "platform/StorageLocation.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace {

QString& root()
{
    static QString directory;
    return directory;
}

constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerAll =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

QString StorageLocation::dataDirectory()
{
    if (!root().isEmpty())
        return root();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString StorageLocation::configDirectory()
{
    if (!root().isEmpty())
        return root();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

void StorageLocation::setRoot(const QString& directory)
{
    root() = directory.isEmpty() ? QString() : QDir::cleanPath(QDir(directory).absolutePath());
}

QString StorageLocation::folderProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (!info.isDir())
        return QStringLiteral("%1 is not a folder").arg(path);
    if (info.ownerId() != uint(geteuid()))
        return QStringLiteral("%1 belongs to another user").arg(path);
    if (info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther))
        return QStringLiteral("other users may write into %1").arg(path);
    return {};
}

bool StorageLocation::ensurePrivateDirectory(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    const QFileInfo info(folder);
    if (info.exists() || info.isSymLink()) {
        // Someone else's folder keeps its mode; it is only used when it is safe as it stands.
        const QString problem = folderProblem(folder);
        if (!problem.isEmpty())
            qWarning().noquote() << QStringLiteral("StorageLocation: not used: %1").arg(problem);
        return problem.isEmpty();
    }
    // Parents get the usual mode; the folder itself is made owner-only from the start, so it is
    // never briefly open to others.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    if (QDir(info.absolutePath()).mkdir(info.fileName(), kOwnerAll))
        return true;
    // Made meanwhile by someone else: the same rule as for any folder found.
    return QFileInfo(folder).isDir() && folderProblem(folder).isEmpty();
}

void StorageLocation::makeFilePrivate(const QString& path)
{
    if (QFile::exists(path))
        QFile::setPermissions(path, kOwnerReadWrite);
}

QString StorageLocation::moveAside(const QString& path, const QStringList& companionSuffixes)
{
    const QString stem = QStringLiteral("%1.damaged-%2")
                             .arg(path, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
    QString aside = stem;
    for (int attempt = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++attempt)
        aside = QStringLiteral("%1-%2").arg(stem).arg(attempt);
    // QDir::rename moves a directory as well as a file.
    if (!QDir().rename(path, aside))
        return {};
    for (const QString& suffix : companionSuffixes) {
        // A companion left behind (an SQLite journal) would be applied to the fresh file.
        if (QFileInfo::exists(path + suffix) && !QDir().rename(path + suffix, aside + suffix))
            QFile::remove(path + suffix);
    }
    return aside;
}
