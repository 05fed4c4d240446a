/*
 * Checks KeyValueStore, which keeps named SQLite files under the StorageLocation root, and
 * UserDefaults, an INI file in the same folder. Each test gets a fresh temporary folder whose
 * home/data subfolder does not yet exist. init points the root there, closes every open store and
 * reloads the defaults, so nothing opened in one test reaches the next; cleanup undoes the same
 * steps. The helpers damage files behind the store's back (writeFile, rawSql), read only the Unix
 * permission bits, and collect logged warnings through a global message handler. Together the
 * tests check round trips and persistence, the repair of damaged files with a warning, and the
 * skipping of undecodable rows. They also check owner-only modes, the refusal of folders others
 * can write, erasure on emptying and the rejection of path-like names.
 */
#include "platform/KeyValueStore.h"
#include "platform/StorageLocation.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// Owner read and write only (0600) for files, and owner read, write and enter only (0700) for
// folders, the modes every created path is expected to get.
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolderMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Masking to these nine bits makes the owner/user duplication irrelevant, so results compare
// directly with kFileMode and kFolderMode.
QFileDevice::Permissions modeOf(const QString& path)
{
    // Only the Unix bits; Qt mirrors the owner bits into the "user" ones.
    return QFileInfo(path).permissions()
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
           | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
           | QFileDevice::ExeOther);
}

// QVERIFY in a void helper only returns from the helper on failure; the calling test carries on
// and fails at its own checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs SQL on a store file behind the store's back.
void rawSql(const QString& path, const QStringList& statements, const QList<QVariantList>& binds = {})
{
    // The inner scope destroys the QSqlDatabase handle before removeDatabase runs, since Qt warns
    // about removing a connection that is still referenced. The fixed name lets repeated calls
    // reuse the slot.
    const QString connection = QStringLiteral("tst_storage.raw");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (int i = 0; i < statements.size(); ++i) {
            QSqlQuery query(db);
            QVERIFY(query.prepare(statements[i]));
            // binds.value(i) yields an empty list when fewer bind lists than statements are given,
            // so such a statement runs with no bound values.
            for (const QVariant& value : binds.value(i))
                query.addBindValue(value);
            QVERIFY(query.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// A message handler is a plain function pointer with no context, so the target list is reached
// through this global. It is non-null only while captureWarnings runs.
QStringList* g_warnings = nullptr;

void collectWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Debug, info and critical messages are ignored; only warnings are counted.
    if (g_warnings && type == QtWarningMsg)
        g_warnings->append(message);
}

// The warnings that running work logs.
template<class Work>
auto captureWarnings(QStringList* warnings, Work work)
{
    // The pointer is set before the handler is installed, and the old handler is restored before
    // the pointer is cleared. The work's result is passed through, which is why callers with
    // nothing to return give back 0.
    g_warnings = warnings;
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    auto result = work();
    qInstallMessageHandler(previous);
    g_warnings = nullptr;
    return result;
}

} // namespace

class TestStorage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storeWriteReadRemove();
    void storeSurvivesRestart();
    void storeRepairsDamagedFiles_data();
    void storeRepairsDamagedFiles();
    void storeSkipsUnreadableValues();
    void damagedCopiesAreFewAndGoWithTheStore_data();
    void damagedCopiesAreFewAndGoWithTheStore();
    void existingFolders_data();
    void existingFolders();
    void storeDeletesSecurely();
    void storeFileModes();
    void storeDeleteFile();
    void storeRejectsPathNames();

    void defaultsStringForKey_data();
    void defaultsStringForKey();
    void defaultsModesAndReload();
    void defaultsRecoverFromDamagedFile_data();
    void defaultsRecoverFromDamagedFile();
    void defaultsStayOutOfAFolderLoosenedMeanwhile();

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_root;
};

void TestStorage::init()
{
    // Each test gets its own temporary folder, removed again in cleanup by resetting the pointer.
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    // A folder that does not exist yet, so creating it is part of what is tested.
    m_root = m_temp->filePath("home/data");
    StorageLocation::setRoot(m_root);
    // Stores opened under the previous root are dropped, and the defaults are re-read from the new
    // one.
    KeyValueStore::closeAll();
    UserDefaults::reload();
}

