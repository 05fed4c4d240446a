#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "platform/HttpClient.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"
#include "platform/TransportActivity.h"
#include "service/HttpService.h"
#include "service/LogRedaction.h"
#include "service/StringUtility.h"
#include "support/TestEnvironment.h"

#include "DevService.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString kPath = QStringLiteral("/test/transport");
// The token of the session held in every test: an expiry answer to a request that carries it ends
// that session.
const QString kToken = QStringLiteral("t");
const QString kImagePath = QStringLiteral("/api/images");

using Style = ProgressHud::Style;
using HudLine = QPair<Style, QString>;

QStringList g_serviceLog;
QtMessageHandler g_previousHandler = nullptr;

void captureServiceLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category) == "shebao.service") {
        g_serviceLog.append(message);
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// What one request handed to its completion.
struct Outcome {
    int calls = 0;
    QJsonValue answer = QJsonValue::Undefined;
    std::optional<NetError> error;
};

ServiceCompletion recordInto(const std::shared_ptr<Outcome>& outcome)
{
    return [outcome](const QJsonValue& answer, const std::optional<NetError>& error) {
        ++outcome->calls;
        outcome->answer = answer;
        outcome->error = error;
    };
}

} // namespace

Q_DECLARE_METATYPE(ScriptedAnswer)
Q_DECLARE_METATYPE(ProgressHud::Style)

class TestHttpService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void methodCodeChoosesMethodAndCarrier_data();
    void methodCodeChoosesMethodAndCarrier();
    void queryEncoding_data();
    void queryEncoding();
    void awkwardQueryReachesServiceIntact();
    void successAnswers_data();
    void successAnswers();
    void failedAnswers_data();
    void failedAnswers();
    void forbiddenNotifiesBeforeCompletion();
    void stalledAnswerEndsOnTransferTimeout();
    void transportFailures_data();
    void transportFailures();
    void clientDropsCallbackOfDeletedContext();
    void transportIdleAfterEveryEnd_data();
    void transportIdleAfterEveryEnd();
    void transportBusyThroughAChainedRequest();
    void serviceDropsCompletionOfDeletedContext();
    void ownErrorsSendNothing_data();
    void ownErrorsSendNothing();
    void attachmentBecomesMultipart_data();
    void attachmentBecomesMultipart();
    void certificationUpload_data();
    void certificationUpload();
    void certificationUploadOutlivesItsScreen();
    void imageUpload_data();
    void imageUpload();
    void imageUploadFailures_data();
    void imageUploadFailures();
    void logsHideSecretsAndPersonalNumbers();
    void logsOfRequestWithoutParameters();
    void generateUrlJoinsBaseAndPath();

private:
    // Runs one request through the shared service and waits until the service has answered and
    // the transport has decided (completion or expiry notification).
    std::shared_ptr<Outcome> send(const std::optional<QJsonObject>& parameters, int method);

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<AppDelegate> m_session;
    DevService m_service;
    QObject m_context;
    int m_notifications = 0;
};

void TestHttpService::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("shebao.service.info=true"));
    g_previousHandler = qInstallMessageHandler(captureServiceLog);
    QVERIFY(m_service.listen());
    AppConfig::instance().setApiBase(m_service.apiBase());
    AppConfig::instance().setImageEndpoint(m_service.imageEndpoint());
    NotificationCenter::defaultCenter().observe(HttpService::notification403Error, this, [this] { ++m_notifications; });
}

void TestHttpService::init()
{
    m_session.reset();
    m_environment.reset();
    m_environment = std::make_unique<TestEnvironment>();
    m_session = std::make_unique<AppDelegate>();
    m_session->setUserInfo(UserEntity());
    m_session->setToken(kToken);
    m_service.clearScripts();
    m_service.clearRequests();
    ProgressHud::resetHistory();
    g_serviceLog.clear();
    m_notifications = 0;
}

void TestHttpService::cleanupTestCase()
{
    m_session.reset();
    m_environment.reset();
    qInstallMessageHandler(g_previousHandler);
}

std::shared_ptr<Outcome> TestHttpService::send(const std::optional<QJsonObject>& parameters, int method)
{
    auto outcome = std::make_shared<Outcome>();
    HttpService::sharedService()->request(parameters, kPath, &m_context, recordInto(outcome), method);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome->calls > 0 || m_notifications > 0, 10000); }();
    return outcome;
}

void TestHttpService::methodCodeChoosesMethodAndCarrier_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("method");

    QTest::newRow("0 is GET") << 0 << "GET";
    QTest::newRow("1 GET") << 1 << "GET";
    QTest::newRow("2 POST") << 2 << "POST";
    QTest::newRow("3 PUT") << 3 << "PUT";
    QTest::newRow("4 DELETE") << 4 << "DELETE";
    QTest::newRow("5 is GET") << 5 << "GET";
    QTest::newRow("-1 is GET") << -1 << "GET";
}

