#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

// Small per-user settings (INI file in the config folder, owner-only). A file that cannot be read
// or written at all (a folder in its place, no access) is moved aside for a fresh one, so its keys
// are not lost again at every start; one with malformed lines keeps the lines that could be read.
// Nothing is read from or written into a folder that may not hold the file (another user's, or one
// that others may write into): the settings then hold for this run only.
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
    // Removes the copies that damage left of the file; they may hold an ended session's values.
    void removeDamagedCopies();

    QString filePath() const;

private:
    explicit UserDefaults(const QString& path);
    static bool usable(const QString& path);
    static void moveAside(const QString& path, const QString& problem);
    // Whether the file is still kept; once its folder is refused, the values move to memory.
    bool keepsFile();
    void writeFile();

    QString m_path;
    std::unique_ptr<QSettings> m_settings;  // null once the folder was refused
    QVariantMap m_unsaved;  // the values while there is no file
};
