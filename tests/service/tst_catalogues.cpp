#include "DevService.h"
#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "service/GetApiHelper.h"
#include "service/NetUserApiHelper.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

using Call = std::function<void(QObject* context, ServiceCompletion completion)>;
Q_DECLARE_METATYPE(Call)

namespace {

const QString sessionToken = QStringLiteral("tok-5f2e");

// What the service received as parameters: the query of a GET, the JSON object body of a POST.
QJsonObject receivedParameters(const RecordedRequest& request)
{
    if (request.method == u"GET") {
        QJsonObject query;
        for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded))
            query.insert(key, value);
        return query;
    }
    return request.json;
}

} // namespace

class TestCatalogues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sendsRequest_data();
    void sendsRequest();
    void tokenRule_data();
    void tokenRule();
    void forwardsFailure_data();
    void forwardsFailure();

private:
    // Runs the call and waits for its completion; the service must have seen exactly one request.
    RecordedRequest perform(const Call& call, QJsonValue* answer = nullptr, std::optional<NetError>* error = nullptr);

    DevService m_service;
    std::unique_ptr<AppDelegate> m_session;
};

void TestCatalogues::initTestCase()
{
    QVERIFY(m_service.listen());
    AppConfig::instance().setApiBase(m_service.apiBase());
}

void TestCatalogues::init()
{
    m_service.clearScripts();
    m_service.clearRequests();
    if (!m_session)
        m_session = std::make_unique<AppDelegate>();
    m_session->setToken(sessionToken);
}

RecordedRequest TestCatalogues::perform(const Call& call, QJsonValue* answer, std::optional<NetError>* error)
{
    struct Outcome {
        bool called = false;
        QJsonValue answer;
        std::optional<NetError> error;
    };
    auto outcome = std::make_shared<Outcome>();
    call(this, [outcome](const QJsonValue& value, const std::optional<NetError>& failure) {
        outcome->called = true;
        outcome->answer = value;
        outcome->error = failure;
    });
    [&] { QTRY_VERIFY(outcome->called); }();
    if (answer)
        *answer = outcome->answer;
    if (error)
        *error = outcome->error;
    if (m_service.requests().size() != 1) {
        QTest::qFail("expected exactly one request", __FILE__, __LINE__);
        return {};
    }
    return m_service.requests().constFirst();
}