void TestStorage::cleanup()
{
    KeyValueStore::closeAll();
    // An empty root is set back, so no test leaves the location pointing into a deleted folder.
    StorageLocation::setRoot({});
    UserDefaults::reload();
    m_temp.reset();
}

void TestStorage::storeWriteReadRemove()
{
    const auto store = KeyValueStore::open("user");
    QVERIFY(store);
    // Opening the same name again returns the very same instance, not a second handle on the file.
    QCOMPARE(KeyValueStore::open("user"), store);

    QVERIFY(!store->containsKey("token"));
    QVERIFY(!store->objectForKey("token").isValid());
    QVERIFY(store->setObject(QString("abc"), "token"));
    QVERIFY(store->setObject(QVariantMap{{"idNumber", "1"}}, "userInfo"));
    QVERIFY(store->setObject(QString("def"), "token"));
    QCOMPARE(store->objectForKey("token"), QVariant("def"));
    QCOMPARE(store->objectForKey("userInfo").toMap().value("idNumber"), QVariant("1"));

    QVERIFY(store->removeObjectForKey("token"));
    QVERIFY(!store->containsKey("token"));
    QVERIFY(store->containsKey("userInfo"));

    QVERIFY(store->setObject(QString("x"), "token"));
    QVERIFY(store->removeAllObjects());
    QVERIFY(!store->containsKey("token"));
    QVERIFY(!store->containsKey("userInfo"));

    // The emptying reached the file too.
    KeyValueStore::closeAll();
    const auto reopened = KeyValueStore::open("user");
    QVERIFY(reopened);
    QVERIFY(!reopened->containsKey("userInfo"));
}

void TestStorage::storeSurvivesRestart()
{
    // Non-ASCII text, an empty string and a nested map must all come back equal after a restart.
    const QVariantMap archive{{"userName", "张三"}, {"phoneNumber", ""}, {"nested", QVariantMap{{"a", 1}}}};
    auto store = KeyValueStore::open("user");
    QVERIFY(store);
    QVERIFY(store->setObject(QString("t-1"), "token"));
    QVERIFY(store->setObject(qint64(9007199254740993LL), "number"));
    QVERIFY(store->setObject(archive, "userInfo"));
    // Removed before the restart, to check that the removal also persisted.
    QVERIFY(store->setObject(QString("gone"), "removed"));
    QVERIFY(store->removeObjectForKey("removed"));
    QVERIFY(KeyValueStore::open("other")->setObject(QString("separate"), "token"));

    KeyValueStore::closeAll();
    // An instance kept across the restart no longer reaches the file, and does not crash.
    QVERIFY(!store->setObject(QString("late"), "token"));
    QVERIFY(!store->containsKey("token"));

    store = KeyValueStore::open("user");
    QVERIFY(store);
    QCOMPARE(store->objectForKey("token"), QVariant("t-1"));
    QCOMPARE(store->objectForKey("number"), QVariant(qint64(9007199254740993LL)));
    QCOMPARE(store->objectForKey("userInfo").toMap(), archive);
    QVERIFY(!store->containsKey("removed"));
    QCOMPARE(KeyValueStore::open("other")->objectForKey("token"), QVariant("separate"));
}

void TestStorage::storeRepairsDamagedFiles_data()
{
    QTest::addColumn<QString>("damage");

    // Each row damages user's file in one way before the first open: noise, plain text, a valid
    // SQLite header, a cut file, a wrong table, or a folder.
    QTest::newRow("random bytes") << "random";
    QTest::newRow("text file") << "text";
    QTest::newRow("database header then garbage") << "header";
    QTest::newRow("truncated store") << "truncated";
    QTest::newRow("table of another shape") << "otherTable";
    QTest::newRow("a folder in its place") << "folder";
}

