#include "platform/LocalResourceCopy.h"

#include "platform/StorageLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool holds(const QFileInfo& info, const QByteArray& bytes)
{
    return info.isFile() && !info.isSymLink() && info.size() == bytes.size() && readAll(info.filePath()) == bytes;
}

// Why the copies' folder cannot be used; empty once it exists and can. Existing folders are only
// looked at, never changed.
QString copiesFolderProblem(const QString& cache, const QString& folder)
{
    for (const QString& path : {cache, folder}) {
        // The copies' own folder as a link would take the copies somewhere else.
        if (path == folder && QFileInfo(path).isSymLink())
            return QStringLiteral("%1 is a link").arg(path);
        QString problem = StorageLocation::folderProblem(path);
        if (problem.isEmpty() && !StorageLocation::ensurePrivateDirectory(path))
            problem = QStringLiteral("%1 cannot be made").arg(path);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes through a link to its target, which may be anywhere: whatever is not a
    // plain file goes first, a link itself and not what it points to.
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        const bool removed =
            info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (!removed)
            return false;
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.setPermissions(kOwnerReadWrite)
        && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

QString LocalResourceCopy::pathFor(const QString& resource)
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning("LocalResourceCopy: cannot read %s", qPrintable(resource));
        return {};
    }
    const QByteArray bytes = source.readAll();
    const QString cache = StorageLocation::cacheDirectory();
    const QString folder = cache + QStringLiteral("/resources");
    // A folder that cannot be used stays so from play to play: told once, not on each.
    static QString reported;
    if (const QString problem = copiesFolderProblem(cache, folder); !problem.isEmpty()) {
        if (reported != folder)
            qWarning("LocalResourceCopy: the cache folder %s cannot be used: %s", qPrintable(folder),
                     qPrintable(problem));
        reported = folder;
        return {};
    }
    reported.clear();
    // One flat folder: ":/voice/a.mp3" is "voice-a.mp3", so no name can lead out of it.
    QString name = QDir::cleanPath(resource.mid(1));
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    name.replace(u'/', u'-');
    if (name.isEmpty() || name.startsWith(u'.'))
        return {};
    const QString path = folder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    if (holds(info, bytes)) {
        if ((info.permissions() & kModeBits) != kOwnerReadWrite && !QFile::setPermissions(path, kOwnerReadWrite))
            return {};
        return path;
    }
    if (!writeAtomically(path, bytes)) {
        qWarning("LocalResourceCopy: cannot write %s", qPrintable(path));
        return {};
    }
    return path;
}
