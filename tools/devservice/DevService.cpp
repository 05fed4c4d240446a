/*
 * Runs the local HTTP service that answers the client in place of the real back end.
 * Server::handleRequest() turns each request into a RecordedRequest, stores it and signals its
 * path. It then takes the answer from the path's queue, else its standing answer, else the
 * built-in route table. Whole answers go through the HTTP responder, at once or after a delay; any
 * other delivery hands the socket to ConnectionFaults. DevService owns the server and the
 * DemoData, binds the ports, and offers tests the scripting calls and the log of received
 * requests.
 */
#include "DevService.h"

#include "AccountRoutes.h"
#include "CertificationRoutes.h"
#include "ConnectionFaults.h"
#include "AgentRoutes.h"
#include "DemoData.h"
#include "EnrolmentRoutes.h"
#include "ImageStore.h"
#include "MultipartForm.h"
#include "RecordsRoutes.h"
#include "PaymentRoutes.h"
#include "RequestSizeLimit.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

namespace {

// Stripped from recorded paths, so routes, scripts and delays are all keyed without it.
const QString kApiPrefix = QStringLiteral("/api");
// The upload path keeps its /api prefix when recorded, unlike every other /api path, and it is
// routed under that full path.
const QString kImagePath = QStringLiteral("/api/images");
// Stored images are fetched under this prefix, outside /api, and are served without a route-table
// entry.
const QString kImageFilesPrefix = QStringLiteral("/images/");
const QByteArray kJsonType = "application/json;charset=UTF-8";

// Gives the method the text that routes are registered under. Methods not listed become "UNKNOWN",
// which matches no route, so a known path answers them with 405.
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Connect:
        return QStringLiteral("CONNECT");
    case QHttpServerRequest::Method::Trace:
        return QStringLiteral("TRACE");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

// The text form of a parameter value: texts as they are, numbers by their digits.
QString textOf(const QJsonValue& value)
{
    // Types other than text, number and boolean (null, arrays, objects) give a null text, so
    // param() treats them like an absent key.
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        // Integers keep every digit (an 18-digit number does not survive a double).
        const qint64 integer = value.toInteger();
        // An integer-valued double converts back equal and is written without an exponent: 1e15
        // gives "1000000000000000". A fraction such as 2.5 fails the test and is written in its
        // shortest form, "2.5".
        if (QJsonValue(integer) == value)
            return QString::number(integer);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

// A parameter as the client sends it: JSON body for POST, URL query for GET, form fields for
// multipart uploads. A null text when absent.
QString param(const RecordedRequest& request, const QString& key)
{
    // The JSON body wins over the query, and the query over form fields: a key sent in both body
    // and URL takes the body's value.
    if (request.json.contains(key))
        return textOf(request.json.value(key));
    if (request.query.hasQueryItem(key))
        return request.queryValue(key);
    return request.formFields.value(key);
}

ScriptedAnswer success(const QJsonValue& data = QJsonValue::Null)
{
    // Every business success carries resultCode "0" and data, null unless given.
    return ScriptedAnswer::result("0", QStringLiteral("成功"), data);
}

ScriptedAnswer refusal(const QString& message)
{
    return ScriptedAnswer::result("1", message);
}

ScriptedAnswer errorStatus(int status, const QString& message)
{
    // Keeps the usual result body with resultCode "1", so the client still finds a message under
    // the error status.
    ScriptedAnswer answer = ScriptedAnswer::result("1", message);
    answer.status = status;
    return answer;
}

}  // namespace

QString RecordedRequest::queryValue(const QString& key) const
{
    // FullyDecoded hands back percent-escapes decoded, so "%2B" reads as "+".
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

ScriptedAnswer ScriptedAnswer::json(const QJsonValue& value)
{
    ScriptedAnswer answer;
    // Objects and arrays are written compact; only a bare value needs the detour below.
    if (value.isObject()) {
        answer.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    } else if (value.isArray()) {
        answer.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    } else {
        // A bare value: serialise it inside an array and take the brackets off.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Strips the outer brackets: the text "ok" becomes ["ok"] and then "ok" with its quotes,
        // and null becomes null.
        answer.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return answer;
}

ScriptedAnswer ScriptedAnswer::result(const QJsonValue& resultCode, const QString& message,
                                      const QJsonValue& data)
{
    return json(QJsonObject{{"resultCode", resultCode}, {"message", message}, {"data", data}});
}

ScriptedAnswer ScriptedAnswer::tokenError()
{
    return result("1", QStringLiteral("token is error"));
}

ScriptedAnswer ScriptedAnswer::httpStatus(int status, const QByteArray& body)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = body;
    return answer;
}

ScriptedAnswer ScriptedAnswer::droppedConnection()
{
    ScriptedAnswer answer;
    answer.delivery = Delivery::DropConnection;
    return answer;
}

ScriptedAnswer ScriptedAnswer::raw(const QByteArray& body, const QByteArray& contentType)
{
    ScriptedAnswer answer;
    answer.body = body;
    answer.contentType = contentType;
    return answer;
}

// Keeps the route table and answers the HTTP server's calls. The images stored by uploads live
// here, so they last as long as the server.
class DevService::Server : public QAbstractHttpServer {
public:
    using Handler = std::function<ScriptedAnswer(const RecordedRequest&)>;
    // A route is keyed by path only, so each path has exactly one method. Adding a path twice
    // keeps the last handler.
    struct Route {
        QString method;
        Handler handler;
    };

    // Routes are filled in the constructor, so serves() answers correctly before any request
    // arrives.
    explicit Server(DevService* service) : m_service(service) { addRoutes(); }

    ImageStore images;

    // Whether own() would handle the path. Any name under the image prefix counts, without a check
    // of the store.
    bool serves(const QString& path) const
    {
        return path.startsWith(kImageFilesPrefix) || m_routes.contains(path);
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    RecordedRequest record(const QHttpServerRequest& request) const;
    ScriptedAnswer scriptedOrOwn(const RecordedRequest& request);
    ScriptedAnswer own(const RecordedRequest& request);
    void send(QHttpServerResponder& responder, const ScriptedAnswer& answer);

    void addRoutes();
    void route(const QString& method, const QString& path, Handler handler);
    ScriptedAnswer verifyIdNumber(const RecordedRequest& request);
    ScriptedAnswer login(const RecordedRequest& request);
    ScriptedAnswer account(const RecordedRequest& request, DemoPerson::Account kind);
    ScriptedAnswer cardSummary(const RecordedRequest& request);
    ScriptedAnswer logout(const RecordedRequest& request);
    ScriptedAnswer storeImage(const RecordedRequest& request);
    ScriptedAnswer imageFile(const RecordedRequest& request);
    ScriptedAnswer recogniseIdCard(const RecordedRequest& request);
    QString storedImageName(const QString& address) const;

    DevService* m_service;
    QHash<QString, Route> m_routes;
};

RecordedRequest DevService::Server::record(const QHttpServerRequest& request) const
{
    RecordedRequest r;
    r.method = methodName(request.method());
    const QString fullPath = request.url().path();
    // "/api/x" is recorded as "/x". "/api/images", a bare "/api" (no slash after it) and anything
    // outside /api keep their full path.
    if (fullPath == kImagePath || !fullPath.startsWith(kApiPrefix + '/'))
        r.path = fullPath;
    else
        r.path = fullPath.mid(kApiPrefix.size());
    r.query = request.query();
    // Header names are lower-cased, and repeats are joined with ", ": two headers "a" and "b" of
    // one name read "a, b".
    for (const auto& [key, value] : request.headers()) {
        const QByteArray lower = key.toLower();
        if (r.headers.contains(lower))
            r.headers[lower] += ", " + value;
        else
            r.headers.insert(lower, value);
    }
    r.body = request.body();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(r.body, &error);
    // Only a JSON object fills json. An array, a bare value or invalid text leaves it empty and
    // bodyIsJsonObject false.
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        r.json = document.object();
        r.bodyIsJsonObject = true;
    }

    QList<MultipartForm::Part> parts;
    // Parsing runs on every request, and parse() decides from the content type. Parts with a file
    // name go to files, the others to formFields; a later part of the same name replaces an
    // earlier one.
    if (MultipartForm::parse(r.headers.value("content-type"), r.body, &parts)) {
        for (const MultipartForm::Part& part : parts) {
            const QString name = QString::fromUtf8(part.name);
            if (part.hasFileName) {
                r.files.insert(name, RecordedRequest::File{QString::fromUtf8(part.fileName),
                                                           QString::fromUtf8(part.contentType),
                                                           part.data});
            } else {
                r.formFields.insert(name, QString::fromUtf8(part.data));
            }
        }
    }
    return r;
}

bool DevService::Server::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    RequestSizeLimit::requestRead(socket);
    const RecordedRequest recorded = record(request);
    // Every routed request is logged, whether a script, a route or a 404 answers it.
    m_service->m_requests.append(recorded);
    // Before the answer is chosen, so a listener can still script it.
    emit m_service->requestReceived(recorded.path);

    // A scripted or own answer without its own delay takes the path's delay from setDelay().
    ScriptedAnswer answer = scriptedOrOwn(recorded);
    if (answer.delayMs <= 0)
        answer.delayMs = m_service->m_delays.value(recorded.path);
    // Dropped, cut-off, trickled, endless and unannounced answers write on the socket themselves,
    // and ConnectionFaults applies the delay.
    if (answer.delivery != ScriptedAnswer::Delivery::Whole) {
        ConnectionFaults::deliver(socket, answer);
        return true;
    }
    // A responder only for whole answers; made after the fault check, so a faulty answer never
    // gets a responder writing to the same socket.
    QHttpServerResponder responder = makeResponder(request, socket);
    if (answer.delayMs <= 0) {
        send(responder, answer);
        return true;
    }

    // Held answers keep their responder until the delay is over; a client that hung up in the
    // meantime takes its socket (and the request the responder refers to) with it.
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    const QPointer<QTcpSocket> peer(socket);
    // The timer is tied to the server, so it is dropped along with it. The QPointer turns null
    // once the socket object is deleted, and a socket that still exists but is no longer connected
    // is skipped as well.
    QTimer::singleShot(answer.delayMs, this, [this, held, peer, answer] {
        if (peer && peer->state() == QAbstractSocket::ConnectedState)
            send(*held, answer);
    });
    return true;
}

void DevService::Server::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    RequestSizeLimit::requestRead(socket);
    QHttpServerResponder responder = makeResponder(request, socket);
    send(responder, errorStatus(404, QStringLiteral("not found")));
}

