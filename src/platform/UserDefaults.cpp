#include "platform/UserDefaults.h"

#include "platform/StorageLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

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
{
    StorageLocation::ensurePrivateDirectory(QFileInfo(path).absolutePath());
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    StorageLocation::makeFilePrivate(path);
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
    if (instance)
        instance->synchronize();
    instance.reset(new UserDefaults(defaultsPath()));
}

QVariant UserDefaults::value(const QString& key) const
{
    return m_settings->value(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant stored = m_settings->value(key);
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
    return m_settings->contains(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    synchronize();
}

void UserDefaults::remove(const QString& key)
{
    m_settings->remove(key);
    synchronize();
}

void UserDefaults::synchronize()
{
    // The folder may have been removed or loosened since the last write.
    StorageLocation::ensurePrivateDirectory(QFileInfo(filePath()).absolutePath());
    // QSettings replaces the file atomically and keeps the mode of the one it replaces: start
    // from an owner-only file so no copy is ever readable by others.
    if (!QFileInfo::exists(filePath())) {
        QFile file(filePath());
        file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    m_settings->sync();
    StorageLocation::makeFilePrivate(filePath());
}

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}
