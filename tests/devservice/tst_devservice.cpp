/*
 * Tests DevService itself, apart from the demo scenarios: how it records requests, parses
 * multipart uploads, stores and serves images, plays scripted and delayed answers, caps request
 * bodies and applies its own login and session rules. Requests go through a plain
 * QNetworkAccessManager. collect waits for one reply and copies it into a Reply value, while
 * messagesInOrderOfArrival watches several replies at once to see which finishes first. init
 * builds a listening service and a network manager for every test function and row, and cleanup
 * destroys the manager before the service. Scripts, delays and the seed data all live in that
 * service instance, so each row starts with none of the scripts or delays of the row before.
 */
#include "DemoData.h"
#include "DevService.h"
#include "MultipartForm.h"
#include "PathDelay.h"

#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

// Lets ScriptedAnswer values be stored in QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(ScriptedAnswer)

namespace {

// Copy of a finished reply: its HTTP status, raw Content-Type header, full body, and that body
// parsed as a JSON object. The object is empty when the body is not one.
struct Reply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QJsonObject json;
};

Reply collect(QNetworkReply* reply)
{
    // The spy is connected before the isFinished check, so a finish that happens in between is
    // still caught by the wait.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(10000);
    Reply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.contentType = reply->rawHeader("Content-Type");
    r.body = reply->readAll();
    r.json = QJsonDocument::fromJson(r.body).object();
    // The reply is deleted later, so callers keep only the copied values and never touch the reply
    // again.
    reply->deleteLater();
    return r;
}

// The answers' messages in the order the answers arrive.
QStringList messagesInOrderOfArrival(const QList<QNetworkReply*>& replies)
{
    QStringList order;
    const QObject listening;  // no answer writes into order once it is gone
    for (QNetworkReply* reply : replies) {
        // Each reply appends its own message when it finishes and then deletes itself, so the
        // list's order is the order of finishing.
        QObject::connect(reply, &QNetworkReply::finished, &listening, [reply, &order] {
            order << QJsonDocument::fromJson(reply->readAll()).object().value("message").toString();
            reply->deleteLater();
        });
    }
    // Waits up to ten seconds for one entry per reply. On a timeout it only warns and returns the
    // partial list, which then fails the caller's comparison.
    if (!QTest::qWaitFor([&] { return order.size() == replies.size(); }, 10000))
        qWarning("not every answer arrived");
    return order;
}

}  // namespace

// Each slot checks one behaviour of the service against requests sent over real HTTP to the port
// it listens on.
class TestDevService : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordsJsonPost();
    void recordsGetQuery();
    void storesMultipartUpload();
    void uploadsGetNamesOfTheirOwn();
    void requestBodiesAreCapped();
    void multipartParsing_data();
    void multipartParsing();
    void queuedAnswersComeBeforeTheStandingOne();
    void scriptedAnswerForms_data();
    void scriptedAnswerForms();
    void brokenConnections_data();
    void brokenConnections();
    void delayedAnswerArrivesAfterALaterQuickOne();
    void delayedAnswerToAClientThatHungUp();
    void destroyedWithAnAnswerOnHold();
    void delayOption_data();
    void delayOption();
    void pathDelayHoldsOnlyItsPath();
    void pathDelayAnswersInTheEnd();
    void unknownPathAndWrongMethod();
    void verifyIdNumber_data();
    void verifyIdNumber();
    void login_data();
    void login();
    void tokenRules_data();
    void tokenRules();
    void logoutEndsTheSession();

private:
    QNetworkReply* post(const QString& path, const QJsonObject& body);
    QNetworkReply* uploadImage(const QString& fileName, const QByteArray& jpeg);
    QString loginToken(const DemoPerson& person);

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

void TestDevService::init()
{
    m_service = std::make_unique<DevService>();
    // If listen fails, the test function fails before any request is made.
    QVERIFY(m_service->listen());
    m_network = std::make_unique<QNetworkAccessManager>();
}

void TestDevService::cleanup()
{
    // The manager is destroyed before the service, the reverse of the order in init.
    m_network.reset();
    m_service.reset();
}