void DevService::Server::send(QHttpServerResponder& responder, const ScriptedAnswer& answer)
{
    // The status is cast straight from the scripted number, so a test may send any code, not only
    // the enum's names.
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer.status));
    if (!answer.contentType.isEmpty())
        responder.writeHeader("Content-Type", answer.contentType);
    for (const auto& [name, value] : answer.headers)
        responder.writeHeader(name, value);
    // Always computed from the body as sent, so scripted answers never carry their own length.
    responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    responder.writeBody(answer.body);
}

ScriptedAnswer DevService::Server::scriptedOrOwn(const RecordedRequest& request)
{
    // Queued answers are used up one per request, first in first out. An emptied queue stays in
    // the map but counts as absent.
    auto queued = m_service->m_queued.find(request.path);
    if (queued != m_service->m_queued.end() && !queued->isEmpty())
        return queued->takeFirst();
    const auto standing = m_service->m_standing.constFind(request.path);
    // A standing answer repeats for every later request of the path, until clearScripts(); only
    // without one does the built-in route answer.
    if (standing != m_service->m_standing.constEnd())
        return standing.value();
    return own(request);
}

ScriptedAnswer DevService::Server::own(const RecordedRequest& request)
{
    // Image names vary, so they are matched by prefix before the table lookup.
    if (request.path.startsWith(kImageFilesPrefix))
        return imageFile(request);
    const auto it = m_routes.constFind(request.path);
    if (it == m_routes.constEnd())
        return errorStatus(404, QStringLiteral("not found"));
    // A known path with the wrong method gets 405 without calling the handler.
    if (it->method != request.method)
        return errorStatus(405, QStringLiteral("method not allowed"));
    return it->handler(request);
}

