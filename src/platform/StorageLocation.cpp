#include "platform/StorageLocation.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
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

const QString kAsideMark = QStringLiteral(".damaged-");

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

QString StorageLocation::cacheDirectory()
{
    if (!root().isEmpty())
        return root() + QStringLiteral("/cache");
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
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
    // Only a plain file: a link's mode would be its target's, and a folder's is left as it is.
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink())
        QFile::setPermissions(path, kOwnerReadWrite);
}

QString StorageLocation::moveAside(const QString& path, const QStringList& companionSuffixes)
{
    const QString stem = QStringLiteral("%1%2%3")
                             .arg(path, kAsideMark,
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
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
    makeFilePrivate(aside);
    for (const QString& suffix : companionSuffixes)
        makeFilePrivate(aside + suffix);
    removeAsideCopies(path, companionSuffixes, aside);
    return aside;
}

void StorageLocation::removeAsideCopies(const QString& path, const QStringList& companionSuffixes,
                                        const QString& keep)
{
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    const QStringList copies = folder.entryList({file.fileName() + kAsideMark + QLatin1Char('*')},
                                                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : copies) {
        const QString copy = folder.filePath(name);
        const bool kept = !keep.isEmpty()
            && (copy == keep || std::any_of(companionSuffixes.cbegin(), companionSuffixes.cend(),
                                            [&](const QString& suffix) { return copy == keep + suffix; }));
        if (kept)
            continue;
        const QFileInfo info(copy);
        // A link goes itself; what it points to is not ours.
        if (info.isDir() && !info.isSymLink())
            QDir(copy).removeRecursively();
        else
            QFile::remove(copy);
    }
}
