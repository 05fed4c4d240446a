/*
 * Qt Test suite for the data models, run without a GUI. It checks that each model's field table
 * lists the expected service keys in order and that ModelMapper fills each field from its key. It
 * covers how ModelMapper turns JSON numbers, booleans, nulls and non-objects into text or no
 * value, and how a setter overrides the record a mapped model keeps. It also covers
 * KTFUtilityClass::stringIsNil and the archive form made by toArchive and read by fromArchive,
 * including older or malformed archives and the password being left out. The last test writes
 * archives through KeyValueStore under a temporary StorageLocation root, closes every store, and
 * reads them back from a newly opened store.
 */
#include "models/AccountInfo.h"
#include "models/AgentUserModel.h"
#include "models/BankEntity.h"
#include "models/GrantEntity.h"
#include "models/KTFUtilityClass.h"
#include "models/ModelMapper.h"
#include "models/PayOrderModel.h"
#include "models/SScardInfo.h"
#include "models/UserEntity.h"
#include "platform/KeyValueStore.h"
#include "platform/StorageLocation.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A document holds only an array or an object, so the text is wrapped in brackets to let scalars
// and null parse as well; element 0 is returned, and text that fails to parse gives an empty array
// whose at(0) is Undefined.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Collects the name of each entry of T::fields() in table order, so the comparison catches a
// missing, extra or reordered field as well as a misspelt key.
template<class T>
QStringList tableNames()
{
    QStringList names;
    for (const auto& field : T::fields())
        names << QString(field.name);
    return names;
}

// Maps an object whose every expected key holds its own name, and reads the fields back in table
// order: a field wired to the wrong member or key shows up as a misplaced or missing name.
template<class T>
QStringList mappedValues(const QStringList& keys)
{
    QJsonObject object;
    for (const QString& key : keys)
        object.insert(key, key);
    // When mapping fails the list stays empty, so the comparison with the expected keys fails
    // instead of dereferencing an empty optional.
    const std::optional<T> model = ModelMapper::map<T>(object);
    QStringList values;
    if (model) {
        // text() reads through the member pointer stored in the table, so a field whose member
        // belongs to another key returns that key's name.
        for (const auto& field : T::fields())
            values << model->text(field.member);
    }
    return values;
}

// Expected keys of UserEntity in table order; every field's service key is its own name, so the
// same list also serves as the JSON input.
const QStringList kUserFields = {
    "applicationStatus", "contactCity", "contactArea", "contactAddress", "contactProvince",
    "familRegisterCity", "familRegisterArea", "familRegisterAddress", "familProvince", "idNumber",
    "userName", "userSex", "userPwd", "phoneNumber", "socialSecurityNumber", "ginsengType", "national",
    "familType", "token", "tokenExpirationTime", "isDbr"};
const QStringList kAccountFields = {
    "accountBalance", "accountType", "effectiveMarker", "establishMonthly", "idNumber", "importTime",
    "importUserName", "interest", "needPay", "principal", "userCode", "userLevel", "userName",
    "userStatus", "userCateGory"};
const QStringList kCardFields = {
    "basicCertification", "basicMoney", "basicPayStatus", "basicPayYear", "medicalMoney",
    "medicalPayStatus", "medicalPayYear"};
// "identifi" is the model's own name for the field, and its service key is "id"; serviceKeys turns
// this list into the JSON keys.
const QStringList kPayOrderFields = {
    "identifi", "actualMoney", "dbIdNumber", "idNumber", "isDb", "months", "orderId", "payTime",
    "payType", "status", "years"};
const QStringList kAgentFields = {"identifi", "dbIdNumber", "dbType", "idNumber", "userName"};
const QStringList kBankFields = {"payType", "years", "actualMoney", "subsidiesMoney"};
const QStringList kGrantFields = {
    "accountName", "accountNature", "allocatedId", "bankAccount", "bankId", "failureReason",
    "fileNumber", "grantMonth", "grantYear", "idNumber", "imageUrl", "importTime", "money", "payMark",
    "personId", "projectMark", "provideTime", "towns", "userName", "villagers"};

// The service key of each field: its own name, but "id" for a renamed identifier.
QStringList serviceKeys(QStringList fields)
{
    // The pattern is anchored, so only the exact entry is renamed: {"identifi", "idNumber"}
    // becomes {"id", "idNumber"}.
    fields.replaceInStrings(QRegularExpression("^identifi$"), "id");
    return fields;
}