void TestHttpService::methodCodeChoosesMethodAndCarrier()
{
    QFETCH(int, code);
    QFETCH(QString, method);

    m_service.setAnswer(kPath, ScriptedAnswer::result(0, QStringLiteral("ok")));
    // 2^53 + 1 does not survive a trip through a double.
    const QJsonObject parameters{{QStringLiteral("name"), QStringLiteral("张三")},
                                 {QStringLiteral("count"), qint64(9007199254740993LL)}};
    const auto outcome = send(parameters, code);

    QCOMPARE(outcome->calls, 1);
    QVERIFY(!outcome->error);
    QCOMPARE(outcome->answer.toObject().value(QStringLiteral("message")).toString(), QStringLiteral("ok"));

    const RecordedRequest seen = m_service.lastRequest(kPath);
    QCOMPARE(seen.method, method);
    if (method == QLatin1String("GET") || method == QLatin1String("DELETE")) {
        QCOMPARE(seen.queryValue(QStringLiteral("name")), QStringLiteral("张三"));
        QCOMPARE(seen.queryValue(QStringLiteral("count")), QStringLiteral("9007199254740993"));
        QVERIFY(seen.body.isEmpty());
    } else {
        QVERIFY(seen.query.isEmpty());
        QVERIFY(seen.bodyIsJsonObject);
        QCOMPARE(seen.json.value(QStringLiteral("name")).toString(), QStringLiteral("张三"));
        QVERIFY2(seen.body.contains("9007199254740993"), seen.body.constData());
        QCOMPARE(seen.headers.value("content-type"), QByteArray("application/json; charset=UTF-8"));
    }
}

void TestHttpService::queryEncoding_data()
{
    QTest::addColumn<QJsonObject>("parameters");
    QTest::addColumn<QByteArray>("query");

    QTest::newRow("keys ascending") << QJsonObject{{"b", "2"}, {"a", "1"}, {"C", "3"}} << QByteArray("C=3&a=1&b=2");
    QTest::newRow("delimiters") << QJsonObject{{"a+b", "x&y=z/w?"}} << QByteArray("a%2Bb=x%26y%3Dz%2Fw%3F");
    QTest::newRow("blank and percent") << QJsonObject{{"k", "1 %2"}} << QByteArray("k=1%20%252");
    QTest::newRow("non-ASCII") << QJsonObject{{"名", "值"}} << QByteArray("%E5%90%8D=%E5%80%BC");
    QTest::newRow("numbers exact") << QJsonObject{{"big", qint64(9007199254740993LL)}, {"half", 0.5}, {"neg", -7}}
                                   << QByteArray("big=9007199254740993&half=0.5&neg=-7");
    QTest::newRow("empty value") << QJsonObject{{"k", ""}} << QByteArray("k=");
}

void TestHttpService::queryEncoding()
{
    QFETCH(QJsonObject, parameters);
    QFETCH(QByteArray, query);
    QCOMPARE(HttpClient::encodeQuery(parameters), query);
}

void TestHttpService::awkwardQueryReachesServiceIntact()
{
    m_service.setAnswer(kPath, ScriptedAnswer::result(0, QStringLiteral("ok")));
    const QJsonObject parameters{{QStringLiteral("a+b"), QStringLiteral("x&y=z/w+1")},
                                 {QStringLiteral("名 字"), QStringLiteral("值#%")}};
    const auto outcome = send(parameters, HttpService::Get);
    QVERIFY(!outcome->error);

    const RecordedRequest seen = m_service.lastRequest(kPath);
    const QList<QPair<QString, QString>> items = seen.query.queryItems(QUrl::FullyDecoded);
    const QList<QPair<QString, QString>> expected{{QStringLiteral("a+b"), QStringLiteral("x&y=z/w+1")},
                                                  {QStringLiteral("名 字"), QStringLiteral("值#%")}};
    QCOMPARE(items, expected);
}

void TestHttpService::successAnswers_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<bool>("notified");
    QTest::addColumn<bool>("handedOver");

    QTest::newRow("token is error") << ScriptedAnswer::tokenError() << true << false;
    QTest::newRow("message absent") << ScriptedAnswer::json(QJsonObject{{"resultCode", 0}}) << false << true;
    QTest::newRow("message null")
        << ScriptedAnswer::json(QJsonObject{{"resultCode", "1"}, {"message", QJsonValue::Null}}) << false << true;
    QTest::newRow("other message") << ScriptedAnswer::result("1", QStringLiteral("token is error ")) << false << true;
    QTest::newRow("array answer") << ScriptedAnswer::json(QJsonArray{QStringLiteral("token is error")}) << false << true;
    QTest::newRow("content type case and parameters")
        << ScriptedAnswer::raw(R"({"resultCode":"0"})", "Text/HTML; Charset=UTF-8") << false << true;
}