void TestStorage::storeRepairsDamagedFiles()
{
    QFETCH(QString, damage);

    QVERIFY(StorageLocation::ensurePrivateDirectory(m_root));
    const QString path = KeyValueStore::filePath("user");
    // A fixed byte pattern: i=0 gives 7, i=1 gives 138, i=2 gives 269 & 0xff = 13, repeating every
    // 256 bytes.
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) & 0xff);
    if (damage == "random") {
        writeFile(path, garbage);
    } else if (damage == "text") {
        writeFile(path, "token=abc\n");
    } else if (damage == "header") {
        // The 16-byte header is written with an explicit length, so its trailing NUL is included
        // before the garbage.
        writeFile(path, QByteArray("SQLite format 3\0", 16) + garbage);
    } else if (damage == "truncated") {
        {
            const auto store = KeyValueStore::open("user");
            QVERIFY(store);
            // Forty values of 2000 characters spread the file over many pages, so cutting it to
            // half plus 100 bytes drops real data.
            for (int i = 0; i < 40; ++i)
                QVERIFY(store->setObject(QString(2000, QChar(u'a' + i % 26)), QString::number(i)));
        }
        KeyValueStore::closeAll();
        QFile file(path);
        QVERIFY(file.resize(file.size() / 2 + 100));
    } else if (damage == "otherTable") {
        rawSql(path, {"CREATE TABLE kv(id INTEGER PRIMARY KEY, payload TEXT)"});
    } else if (damage == "folder") {
        QVERIFY(QDir().mkpath(path + "/inside"));
    }
    const QFileInfo before(path);
    // -1 marks the folder case, whose size is not compared afterwards.
    const qint64 damagedSize = before.isFile() ? before.size() : -1;

    QStringList warnings;
    const auto store = captureWarnings(&warnings, [] { return KeyValueStore::open("user"); });

    // Replaced by an empty, working store, with one line that says so.
    QVERIFY(store);
    QVERIFY(!store->containsKey("token"));
    QCOMPARE(warnings.size(), 1);
    // The one warning must name the store and say that the damaged file was moved.
    QVERIFY2(warnings.first().contains("user") && warnings.first().contains("moved"), qPrintable(warnings.first()));
    QVERIFY(QFileInfo(path).isFile());

    // The damaged file is kept beside it, untouched.
    const QStringList aside = QDir(m_root).entryList({"user.sqlite.damaged-*"}, QDir::AllEntries | QDir::Hidden);
    QCOMPARE(aside.size(), 1);
    const QFileInfo moved(QDir(m_root).filePath(aside.first()));
    QCOMPARE(moved.isDir(), damage == "folder");
    if (damagedSize >= 0)
        QCOMPARE(moved.size(), damagedSize);

    // What is written now survives a restart, which reads it without another repair.
    QVERIFY(store->setObject(QString("after repair"), "token"));
    KeyValueStore::closeAll();
    warnings.clear();
    const auto reopened = captureWarnings(&warnings, [] { return KeyValueStore::open("user"); });
    QVERIFY(reopened);
    QCOMPARE(reopened->objectForKey("token"), QVariant("after repair"));
    // No warning on reopening shows that the repaired file now opens without repair.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

void TestStorage::storeSkipsUnreadableValues()
{
    {
        const auto store = KeyValueStore::open("user");
        QVERIFY(store);
        QVERIFY(store->setObject(QString("kept"), "token"));
    }
    KeyValueStore::closeAll();

    QByteArray otherFormat;
    {
        QDataStream stream(&otherFormat, QIODevice::WriteOnly);
        // A stream whose first byte is 99, followed by a valid QVariant, under the key future.
        stream << quint8(99) << QVariant(QString("x"));
    }
    const QString insert = "INSERT INTO kv(key, value) VALUES(?, ?)";
    // Three rows go straight into kv: bytes that are no valid stream, the stream above and an
    // empty blob. The store must skip each one while keeping token.
    rawSql(KeyValueStore::filePath("user"), {insert, insert, insert},
           {{"garbage", QByteArray("\x01\xff\xff\xff\xff\x00", 6)},
            {"future", otherFormat},
            {"empty", QByteArray()}});

    const auto store = KeyValueStore::open("user");
    QVERIFY(store);
    QCOMPARE(store->objectForKey("token"), QVariant("kept"));
    for (const char* key : {"garbage", "future", "empty"}) {
        QVERIFY2(!store->containsKey(key), key);
        QVERIFY2(!store->objectForKey(key).isValid(), key);
    }
}

void TestStorage::damagedCopiesAreFewAndGoWithTheStore_data()
{
    QTest::addColumn<bool>("deleteFile");  // the store's file is deleted rather than emptied
    QTest::newRow("emptied") << false;
    QTest::newRow("file deleted") << true;
}