// Gives three kinds of value: a password that must never reach an archive, a phone number that is
// empty but not null, and other fields left unset and so null.
UserEntity sampleUser()
{
    UserEntity user;
    user.setIdNumber("110101199003071234");
    user.setUserName("张三");
    user.setUserPwd("secret");
    user.setPhoneNumber("");
    user.setIsDbr("1");
    return user;
}

} // namespace

class TestModels : public QObject {
    Q_OBJECT

private slots:
    void fieldTables_data();
    void fieldTables();
    void payOrderTextForm_data();
    void payOrderTextForm();
    void otherClassesReadNumbers();
    void mapNeedsAnObject_data();
    void mapNeedsAnObject();
    void mapArraySkipsNonObjects();
    void setterWinsOverRecord_data();
    void setterWinsOverRecord();
    void stringIsNil_data();
    void stringIsNil();
    void archiveRoundTrip_data();
    void archiveRoundTrip();
    void archiveKeepsEmptyFields();
    void archiveOfOlderVersion();
    void archiveOfWrongKind_data();
    void archiveOfWrongKind();
    void passwordNeverArchived();
    void archiveSurvivesStoreRestart();
};

void TestModels::fieldTables_data()
{
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("mapped");

    // Each row holds the expected keys, the names read from the class's table, and the values
    // mapped from an object whose every key holds its own name.
    QTest::newRow("UserEntity") << kUserFields << tableNames<UserEntity>()
                                << mappedValues<UserEntity>(kUserFields);
    QTest::newRow("AccountInfo") << kAccountFields << tableNames<AccountInfo>()
                                 << mappedValues<AccountInfo>(kAccountFields);
    QTest::newRow("SScardInfo") << kCardFields << tableNames<SScardInfo>()
                                << mappedValues<SScardInfo>(kCardFields);
    QTest::newRow("BankEntity") << kBankFields << tableNames<BankEntity>()
                                << mappedValues<BankEntity>(kBankFields);
    QTest::newRow("GrantEntity") << kGrantFields << tableNames<GrantEntity>()
                                 << mappedValues<GrantEntity>(kGrantFields);
    // Renamed fields are filled from "id", which holds the text "id" here.
    QTest::newRow("PayOrderModel") << kPayOrderFields << tableNames<PayOrderModel>()
                                   << mappedValues<PayOrderModel>(serviceKeys(kPayOrderFields))
                                          .replaceInStrings(QRegularExpression("^id$"), "identifi");
    QTest::newRow("AgentUserModel") << kAgentFields << tableNames<AgentUserModel>()
                                    << mappedValues<AgentUserModel>(serviceKeys(kAgentFields))
                                           .replaceInStrings(QRegularExpression("^id$"), "identifi");
}

void TestModels::fieldTables()
{
    QFETCH(QStringList, expected);
    QFETCH(QStringList, names);
    QFETCH(QStringList, mapped);
    // The first comparison checks the table's names and order; the second checks that each field
    // is filled from its own key into its own member.
    QCOMPARE(names, expected);
    QCOMPARE(mapped, expected);
}

void TestModels::payOrderTextForm_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("identifi");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("actualMoney");

    // A null QString stands for "no value"; the test keeps it apart from "" by also comparing
    // isNull.
    const QString none;
    QTest::newRow("id as number") << QByteArray(R"({"id": 42, "status": 1, "actualMoney": "100"})")
                                  << "42" << "1" << "100";
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the expected text only comes
    // out when the integer is read without passing through a double.
    QTest::newRow("64-bit id stays exact") << QByteArray(R"({"id": 9007199254740993})")
                                           << "9007199254740993" << none << none;
    QTest::newRow("largest 64-bit id") << QByteArray(R"({"id": 9223372036854775807})")
                                       << "9223372036854775807" << none << none;
    QTest::newRow("negative number") << QByteArray(R"({"id": -7})") << "-7" << none << none;
    QTest::newRow("fraction") << QByteArray(R"({"actualMoney": 150.25})") << none << none << "150.25";
    QTest::newRow("id as text") << QByteArray(R"({"id": "A-7"})") << "A-7" << none << none;
    // The model's member name is not a service key, so a record keyed "identifi" leaves the field
    // with no value.
    QTest::newRow("own field name is not the key") << QByteArray(R"({"identifi": "x"})")
                                                   << none << none << none;
    QTest::newRow("extra keys ignored") << QByteArray(R"({"foo": "bar", "status": "0", "x": {}})")
                                        << none << "0" << none;
    QTest::newRow("null, array, object read as no value")
        << QByteArray(R"({"id": null, "status": [1], "actualMoney": {"v": 1}})") << none << none << none;
    // Booleans are read as numbers: false gives "0" and true gives "1".
    QTest::newRow("booleans") << QByteArray(R"({"id": false, "status": true})") << "0" << "1" << none;
    QTest::newRow("empty text kept") << QByteArray(R"({"status": ""})") << none << "" << none;
}