void DevService::Server::route(const QString& method, const QString& path, Handler handler)
{
    m_routes.insert(path, Route{method, std::move(handler)});
}

void DevService::Server::addRoutes()
{
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    // Answers success with null data whatever the request holds, so every token passes
    // /user/verifyToken.
    const Handler placeholder = [](const RecordedRequest&) { return success(); };

    // Business endpoints.
    route(get, QStringLiteral("/userImage/getUserImage"),
          [this](const RecordedRequest& r) { return CertificationRoutes::userImage(r, m_service->data()); });
    route(post, QStringLiteral("/userImage/upload"), [this](const RecordedRequest& r) {
        // The upload needs the image port to build the photo's address.
        return CertificationRoutes::upload(r, m_service->data(), images, m_service->imagePort());
    });
    route(post, QStringLiteral("/lookup"),
          [this](const RecordedRequest& r) { return CertificationRoutes::storeLookup(r, m_service->data()); });
    // The records, from the demo people's histories.
    route(post, QStringLiteral("/userPayPension/getPayPensionList"),
          [this](const RecordedRequest& r) { return RecordsRoutes::paymentList(m_service->data(), r); });
    route(post, QStringLiteral("/grant/getGrantList"),
          [this](const RecordedRequest& r) { return RecordsRoutes::grantList(m_service->data(), r); });
    route(post, QStringLiteral("/user/getUserMonthPhoto"),
          [this](const RecordedRequest& r) { return RecordsRoutes::monthPhotos(m_service->data(), r); });
    route(post, QStringLiteral("/userPayPension/getPayCateGory"),
          [this](const RecordedRequest& r) { return PaymentRoutes::payCategory(m_service->data(), r); });
    route(post, QStringLiteral("/userPayPension/verifyPay"),
          [this](const RecordedRequest& r) { return PaymentRoutes::verifyPay(m_service->data(), r); });
    route(post, QStringLiteral("/userPayPension/payPension"),
          [this](const RecordedRequest& r) { return PaymentRoutes::payPension(m_service->data(), r); });
    route(post, PaymentRoutes::bankPayPath,
          [this](const RecordedRequest& r) { return PaymentRoutes::bankPay(m_service->data(), r); });
    route(post, QStringLiteral("/dbUserInfo/getMyDbUserList"),
          [this](const RecordedRequest& r) { return AgentRoutes::myDbUserList(m_service->data(), r); });
    route(post, QStringLiteral("/dbUserInfo/addDbUser"),
          [this](const RecordedRequest& r) { return AgentRoutes::addDbUser(m_service->data(), r); });
    route(post, QStringLiteral("/dbUserInfo/deleteDbUser"),
          [this](const RecordedRequest& r) { return AgentRoutes::deleteDbUser(m_service->data(), r); });
    route(post, QStringLiteral("/dbUserInfo/findUser"),
          [this](const RecordedRequest& r) { return AgentRoutes::findUser(m_service->data(), r); });
    route(post, QStringLiteral("/userImage/uploadIdCard"),
          [this](const RecordedRequest& r) { return recogniseIdCard(r); });
    route(post, QStringLiteral("/user/updateUserInfo"),
          [this](const RecordedRequest& r) { return EnrolmentRoutes::enrol(m_service->data(), r); });

    // Account endpoints.
    const QList<QPair<QString, ScriptedAnswer (*)(DemoData&, const RecordedRequest&)>> accountRoutes = {
        {QStringLiteral("/user/registrationCheckCode"), &AccountRoutes::registrationCode},
        {QStringLiteral("/user/forgetpwd"), &AccountRoutes::recoveryCode},
        {QStringLiteral("/user/verifyCheckCode"), &AccountRoutes::verifyCode},
        {QStringLiteral("/user/applyRegistration"), &AccountRoutes::applyRegistration},
        {QStringLiteral("/user/setPassWord"), &AccountRoutes::setPassword}};
    // Each account handler is a plain function of the data and the request. The lambda captures
    // its pointer by value, so every route keeps its own.
    for (const auto& [path, handler] : accountRoutes)
        route(post, path, [this, handler](const RecordedRequest& r) { return handler(m_service->data(), r); });
    route(post, QStringLiteral("/userStatus/verifyIdNumber"),
          [this](const RecordedRequest& r) { return verifyIdNumber(r); });
    route(post, QStringLiteral("/user/login"),
          [this](const RecordedRequest& r) { return login(r); });
    route(post, QStringLiteral("/userAccountDetails/getAccountInfo"),
          [this](const RecordedRequest& r) { return account(r, DemoPerson::Account::Residents); });
    route(post, QStringLiteral("/userFiexibleInsurance/getFiexibleAccountInfo"),
          [this](const RecordedRequest& r) { return account(r, DemoPerson::Account::Flexible); });
    route(post, QStringLiteral("/userMedicalInsurance/getMedicalAccountInfo"),
          [this](const RecordedRequest& r) { return account(r, DemoPerson::Account::Medical); });
    route(post, QStringLiteral("/user/getUserAllAccountInfo"),
          [this](const RecordedRequest& r) { return cardSummary(r); });
    route(post, QStringLiteral("/user/logout"),
          [this](const RecordedRequest& r) { return logout(r); });
    route(get, QStringLiteral("/user/verifyToken"), placeholder);

    // Registered under the full "/api/images" path, which record() keeps unshortened.
    route(post, kImagePath, [this](const RecordedRequest& r) { return storeImage(r); });
}