void TestCatalogues::sendsRequest_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("parameters");

    const QJsonValue token = sessionToken;
    const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));

    QTest::newRow("grant list") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::getGrantListWithInsuranceType("110", c, f);
    }) << "POST" << "/grant/getGrantList" << QJsonObject{{"token", token}, {"insuranceType", "110"}};
    QTest::newRow("pension list") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::getPayPensionListWithInsuranceType("120", c, f);
    }) << "POST" << "/userPayPension/getPayPensionList" << QJsonObject{{"token", token}, {"insuranceType", "120"}};
    QTest::newRow("pay history, current year") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::getPayHistory(c, f);
    }) << "POST" << "/user/getUserMonthPhoto" << QJsonObject{{"token", token}, {"year", year}};
    QTest::newRow("verify pay") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::getInsurancePaymentWithIdNumber("id-a", "ins-b", c, f);
    }) << "POST" << "/userPayPension/verifyPay"
       << QJsonObject{{"token", token}, {"isDb", "1"}, {"toIdNumber", "id-a"}, {"insuranceType", "ins-b"}};
    QTest::newRow("pay category") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::getPayCateGoryWithIdNumber("id-a", "ins-b", c, f);
    }) << "POST" << "/userPayPension/getPayCateGory"
       << QJsonObject{{"token", token}, {"isDb", "1"}, {"toIdNumber", "id-a"}, {"insuranceType", "ins-b"}};
    QTest::newRow("user image (GET)") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::getUserImageWithIdNumber("41010219900101123X", c, f);
    }) << "GET" << "/userImage/getUserImage"
       << QJsonObject{{"token", token}, {"isDb", "1"}, {"toIdNumber", "41010219900101123X"}};
    QTest::newRow("person list") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::getMyDbUserListWithTyep("kind", "state", "ins", c, f);
    }) << "POST" << "/dbUserInfo/getMyDbUserList"
       << QJsonObject{{"token", token}, {"type", "kind"}, {"status", "state"}, {"insuranceType", "ins"}};
    QTest::newRow("person search") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::searchUserWithTyep("kind", "state", "张三", "ins", c, f);
    }) << "POST" << "/dbUserInfo/getMyDbUserList"
       << QJsonObject{{"token", token}, {"type", "kind"}, {"status", "state"}, {"userName", "张三"},
                      {"insuranceType", "ins"}};
    QTest::newRow("delete person") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::deleteDbUserWithIdentifi("77", c, f);
    }) << "POST" << "/dbUserInfo/deleteDbUser" << QJsonObject{{"token", token}, {"id", "77"}};
    QTest::newRow("add person") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::addDbUserWithIdNumber("id-1", "name-2", "kind-3", "ins-4", c, f);
    }) << "POST" << "/dbUserInfo/addDbUser"
       << QJsonObject{{"token", token}, {"type", "kind-3"}, {"idNumber", "id-1"}, {"userName", "name-2"},
                      {"insuranceType", "ins-4"}};
    QTest::newRow("find person") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::addFindUserWithIdNumber("id-1", "李四", "ins-3", c, f);
    }) << "POST" << "/dbUserInfo/findUser"
       << QJsonObject{{"idNumber", "id-1"}, {"userName", "李四"}, {"insuranceType", "ins-3"}};
    QTest::newRow("find person, empty name") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::addFindUserWithIdNumber("id-1", "", "ins-3", c, f);
    }) << "POST" << "/dbUserInfo/findUser" << QJsonObject{{"idNumber", "id-1"}, {"insuranceType", "ins-3"}};
    QTest::newRow("find person, blank name") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::addFindUserWithIdNumber("id-1", " \t ", "ins-3", c, f);
    }) << "POST" << "/dbUserInfo/findUser" << QJsonObject{{"idNumber", "id-1"}, {"insuranceType", "ins-3"}};
    QTest::newRow("id card upload") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::uploadIdCardWithIdCardURL("http://img.example/a b.jpg", c, f);
    }) << "POST" << "/userImage/uploadIdCard" << QJsonObject{{"idCardUrl", "http://img.example/a b.jpg"}};

    QTest::newRow("registration code") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserRegistrationCheckCodeWithPhoneNumber("13800001111", "0", c, f);
    }) << "POST" << "/user/registrationCheckCode" << QJsonObject{{"phoneNumber", "13800001111"}};
    QTest::newRow("check code, other type") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserRegistrationCheckCodeWithPhoneNumber("13800001111", "1", c, f);
    }) << "POST" << "/user/forgetpwd" << QJsonObject{{"phoneNumber", "13800001111"}};
    QTest::newRow("check code, empty type") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserRegistrationCheckCodeWithPhoneNumber("13800001111", "", c, f);
    }) << "POST" << "/user/forgetpwd" << QJsonObject{{"phoneNumber", "13800001111"}};
    QTest::newRow("forget password") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserFotgetPwdWithPhoneNumber("13800001111", "id-9", c, f);
    }) << "POST" << "/user/forgetpwd" << QJsonObject{{"phoneNumber", "13800001111"}, {"idNumber", "id-9"}};
    QTest::newRow("verify check code") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserVerifyCheckCodeWithPhoneNumber("13800001111", "4321", "userRegister", c, f);
    }) << "POST" << "/user/verifyCheckCode"
       << QJsonObject{{"phoneNumber", "13800001111"}, {"checkCode", "4321"}, {"action", "userRegister"}};
    QTest::newRow("is registered") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserIsRegisteredWithIdNumber("id-9", c, f);
    }) << "POST" << "/userStatus/verifyIdNumber" << QJsonObject{{"idNumber", "id-9"}};
    QTest::newRow("apply registration") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserApplyRegistrationWithIdNumber("id-9", "13800001111", "pw-3", "王五", c, f);
    }) << "POST" << "/user/applyRegistration"
       << QJsonObject{{"idNumber", "id-9"}, {"phoneNumber", "13800001111"}, {"userPwd", "pw-3"}, {"userName", "王五"}};
    QTest::newRow("set password") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserSetPassWordWithPhoneNumber("id-9", "pw-3", c, f);
    }) << "POST" << "/user/setPassWord" << QJsonObject{{"idNumber", "id-9"}, {"userPwd", "pw-3"}};
    QTest::newRow("login") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserLoginPhoneNum("id-9", "pw 3", c, f);
    }) << "POST" << "/user/login" << QJsonObject{{"idNumber", "id-9"}, {"userPwd", "pw 3"}};
    QTest::newRow("pension account") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserGetOldAccountInfoWithCompletion(c, f);
    }) << "POST" << "/userAccountDetails/getAccountInfo" << QJsonObject{{"token", token}};
    QTest::newRow("employment account") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserGetEmploymentAccountInfoWithCompletion(c, f);
    }) << "POST" << "/userFiexibleInsurance/getFiexibleAccountInfo" << QJsonObject{{"token", token}};
    QTest::newRow("medical account") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserGetMedicalAccountInfoWithCompletion(c, f);
    }) << "POST" << "/userMedicalInsurance/getMedicalAccountInfo" << QJsonObject{{"token", token}};
    QTest::newRow("card summary") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserSSCardInfocompletion(c, f);
    }) << "POST" << "/user/getUserAllAccountInfo" << QJsonObject{{"token", token}};
    QTest::newRow("logout") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserLogOutfoWithCompletion(c, f);
    }) << "POST" << "/user/logout" << QJsonObject{{"type", "client"}};
    QTest::newRow("validate token (GET)") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserValidateTokenWithCompletion(c, f);
    }) << "GET" << "/user/verifyToken" << QJsonObject();
}