void TestModels::payOrderTextForm()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, identifi);
    QFETCH(QString, status);
    QFETCH(QString, actualMoney);

    const auto order = ModelMapper::map<PayOrderModel>(QJsonDocument::fromJson(data).object());
    QVERIFY(order);
    // A null QString equals an empty one under ==: compare the "no value" state as well.
    QCOMPARE(order->identifi(), identifi);
    QCOMPARE(order->identifi().isNull(), identifi.isNull());
    QCOMPARE(order->status(), status);
    QCOMPARE(order->status().isNull(), status.isNull());
    QCOMPARE(order->actualMoney(), actualMoney);
    QCOMPARE(order->actualMoney().isNull(), actualMoney.isNull());
    // No row sets "years", so every case checks that an absent key leaves its field null.
    QVERIFY(order->years().isNull());
}

void TestModels::otherClassesReadNumbers()
{
    // AccountInfo also turns numbers into text: 1 gives "1" and 5 gives "5".
    const auto account = ModelMapper::map<AccountInfo>(json(R"({"userLevel": 1, "idNumber": 5})"));
    QVERIFY(account);
    QCOMPARE(account->userLevel(), "1");
    QCOMPARE(account->idNumber(), "5");

    const auto agent = ModelMapper::map<AgentUserModel>(json(R"({"id": 1234567890123456789, "userName": "李四"})"));
    QVERIFY(agent);
    QCOMPARE(agent->identifi(), "1234567890123456789");
    QCOMPARE(agent->userName(), "李四");
    // isSelected is not filled from the record and stays false after mapping.
    QCOMPARE(agent->isSelected(), false);

    // Only the two classes that declare it take "id".
    const auto grant = ModelMapper::map<GrantEntity>(json(R"({"id": 3, "money": 12.5})"));
    QVERIFY(grant);
    QCOMPARE(grant->money(), "12.5");
    QVERIFY(grant->allocatedId().isNull());
}

void TestModels::mapNeedsAnObject_data()
{
    // map takes only a JSON object: null, undefined, a string that looks like an object, a number
    // and even an array of objects all give no model.
    QTest::addColumn<QJsonValue>("data");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("text") << QJsonValue("{}");
    QTest::newRow("number") << QJsonValue(1);
    QTest::newRow("array of objects") << json(R"([{"id": 1}])");
}

void TestModels::mapNeedsAnObject()
{
    QFETCH(QJsonValue, data);
    QVERIFY(!ModelMapper::map<PayOrderModel>(data));
    QVERIFY(!ModelMapper::map<UserEntity>(data));
}

void TestModels::mapArraySkipsNonObjects()
{
    // The four elements that are not objects are dropped and order is kept, so two models remain:
    // "1" with months "3", then "2".
    const auto orders = ModelMapper::mapArray<PayOrderModel>(
        json(R"([{"id": 1, "months": "3"}, 5, null, "x", [], {"id": "2"}])"));
    QCOMPARE(orders.size(), 2);
    QCOMPARE(orders[0].identifi(), "1");
    QCOMPARE(orders[0].months(), "3");
    QCOMPARE(orders[1].identifi(), "2");

    // An object with index-like keys, null and an empty array all give an empty list.
    QVERIFY(ModelMapper::mapArray<GrantEntity>(json(R"({"0": {"money": 1}})")).isEmpty());
    QVERIFY(ModelMapper::mapArray<GrantEntity>(QJsonValue(QJsonValue::Null)).isEmpty());
    QVERIFY(ModelMapper::mapArray<GrantEntity>(json("[]")).isEmpty());
}

void TestModels::setterWinsOverRecord_data()
{
    QTest::addColumn<QString>("assigned");
    // Rows for the three states a setter must keep apart: text, empty text and a null string.
    QTest::newRow("text") << "李四";
    QTest::newRow("empty text") << "";
    QTest::newRow("no value") << QString();
}