ScriptedAnswer DevService::Server::verifyIdNumber(const RecordedRequest& request)
{
    // A blank number is refused before any lookup.
    const QString idNumber = param(request, QStringLiteral("idNumber")).trimmed();
    if (idNumber.isEmpty())
        return refusal(QStringLiteral("请输入合法的身份证!"));
    // State "0" with no message sends the client straight to registration, also for a person the
    // service knows without an account of their own (enrolled or reported for by somebody else).
    const DemoPerson* person = m_service->data().findPerson(idNumber);
    // Answered with resultCode "0", state "0" and a null message, unlike the usual success
    // message.
    if (!person || person->password.isEmpty())
        return ScriptedAnswer::result("0", QString(), QJsonObject{{"state", "0"}});
    // State "1": the person exists and has set a password.
    return success(QJsonObject{{"state", "1"}});
}

ScriptedAnswer DevService::Server::login(const RecordedRequest& request)
{
    DemoData& data = m_service->data();
    DemoPerson* person = data.findPerson(param(request, QStringLiteral("idNumber")));
    // A stored empty password always refuses, so persons without an account of their own cannot
    // log in, even with an empty userPwd.
    if (!person || person->password.isEmpty()
        || person->password != param(request, QStringLiteral("userPwd"))) {
        return refusal(QStringLiteral("用户名或密码错误"));
    }
    QJsonObject user = person->user;
    // Opened with the stored number, so the session key matches the person's own spelling, not the
    // one typed.
    const QString token = data.openSession(person->idNumber);
    // Written into a copy: person->user stays without a token, and each login answers its own.
    user.insert("token", token);
    // Reported seven days ahead but not checked anywhere here; a session ends only by logout or
    // clearSessions().
    user.insert("tokenExpirationTime", QDateTime::currentDateTime()
                                           .addDays(7)
                                           .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return ScriptedAnswer::result("0", QStringLiteral("登录成功"), user);
}

ScriptedAnswer DevService::Server::account(const RecordedRequest& request,
                                           DemoPerson::Account kind)
{
    const DemoPerson* person =
        m_service->data().personForToken(param(request, QStringLiteral("token")));
    if (!person)
        return ScriptedAnswer::tokenError();
    const auto it = person->accounts.constFind(kind);
    // A person may lack one account type, as newcomers lack all; that is refused with resultCode
    // "1", not a token error.
    if (it == person->accounts.constEnd())
        return refusal(QStringLiteral("暂无账户信息"));
    return success(it.value());
}

ScriptedAnswer DevService::Server::cardSummary(const RecordedRequest& request)
{
    const DemoPerson* person =
        m_service->data().personForToken(param(request, QStringLiteral("token")));
    if (!person)
        return ScriptedAnswer::tokenError();
    const QJsonObject summary = DemoData::cardSummary(*person);
    // Empty means no residents' account, so a newcomer is refused here.
    if (summary.isEmpty())
        return refusal(QStringLiteral("暂无账户信息"));
    return success(summary);
}

ScriptedAnswer DevService::Server::logout(const RecordedRequest& request)
{
    const QString token = param(request, QStringLiteral("token"));
    // Succeeds even without a token or with an unknown one.
    if (!token.isEmpty())
        m_service->data().closeSession(token);
    return success();
}

ScriptedAnswer DevService::Server::storeImage(const RecordedRequest& request)
{
    const auto file = request.files.constFind(QStringLiteral("file"));
    // Needs a multipart part named "file" that carries a file name; a body without one gets 400.
    if (file == request.files.constEnd())
        return errorStatus(400, QStringLiteral("missing file part"));
    QString name = request.formFields.value(QStringLiteral("file_name"));
    // The "file_name" form field, when given, wins over the part's own file name; this name is
    // kept only as the uploaded name.
    if (name.isEmpty())
        name = file->fileName;
    // The address never carries the client's name: it is stored under a random one.
    const QByteArray address = QStringLiteral("http://127.0.0.1:%1%2%3")
                                   .arg(m_service->imagePort())
                                   .arg(kImageFilesPrefix, images.add(file->data, name))
                                   .toUtf8();
    // The body is the bare address as plain text, not a result object.
    return ScriptedAnswer::raw(address, "text/plain;charset=UTF-8");
}

ScriptedAnswer DevService::Server::imageFile(const RecordedRequest& request)
{
    // Images are only read here; any other method on an image path gets 405.
    if (request.method != QStringLiteral("GET"))
        return errorStatus(405, QStringLiteral("method not allowed"));
    const QString name = request.path.mid(kImageFilesPrefix.size());
    if (!images.contains(name))
        return errorStatus(404, QStringLiteral("not found"));
    // Served as JPEG whatever was uploaded.
    return ScriptedAnswer::raw(images.data(name), "image/jpeg");
}

// The stored image an address of this service names; a null text for any other address.
QString DevService::Server::storedImageName(const QString& address) const
{
    const QUrl url(address);
    // Only the loopback host and this service's image port qualify; any other address gives a null
    // name.
    if (!url.isValid() || url.host() != QStringLiteral("127.0.0.1") || url.port() != m_service->imagePort())
        return {};
    // Decoded, so an escaped name in the address still finds its stored image.
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(kImageFilesPrefix))
        return {};
    const QString name = path.mid(kImageFilesPrefix.size());
    // A well-formed address of an image that was never stored also gives a null name.
    return images.contains(name) ? name : QString();
}