QNetworkReply* TestDevService::post(const QString& path, const QJsonObject& body)
{
    // Posts the body as compact JSON to the API base plus path, with a JSON content type. The
    // caller gets the reply and passes it to collect, which deletes it.
    QNetworkRequest request(QUrl(m_service->apiBase() + path));
    request.setRawHeader("Content-Type", "application/json; charset=UTF-8");
    return m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QString TestDevService::loginToken(const DemoPerson& person)
{
    // Returns data.token from the login answer, or an empty string when the login is refused.
    const Reply r = collect(post("/user/login", {{"idNumber", person.idNumber},
                                                 {"userPwd", person.password}}));
    return r.json.value("data").toObject().value("token").toString();
}

void TestDevService::recordsJsonPost()
{
    // requestReceived is emitted once per request and carries the path as its first argument.
    QSignalSpy received(m_service.get(), &DevService::requestReceived);
    QNetworkRequest request(QUrl(m_service->apiBase() + "/dbUserInfo/addDbUser"));
    request.setRawHeader("Content-Type", "application/json; charset=UTF-8");
    request.setRawHeader("X-Trace-ID", "abc");
    // A raw literal, so the recorded body can be compared with these exact bytes, numeric amount
    // included.
    const QByteArray body = R"({"type":"1","userName":"王五","amount":100})";
    const Reply reply = collect(m_network->post(request, body));

    QCOMPARE(reply.status, 200);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toString(), QString("/dbUserInfo/addDbUser"));
    const RecordedRequest r = m_service->lastRequest("/dbUserInfo/addDbUser");
    QCOMPARE(r.method, QString("POST"));
    QCOMPARE(r.body, body);
    QVERIFY(r.bodyIsJsonObject);
    QCOMPARE(r.json.value("userName").toString(), QString("王五"));
    QCOMPARE(r.json.value("amount").toInt(), 100);
    // Header names are recorded in lower case, so they are looked up as "content-type" and
    // "x-trace-id" whatever case the client sent.
    QCOMPARE(r.headers.value("content-type"), QByteArray("application/json; charset=UTF-8"));
    QCOMPARE(r.headers.value("x-trace-id"), QByteArray("abc"));
    // A POST without a query string records an empty query.
    QVERIFY(r.query.isEmpty());
}

void TestDevService::recordsGetQuery()
{
    QUrl url(m_service->apiBase() + "/userImage/getUserImage");
    // The query is percent-encoded: name decodes to a string with a space in it, and amp's value
    // carries an encoded '&' that must not split off another parameter.
    url.setQuery("isDb=1&toIdNumber=37010219501120117X&name=%E7%8E%8B%20%E4%BA%94&amp=a%26b");
    const Reply reply = collect(m_network->get(QNetworkRequest(url)));

    QCOMPARE(reply.status, 200);
    const RecordedRequest r = m_service->lastRequest("/userImage/getUserImage");
    QCOMPARE(r.method, QString("GET"));
    QCOMPARE(r.queryValue("isDb"), QString("1"));
    QCOMPARE(r.queryValue("toIdNumber"), QString("37010219501120117X"));
    QCOMPARE(r.queryValue("name"), QString("王 五"));
    QCOMPARE(r.queryValue("amp"), QString("a&b"));
    QVERIFY(r.body.isEmpty());
    QVERIFY(!r.bodyIsJsonObject);
    // requestCount counts requests per path; a GET counts the same as a POST.
    QCOMPARE(m_service->requestCount("/userImage/getUserImage"), 1);
    // A path never requested gives a default RecordedRequest, whose method is an empty string.
    QCOMPARE(m_service->lastRequest("/user/login").method, QString());
}

QNetworkReply* TestDevService::uploadImage(const QString& fileName, const QByteArray& jpeg)
{
    // Builds a form with a text field file_name and a file part named file, both carrying
    // fileName. It is posted to the image endpoint, not the API base.
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart field;
    field.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file_name\"");
    field.setBody(fileName.toUtf8());
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QString("form-data; name=\"file\"; filename=\"%1\"").arg(fileName));
    file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
    file.setBody(jpeg);
    multi->append(field);
    multi->append(file);
    QNetworkReply* networkReply = m_network->post(QNetworkRequest(QUrl(m_service->imageEndpoint())), multi);
    // Parenting the multipart to the reply keeps it alive while the upload runs and frees it
    // together with the reply.
    multi->setParent(networkReply);
    return networkReply;
}