// A damaged store is kept aside for a look, but only the latest, for its owner alone, and only as
// long as the session whose data it may hold.
void TestStorage::damagedCopiesAreFewAndGoWithTheStore()
{
    QFETCH(bool, deleteFile);

    QVERIFY(StorageLocation::ensurePrivateDirectory(m_root));
    const QString path = KeyValueStore::filePath("user");
    // Two older damaged copies, a file with a journal and a folder, must not survive the next
    // repair.
    const QString older = path + ".damaged-20200101080000";
    writeFile(older, "token=older");
    writeFile(older + "-journal", "older journal");
    QVERIFY(QDir().mkpath(path + ".damaged-20200102080000/inside"));
    // The latest damage: a folder in the store's place, beside a journal that others may read.
    QVERIFY(QDir().mkpath(path + "/inside"));
    writeFile(path + "-journal", "token=latest");
    // The journal is made readable by group and others, so its moved copy's mode shows whether it
    // is narrowed.
    QVERIFY(QFile::setPermissions(path + "-journal", kFileMode | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const auto store = KeyValueStore::open("user");
    QVERIFY(store);
    const auto copies = [this] {
        return QDir(m_root).entryList({"user.sqlite.damaged-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    };
    const QStringList kept = copies();
    // Only the latest copy, the folder, and its journal remain. Name order puts the folder before
    // its -journal name, which is what first() and last() rely on.
    QCOMPARE(kept.size(), 2);
    const QString latest = QDir(m_root).filePath(kept.first());
    QVERIFY(QFileInfo::exists(latest + "/inside"));
    QCOMPARE(QDir(m_root).filePath(kept.last()), latest + "-journal");
    QFile journal(latest + "-journal");
    QVERIFY(journal.open(QIODevice::ReadOnly));
    QCOMPARE(journal.readAll(), QByteArray("token=latest"));
    // The moved journal keeps its content but is narrowed to owner-only.
    QCOMPARE(modeOf(latest + "-journal"), kFileMode);

    if (deleteFile)
        QVERIFY(KeyValueStore::deleteStoreFile("user"));
    else
        QVERIFY(store->removeAllObjects());
    // Emptying the store and deleting its file both remove every damaged copy.
    QCOMPARE(copies(), QStringList());
}

void TestStorage::existingFolders_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("foreign");  // owned by another user (needs root to arrange)
    QTest::addColumn<bool>("usable");

    // readable is 0755 (kFolderMode 0700 plus read and enter for group and others), and writable
    // adds group and other write, giving 0777.
    const int readable = int(kFolderMode | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                             | QFileDevice::ExeOther);
    const int writable = readable | int(QFileDevice::WriteGroup | QFileDevice::WriteOther);
    QTest::newRow("own, readable by others") << readable << false << true;
    QTest::newRow("own, writable by others") << writable << false << false;
    QTest::newRow("own, writable by the group") << (readable | int(QFileDevice::WriteGroup)) << false << false;
    QTest::newRow("own, writable by others but not the group") << (readable | int(QFileDevice::WriteOther)) << false
                                                                << false;
    // Owner-only, but after the chown below the folder belongs to another user.
    QTest::newRow("another user's") << int(kFolderMode) << true << false;
}

// A folder the app did not make keeps its mode: it is used as it stands, or not at all.
void TestStorage::existingFolders()
{
    QFETCH(int, mode);
    QFETCH(bool, foreign);
    QFETCH(bool, usable);

    QVERIFY(QDir().mkpath(m_root));
    const auto permissions = QFileDevice::Permissions::fromInt(mode);
    QVERIFY(QFile::setPermissions(m_root, permissions));
    if (foreign) {
        if (geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QCOMPARE(chown(QFile::encodeName(m_root).constData(), 65534, 65534), 0);
    }

    QStringList warnings;
    const auto store = captureWarnings(&warnings, [] { return KeyValueStore::open("user"); });
    QCOMPARE(bool(store), usable);
    // The folder's mode is never changed, whether it is used or refused.
    QCOMPARE(modeOf(m_root), permissions);
    if (usable) {
        QVERIFY(store->setObject(QString("abc"), "token"));
        QCOMPARE(modeOf(KeyValueStore::filePath("user")), kFileMode);
    } else {
        QVERIFY(!QFileInfo::exists(KeyValueStore::filePath("user")));
        // A refused folder gets no store file and exactly one warning.
        QCOMPARE(warnings.size(), 1);
    }

    // The settings go by the same rule; refused, they hold for this run only.
    captureWarnings(&warnings, [] {
        UserDefaults::reload();
        UserDefaults::standard().setValue("idNumber", "110101199003071234");
        return 0;
    });
    // Refused, the value still holds in memory for this run.
    QCOMPARE(UserDefaults::standard().stringForKey("idNumber"), "110101199003071234");
    // The folder stays empty exactly when it is refused; otherwise it holds the store and the
    // settings file.
    QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty(),
             !usable);
    QCOMPARE(modeOf(m_root), permissions);
}

void TestStorage::storeDeletesSecurely()
{
    // Forty S bytes between two markers give a long, easily found run.
    const QByteArray secret = "tok-" + QByteArray(40, 'S') + "-end";
    const auto store = KeyValueStore::open("user");
    QVERIFY(store);
    QVERIFY(store->setObject(QString::fromLatin1(secret), "token"));
    QVERIFY(store->setObject(QString("user record"), "userInfo"));
    QVERIFY(store->removeAllObjects());
    KeyValueStore::closeAll();

    QFile file(KeyValueStore::filePath("user"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.isEmpty());
    // A text is stored as UTF-16 (big-endian) inside the value's stream.
    QVERIFY(!bytes.contains(QByteArray::fromRawData("\0S\0S\0S\0S\0S\0S\0S\0S", 16)));
}

void TestStorage::storeFileModes()
{
    // A folder created from nothing is owner-only; the store there is another store.
    const QString nested = m_temp->filePath("fresh/inner");
    // The root moves without closeAll, yet opening user yields an empty store at the new place.
    StorageLocation::setRoot(nested);
    const auto moved = KeyValueStore::open("user");
    QVERIFY(moved);
    QVERIFY(!moved->containsKey("token"));
    QCOMPARE(modeOf(nested), kFolderMode);
    QCOMPARE(modeOf(KeyValueStore::filePath("user")), kFileMode);
}

void TestStorage::storeDeleteFile()
{
    auto store = KeyValueStore::open("user");
    QVERIFY(store);
    QVERIFY(store->setObject(QString("abc"), "token"));
    QVERIFY(QFile::exists(KeyValueStore::filePath("user")));

    QVERIFY(KeyValueStore::deleteStoreFile("user"));
    QVERIFY(!QFile::exists(KeyValueStore::filePath("user")));
    QVERIFY(!store->containsKey("token"));

    store = KeyValueStore::open("user");
    QVERIFY(store);
    QVERIFY(!store->containsKey("token"));
    // Deleting the file of a store never opened also reports success.
    QVERIFY(KeyValueStore::deleteStoreFile("never-opened"));
}

void TestStorage::storeRejectsPathNames()
{
    // Empty names and names with a slash or dot-dot are refused.
    for (const char* name : {"", "../user", "a/b", ".."})
        QVERIFY2(!KeyValueStore::open(name), name);
    // ../user must not have created a store one level above the root.
    QVERIFY(!QFile::exists(m_temp->filePath("home/user.sqlite")));
}

void TestStorage::defaultsStringForKey_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // Scalars come back as their text; a list and a missing key both give a null string.
    QTest::newRow("text") << QVariant("1") << "1";
    QTest::newRow("empty text") << QVariant("") << "";
    QTest::newRow("blank text") << QVariant(" \t") << " \t";
    QTest::newRow("number") << QVariant(0) << "0";
    QTest::newRow("64-bit number") << QVariant(qint64(9007199254740993LL)) << "9007199254740993";
    QTest::newRow("text with a comma") << QVariant("a, b") << "a, b";
    QTest::newRow("list") << QVariant(QStringList{"a", "b"}) << QString();
    QTest::newRow("nothing stored") << QVariant() << QString();
}

void TestStorage::defaultsStringForKey()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);

    UserDefaults& defaults = UserDefaults::standard();
    if (value.isValid())
        defaults.setValue("key", value);
    QCOMPARE(defaults.stringForKey("key"), expected);
    // Null and empty are told apart: stored empty text stays an empty, non-null string.
    QCOMPARE(defaults.stringForKey("key").isNull(), expected.isNull());

    // The same after the INI file has been read back.
    UserDefaults::reload();
    // Reading the INI file back must keep the same null-or-empty distinction.
    QCOMPARE(UserDefaults::standard().stringForKey("key"), expected);
    QCOMPARE(UserDefaults::standard().stringForKey("key").isNull(), expected.isNull());
}

void TestStorage::defaultsModesAndReload()
{
    UserDefaults& defaults = UserDefaults::standard();
    // The settings file sits directly in the storage root.
    QCOMPARE(QFileInfo(defaults.filePath()).absoluteFilePath(), QDir(m_root).filePath("shebao.ini"));
    defaults.setValue("visibled", "1");
    defaults.setValue("token", "t-1");
    defaults.setValue("idNumber", "110101199003071234");
    // Removed before the reload, so the key must be missing from the file too.
    defaults.remove("token");
    QCOMPARE(modeOf(defaults.filePath()), kFileMode);
    QCOMPARE(modeOf(m_root), kFolderMode);

    UserDefaults::reload();
    UserDefaults& reloaded = UserDefaults::standard();
    QCOMPARE(reloaded.stringForKey("visibled"), "1");
    QCOMPARE(reloaded.stringForKey("idNumber"), "110101199003071234");
    QVERIFY(!reloaded.contains("token"));
    QVERIFY(reloaded.stringForKey("token").isNull());

    // Another root is another set of defaults.
    StorageLocation::setRoot(m_temp->filePath("elsewhere"));
    UserDefaults::reload();
    QVERIFY(!UserDefaults::standard().contains("visibled"));
    UserDefaults::standard().setValue("isplay", "0");
    QCOMPARE(modeOf(UserDefaults::standard().filePath()), kFileMode);
    QCOMPARE(modeOf(m_temp->filePath("elsewhere")), kFolderMode);
}

void TestStorage::defaultsRecoverFromDamagedFile_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("movedAside");

    // Only a folder in the file's place is moved aside with a warning; noise and an unclosed
    // section are read in place without one.
    QTest::newRow("a folder in its place") << "folder" << true;
    QTest::newRow("random bytes") << "random" << false;
    QTest::newRow("unclosed section") << "section" << false;
}

// Whatever happened to the file, a value written now is there at the next start, so the first-start
// pages are not shown again and again.
void TestStorage::defaultsRecoverFromDamagedFile()
{
    QFETCH(QString, damage);
    QFETCH(bool, movedAside);

    const QString path = UserDefaults::standard().filePath();
    QVERIFY(StorageLocation::ensurePrivateDirectory(m_root));
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) & 0xff);
    if (damage == "folder")
        QVERIFY(QDir().mkpath(path + "/inside"));
    else if (damage == "random")
        writeFile(path, garbage);
    else
        writeFile(path, "[General\nisplay=0\n");

    QStringList warnings;
    // Warnings are counted during the reload that meets the damage.
    captureWarnings(&warnings, [] { UserDefaults::reload(); return 0; });
    QCOMPARE(warnings.size(), movedAside ? 1 : 0);
    UserDefaults::standard().setValue("visibled", "1");

    UserDefaults::reload();
    QCOMPARE(UserDefaults::standard().stringForKey("visibled"), "1");
    if (damage == "section")
        QCOMPARE(UserDefaults::standard().stringForKey("isplay"), "0");
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(modeOf(path), kFileMode);
    // A damaged copy exists only in the folder case.
    const QStringList aside = QDir(m_root).entryList({"shebao.ini.damaged-*"}, QDir::AllEntries | QDir::Hidden);
    QCOMPARE(aside.size(), movedAside ? 1 : 0);
}

// A folder that others may write into since the last write gets nothing more; the values written
// meanwhile hold for the run.
void TestStorage::defaultsStayOutOfAFolderLoosenedMeanwhile()
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setValue("idNumber", "110101199003071234");
    QFile file(defaults.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();

    // Group read, write and enter added: 0770, a folder others may now write into.
    const auto loosened = kFolderMode | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
    QVERIFY(QFile::setPermissions(m_root, loosened));
    QStringList warnings;
    captureWarnings(&warnings, [&defaults] {
        defaults.setValue("token", "t-1");
        defaults.remove("idNumber");
        return 0;
    });

    QCOMPARE(defaults.stringForKey("token"), "t-1");
    QVERIFY(!defaults.contains("idNumber"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file keeps exactly the bytes written before the folder was loosened.
    QCOMPARE(file.readAll(), written);
    // Nothing else was created there, so no temporary or replacement file was left either.
    QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"shebao.ini"});
    QCOMPARE(modeOf(m_root), loosened);
}

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