void TestHttpService::successAnswers()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(bool, notified);
    QFETCH(bool, handedOver);

    m_service.enqueue(kPath, answer);
    const auto outcome = send(QJsonObject{{"token", kToken}}, HttpService::Post);

    QCOMPARE(m_notifications, notified ? 1 : 0);
    QCOMPARE(outcome->calls, handedOver ? 1 : 0);
    if (handedOver) {
        QVERIFY(!outcome->error);
        const QJsonDocument sent = QJsonDocument::fromJson(answer.body);
        QCOMPARE(outcome->answer, sent.isArray() ? QJsonValue(sent.array()) : QJsonValue(sent.object()));
    }
}

void TestHttpService::failedAnswers_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("description");

    QTest::newRow("500") << ScriptedAnswer::httpStatus(500) << true << "(500)";
    QTest::newRow("404 with a JSON body")
        << ScriptedAnswer::httpStatus(404, R"({"message":"token is error"})") << true << "(404)";
    QTest::newRow("HTML page as text/html")
        << ScriptedAnswer::raw("<html><body>busy</body></html>", "text/html") << true << "decoded";
    QTest::newRow("unaccepted content type")
        << ScriptedAnswer::raw(R"({"resultCode":"0"})", "application/xml; charset=UTF-8") << true
        << "Request failed: unacceptable content-type: application/xml";
    // Qt cannot unpack it: what reached the client is not the answer the service sent.
    QTest::newRow("200 whose compressed body is broken")
        << ScriptedAnswer::raw(R"({"resultCode":"0"})", "application/json").withHeader("Content-Encoding", "gzip")
        << true << "Decompression failed";
    QTest::newRow("empty body") << ScriptedAnswer::raw({}, "application/json") << false << QString();
    QTest::newRow("empty body without a type") << ScriptedAnswer::raw({}, {}) << false << QString();
}

void TestHttpService::failedAnswers()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(bool, failed);
    QFETCH(QString, description);

    m_service.enqueue(kPath, answer);
    const auto outcome = send(std::nullopt, HttpService::Get);

    QCOMPARE(m_notifications, 0);
    QCOMPARE(outcome->calls, 1);
    QVERIFY(outcome->answer.isUndefined());
    QCOMPARE(bool(outcome->error), failed);
    if (failed)
        QVERIFY2(outcome->error->description.contains(description), qPrintable(outcome->error->description));
}

void TestHttpService::forbiddenNotifiesBeforeCompletion()
{
    QStringList events;
    QObject observer;
    NotificationCenter::defaultCenter().observe(HttpService::notification403Error, &observer,
                                                [&events] { events << QStringLiteral("notification"); });

    m_service.enqueue(kPath, ScriptedAnswer::httpStatus(403));
    auto outcome = std::make_shared<Outcome>();
    HttpService::sharedService()->request(QJsonObject{{"token", kToken}}, kPath, &m_context,
                                          [&events, outcome](const QJsonValue& answer, const std::optional<NetError>& error) {
        events << QStringLiteral("completion");
        recordInto(outcome)(answer, error);
    });
    QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 10000);

    QCOMPARE(events, (QStringList{QStringLiteral("notification"), QStringLiteral("completion")}));
    QVERIFY(outcome->error);
    QCOMPARE(outcome->error->httpStatus, 403);
    QVERIFY2(outcome->error->description.startsWith(QLatin1String("Request failed: "))
                 && outcome->error->description.endsWith(QLatin1String(" (403)")),
             qPrintable(outcome->error->description));
}

void TestHttpService::stalledAnswerEndsOnTransferTimeout()
{
    m_service.enqueue(kPath, ScriptedAnswer::result(0, QStringLiteral("late")).delayed(5000));

    HttpClient client;
    HttpRequest request;
    request.url = QUrl(StringUtility::generateURL(kPath));
    request.transferTimeoutMs = 100;
    auto response = std::make_shared<HttpResponse>();
    auto error = std::make_shared<std::optional<NetError>>();
    int calls = 0;
    client.send(request, &m_context, [&](const HttpResponse& r, const std::optional<NetError>& e) {
        ++calls;
        *response = r;
        *error = e;
    });

    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 4000);
    QVERIFY(*error);
    QCOMPARE((*error)->httpStatus, 0);
    QVERIFY2((*error)->description.contains(QLatin1String("timed out")), qPrintable((*error)->description));
    QVERIFY(response->json.isUndefined());
}