void TestDevService::storesMultipartUpload()
{
    // Bytes that look like the part's own delimiter and line ends must come through unchanged.
    QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\r\n--\r\n\x00\xFF\xD9", 20);
    // The name contains ':' and '+', which must come through unchanged in the form field and in
    // the file part's filename.
    const QString fileName = "2024-03-05T10:20:30+0800.jpg";
    const Reply reply = collect(uploadImage(fileName, jpeg));

    QCOMPARE(reply.status, 200);
    QVERIFY(reply.contentType.startsWith("text/plain"));
    // The upload is recorded under /api/images, whatever the image endpoint's full address is.
    const RecordedRequest r = m_service->lastRequest("/api/images");
    QCOMPARE(r.method, QString("POST"));
    QCOMPARE(r.formFields.value("file_name"), fileName);
    QCOMPARE(r.files.size(), 1);
    QCOMPARE(r.files.value("file").fileName, fileName);
    QCOMPARE(r.files.value("file").mimeType, QString("image/jpeg"));
    QCOMPARE(r.files.value("file").data, jpeg);

    // The answer is an address under which the stored bytes come back.
    const QUrl address(QString::fromUtf8(reply.body));
    // The answer body is a URL on the image port under /images/. Fetching that URL must return
    // exactly the uploaded bytes.
    QCOMPARE(address.port(), int(m_service->imagePort()));
    QVERIFY(address.path().startsWith("/images/"));
    const Reply stored = collect(m_network->get(QNetworkRequest(address)));
    QCOMPARE(stored.status, 200);
    QCOMPARE(stored.body, jpeg);
}

void TestDevService::uploadsGetNamesOfTheirOwn()
{
    // The client names photos by the second they were taken: two in one second share the name.
    const QString fileName = "2024-03-05T10:20:30+0800.jpg";
    const QByteArray first("first photo");
    const QByteArray second("second photo");
    const QUrl firstAddress(QString::fromUtf8(collect(uploadImage(fileName, first)).body));
    const QUrl secondAddress(QString::fromUtf8(collect(uploadImage(fileName, second)).body));

    // Same file name, yet two different addresses, and neither path keeps any part of the client's
    // name.
    QVERIFY(firstAddress != secondAddress);
    for (const QUrl& address : {firstAddress, secondAddress})
        QVERIFY2(!address.path().contains("2024") && !address.path().contains("10:20"), qPrintable(address.path()));
    // Each address returns its own upload, so the second upload did not overwrite the first.
    QCOMPARE(collect(m_network->get(QNetworkRequest(firstAddress))).body, first);
    QCOMPARE(collect(m_network->get(QNetworkRequest(secondAddress))).body, second);

    // Unguessable: long, and no counter or shared stem leads from one name to the next.
    const QString firstName = QFileInfo(firstAddress.path()).completeBaseName();
    const QString secondName = QFileInfo(secondAddress.path()).completeBaseName();
    // At least 22 characters, equal lengths, and more than half of the positions different. For
    // example, two 22-character names must differ in at least 12 positions.
    QVERIFY2(firstName.size() >= 22, qPrintable(firstName));
    QCOMPARE(secondName.size(), firstName.size());
    qsizetype differing = 0;
    for (qsizetype i = 0; i < firstName.size(); ++i)
        differing += firstName.at(i) != secondName.at(i) ? 1 : 0;
    QVERIFY2(differing > firstName.size() / 2, qPrintable(firstName + " " + secondName));
}

void TestDevService::requestBodiesAreCapped()
{
    QNetworkRequest request(QUrl(m_service->apiBase() + "/user/login"));
    request.setRawHeader("Content-Type", "application/json; charset=UTF-8");
    // Just over 20 MB.
    const QByteArray oversized = "{\"idNumber\":\"" + QByteArray(20 * 1024 * 1024, '1') + "\"}";
    const Reply refused = collect(m_network->post(request, oversized));

    // The oversized request is answered with 413 and is not counted. The empty login that follows
    // is therefore the first one counted.
    QCOMPARE(refused.status, 413);
    QCOMPARE(m_service->requestCount("/user/login"), 0);
    // The service goes on answering.
    QCOMPARE(collect(post("/user/login", {})).status, 200);
    QCOMPARE(m_service->requestCount("/user/login"), 1);
}

