#include "platform/LocalResourceCopy.h"

#include "platform/StorageLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool holds(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && info.size() == bytes.size() && readAll(path) == bytes;
}

bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    StorageLocation::makeFilePrivate(path);
    return true;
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
    const QString folder = StorageLocation::cacheDirectory() + QStringLiteral("/resources");
    if (!StorageLocation::ensurePrivateDirectory(StorageLocation::cacheDirectory())
        || !StorageLocation::ensurePrivateDirectory(folder)) {
        qWarning("LocalResourceCopy: the cache folder %s cannot be used", qPrintable(folder));
        return {};
    }
    // One flat folder: ":/voice/a.mp3" is "voice-a.mp3", so no name can lead out of it.
    QString name = QDir::cleanPath(resource.mid(1));
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    name.replace(u'/', u'-');
    if (name.isEmpty() || name.startsWith(u'.'))
        return {};
    const QString path = folder + QLatin1Char('/') + name;
    if (holds(path, bytes))
        return path;
    if (!writeAtomically(path, bytes)) {
        qWarning("LocalResourceCopy: cannot write %s", qPrintable(path));
        return {};
    }
    return path;
}