void TestHttpService::transportFailures_data()
{
    QTest::addColumn<QString>("url");  // a path on the local service, or a whole address
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("upload");
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("failure");  // part of the failure's description
    QTest::addColumn<int>("requestsSeen");  // by the service, redirect targets included

    const int get = int(HttpMethod::Get);
    const int post = int(HttpMethod::Post);
    const ScriptedAnswer ok = ScriptedAnswer::result(0, QStringLiteral("ok"));
    // Another origin for the same local service: the host differs.
    const QByteArray elsewhere = QStringLiteral("http://localhost:%1/api/test/elsewhere").arg(m_service.apiPort()).toUtf8();

    QTest::newRow("plain http to another host") << "http://192.0.2.1:9/api/test/transport" << post << false << ok
                                                << 3000 << "https" << 0;
    QTest::newRow("plain http to a name that is not loopback")
        << "http://shebao.invalid/api/test/transport" << get << false << ok << 3000 << "https" << 0;
    QTest::newRow("login redirected to another origin")
        << kPath << post << false << ScriptedAnswer::httpStatus(307).withHeader("Location", elsewhere) << 10000
        << "(307)" << 1;
    QTest::newRow("upload redirected to another origin")
        << kPath << post << true << ScriptedAnswer::httpStatus(308).withHeader("Location", elsewhere) << 10000
        << "(308)" << 1;
    QTest::newRow("GET redirected within the service")
        << kPath << get << false << ScriptedAnswer::httpStatus(302).withHeader("Location", "/api/test/elsewhere")
        << 10000 << "(302)" << 1;
    QTest::newRow("answer over 16 MB")
        << kPath << get << false
        << ScriptedAnswer::raw("{\"data\":\"" + QByteArray(16 * 1024 * 1024, 'x') + "\"}", "application/json") << 10000
        << "too large" << 1;
    QTest::newRow("answer over 16 MB without a length, ended by closing")
        << kPath << get << false
        << ScriptedAnswer::raw("{\"data\":\"" + QByteArray(16 * 1024 * 1024, 'x') + "\"}", "application/json")
               .endedByClosing()
        << 10000 << "too large" << 1;
    // Counted while it runs: it never ends on its own, so no announced or final length can tell.
    QTest::newRow("endless answer without a length")
        << kPath << get << false
        << ScriptedAnswer::raw(QByteArray(1024 * 1024, 'x'), "application/json").repeatedEndlessly(10) << 10000
        << "too large" << 1;
    // A byte every 50 ms keeps a transfer time-out from ever firing; the deadline counts from the start.
    QTest::newRow("answer trickled past the deadline")
        << kPath << get << false << ScriptedAnswer::result(0, QStringLiteral("a slow but steady answer")).trickled(50)
        << 1000 << "timed out" << 1;
    const ScriptedAnswer dropped = ScriptedAnswer::droppedConnection();
    QTest::newRow("POST, connection closed without an answer")
        << kPath << post << false << dropped << 10000 << "closed before the answer" << 1;
    QTest::newRow("PUT, connection closed without an answer")
        << kPath << int(HttpMethod::Put) << false << dropped << 10000 << "closed before the answer" << 1;
    QTest::newRow("DELETE, connection closed without an answer")
        << kPath << int(HttpMethod::Delete) << false << dropped << 10000 << "closed before the answer" << 1;
    QTest::newRow("upload, connection closed without an answer")
        << kPath << post << true << dropped << 10000 << "closed before the answer" << 1;
}

// What the transport refuses to do on the service's or a stranger's say: speak plain http off this
// machine, follow a redirect, take an endless or oversized answer, or send a change twice.
void TestHttpService::transportFailures()
{
    QFETCH(QString, url);
    QFETCH(int, method);
    QFETCH(bool, upload);
    QFETCH(ScriptedAnswer, answer);
    QFETCH(int, timeoutMs);
    QFETCH(QString, failure);
    QFETCH(int, requestsSeen);

    m_service.setAnswer(kPath, answer);
    HttpClient client;
    HttpRequest request;
    request.method = HttpMethod(method);
    request.url = QUrl(url.startsWith(QLatin1Char('/')) ? StringUtility::generateURL(url) : url);
    request.parameters = QJsonObject{{"idNumber", "110101199003071234"}, {"userPwd", "secret"}};
    if (upload) {
        request.multipart = true;
        request.files.append(MultipartFile{"file", "photo.jpg", "image/jpeg", QByteArray(1000, 'j')});
    }
    request.transferTimeoutMs = timeoutMs;
    int calls = 0;
    HttpResponse response;
    std::optional<NetError> error;
    client.send(request, &m_context, [&](const HttpResponse& r, const std::optional<NetError>& e) {
        ++calls;
        response = r;
        error = e;
    });

    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 20000);
    QVERIFY(error);
    QVERIFY2(error->description.contains(failure), qPrintable(error->description));
    QVERIFY(response.json.isUndefined());
    // The reply has finished: nothing more is on its way.
    QCOMPARE(m_service.requests().size(), requestsSeen);
}

void TestHttpService::clientDropsCallbackOfDeletedContext()
{
    m_service.enqueue(kPath, ScriptedAnswer::result(0, QStringLiteral("ok")));

    HttpClient client;
    HttpRequest request;
    request.url = QUrl(StringUtility::generateURL(kPath));
    int calls = 0;
    auto* context = new QObject;
    QNetworkReply* reply = client.send(request, context, [&calls](const HttpResponse&, const std::optional<NetError>&) {
        ++calls;
    });
    QSignalSpy finished(reply, &QNetworkReply::finished);
    delete context;

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(m_service.requestCount(kPath), 1);
    QCOMPARE(calls, 0);
}

