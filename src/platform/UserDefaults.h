#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

// Small per-user settings (INI file in the config folder, owner-only).
class UserDefaults {
public:
    static UserDefaults& standard();
    // Reopens the standard defaults at the current StorageLocation (tests, restarts).
    static void reload();

    QVariant value(const QString& key) const;
    // The value as text; a null QString when the key is absent or does not hold a text or number.
    QString stringForKey(const QString& key) const;
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void synchronize();

    QString filePath() const;

private:
    explicit UserDefaults(const QString& path);
    std::unique_ptr<QSettings> m_settings;
};
