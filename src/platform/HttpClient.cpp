#include "platform/HttpClient.h"

#include "platform/MultipartBody.h"
#include "platform/ReplyLimits.h"
#include "platform/SecureAddress.h"
#include "platform/SingleReadBody.h"
#include "platform/TransportActivity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

// Plain text of a parameter value: integers keep every digit, fractions their shortest digits.
QString parameterText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const qint64 integer = value.toInteger();
        if (QJsonValue(integer) == value)
            return QString::number(integer);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

// The reason phrase a server may leave out, in the lower-case form of the usual status texts.
QString standardReason(int status)
{
    switch (status) {
    case 400: return QStringLiteral("bad request");
    case 401: return QStringLiteral("unauthorized");
    case 402: return QStringLiteral("payment required");
    case 403: return QStringLiteral("forbidden");
    case 404: return QStringLiteral("not found");
    case 405: return QStringLiteral("method not allowed");
    case 406: return QStringLiteral("unacceptable");
    case 408: return QStringLiteral("request timed out");
    case 409: return QStringLiteral("conflict");
    case 410: return QStringLiteral("no longer exists");
    case 413: return QStringLiteral("request too large");
    case 415: return QStringLiteral("unsupported media type");
    case 429: return QStringLiteral("too many requests");
    case 500: return QStringLiteral("internal server error");
    case 501: return QStringLiteral("unimplemented");
    case 502: return QStringLiteral("bad gateway");
    case 503: return QStringLiteral("service unavailable");
    case 504: return QStringLiteral("gateway timed out");
    default: break;
    }
    if (status >= 300 && status < 400)
        return QStringLiteral("redirected");
    if (status >= 400 && status < 500)
        return QStringLiteral("client error");
    if (status >= 500 && status < 600)
        return QStringLiteral("server error");
    return QStringLiteral("unknown status");
}

QByteArray mediaType(const QByteArray& contentType)
{
    const int semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

NetError failure(const QString& domain, int code, const QString& description, int httpStatus)
{
    NetError error;
    error.domain = domain;
    error.code = code;
    error.description = description;
    error.httpStatus = httpStatus;
    return error;
}

const QString kTransportDomain = QStringLiteral("network");
const QString kResponseDomain = QStringLiteral("response");

// Failures below HTTP: the connection, the network, a proxy. A body that came with one is cut off.
bool isConnectionFailure(QNetworkReply::NetworkError error)
{
    return error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// Reads a finished reply into the answer and, when it is refused, the failure.
std::optional<NetError> evaluate(QNetworkReply* reply, bool rawResponse, const QStringList& acceptedContentTypes,
                                 HttpResponse& response)
{
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    response.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    response.contentType = reply->rawHeader("Content-Type");
    for (const auto& pair : reply->rawHeaderPairs())
        response.headers.append(pair);
    if (reply->isOpen())
        response.body = reply->readAll();

    switch (ReplyLimits::breachOf(reply)) {
    case ReplyLimits::Breach::Deadline:
        return failure(kTransportDomain, QNetworkReply::TimeoutError, QStringLiteral("The request timed out"), 0);
    case ReplyLimits::Breach::Size:
        return failure(kTransportDomain, QNetworkReply::UnknownContentError,
                       QStringLiteral("The answer is too large (over %1 bytes)").arg(HttpClient::maximumAnswerBytes), 0);
    case ReplyLimits::Breach::None:
        break;
    }
    if (response.status == 0 && reply->error() == QNetworkReply::ContentReSendError) {
        // Qt would have sent it again after the connection closed without an answer.
        return failure(kTransportDomain, QNetworkReply::RemoteHostClosedError,
                       QStringLiteral("The connection closed before the answer; the request was not sent again"), 0);
    }
    if (response.status == 0 || isConnectionFailure(reply->error())) {
        // No whole HTTP answer: refused or closed connection, unknown host, TLS failure.
        return failure(kTransportDomain, reply->error(), reply->errorString(), 0);
    }
    if (reply->error() != QNetworkReply::NoError && response.status >= 200 && response.status <= 299) {
        // Qt could not read the body it was sent (a failed decompression, say): what is left of
        // it is not the answer.
        return failure(kTransportDomain, reply->error(), reply->errorString(), response.status);
    }
    return HttpClient::decode(response, rawResponse, acceptedContentTypes);
}

// An answer's cookies go into the jar of the session that sent its request. A jar replaced since
// (that session ended while the answer was on its way) takes nothing more, and the new one nothing
// of it.
void keepCookiesWhileJarLasts(QNetworkReply* reply, QNetworkCookieJar* jar)
{
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, jar = QPointer<QNetworkCookieJar>(jar)] {
        const auto cookies = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
        if (!cookies.isEmpty() && jar && jar == reply->manager()->cookieJar())
            jar->setCookiesFromUrl(cookies, reply->url());
    });
}

} // namespace