// Reads an identity card from a stored photo: the person whose number the uploaded name holds, else
// (a photo named by its time, as the client names them) the person enrolling, else the contributor.
ScriptedAnswer DevService::Server::recogniseIdCard(const RecordedRequest& request)
{
    const QString name = storedImageName(param(request, QStringLiteral("idCardUrl")));
    // Any address that names no stored image is refused.
    if (name.isNull())
        return refusal(QStringLiteral("身份证识别失败"));
    DemoData& data = m_service->data();
    const DemoPerson* enrolling = EnrolmentRoutes::cardHolderAwaitingEnrolment(data);
    // The default card: the person awaiting enrolment, else the contributor. It is a copy, so the
    // loop can replace it.
    DemoPerson card = enrolling ? *enrolling : data.person(DemoPerson::Role::Contributor);
    for (const DemoPerson& person : data.people()) {
        // The first person in list order whose identity number appears in the image's uploaded
        // name wins, ignoring case; persons with empty numbers are skipped.
        if (!person.idNumber.isEmpty() && images.uploadedName(name).contains(person.idNumber, Qt::CaseInsensitive)) {
            card = person;
            break;
        }
    }
    return success(QJsonObject{{"name", card.name}, {"idNumber", card.idNumber}, {"national", "汉"}});
}