// A mapped model reads its fields from the record it keeps; a setter must win over the record
// for this model alone, in its reads and in its archive.
void TestModels::setterWinsOverRecord()
{
    QFETCH(QString, assigned);
    const auto mapped = ModelMapper::map<UserEntity>(json(R"({"userName": "张三", "idNumber": 5})"));
    QVERIFY(mapped);

    // The copy is changed alone: the check on mapped afterwards shows the setter does not reach
    // the model it was copied from.
    UserEntity user = *mapped;
    user.setUserName(assigned);
    QCOMPARE(user.userName(), assigned);
    QCOMPARE(user.userName().isNull(), assigned.isNull());
    QCOMPARE(user.idNumber(), "5");
    QCOMPARE(mapped->userName(), "张三");

    const QVariantMap archive = user.toArchive();
    // A null value leaves the key out of the archive, while empty text is stored as an entry.
    QCOMPARE(archive.contains("userName"), !assigned.isNull());
    QCOMPARE(archive.value("userName").toString(), assigned);
    QCOMPARE(archive.value("idNumber").toString(), "5");
    // The archive comes back unchanged through fromArchive and toArchive, overridden field
    // included.
    QCOMPARE(UserEntity::fromArchive(archive)->toArchive(), archive);
}

void TestModels::stringIsNil_data()
{
    // stringIsNil returns true when the value holds anything other than spaces and tabs, and false
    // for undefined, null, empty or blanks only.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("hasContent");

    QTest::newRow("no value") << QJsonValue(QJsonValue::Undefined) << false;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("empty") << QJsonValue("") << false;
    QTest::newRow("blanks and tabs") << QJsonValue(" \t  \t") << false;
    QTest::newRow("zero") << QJsonValue("0") << true;
    QTest::newRow("letter with blanks") << QJsonValue(" a ") << true;
    // Only spaces and tabs count as blank, so a line break, alone or among blanks, counts as
    // content.
    QTest::newRow("line break only") << QJsonValue("\n") << true;
    QTest::newRow("blanks around a line break") << QJsonValue(" \t\r\n ") << true;
}

void TestModels::stringIsNil()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, hasContent);

    QCOMPARE(KTFUtilityClass::stringIsNil(value), hasContent);
    // The QJsonValue, QVariant and QString forms must agree; the QString form is checked only
    // where a QString stands for the value, with a null QString for undefined.
    QCOMPARE(KTFUtilityClass::stringIsNil(value.toVariant()), hasContent);
    if (value.isString() || value.isUndefined())
        QCOMPARE(KTFUtilityClass::stringIsNil(value.isString() ? value.toString() : QString()), hasContent);
}

void TestModels::archiveRoundTrip_data()
{
    QTest::addColumn<QVariantMap>("archive");
    QTest::addColumn<QVariantMap>("restored");
    QTest::addColumn<int>("fieldCount");

    // Every field holds its own name, so a field restored into the wrong member shows.
    const auto user = ModelMapper::map<UserEntity>(QJsonObject::fromVariantMap([] {
        QVariantMap all;
        for (const QString& key : kUserFields)
            all.insert(key, key);
        return all;
    }()));
    const auto account = ModelMapper::map<AccountInfo>(QJsonObject::fromVariantMap([] {
        QVariantMap all;
        for (const QString& key : kAccountFields)
            all.insert(key, key);
        return all;
    }()));
    const auto card = ModelMapper::map<SScardInfo>(QJsonObject::fromVariantMap([] {
        QVariantMap all;
        for (const QString& key : kCardFields)
            all.insert(key, key);
        return all;
    }()));

    QTest::newRow("UserEntity") << user->toArchive()
                                << UserEntity::fromArchive(user->toArchive())->toArchive()
                                << int(kUserFields.size() - 1);
    QTest::newRow("AccountInfo") << account->toArchive()
                                 << AccountInfo::fromArchive(account->toArchive())->toArchive()
                                 << int(kAccountFields.size());
    QTest::newRow("SScardInfo") << card->toArchive()
                                << SScardInfo::fromArchive(card->toArchive())->toArchive()
                                << int(kCardFields.size());
}

void TestModels::archiveRoundTrip()
{
    QFETCH(QVariantMap, archive);
    QFETCH(QVariantMap, restored);
    QFETCH(int, fieldCount);

    QCOMPARE(archive.size(), fieldCount);
    // Every archived value equals its key, so a field archived under another field's key shows
    // here.
    for (auto it = archive.cbegin(); it != archive.cend(); ++it)
        QCOMPARE(it.value().toString(), it.key());
    QCOMPARE(restored, archive);
}