void TestHttpService::transportIdleAfterEveryEnd_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<bool>("clientGoesFirst");

    QTest::newRow("answered") << ScriptedAnswer::result(0, QStringLiteral("ok")) << false;
    QTest::newRow("refused status") << ScriptedAnswer::httpStatus(500) << false;
    QTest::newRow("connection cut off") << ScriptedAnswer::result(0, QStringLiteral("ok")).cutOffAfter(3) << false;
    QTest::newRow("client destroyed while held") << ScriptedAnswer::result(0, QStringLiteral("late")).delayed(60000)
                                                 << true;
}

void TestHttpService::transportIdleAfterEveryEnd()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(bool, clientGoesFirst);

    const TransportActivity& activity = TransportActivity::shared();
    QVERIFY(activity.isIdle());
    m_service.setAnswer(kPath, answer);
    auto client = std::make_unique<HttpClient>();
    HttpRequest request;
    request.url = QUrl(StringUtility::generateURL(kPath));
    client->send(request, &m_context, {});
    QCOMPARE(activity.inFlight(), 1);

    QTRY_COMPARE_WITH_TIMEOUT(m_service.requestCount(kPath), 1, 10000);
    if (clientGoesFirst) {
        QCOMPARE(activity.inFlight(), 1);
        client.reset();
    }
    QTRY_VERIFY_WITH_TIMEOUT(activity.isIdle(), 10000);
}

void TestHttpService::transportBusyThroughAChainedRequest()
{
    m_service.enqueue(kPath, ScriptedAnswer::result(0, QStringLiteral("first")));
    m_service.enqueue(kPath, ScriptedAnswer::result(0, QStringLiteral("second")));
    QSignalSpy idle(&TransportActivity::shared(), &TransportActivity::idle);

    HttpClient client;
    HttpRequest request;
    request.url = QUrl(StringUtility::generateURL(kPath));
    int answers = 0;
    client.send(request, &m_context, [&](const HttpResponse&, const std::optional<NetError>&) {
        ++answers;
        client.send(request, &m_context, [&](const HttpResponse&, const std::optional<NetError>&) { ++answers; });
    });

    // The second request starts from the first one's answer: the transport never looks idle between.
    QTRY_COMPARE_WITH_TIMEOUT(answers, 2, 10000);
    QCOMPARE(idle.size(), 1);
    QVERIFY(TransportActivity::shared().isIdle());
}

void TestHttpService::serviceDropsCompletionOfDeletedContext()
{
    // The expiry notice still goes out: it concerns the session, not the screen that asked.
    m_service.enqueue(kPath, ScriptedAnswer::httpStatus(403));
    auto outcome = std::make_shared<Outcome>();
    auto* context = new QObject;
    HttpService::sharedService()->request(QJsonObject{{"token", kToken}}, kPath, context, recordInto(outcome));
    delete context;

    QTRY_COMPARE_WITH_TIMEOUT(m_notifications, 1, 10000);
    QCOMPARE(outcome->calls, 0);
}

void TestHttpService::ownErrorsSendNothing_data()
{
    QTest::addColumn<bool>("withUrl");
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("description");

    QTest::newRow("no url") << false << 2 << "macrame" << 201 << "url is null";
    QTest::newRow("attachment with GET") << true << 1 << "rainbow" << 202 << "此请求不支持上传文件";
    QTest::newRow("attachment with PUT") << true << 3 << "rainbow" << 202 << "此请求不支持上传文件";
    QTest::newRow("attachment with DELETE") << true << 4 << "rainbow" << 202 << "此请求不支持上传文件";
}

void TestHttpService::ownErrorsSendNothing()
{
    QFETCH(bool, withUrl);
    QFETCH(int, method);
    QFETCH(QString, domain);
    QFETCH(int, code);
    QFETCH(QString, description);

    auto outcome = std::make_shared<Outcome>();
    const QUrl url = withUrl ? QUrl(StringUtility::generateURL(kPath)) : QUrl();
    HttpService::sharedService()->request(QJsonObject{{"a", "1"}}, url, &m_context, recordInto(outcome), method,
                                          {{QStringLiteral("photo"), QByteArray("bytes")}});

    QCOMPARE(outcome->calls, 1);
    QVERIFY(outcome->answer.isUndefined());
    QVERIFY(outcome->error);
    QCOMPARE(outcome->error->domain, domain);
    QCOMPARE(outcome->error->code, code);
    QCOMPARE(outcome->error->description, description);
    QTRY_VERIFY_WITH_TIMEOUT(TransportActivity::shared().isIdle(), 10000);
    QCOMPARE(m_service.requestCount(kPath), 0);
}

void TestHttpService::attachmentBecomesMultipart_data()
{
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("mimeType");

    QTest::newRow("picture") << "photo" << "clip.jpg" << "image/jpeg";
    QTest::newRow("voice") << "voice" << "clip.caf" << "application/octet-stream";
}