void TestCatalogues::sendsRequest()
{
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QJsonObject, parameters);

    // A marker answer per path shows that the completion gets the service's answer as it came.
    const QJsonObject served{{"resultCode", 7}, {"message", "served " + path}, {"data", QJsonValue::Null},
                             {"status", "9"}};
    m_service.setAnswer(path, ScriptedAnswer::json(served));

    QJsonValue answer;
    std::optional<NetError> error;
    const RecordedRequest request = perform(call, &answer, &error);
    QVERIFY(!QTest::currentTestFailed());

    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QCOMPARE(receivedParameters(request), parameters);
    if (method == u"GET") {
        QVERIFY(request.body.isEmpty());
    } else {
        QVERIFY(request.bodyIsJsonObject);
        QVERIFY(request.query.isEmpty());
    }
    QVERIFY(!error);
    QCOMPARE(answer, QJsonValue(served));
}

void TestCatalogues::tokenRule_data()
{
    QTest::addColumn<bool>("withSession");
    QTest::addColumn<QString>("token");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("carriesToken");

    struct Operation {
        const char* name;
        Call call;
        QString path;
        bool carriesToken;
    };
    const QList<Operation> operations{
        {"grant list", [](QObject* c, ServiceCompletion f) { GetApiHelper::getGrantListWithInsuranceType("1", c, f); },
         "/grant/getGrantList", true},
        {"user image (GET)",
         [](QObject* c, ServiceCompletion f) { GetApiHelper::getUserImageWithIdNumber("id", c, f); },
         "/userImage/getUserImage", true},
        {"pension account",
         [](QObject* c, ServiceCompletion f) { NetUserApiHelper::UserGetOldAccountInfoWithCompletion(c, f); },
         "/userAccountDetails/getAccountInfo", true},
        {"find person",
         [](QObject* c, ServiceCompletion f) { GetApiHelper::addFindUserWithIdNumber("id", "n", "1", c, f); },
         "/dbUserInfo/findUser", false},
        {"login", [](QObject* c, ServiceCompletion f) { NetUserApiHelper::UserLoginPhoneNum("id", "pw", c, f); },
         "/user/login", false},
    };
    struct Session {
        const char* name;
        bool exists;
        QString token;
    };
    const QList<Session> sessions{
        {"no session", false, QString()},
        {"no token", true, QString()},
        {"empty token", true, QStringLiteral("")},
        {"blank token", true, QStringLiteral(" \t  ")},
        {"token", true, sessionToken},
    };
    for (const Session& session : sessions) {
        for (const Operation& operation : operations) {
            QTest::addRow("%s, %s", session.name, operation.name)
                << session.exists << session.token << operation.call << operation.path
                << (operation.carriesToken && session.token == sessionToken);
        }
    }
}

void TestCatalogues::tokenRule()
{
    QFETCH(bool, withSession);
    QFETCH(QString, token);
    QFETCH(Call, call);
    QFETCH(QString, path);
    QFETCH(bool, carriesToken);

    // Answered by script: the service's own answer to an unknown token would end the session.
    m_service.setAnswer(path, ScriptedAnswer::result(0, QStringLiteral("ok")));
    if (withSession)
        m_session->setToken(token);
    else
        m_session.reset();
    QCOMPARE(AppDelegate::sharedApplicationDelegate() != nullptr, withSession);

    const RecordedRequest request = perform(call);
    QVERIFY(!QTest::currentTestFailed());
    const QJsonObject parameters = receivedParameters(request);
    QCOMPARE(parameters.contains("token"), carriesToken);
    if (carriesToken)
        QCOMPARE(parameters.value("token"), QJsonValue(sessionToken));
    // An account load without a token still sends its (empty) parameter object.
    if (request.method == u"POST")
        QVERIFY(request.bodyIsJsonObject);
}

void TestCatalogues::forwardsFailure_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("logsError");

    QTest::newRow("verify pay") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::getInsurancePaymentWithIdNumber("id", "1", c, f);
    }) << "/userPayPension/verifyPay" << true;
    QTest::newRow("pay category") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::getPayCateGoryWithIdNumber("id", "1", c, f);
    }) << "/userPayPension/getPayCateGory" << true;
    QTest::newRow("person list") << Call([](QObject* c, ServiceCompletion f) {
        GetApiHelper::getMyDbUserListWithTyep("1", "2", "3", c, f);
    }) << "/dbUserInfo/getMyDbUserList" << false;
    QTest::newRow("login") << Call([](QObject* c, ServiceCompletion f) {
        NetUserApiHelper::UserLoginPhoneNum("id", "pw", c, f);
    }) << "/user/login" << false;
}

void TestCatalogues::forwardsFailure()
{
    QFETCH(Call, call);
    QFETCH(QString, path);
    QFETCH(bool, logsError);

    m_service.setAnswer(path, ScriptedAnswer::httpStatus(500));
    if (logsError)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^error: .*\\(500\\)")));

    QJsonValue answer = QJsonObject{{"stale", true}};
    std::optional<NetError> error;
    perform(call, &answer, &error);
    QVERIFY(!QTest::currentTestFailed());

    QVERIFY(error.has_value());
    QVERIFY2(error->description.contains("(500)"), qPrintable(error->description));
    QVERIFY(answer.isUndefined() || answer.isNull());
}

QTEST_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
