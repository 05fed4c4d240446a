#include "platform/UserDefaults.h"

#include "platform/StorageLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtDebug>

namespace {

std::unique_ptr<UserDefaults>& standardInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

QString defaultsPath()
{
    return QDir(StorageLocation::configDirectory()).filePath(QStringLiteral("shebao.ini"));
}

} // namespace

UserDefaults::UserDefaults(const QString& path)
    : m_path(path)
{
    if (!StorageLocation::ensurePrivateDirectory(QFileInfo(path).absolutePath())) {
        qWarning("UserDefaults: the settings hold for this run only");
        return;
    }
    StorageLocation::makeFilePrivate(path);
    if (!usable(path))
        moveAside(path, QStringLiteral("not a readable and writable file"));
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // A malformed file (FormatError) needs nothing: QSettings keeps the lines it could read and
    // rewrites the file whole at the next write. One it cannot read at all would never be written
    // either, and every start would be the first one.
    if (m_settings->status() == QSettings::AccessError) {
        m_settings.reset();
        moveAside(path, QStringLiteral("cannot be read"));
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
}

bool UserDefaults::usable(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() || (info.isFile() && info.isReadable() && info.isWritable());
}

void UserDefaults::moveAside(const QString& path, const QString& problem)
{
    const QString aside = StorageLocation::moveAside(path);
    if (aside.isNull())
        qWarning().noquote() << QStringLiteral("UserDefaults: %1 %2 and cannot be moved aside").arg(path, problem);
    else
        qWarning().noquote() << QStringLiteral("UserDefaults: %1 %2; moved to %3, starting empty").arg(path, problem, aside);
}

UserDefaults& UserDefaults::standard()
{
    auto& instance = standardInstance();
    if (!instance)
        instance.reset(new UserDefaults(defaultsPath()));
    return *instance;
}

void UserDefaults::reload()
{
    auto& instance = standardInstance();
    // Every write is synchronised at once, so dropping the old one first loses nothing and lets
    // the new one read the file afresh, as a restart would.
    instance.reset();
    instance.reset(new UserDefaults(defaultsPath()));
}

QVariant UserDefaults::value(const QString& key) const
{
    return m_settings ? m_settings->value(key) : m_unsaved.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant stored = value(key);
    switch (stored.typeId()) {
    case QMetaType::QString:
        return stored.toString();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(stored.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(stored.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = stored.toDouble();
        if (!qIsFinite(number))
            return {};
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return {};
    }
}

bool UserDefaults::contains(const QString& key) const
{
    return m_settings ? m_settings->contains(key) : m_unsaved.contains(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    if (!keepsFile()) {
        m_unsaved.insert(key, value);
        return;
    }
    m_settings->setValue(key, value);
    writeFile();
}

void UserDefaults::remove(const QString& key)
{
    if (!keepsFile()) {
        m_unsaved.remove(key);
        return;
    }
    m_settings->remove(key);
    writeFile();
}

void UserDefaults::synchronize()
{
    if (keepsFile())
        writeFile();
}

void UserDefaults::removeDamagedCopies()
{
    // Nothing is touched in a folder that may not hold the file.
    if (keepsFile())
        StorageLocation::removeAsideCopies(m_path, {});
}

bool UserDefaults::keepsFile()
{
    if (!m_settings)
        return false;
    // The folder may have been removed or loosened since the last write. Every write is synced at
    // once, so the settings have nothing pending that they could still write there.
    if (StorageLocation::ensurePrivateDirectory(QFileInfo(m_path).absolutePath()))
        return true;
    const QStringList keys = m_settings->allKeys();
    for (const QString& key : keys)
        m_unsaved.insert(key, m_settings->value(key));
    m_settings.reset();
    qWarning("UserDefaults: the settings hold for this run only");
    return false;
}

void UserDefaults::writeFile()
{
    // QSettings replaces the file atomically and keeps the mode of the one it replaces: start
    // from an owner-only file so no copy is ever readable by others.
    if (!QFileInfo::exists(m_path)) {
        QFile file(m_path);
        file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    m_settings->sync();
    StorageLocation::makeFilePrivate(m_path);
}

QString UserDefaults::filePath() const
{
    return m_path;
}