void TestDevService::multipartParsing_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    // The parts are encoded in order as name:fileName joined by '|'. A part with no filename
    // attribute shows "-", and a filename="" part keeps its empty name, as in "f:".
    QTest::addColumn<QByteArray>("names");  // name:filename|..., "-" for a text field

    // The boundary is quoted and contains a space, and the semicolon inside the quoted file name
    // must not end the parameter.
    QTest::newRow("quoted boundary, quoted semicolon in file name")
        << QByteArray("multipart/form-data; boundary=\"a b\"")
        << QByteArray("--a b\r\nContent-Disposition: form-data; name=\"f\"; "
                      "filename=\"x;y.jpg\"\r\n\r\nDATA\r\n--a b--\r\n")
        << true << QByteArray("f:x;y.jpg");
    // Mixed-case media type, parameter name and header name are all accepted, and an unquoted
    // name=t is read as t.
    QTest::newRow("empty file name is still a file; header case ignored")
        << QByteArray("Multipart/Form-Data; BOUNDARY=zz")
        << QByteArray("--zz\r\ncontent-disposition: form-data; name=t\r\n\r\nv\r\n"
                      "--zz\r\nCONTENT-DISPOSITION: form-data; name=\"f\"; filename=\"\"\r\n\r\n"
                      "\r\n--zz--")
        << true << QByteArray("t:-|f:");
    // The body ends without the closing --zz--, so the whole parse fails and no parts are checked.
    QTest::newRow("no closing delimiter")
        << QByteArray("multipart/form-data; boundary=zz")
        << QByteArray("--zz\r\nContent-Disposition: form-data; name=\"t\"\r\n\r\nv") << false
        << QByteArray();
    // The content type alone decides the outcome here: a JSON type is refused even though the body
    // looks like a delimiter.
    QTest::newRow("not multipart") << QByteArray("application/json") << QByteArray("--zz--")
                                   << false << QByteArray();
    QTest::newRow("boundary missing from the body")
        << QByteArray("multipart/form-data; boundary=zz") << QByteArray("{}") << false
        << QByteArray();
}

void TestDevService::multipartParsing()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QByteArray, names);

    QList<MultipartForm::Part> parts;
    // parse returns whether the body is a well-formed form. The parts are compared only when it
    // succeeds.
    QCOMPARE(MultipartForm::parse(contentType, body, &parts), ok);
    if (!ok)
        return;
    QList<QByteArray> seen;
    for (const MultipartForm::Part& part : parts)
        seen.append(part.name + ':' + (part.hasFileName ? part.fileName : QByteArray("-")));
    QCOMPARE(seen.join('|'), names);
}

void TestDevService::queuedAnswersComeBeforeTheStandingOne()
{
    const QString path = "/grant/getGrantList";
    // Queued answers are used one per request, in the order they were queued. Once they run out,
    // the standing answer from setAnswer serves every later request on that path.
    m_service->enqueue(path, ScriptedAnswer::result("0", "first"));
    m_service->enqueue(path, ScriptedAnswer::result("0", "second"));
    m_service->setAnswer(path, ScriptedAnswer::result("0", "standing"));
    // A queue on another path is never drawn from by requests to this one.
    m_service->enqueue("/user/getUserMonthPhoto", ScriptedAnswer::result("0", "elsewhere"));

    QStringList messages;
    for (int i = 0; i < 4; ++i)
        messages << collect(post(path, {})).json.value("message").toString();
    QCOMPARE(messages, QStringList({"first", "second", "standing", "standing"}));

    // Unscripted, the service answers by itself: without a session, the records refuse.
    m_service->clearScripts();
    const Reply own = collect(post(path, {}));
    QCOMPARE(own.json.value("message").toString(), QString("token is error"));
    QVERIFY(own.json.value("data").isNull());
    QCOMPARE(collect(post("/user/getUserMonthPhoto", {})).json.value("message").toString(),
             QString("token is error"));
}

void TestDevService::scriptedAnswerForms_data()
{
    // Each row pairs a ScriptedAnswer with the exact status, Content-Type and body bytes the
    // client must receive.
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    // A numeric code stays a JSON number, unlike the string codes elsewhere. The keys come out
    // compact and in alphabetical order, as QJsonObject writes them.
    QTest::newRow("numeric code, null data")
        << ScriptedAnswer::result(0, "ok") << 200 << QByteArray("application/json;charset=UTF-8")
        << QByteArray(R"({"data":null,"message":"ok","resultCode":0})");
    QTest::newRow("token error")
        << ScriptedAnswer::tokenError() << 200 << QByteArray("application/json;charset=UTF-8")
        << QByteArray(R"({"data":null,"message":"token is error","resultCode":"1"})");
    QTest::newRow("bare JSON value") << ScriptedAnswer::json("text") << 200
                                     << QByteArray("application/json;charset=UTF-8")
                                     << QByteArray(R"("text")");
    // A bare httpStatus keeps the JSON content type even without a body.
    QTest::newRow("403 without body") << ScriptedAnswer::httpStatus(403) << 403
                                      << QByteArray("application/json;charset=UTF-8")
                                      << QByteArray();
    QTest::newRow("500 with body") << ScriptedAnswer::httpStatus(500, "oops") << 500
                                   << QByteArray("application/json;charset=UTF-8")
                                   << QByteArray("oops");
    QTest::newRow("HTML") << ScriptedAnswer::raw("<html></html>", "text/html") << 200
                          << QByteArray("text/html") << QByteArray("<html></html>");
    // An empty content type sends no Content-Type header, which reads back as an empty QByteArray.
    QTest::newRow("no content type") << ScriptedAnswer::raw("{}", {}) << 200 << QByteArray()
                                     << QByteArray("{}");
    QTest::newRow("empty body") << ScriptedAnswer::raw({}, "application/json") << 200
                                << QByteArray("application/json") << QByteArray();
    // withStatus changes the status of a raw answer and leaves its type and body unchanged.
    QTest::newRow("500 with an HTML page") << ScriptedAnswer::raw("<h1>500</h1>", "text/html").withStatus(500) << 500
                                           << QByteArray("text/html") << QByteArray("<h1>500</h1>");
    // 10000 opening and 10000 closing brackets, 20000 bytes in all, which must come back
    // unchanged.
    const QByteArray deep = QByteArray(10000, '[') + QByteArray(10000, ']');
    QTest::newRow("deep nesting") << ScriptedAnswer::raw(deep, "application/json") << 200
                                  << QByteArray("application/json") << deep;
}