void TestModels::archiveKeepsEmptyFields()
{
    const auto restored = UserEntity::fromArchive(sampleUser().toArchive());
    QVERIFY(restored);
    QCOMPARE(restored->idNumber(), "110101199003071234");
    QCOMPARE(restored->userName(), "张三");
    QCOMPARE(restored->isDbr(), "1");
    // The empty phone number comes back empty but not null, while fields that were never set come
    // back null.
    QVERIFY(restored->phoneNumber().isEmpty());
    QVERIFY(!restored->phoneNumber().isNull());
    QVERIFY(restored->token().isNull());
    QVERIFY(restored->contactCity().isNull());
}

void TestModels::archiveOfOlderVersion()
{
    // Written before "isDbr" existed; one value stored as a number by some other writer.
    QVariantMap archive = sampleUser().toArchive();
    archive.remove("isDbr");
    // In an archive a number is not converted: userSex stored as 1 comes back null rather than
    // "1", unlike the JSON mapping, which turns numbers into text.
    archive.insert("userSex", 1);
    // An unknown key is ignored and does not stop the other fields from being restored.
    archive.insert("retiredField", "x");

    const auto restored = UserEntity::fromArchive(archive);
    QVERIFY(restored);
    QVERIFY(restored->isDbr().isNull());
    QVERIFY(restored->userSex().isNull());
    QCOMPARE(restored->idNumber(), "110101199003071234");
    QCOMPARE(restored->userName(), "张三");
}

void TestModels::archiveOfWrongKind_data()
{
    QTest::addColumn<QVariant>("stored");
    // fromArchive accepts only a QVariantMap: an empty variant, text, a number, a list of maps and
    // a QVariantHash all give no model.
    QTest::newRow("nothing") << QVariant();
    QTest::newRow("text") << QVariant("userInfo");
    QTest::newRow("number") << QVariant(5);
    QTest::newRow("list") << QVariant(QVariantList{QVariantMap{{"idNumber", "1"}}});
    QTest::newRow("hash") << QVariant(QVariantHash{{"idNumber", "1"}});
}

void TestModels::archiveOfWrongKind()
{
    QFETCH(QVariant, stored);
    QVERIFY(!UserEntity::fromArchive(stored));
    QVERIFY(!AccountInfo::fromArchive(stored));
    QVERIFY(!SScardInfo::fromArchive(stored));
}

void TestModels::passwordNeverArchived()
{
    const QVariantMap archive = sampleUser().toArchive();
    QVERIFY(!archive.contains("userPwd"));
    // The password also must not be stored as the value of some other key.
    for (const QVariant& value : archive)
        QVERIFY(value.toString() != "secret");

    // An archive from before the password was kept off disk does not bring it back.
    QVariantMap old = archive;
    old.insert("userPwd", "secret");
    QVERIFY(UserEntity::fromArchive(old)->userPwd().isNull());
}

void TestModels::archiveSurvivesStoreRestart()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Points storage at the temporary folder and closes any open stores, so the store opened below
    // lives in that folder.
    StorageLocation::setRoot(root.path());
    KeyValueStore::closeAll();

    AccountInfo account;
    account.setUserLevel("1");
    account.setIdNumber("");
    {
        const auto store = KeyValueStore::open("user");
        QVERIFY(store);
        QVERIFY(store->setObject(sampleUser().toArchive(), "userInfo"));
        QVERIFY(store->setObject(account.toArchive(), "accountInfo"));
    }
    KeyValueStore::closeAll();

    const auto store = KeyValueStore::open("user");
    QVERIFY(store);
    const auto user = UserEntity::fromArchive(store->objectForKey("userInfo"));
    QVERIFY(user);
    QCOMPARE(user->userName(), "张三");
    QVERIFY(user->userPwd().isNull());
    const auto restored = AccountInfo::fromArchive(store->objectForKey("accountInfo"));
    QVERIFY(restored);
    QCOMPARE(restored->userLevel(), "1");
    // The empty idNumber set before writing comes back empty and not null, and the unset userName
    // comes back null.
    QVERIFY(!restored->idNumber().isNull() && restored->idNumber().isEmpty());
    QVERIFY(restored->userName().isNull());
    // A key that was never written yields nothing that fromArchive accepts.
    QVERIFY(!SScardInfo::fromArchive(store->objectForKey("sscardinfo")));

    // The password is nowhere in the file.
    QFile file(KeyValueStore::filePath("user"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains("secret"));
    // This searches for the password as UTF-16LE; the 11 bytes leave out the final zero byte, so a
    // match at any offset is found.
    QVERIFY(!bytes.contains(QByteArray("s\0e\0c\0r\0e\0t", 11)));

    KeyValueStore::closeAll();
    // Clears the root set above so that later code does not point at the temporary folder, which
    // is removed when root goes out of scope.
    StorageLocation::setRoot({});
}

QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