void TestHttpService::attachmentBecomesMultipart()
{
    QFETCH(QString, contentType);
    QFETCH(QString, fileName);
    QFETCH(QString, mimeType);

    m_service.setAnswer(kPath, ScriptedAnswer::result(0, QStringLiteral("ok")));
    auto outcome = std::make_shared<Outcome>();
    const QByteArray bytes("\x00\x01\xff binary", 10);
    HttpService::sharedService()->request(QJsonObject{{"contentType", contentType}, {"b", "2"}}, kPath, &m_context,
                                          recordInto(outcome), HttpService::Post, {{QStringLiteral("clip"), bytes}});
    QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 10000);
    QVERIFY(!outcome->error);

    const RecordedRequest seen = m_service.lastRequest(kPath);
    QCOMPARE(seen.method, QStringLiteral("POST"));
    QCOMPARE(seen.formFields.value(QStringLiteral("contentType")), contentType);
    QCOMPARE(seen.formFields.value(QStringLiteral("b")), QStringLiteral("2"));
    QVERIFY(seen.files.contains(QStringLiteral("clip")));
    QCOMPARE(seen.files.value(QStringLiteral("clip")).fileName, fileName);
    QCOMPARE(seen.files.value(QStringLiteral("clip")).mimeType, mimeType);
    QCOMPARE(seen.files.value(QStringLiteral("clip")).data, bytes);
}

void TestHttpService::certificationUpload_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QList<HudLine>>("hud");
    QTest::addColumn<bool>("failed");

    const HudLine uploading{Style::Status, QStringLiteral("正在上传...")};
    QTest::newRow("code 0") << ScriptedAnswer::result(0, QStringLiteral("ok"))
                            << QList<HudLine>{uploading, {Style::Success, QStringLiteral("上传成功")}} << false;
    QTest::newRow("code \"0\"") << ScriptedAnswer::result(QStringLiteral("0"), QStringLiteral("ok"))
                                << QList<HudLine>{uploading, {Style::Success, QStringLiteral("上传成功")}} << false;
    QTest::newRow("code 1") << ScriptedAnswer::result(QStringLiteral("1"), QStringLiteral("照片不清晰"))
                            << QList<HudLine>{uploading} << false;
    // No expiry test here: the caller gets the answer and no notice goes out.
    QTest::newRow("token is error") << ScriptedAnswer::tokenError() << QList<HudLine>{uploading} << false;
    QTest::newRow("500") << ScriptedAnswer::httpStatus(500)
                         << QList<HudLine>{uploading, {Style::Error, QStringLiteral("上传失败,请重新上传！")}} << true;
    QTest::newRow("403") << ScriptedAnswer::httpStatus(403)
                         << QList<HudLine>{uploading, {Style::Error, QStringLiteral("上传失败,请重新上传！")}} << true;
}

void TestHttpService::certificationUpload()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QList<HudLine>, hud);
    QFETCH(bool, failed);

    const QString path = QStringLiteral("/userImage/upload");
    m_service.enqueue(path, answer);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    auto outcome = std::make_shared<Outcome>();
    HttpService::sharedService()->uploadPhotoWithImage(
        image, path, QJsonObject{{"userId", "7"}, {"certType", "1"}, {"idNumber", "110101199003071234"}}, &m_context,
        recordInto(outcome));
    QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 10000);

    QCOMPARE(ProgressHud::history(), hud);
    QCOMPARE(bool(outcome->error), failed);
    QCOMPARE(outcome->answer.isObject(), !failed);
    QCOMPARE(m_notifications, 0);
    Scheduler::advance(10000);
    QVERIFY(!ProgressHud::isVisible() || ProgressHud::style() != Style::Status);

    const RecordedRequest seen = m_service.lastRequest(path);
    QCOMPARE(seen.method, QStringLiteral("POST"));
    QCOMPARE(seen.formFields.value(QStringLiteral("userId")), QStringLiteral("7"));
    QCOMPARE(seen.formFields.value(QStringLiteral("certType")), QStringLiteral("1"));
    QCOMPARE(seen.formFields.value(QStringLiteral("idNumber")), QStringLiteral("110101199003071234"));
    const RecordedRequest::File file = seen.files.value(QStringLiteral("file"));
    QCOMPARE(file.fileName, QStringLiteral("file.jpg"));
    QCOMPARE(file.mimeType, QStringLiteral("image/jpeg"));
    QCOMPARE(QImage::fromData(file.data, "JPG").size(), image.size());
    // Fields first, in ascending key order, then the file.
    const qsizetype certType = seen.body.indexOf("name=\"certType\"");
    const qsizetype idNumber = seen.body.indexOf("name=\"idNumber\"");
    const qsizetype userId = seen.body.indexOf("name=\"userId\"");
    const qsizetype filePart = seen.body.indexOf("name=\"file\"");
    QVERIFY(certType >= 0 && certType < idNumber && idNumber < userId && userId < filePart);
}