void TestDevService::brokenConnections_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    // bodyReceived is the prefix the client must have read before the connection closed.
    QTest::addColumn<QByteArray>("bodyReceived");

    QTest::newRow("dropped") << ScriptedAnswer::droppedConnection() << QByteArray();
    QTest::newRow("dropped after a delay") << ScriptedAnswer::droppedConnection().delayed(200) << QByteArray();
    // cutOffAfter(12) sends only the first 12 bytes of the JSON answer and then closes the
    // connection.
    QTest::newRow("cut off inside the JSON")
        << ScriptedAnswer::result("0", "ok", QJsonObject{{"token", "t"}}).cutOffAfter(12) << QByteArray(R"({"data":{"to)");
}

void TestDevService::brokenConnections()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QByteArray, bodyReceived);

    // Standing, so the client's own resend of a dropped request meets the same fault.
    m_service->setAnswer("/user/login", answer);
    QNetworkReply* reply = post("/user/login", {});
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The reply must finish within ten seconds even though no complete answer ever comes.
    QVERIFY(finished.wait(10000));
    // Every case must end with RemoteHostClosedError, whether no body or part of one arrived.
    QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
    QVERIFY(reply->readAll().startsWith(bodyReceived));
    // At least one request, not exactly one, because a resend adds to the count.
    QVERIFY(m_service->requestCount("/user/login") >= 1);
    reply->deleteLater();

    // The service goes on answering.
    m_service->clearScripts();
    QCOMPARE(collect(post("/user/login", {})).status, 200);
}

void TestDevService::scriptedAnswerForms()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    // A standing answer on the login path, so any internal logic for that path is bypassed for the
    // row.
    m_service->setAnswer("/user/login", answer);
    const Reply reply = collect(post("/user/login", {}));
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.contentType, contentType);
    QCOMPARE(reply.body, body);
}

void TestDevService::delayedAnswerArrivesAfterALaterQuickOne()
{
    const QString path = "/userPayPension/verifyPay";
    // The first request takes the 300 ms answer and the second takes the immediate one.
    m_service->enqueue(path, ScriptedAnswer::result("0", "slow").delayed(300));
    m_service->enqueue(path, ScriptedAnswer::result("0", "quick"));

    QNetworkReply* slow = post(path, {});
    QTRY_COMPARE(m_service->requestCount(path), 1);  // the slow one is taken first
    QNetworkReply* quick = post(path, {});
    // The quick answer must arrive while the slow one is still held, so held answers do not block
    // the answering of later requests.
    QCOMPARE(messagesInOrderOfArrival({slow, quick}), QStringList({"quick", "slow"}));
}

void TestDevService::delayedAnswerToAClientThatHungUp()
{
    const QString path = "/userPayPension/verifyPay";
    // The first request's answer is due after 100 ms. The client aborts before then, and the next
    // request draws the 400 ms answer, which falls due after the abandoned one.
    m_service->enqueue(path, ScriptedAnswer::result("0", "abandoned").delayed(100));
    m_service->enqueue(path, ScriptedAnswer::result("0", "later").delayed(400));

    QNetworkReply* abandoned = post(path, {});
    QTRY_COMPARE(m_service->requestCount(path), 1);
    abandoned->abort();
    abandoned->deleteLater();

    // Answered after the abandoned one was due: the service is still there and still answering.
    const Reply later = collect(post(path, {}));
    QCOMPARE(later.json.value("message").toString(), QString("later"));
}