std::optional<NetError> HttpClient::decode(HttpResponse& response, bool rawResponse,
                                           const QStringList& acceptedContentTypes)
{
    if (response.status < 200 || response.status > 299) {
        QString reason = QString::fromUtf8(response.statusText).trimmed();
        if (reason.isEmpty())
            reason = standardReason(response.status);
        return failure(kResponseDomain, response.status,
                       QStringLiteral("Request failed: %1 (%2)").arg(reason).arg(response.status), response.status);
    }

    const QByteArray type = mediaType(response.contentType);
    const bool emptyBody = response.body.trimmed().isEmpty();
    if (!acceptedContentTypes.isEmpty() && !(type.isEmpty() && emptyBody)) {
        const bool accepted = std::any_of(acceptedContentTypes.cbegin(), acceptedContentTypes.cend(),
                                          [&](const QString& candidate) {
                                              return candidate.compare(QString::fromLatin1(type), Qt::CaseInsensitive) == 0;
                                          });
        if (!accepted) {
            return failure(kResponseDomain, response.status,
                           QStringLiteral("Request failed: unacceptable content-type: %1").arg(QString::fromLatin1(type)),
                           response.status);
        }
    }

    if (rawResponse || emptyBody)
        return std::nullopt;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return failure(kResponseDomain, response.status,
                       QStringLiteral("The answer could not be decoded as JSON: %1 at offset %2")
                           .arg(parseError.errorString())
                           .arg(parseError.offset),
                       response.status);
    }
    response.json = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    return std::nullopt;
}

QString HttpResponse::describe() const
{
    if (isNull())
        return QStringLiteral("(null)");
    return QStringLiteral("%1 %2").arg(status).arg(QString::fromLatin1(contentType));
}

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    // A redirect is never followed: it would carry the request, body and all, wherever it points.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void HttpClient::clearCookies()
{
    // The manager deletes the jar it owned.
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
}

QByteArray HttpClient::encodeQuery(const QJsonObject& parameters)
{
    // QJsonObject keeps its keys sorted, so the pairs come out in ascending key order.
    QByteArray query;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(it.key());
        query += '=';
        query += QUrl::toPercentEncoding(parameterText(it.value()));
    }
    return query;
}

QString HttpClient::methodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::Get: return QStringLiteral("GET");
    case HttpMethod::Post: return QStringLiteral("POST");
    case HttpMethod::Put: return QStringLiteral("PUT");
    case HttpMethod::Delete: return QStringLiteral("DELETE");
    }
    return QStringLiteral("GET");
}

QNetworkReply* HttpClient::send(const HttpRequest& request, QObject* context, HttpCallback callback)
{
    QUrl url = request.url;
    const bool queryMethod = request.method == HttpMethod::Get || request.method == HttpMethod::Delete;
    if (queryMethod && request.parameters && !request.parameters->isEmpty()) {
        // Rebuilt from the encoded form so QUrl keeps "+", "&" and "=" escaped as we wrote them.
        QByteArray encoded = url.toEncoded(QUrl::RemoveFragment);
        encoded += url.hasQuery() ? '&' : '?';
        encoded += encodeQuery(*request.parameters);
        if (url.hasFragment())
            encoded += '#' + url.fragment(QUrl::FullyEncoded).toUtf8();
        url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    }

    // Without a context of its own the request lives as long as the client.
    QObject* receiver = context ? context : this;
    if (!SecureAddress::isAllowed(url)) {
        // Nothing leaves for a plain-http address off this machine.
        const NetError refused = failure(kTransportDomain, QNetworkReply::ProtocolUnknownError,
                                         QStringLiteral("Refused: only https addresses are used (plain http only "
                                                        "on this machine): %1")
                                             .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath
                                                               | QUrl::RemoveQuery | QUrl::RemoveFragment)),
                                         0);
        QTimer::singleShot(0, receiver, [refused, callback = std::move(callback)] {
            if (callback)
                callback(HttpResponse(), refused);
        });
        return nullptr;
    }

    QNetworkRequest networkRequest(url);
    // Its cookies are stored below, only while the session that sent it lasts.
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (request.ignoreLocalCache)
        networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : request.headers) {
        // The multipart form type carries its boundary and replaces any given content type.
        if (request.multipart && name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            continue;
        networkRequest.setRawHeader(name, value);
    }

    QNetworkReply* reply = nullptr;
    if (request.method == HttpMethod::Get) {
        reply = m_manager->get(networkRequest);
    } else {
        QByteArray body;
        if (request.multipart) {
            MultipartBody form;
            if (request.parameters) {
                for (auto it = request.parameters->constBegin(); it != request.parameters->constEnd(); ++it)
                    form.addField(it.key(), parameterText(it.value()).toUtf8());
            }
            for (const MultipartFile& file : request.files)
                form.addFile(file.partName, file.fileName, file.mimeType.toUtf8(), file.data);
            networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, form.contentType());
            body = form.body();
        } else if (!queryMethod && request.parameters) {
            body = QJsonDocument(*request.parameters).toJson(QJsonDocument::Compact);
        }
        // Streamed from a body that cannot be rewound, so Qt never sends a change twice.
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* device = new SingleReadBody(body);
        reply = m_manager->sendCustomRequest(networkRequest, methodName(request.method).toLatin1(), device);
        device->setParent(reply);
    }
    ReplyLimits::apply(reply, request.transferTimeoutMs, maximumAnswerBytes);
    keepCookiesWhileJarLasts(reply, m_manager->cookieJar());

    connect(reply, &QNetworkReply::finished, receiver,
            [reply, raw = request.rawResponse, accepted = request.acceptedContentTypes,
             callback = std::move(callback)]() {
        HttpResponse response;
        const std::optional<NetError> error = evaluate(reply, raw, accepted, response);
        if (error)
            response.json = QJsonValue::Undefined;
        if (callback)
            callback(response, error);
    });
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    TransportActivity::track(reply);
    return reply;
}
