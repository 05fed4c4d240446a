#include "platform/KeyValueStore.h"

#include "platform/StorageLocation.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtDebug>

namespace {

// First byte of every stored value; a value of another format reads as absent.
constexpr quint8 kValueFormat = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

QHash<QString, std::shared_ptr<KeyValueStore>>& registry()
{
    // Touch Qt Sql's own connection list first so it outlives this one at process exit.
    static const bool sqlReady = (QSqlDatabase::connectionNames(), true);
    Q_UNUSED(sqlReady);
    static QHash<QString, std::shared_ptr<KeyValueStore>> stores;
    return stores;
}

bool validName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"."
        && name != u"..";
}

QByteArray encode(const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    stream << kValueFormat << value;
    return bytes;
}

QVariant decode(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(kStreamVersion);
    quint8 format = 0;
    stream >> format;
    if (stream.status() != QDataStream::Ok || format != kValueFormat)
        return {};
    QVariant value;
    stream >> value;
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return {};
    return value;
}

void closeConnection(const QString& connection)
{
    if (connection.isEmpty() || !QSqlDatabase::contains(connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Files SQLite keeps beside a database; they belong to it and move with it.
const QStringList kCompanionSuffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// A store another process holds locked is busy, not damaged: it must never be moved aside.
bool isTransient(const QSqlError& error)
{
    static const QStringList busyCodes = {QStringLiteral("5"), QStringLiteral("6")};  // SQLITE_BUSY, SQLITE_LOCKED
    return busyCodes.contains(error.nativeErrorCode());
}

QString uniqueConnectionName(const QString& name)
{
    static quint64 counter = 0;
    return QStringLiteral("shebao.kv.%1.%2").arg(name).arg(++counter);
}

} // namespace

std::shared_ptr<KeyValueStore> KeyValueStore::open(const QString& name)
{
    if (!validName(name))
        return nullptr;
    // Keyed by file, so a store opened after the data folder moved is the one in the new folder.
    const QString path = filePath(name);
    auto& stores = registry();
    if (const auto found = stores.constFind(path); found != stores.constEnd())
        return *found;

    static bool cleanupRegistered = false;
    if (!cleanupRegistered && QCoreApplication::instance()) {
        // Close the files while Qt Sql is still fully alive.
        qAddPostRoutine(&KeyValueStore::closeAll);
        cleanupRegistered = true;
    }

    if (!StorageLocation::ensurePrivateDirectory(QFileInfo(path).absolutePath()))
        return nullptr;

    OpenResult opened = openFile(name, path);
    if (opened.damaged) {
        // Left in place, a damaged file would lose every later write at the next start.
        const QString aside = StorageLocation::moveAside(path, kCompanionSuffixes);
        if (aside.isNull()) {
            qWarning().noquote() << QStringLiteral("KeyValueStore: store %1 cannot be read (%2) nor moved aside")
                                        .arg(name, opened.problem);
            return nullptr;
        }
        qWarning().noquote() << QStringLiteral("KeyValueStore: store %1 cannot be read (%2); moved to %3, starting empty")
                                    .arg(name, opened.problem, aside);
        opened = openFile(name, path);
    }
    if (opened.store)
        stores.insert(path, opened.store);
    return opened.store;
}

KeyValueStore::OpenResult KeyValueStore::openFile(const QString& name, const QString& path)
{
    OpenResult result;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        result.damaged = true;
        result.problem = QStringLiteral("not a file");
        return result;
    }
    if (!info.exists()) {
        // Create it owner-only before SQLite does, so it is never readable by others.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return result;
    }
    StorageLocation::makeFilePrivate(path);

    const QString connection = uniqueConnectionName(name);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            result.problem = db.lastError().text();
            result.damaged = !isTransient(db.lastError());
            db = QSqlDatabase();
            closeConnection(connection);
            return result;
        }
    }
    std::shared_ptr<KeyValueStore> store(new KeyValueStore(name, path, connection));
    const QSqlError error = store->load();
    if (error.isValid()) {
        closeConnection(store->m_connection);
        store->m_connection.clear();
        result.problem = error.text();
        result.damaged = !isTransient(error);
        return result;
    }
    result.store = store;
    return result;
}

bool KeyValueStore::deleteStoreFile(const QString& name)
{
    if (!validName(name))
        return false;
    const QString path = filePath(name);
    if (const auto store = registry().take(path)) {
        closeConnection(store->m_connection);
        store->m_connection.clear();
        store->m_memory.clear();
    }
    for (const QString& suffix : kCompanionSuffixes)
        QFile::remove(path + suffix);
    QFile::remove(path);
    StorageLocation::removeAsideCopies(path, kCompanionSuffixes);
    return !QFileInfo::exists(path);
}

QString KeyValueStore::filePath(const QString& name)
{
    return QDir(StorageLocation::dataDirectory()).filePath(name + QStringLiteral(".sqlite"));
}

void KeyValueStore::closeAll()
{
    auto& stores = registry();
    for (const auto& store : std::as_const(stores)) {
        closeConnection(store->m_connection);
        store->m_connection.clear();
        store->m_memory.clear();
    }
    stores.clear();
}

KeyValueStore::KeyValueStore(const QString& name, const QString& path, const QString& connection)
    : m_name(name), m_path(path), m_connection(connection)
{
}

KeyValueStore::~KeyValueStore()
{
    closeConnection(m_connection);
}

QSqlError KeyValueStore::load()
{
    // SQLite reads a file lazily: only a real statement tells a database from garbage.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // Deleted values (a token at logout) are overwritten in the file, whatever SQLite's build default.
    if (!query.exec(QStringLiteral("PRAGMA secure_delete = ON"))
        || !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value BLOB)"))
        || !query.exec(QStringLiteral("SELECT key, value FROM kv"))) {
        return query.lastError();
    }
    m_memory.clear();
    while (query.next()) {
        const QVariant value = decode(query.value(1).toByteArray());
        if (value.isValid())
            m_memory.insert(query.value(0).toString(), value);
    }
    // A file damaged past its first pages fails part-way through the rows.
    if (query.lastError().isValid()) {
        m_memory.clear();
        return query.lastError();
    }
    return {};
}

bool KeyValueStore::containsKey(const QString& key) const
{
    return m_memory.contains(key);
}

QVariant KeyValueStore::objectForKey(const QString& key) const
{
    return m_memory.value(key);
}

bool KeyValueStore::setObject(const QVariant& value, const QString& key)
{
    if (!value.isValid())
        return removeObjectForKey(key);
    if (m_connection.isEmpty())
        return false;
    const QByteArray bytes = encode(value);
    // Keep in memory exactly what a restart will read back; a value that does not survive the
    // round trip (a type without stream operators) is refused.
    const QVariant stored = decode(bytes);
    if (!stored.isValid())
        return false;
    bool written = false;
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)"));
        query.addBindValue(key);
        query.addBindValue(bytes);
        written = query.exec();
        if (!written)
            qWarning() << "KeyValueStore: write failed" << m_name << query.lastError().text();
    }
    // The memory tier mirrors the file, so a failed write leaves the old value in both.
    if (written)
        m_memory.insert(key, stored);
    return written;
}

bool KeyValueStore::removeObjectForKey(const QString& key)
{
    if (m_connection.isEmpty())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("DELETE FROM kv WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec())
        return false;
    m_memory.remove(key);
    return true;
}

bool KeyValueStore::removeAllObjects()
{
    StorageLocation::removeAsideCopies(m_path, kCompanionSuffixes);
    if (m_connection.isEmpty())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("DELETE FROM kv")))
        return false;
    m_memory.clear();
    return true;
}