void TestDevService::destroyedWithAnAnswerOnHold()
{
    // The answer is held for 60 s, far longer than the test waits, so it is still pending when the
    // service is destroyed.
    m_service->enqueue("/grant/getGrantList", ScriptedAnswer::result("0", "never").delayed(60000));
    QNetworkReply* reply = post("/grant/getGrantList", {});
    QTRY_COMPARE(m_service->requestCount("/grant/getGrantList"), 1);

    // Destroying the service must end the held client request with an error instead of leaving it
    // waiting.
    m_service.reset();
    QTRY_VERIFY(reply->isFinished());
    QVERIFY(reply->error() != QNetworkReply::NoError);
    reply->deleteLater();
}

void TestDevService::delayOption_data()
{
    // The option text has the form path=seconds. The seconds may be fractional and are turned into
    // milliseconds, for example 0.25 gives 250, within the range 0 to 3600 (3600000 ms).
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("milliseconds");

    QTest::newRow("seconds") << "/grant/getGrantList=30" << true << "/grant/getGrantList" << 30000;
    QTest::newRow("fraction") << "/user/login=0.25" << true << "/user/login" << 250;
    QTest::newRow("zero") << "/lookup=0" << true << "/lookup" << 0;
    QTest::newRow("longest") << "/lookup=3600" << true << "/lookup" << 3600000;
    // Anything above 3600, negative, non-numeric, infinite or empty, or a path that is missing or
    // does not start with '/', gives no value.
    QTest::newRow("too long") << "/lookup=3601" << false << QString() << 0;
    QTest::newRow("negative") << "/lookup=-1" << false << QString() << 0;
    QTest::newRow("not a number") << "/lookup=soon" << false << QString() << 0;
    QTest::newRow("not finite") << "/lookup=inf" << false << QString() << 0;
    QTest::newRow("no seconds") << "/lookup=" << false << QString() << 0;
    QTest::newRow("no equals sign") << "/lookup" << false << QString() << 0;
    QTest::newRow("no path") << "=30" << false << QString() << 0;
    QTest::newRow("relative path") << "grant/getGrantList=30" << false << QString() << 0;
}

void TestDevService::delayOption()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, path);
    QFETCH(int, milliseconds);

    // parse returns an empty optional for an invalid text, and the path and milliseconds are
    // checked only when a value exists.
    const std::optional<PathDelay> delay = PathDelay::parse(text);
    QCOMPARE(delay.has_value(), valid);
    if (valid) {
        QCOMPARE(delay->path, path);
        QCOMPARE(delay->milliseconds, milliseconds);
    }
}

void TestDevService::pathDelayHoldsOnlyItsPath()
{
    // serves accepts API paths and image paths alike, but only whole paths: an extra trailing
    // character is not served.
    QVERIFY(m_service->serves("/grant/getGrantList"));
    QVERIFY(m_service->serves("/api/images"));
    QVERIFY(!m_service->serves("/grant/getGrantLists"));

    // Only this path is held, for 60 s.
    m_service->setDelay("/grant/getGrantList", 60000);
    QNetworkReply* held = post("/grant/getGrantList", {});
    QTRY_COMPARE(m_service->requestCount("/grant/getGrantList"), 1);

    // The held answer waits on a timer: the service goes on answering everything else.
    const Reply other = collect(post("/user/login", {}));
    QCOMPARE(other.status, 200);
    // The login without credentials is answered at once, with the wrong-password message, while
    // the held request stays unfinished.
    QCOMPARE(other.json.value("message").toString(), QString("用户名或密码错误"));
    QVERIFY(!held->isFinished());
}

void TestDevService::pathDelayAnswersInTheEnd()
{
    const QString path = "/grant/getGrantList";
    m_service->setDelay(path, 500);
    // The queued answer is the one held by the path delay. The login's queued answer is not
    // delayed and overtakes it.
    m_service->enqueue(path, ScriptedAnswer::result("0", "scripted"));
    m_service->enqueue("/user/login", ScriptedAnswer::result("0", "quick"));

    // A scripted answer is held as well as the service's own one, and still arrives.
    QNetworkReply* held = post(path, {});
    QTRY_COMPARE(m_service->requestCount(path), 1);
    QNetworkReply* quick = post("/user/login", {});
    QCOMPARE(messagesInOrderOfArrival({held, quick}), QStringList({"quick", "scripted"}));

    // A delay of 0 lifts the hold. The queued answer is used up, so the service's own token error
    // comes back at once.
    m_service->setDelay(path, 0);
    QCOMPARE(collect(post(path, {})).json.value("message").toString(), QString("token is error"));
}

