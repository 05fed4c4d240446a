#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

// A named persistent store: a memory tier over an SQLite file in the data folder. Values are
// QVariants (texts, numbers, QVariantMaps of archived records) written with QDataStream.
class KeyValueStore {
public:
    // The store of that name, shared within the process; null when its file cannot be opened
    // (unreadable, corrupt, not a database).
    static std::shared_ptr<KeyValueStore> open(const QString& name);
    // Deletes the store's file and forgets its memory tier.
    static bool deleteStoreFile(const QString& name);
    static QString filePath(const QString& name);
    // Forgets every memory tier and closes the files, as a process end would (tests).
    static void closeAll();

    ~KeyValueStore();

    bool containsKey(const QString& key) const;
    // An invalid QVariant when the key is absent or its stored value cannot be read.
    QVariant objectForKey(const QString& key) const;
    bool setObject(const QVariant& value, const QString& key);
    bool removeObjectForKey(const QString& key);
    bool removeAllObjects();

private:
    KeyValueStore(const QString& name, const QString& connection);
    bool load();

    QString m_name;
    QString m_connection;
    QHash<QString, QVariant> m_memory;
};