void TestHttpService::certificationUploadOutlivesItsScreen()
{
    // The status text must not stay up when the screen that started the upload is gone.
    const QString path = QStringLiteral("/userImage/upload");
    m_service.enqueue(path, ScriptedAnswer::result(0, QStringLiteral("ok")));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto outcome = std::make_shared<Outcome>();
    auto* context = new QObject;
    HttpService::sharedService()->uploadPhotoWithImage(image, path, {}, context, recordInto(outcome));
    delete context;

    QTRY_COMPARE_WITH_TIMEOUT(ProgressHud::history().size(), 2, 10000);
    QCOMPARE(ProgressHud::history().last(), HudLine(Style::Success, QStringLiteral("上传成功")));
    QCOMPARE(outcome->calls, 0);
}

void TestHttpService::imageUpload_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sentName");

    QTest::newRow("named") << "card-front.jpg" << "card-front.jpg";
    QTest::newRow("without a name") << QString() << QString();
}

void TestHttpService::imageUpload()
{
    QFETCH(QString, name);
    QFETCH(QString, sentName);

    const QByteArray jpeg("\xff\xd8\xff\xe0 not re-encoded \x00\x01", 22);
    m_service.enqueue(kImagePath, ScriptedAnswer::raw("https://images.example/2024/abc.jpg\n", "text/plain"));
    int calls = 0;
    QString address;
    std::optional<NetError> error;
    HttpService::sharedService()->uploadImage(jpeg, name, &m_context,
                                              [&](const QString& a, const std::optional<NetError>& e) {
        ++calls;
        address = a;
        error = e;
    });
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);

    QVERIFY(!error);
    QCOMPARE(address, QStringLiteral("https://images.example/2024/abc.jpg"));
    QVERIFY(ProgressHud::history().isEmpty());
    QVERIFY(g_serviceLog.contains(QStringLiteral("path = https://images.example/***")));
    QVERIFY(!g_serviceLog.join(QLatin1Char('\n')).contains(QLatin1String("abc.jpg")));

    const RecordedRequest seen = m_service.lastRequest(kImagePath);
    QCOMPARE(seen.method, QStringLiteral("POST"));
    const QString fieldName = seen.formFields.value(QStringLiteral("file_name"));
    if (sentName.isEmpty())
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{14}\\.jpg$")).match(fieldName).hasMatch(), qPrintable(fieldName));
    else
        QCOMPARE(fieldName, sentName);
    const RecordedRequest::File file = seen.files.value(QStringLiteral("file"));
    QCOMPARE(file.fileName, fieldName);
    QCOMPARE(file.mimeType, QStringLiteral("image/jpeg"));
    QCOMPARE(file.data, jpeg);
    QVERIFY(seen.body.indexOf("name=\"file_name\"") < seen.body.indexOf("name=\"file\";"));
}

void TestHttpService::imageUploadFailures_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("domain");

    QTest::newRow("empty body") << ScriptedAnswer::raw({}, "text/plain") << "rainbow";
    // Only an https address with a host (plain http on this machine) is where a picture was stored.
    QTest::newRow("the start of a JSON text") << ScriptedAnswer::raw(R"({"resultCode":"0","da)", "text/plain") << "rainbow";
    QTest::newRow("plain text") << ScriptedAnswer::raw("stored", "text/plain") << "rainbow";
    QTest::newRow("plain http off this machine")
        << ScriptedAnswer::raw("http://images.example/a.jpg", "text/plain") << "rainbow";
    QTest::newRow("https without a host") << ScriptedAnswer::raw("https:///a.jpg", "text/plain") << "rainbow";
    QTest::newRow("another scheme") << ScriptedAnswer::raw("file:///etc/passwd", "text/plain") << "rainbow";
    QTest::newRow("an address cut off with the connection")
        << ScriptedAnswer::raw("https://images.example/2024/abc.jpg", "text/plain").cutOffAfter(12) << "network";
    QTest::newRow("500") << ScriptedAnswer::httpStatus(500, "oops") << "response";
    QTest::newRow("403 makes no expiry notice") << ScriptedAnswer::httpStatus(403) << "response";
}

void TestHttpService::imageUploadFailures()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, domain);

    m_service.enqueue(kImagePath, answer);
    int calls = 0;
    QString address = QStringLiteral("unset");
    std::optional<NetError> error;
    HttpService::sharedService()->uploadImage("jpeg", QStringLiteral("x.jpg"), &m_context,
                                              [&](const QString& a, const std::optional<NetError>& e) {
        ++calls;
        address = a;
        error = e;
    });
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);

    QVERIFY(error);
    QCOMPARE(error->domain, domain);
    QVERIFY(!error->description.isEmpty());
    QVERIFY(address.isEmpty());
    QCOMPARE(m_notifications, 0);
    QVERIFY(ProgressHud::history().isEmpty());
}