void TestDevService::unknownPathAndWrongMethod()
{
    const Reply unknown = collect(post("/no/such/path", {}));
    // An unknown path still gets a JSON body with resultCode "1" along with the 404 status, and it
    // is counted under its own path.
    QCOMPARE(unknown.status, 404);
    QCOMPARE(unknown.json.value("resultCode").toString(), QString("1"));
    QCOMPARE(m_service->requestCount("/no/such/path"), 1);

    const Reply wrongMethod =
        collect(m_network->get(QNetworkRequest(QUrl(m_service->apiBase() + "/user/login"))));
    // A GET on the login path, which expects POST, gives 405.
    QCOMPARE(wrongMethod.status, 405);
}

void TestDevService::verifyIdNumber_data()
{
    QTest::addColumn<QJsonValue>("idNumber");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QJsonValue>("state");

    // A fresh DemoData is read in the data function, where no service exists yet. Indexes 0 and 2
    // are taken as the contributor and the agent.
    const DemoData seed;
    const QString contributor = seed.people().at(0).idNumber;
    const QString agent = seed.people().at(2).idNumber;
    // The agent's number ends in X, which lets one row send it in lower case.
    QVERIFY(agent.endsWith('X'));
    QTest::newRow("registered") << QJsonValue(contributor) << "0" << QJsonValue("1");
    QTest::newRow("registered, lower-case x") << QJsonValue(agent.toLower()) << "0" << QJsonValue("1");
    // Read by its digits, not through a double.
    QTest::newRow("registered, sent as a number")
        << QJsonValue(contributor.toLongLong()) << "0" << QJsonValue("1");
    QTest::newRow("unknown") << QJsonValue("110101199001011234")
                             << "0" << QJsonValue("0");
    // In an agent's charge, without a login of her own yet.
    QTest::newRow("known, no account") << QJsonValue("370102194803150021") << "0" << QJsonValue("0");
    // A blank number is an error with no state at all. The missing key reads as Undefined, and
    // that is what the row expects.
    QTest::newRow("blank") << QJsonValue("  ")
                           << "1" << QJsonValue(QJsonValue::Undefined);
}

void TestDevService::verifyIdNumber()
{
    QFETCH(QJsonValue, idNumber);
    QFETCH(QString, code);
    QFETCH(QJsonValue, state);

    const Reply r = collect(post("/userStatus/verifyIdNumber", {{"idNumber", idNumber}}));
    QCOMPARE(r.json.value("resultCode").toString(), code);
    // state is "1" for a registered number and "0" for an unknown number or for a known person
    // without an account.
    QCOMPARE(r.json.value("data").toObject().value("state"), state);
    // An unknown number goes straight to registration: no message for the alert.
    if (state == QJsonValue("0"))
        QVERIFY(r.json.value("message").toString().trimmed().isEmpty());
}

void TestDevService::login_data()
{
    // person is an index into the service's people. An empty password means the person's own
    // password is sent.
    QTest::addColumn<int>("person");
    QTest::addColumn<bool>("lowerCaseX");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("contributor") << 0 << false << "" << true;
    QTest::newRow("recipient") << 1 << false << "" << true;
    QTest::newRow("agent, typed with x") << 2 << true << "" << true;
    QTest::newRow("wrong password") << 0 << false << "654321" << false;
    // The trailing space makes the password wrong, because it is not trimmed.
    QTest::newRow("password with a blank") << 0 << false << "123456 " << false;
}

void TestDevService::login()
{
    QFETCH(int, person);
    QFETCH(bool, lowerCaseX);
    QFETCH(QString, password);
    QFETCH(bool, accepted);

    const DemoPerson p = m_service->data().people().at(person);
    const QString idNumber = lowerCaseX ? p.idNumber.toLower() : p.idNumber;
    const Reply r = collect(post("/user/login", {{"idNumber", idNumber},
                                                 {"userPwd", password.isEmpty() ? p.password
                                                                                : password}}));
    // A refused login is still answered with HTTP 200; only the JSON says it failed.
    QCOMPARE(r.status, 200);
    if (!accepted) {
        QCOMPARE(r.json.value("resultCode").toString(), QString("1"));
        QCOMPARE(r.json.value("message").toString(), QString("用户名或密码错误"));
        QVERIFY(r.json.value("data").isNull());
        return;
    }
    QCOMPARE(r.json.value("resultCode").toString(), QString("0"));
    const QJsonObject user = r.json.value("data").toObject();
    // The user object has exactly 21 keys, and userPwd is empty or absent.
    QCOMPARE(user.size(), 21);
    QCOMPARE(user.value("idNumber").toString(), p.idNumber);
    QCOMPARE(user.value("userName").toString(), p.name);
    const bool agent = p.role == DemoPerson::Role::Agent;
    // isDbr is "1" only for the agent.
    QCOMPARE(user.value("isDbr").toString(), QString(agent ? "1" : "0"));
    QVERIFY(user.value("userPwd").toString().isEmpty());
    const QString token = user.value("token").toString();
    // The token is at least 16 characters long and maps back to a person in the data as an open
    // session.
    QVERIFY(token.size() >= 16);
    QVERIFY(m_service->data().personForToken(token));
    // Every login opens a new session.
    QVERIFY(loginToken(p) != token);
}