// The server keeps this pointer for its routes; the data is made after the server, but handlers
// only reach it when requests arrive.
DevService::DevService(QObject* parent)
    : QObject(parent)
    , m_server(std::make_unique<Server>(this))
    , m_data(std::make_unique<DemoData>())
{
}

DevService::~DevService() = default;

bool DevService::listen(quint16 apiPort, quint16 imagePort)
{
    // A second listen() after a success is refused. After any failure m_apiPort stays 0, so
    // listen() may be tried again.
    if (m_apiPort != 0)
        return false;
    // Each port behind the body cap; the HTTP server takes the listening sockets over.
    const auto bind = [this](quint16 port) -> quint16 {
        // Every listening socket is wrapped in the request size cap.
        auto* socket = new RequestSizeLimit(maximumRequestBytes);
        // Port 0 lets the system choose; serverPort() then reports the one chosen.
        if (!socket->listen(QHostAddress::LocalHost, port)) {
            delete socket;
            return 0;
        }
        m_server->bind(socket);
        return socket->serverPort();
    };
    const quint16 api = bind(apiPort);
    if (api == 0)
        return false;
    // Without an image port the images share the API port.
    quint16 image = api;
    if (imagePort != 0) {
        image = bind(imagePort);
        if (image == 0) {
            // Leave nothing half-bound behind.
            const auto servers = m_server->servers();
            // Closes every server bound so far, the API one included.
            for (QTcpServer* server : servers)
                server->close();
            return false;
        }
    }
    // Set only once both binds succeeded, so the ports read 0 until then.
    m_apiPort = api;
    m_imagePort = image;
    return true;
}