void TestHttpService::logsHideSecretsAndPersonalNumbers()
{
    const QJsonObject parameters{
        {"token", "tok-SECRET-1"},
        {"userPwd", "pw-SECRET-2"},
        {"checkCode", "cc-SECRET-3"},
        {"newPassword", "np-SECRET-4"},
        {"idNumber", "110101199003071234"},
        {"toIdNumber", "220202198801011111"},
        {"phoneNumber", qint64(13812345678LL)},
        {"socialSecurityNumber", "330303197712122222"},
        {"nested", QJsonObject{{"dbIdNumber", "440404196605053333"}, {"token", "tok-SECRET-5"}}},
        {"userName", "张三-NAME"},
        {"contactAddress", "幸福路-ADDRESS-88号"},
        {"national", "汉-NATION"},
        {"maritalStatus", "已婚-MARITAL"},
        {"remark", "REMARK-text"},
        {"familType", "农业户口-HOUSEHOLD"},
        {"ginsengType", "低保户-WELFARE"},
        {"agents", QJsonArray{QJsonObject{{"userName", "李四-NAME"}, {"type", "2"}}}},
        {"insuranceType", "0"},
        {"isDb", "1"},
        {"year", "2024"},
        {"payType", 100},
        {"idCardUrl", "http://127.0.0.1:8083/images/card-PHOTO-1.jpg"},
        {"positiveImageUrl", "http://img.example:8083/images/PHOTO-2.jpg?x=1"},
        {"homePageUrl2", "https://user:PHOTO-3@img.example/p"},
        {"reverseImageUrl", "PHOTO-4.jpg"},
    };
    m_service.enqueue(kPath, ScriptedAnswer::result(0, QStringLiteral("ok"),
                                                    QJsonObject{{"idNumber", "550505195504044444"}}));
    QVERIFY(!send(parameters, HttpService::Post)->error);
    m_service.enqueue(kPath, ScriptedAnswer::httpStatus(500, R"({"idNumber":"660606194403035555"})"));
    QVERIFY(send(parameters, HttpService::Get)->error);

    const QString log = g_serviceLog.join(QLatin1Char('\n'));
    for (const char* secret : {"SECRET", "110101199003071234", "220202198801011111", "13812345678",
                               "330303197712122222", "440404196605053333", "550505195504044444",
                               "660606194403035555", "19900307", "PHOTO", "NAME", "ADDRESS", "NATION",
                               "MARITAL", "REMARK", "HOUSEHOLD", "WELFARE"}) {
        QVERIFY2(!log.contains(QLatin1String(secret)), secret);
    }
    const QString url = StringUtility::generateURL(kPath);
    QVERIFY(g_serviceLog.contains(QStringLiteral("Request to %1 ------").arg(url)));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- token: ***")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- newPassword: ***")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- idNumber: 110***********1234")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- phoneNumber: 138****5678")));
    // Names, addresses, remarks, the household kind and the insured group print as "***"; codes,
    // types, flags, years and amounts as they are.
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- userName: ***")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- contactAddress: ***")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- ginsengType: ***")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- insuranceType: 0")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- isDb: 1")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- year: 2024")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- payType: 100")));
    QVERIFY(g_serviceLog.contains(QStringLiteral(R"(request parameter -- agents: [{"type":"2","userName":"***"}])")));
    // Photo and document addresses keep only where they are served from.
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- idCardUrl: http://127.0.0.1:8083/***")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- positiveImageUrl: http://img.example:8083/***")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- homePageUrl2: https://img.example/***")));
    QVERIFY(g_serviceLog.contains(QStringLiteral("request parameter -- reverseImageUrl: ***")));
    QVERIFY(std::any_of(g_serviceLog.cbegin(), g_serviceLog.cend(), [&](const QString& line) {
        return line.startsWith(QStringLiteral("Error response for %1 ------:500").arg(url));
    }));
    // The compact JSON line keeps its shape with the values hidden.
    QVERIFY(std::any_of(g_serviceLog.cbegin(), g_serviceLog.cend(), [](const QString& line) {
        const QJsonObject logged = QJsonDocument::fromJson(line.toUtf8()).object();
        return logged.value("checkCode") == QStringLiteral("***")
            && logged.value("nested").toObject().value("dbIdNumber") == QStringLiteral("440***********3333");
    }));
}

void TestHttpService::logsOfRequestWithoutParameters()
{
    m_service.enqueue(kPath, ScriptedAnswer::result(0, QStringLiteral("ok")));
    QVERIFY(!send(std::nullopt, HttpService::Get)->error);

    const QString url = StringUtility::generateURL(kPath);
    QCOMPARE(g_serviceLog.mid(0, 2), (QStringList{QStringLiteral("Request to %1 ------").arg(url), QStringLiteral("(null)")}));
    for (const QString& line : std::as_const(g_serviceLog)) {
        QVERIFY2(!line.startsWith(QLatin1String("request parameter")), qPrintable(line));
        QVERIFY2(!line.startsWith(QLatin1Char('{')), qPrintable(line));
    }
}

void TestHttpService::generateUrlJoinsBaseAndPath()
{
    QCOMPARE(StringUtility::generateURL(QStringLiteral("/user/login")), m_service.apiBase() + QStringLiteral("/user/login"));
}

QTEST_MAIN(TestHttpService)
#include "tst_httpservice.moc"