void TestDevService::tokenRules_data()
{
    QTest::addColumn<QString>("path");
    // Each row names an endpoint and the account it reads. The card row reads the summary of
    // several accounts.
    QTest::addColumn<int>("account");  // -1: the card summary

    QTest::newRow("residents") << "/userAccountDetails/getAccountInfo"
                               << int(DemoPerson::Account::Residents);
    QTest::newRow("flexible") << "/userFiexibleInsurance/getFiexibleAccountInfo"
                              << int(DemoPerson::Account::Flexible);
    QTest::newRow("medical") << "/userMedicalInsurance/getMedicalAccountInfo"
                             << int(DemoPerson::Account::Medical);
    QTest::newRow("card") << "/user/getUserAllAccountInfo" << -1;
}

void TestDevService::tokenRules()
{
    QFETCH(QString, path);
    QFETCH(int, account);

    // Taken by reference, so removing an account below changes the data the service answers from
    // while the token stays valid.
    DemoPerson& recipient = m_service->data().person(DemoPerson::Role::PensionRecipient);
    const QString token = loginToken(recipient);
    QVERIFY(!token.isEmpty());

    const Reply own = collect(post(path, {{"token", token}}));
    QCOMPARE(own.json.value("resultCode").toString(), QString("0"));
    const QJsonObject data = own.json.value("data").toObject();
    if (account < 0) {
        // The balances are the accounts', the years those paid (fifteen residents' years before the
        // pension, twelve medical ones up to this year's); a recipient owes nothing and has not
        // certified yet.
        QCOMPARE(data, (QJsonObject{{"basicMoney", "21346.20"}, {"basicPayYear", "15"}, {"basicPayStatus", "已缴费"},
                                    {"basicCertification", "未认证"}, {"medicalMoney", "1875.40"},
                                    {"medicalPayYear", "12"}, {"medicalPayStatus", "已缴费"}}));
    } else {
        // A per-account answer has 15 keys. userLevel is "1" for the recipient, while the
        // contributor in logoutEndsTheSession gets "0".
        QCOMPARE(data.size(), 15);
        QCOMPARE(data.value("userLevel").toString(), QString("1"));
        QCOMPARE(data.value("idNumber").toString(), recipient.idNumber);
    }

    // A missing token and an unknown one get this same exact object, with data null.
    const QJsonObject tokenError{{"resultCode", "1"}, {"message", "token is error"},
                                 {"data", QJsonValue::Null}};
    QCOMPARE(collect(post(path, {})).json, tokenError);
    QCOMPARE(collect(post(path, {{"token", "not-a-session"}})).json, tokenError);

    // Without a residents' account nobody has a card.
    recipient.accounts.remove(account < 0 ? DemoPerson::Account::Residents : DemoPerson::Account(account));
    const Reply missing = collect(post(path, {{"token", token}}));
    QCOMPARE(missing.json.value("resultCode").toString(), QString("1"));
    QCOMPARE(missing.json.value("message").toString(), QString("暂无账户信息"));
}

void TestDevService::logoutEndsTheSession()
{
    const QString token = loginToken(m_service->data().person(DemoPerson::Role::Contributor));
    const Reply account = collect(post("/userAccountDetails/getAccountInfo", {{"token", token}}));
    // The session works before the logout: the contributor's account answers with userLevel "0".
    QCOMPARE(account.json.value("data").toObject().value("userLevel").toString(), QString("0"));

    // Logging out with type "client" and the token must succeed. After that, the same token gets
    // the token error on the account endpoint.
    QCOMPARE(collect(post("/user/logout", {{"type", "client"}, {"token", token}}))
                 .json.value("resultCode")
                 .toString(),
             QString("0"));
    QCOMPARE(collect(post("/userAccountDetails/getAccountInfo", {{"token", token}}))
                 .json.value("message")
                 .toString(),
             QString("token is error"));
}

// Runs the tests without a GUI application object. The included moc file supplies the Q_OBJECT
// code for the class defined in this .cpp.
QTEST_GUILESS_MAIN(TestDevService)
#include "tst_devservice.moc"
