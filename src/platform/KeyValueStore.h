#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <memory>

// A named persistent store: a memory tier over an SQLite file in the data folder. Values are
// QVariants (texts, numbers, QVariantMaps of archived records) written with QDataStream.
class KeyValueStore {
public:
    // The store of that name, shared within the process. A file that cannot be opened or read
    // (corrupt, not a database, another table, a folder in its place) is moved aside and an empty
    // store takes its place, with one warning. Null when no store can be had there at all.
    static std::shared_ptr<KeyValueStore> open(const QString& name);
    // Deletes the store's file, with the copies of its damaged files, and forgets its memory tier.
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
    // Empties the store; the copies of its damaged files, which hold what it held, go too.
    bool removeAllObjects();

private:
    struct OpenResult {
        std::shared_ptr<KeyValueStore> store;
        bool damaged = false;  // the file is there but unusable: moving it aside will help
        QString problem;
    };

    KeyValueStore(const QString& name, const QString& path, const QString& connection);
    static OpenResult openFile(const QString& name, const QString& path);
    // An invalid error when every row was read.
    QSqlError load();

    QString m_name;
    QString m_path;
    QString m_connection;
    QHash<QString, QVariant> m_memory;
};