quint16 DevService::apiPort() const
{
    return m_apiPort;
}

quint16 DevService::imagePort() const
{
    return m_imagePort;
}

QString DevService::apiBase() const
{
    // The base the client puts in front of routed paths; the paths themselves carry no prefix.
    return QStringLiteral("http://127.0.0.1:%1/api").arg(m_apiPort);
}

QString DevService::imageEndpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1/api/images").arg(m_imagePort);
}

void DevService::enqueue(const QString& path, const ScriptedAnswer& answer)
{
    // Appended behind earlier queued answers of the path.
    m_queued[path].append(answer);
}

void DevService::setAnswer(const QString& path, const ScriptedAnswer& answer)
{
    // Replaces any earlier standing answer of the path.
    m_standing.insert(path, answer);
}

void DevService::clearScripts()
{
    // Delays are kept; setDelay(path, 0) removes one.
    m_queued.clear();
    m_standing.clear();
}

void DevService::setDelay(const QString& path, int milliseconds)
{
    // Zero or a negative number removes the path's delay.
    if (milliseconds > 0)
        m_delays.insert(path, milliseconds);
    else
        m_delays.remove(path);
}

bool DevService::serves(const QString& path) const
{
    return m_server->serves(path);
}

QList<RecordedRequest> DevService::requests() const
{
    // A copy, so later requests do not change a list already taken.
    return m_requests;
}

QList<RecordedRequest> DevService::requests(const QString& path) const
{
    QList<RecordedRequest> matching;
    // Compares recorded paths, which carry no /api prefix except the upload path.
    for (const RecordedRequest& r : m_requests) {
        if (r.path == path)
            matching.append(r);
    }
    return matching;
}

RecordedRequest DevService::lastRequest(const QString& path) const
{
    // Newest first; a default RecordedRequest when the path was never requested.
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (it->path == path)
            return *it;
    }
    return {};
}

int DevService::requestCount(const QString& path) const
{
    int count = 0;
    for (const RecordedRequest& r : m_requests) {
        if (r.path == path)
            ++count;
    }
    return count;
}

void DevService::clearRequests()
{
    // Only the log is emptied; scripts, delays and data stay.
    m_requests.clear();
}

DemoData& DevService::data()
{
    // Always present: the data is made in the constructor and lives as long as the service.
    return *m_data;
}
