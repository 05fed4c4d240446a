#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// A failed request: its domain, code and description. Transport failures carry the HTTP status
// when there was one; a refused status is described "Request failed: <reason> (<code>)".
struct NetError {
    QString domain;
    int code = 0;
    QString description;
    int httpStatus = 0;
};

enum class HttpMethod { Get, Post, Put, Delete };

struct MultipartFile {
    QString partName;
    QString fileName;
    QString mimeType;
    QByteArray data;
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    QUrl url;
    // GET and DELETE: the URL query (keys in ascending order, fully percent-encoded).
    // POST and PUT: a JSON body; absent parameters send no body. Multipart: form fields.
    std::optional<QJsonObject> parameters;
    HttpHeaders headers;
    bool multipart = false;  // POST only: parameters as form fields (ascending keys), then files
    QList<MultipartFile> files;
    bool rawResponse = false;  // hand over the body bytes instead of decoding JSON
    QStringList acceptedContentTypes;  // empty accepts any
    int transferTimeoutMs = 60000;  // a deadline counted from the start of the request
    bool ignoreLocalCache = false;  // always ask the network, never answer from a local cache
};

struct HttpResponse {
    int status = 0;
    QByteArray statusText;
    QByteArray contentType;
    QByteArray body;
    QJsonValue json = QJsonValue::Undefined;  // Undefined for an empty body or a raw response
    HttpHeaders headers;

    bool isNull() const { return status == 0; }
    // "<status> <content type>" for log lines; "(null)" when there was no response.
    QString describe() const;
};

using HttpCallback = std::function<void(const HttpResponse& response, const std::optional<NetError>& error)>;

// Sends requests through QNetworkAccessManager and calls back once, on the main thread, unless the
// context is gone by then. TLS checks are Qt's defaults and are never switched off. Only https
// addresses are used (plain http only on this machine), no redirect is followed (a 3xx answer is a
// failure), an answer is held to a size cap and a deadline, and a request with a body is never
// sent a second time by the transport: a connection closed before the answer is a failure.
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maximumAnswerBytes = 16 * 1024 * 1024;

    explicit HttpClient(QObject* parent = nullptr);

    // The reply in flight; null when the address was refused (the callback still reports, later).
    QNetworkReply* send(const HttpRequest& request, QObject* context, HttpCallback callback);
    // Forgets every cookie the services have set; answers to requests sent before set none later.
    void clearCookies();

    // Judges an HTTP answer (status, status text, content type and body filled in): a refused
    // status, an unaccepted content type or an undecodable body is the failure; otherwise the
    // decoded JSON goes into response.json.
    static std::optional<NetError> decode(HttpResponse& response, bool rawResponse,
                                          const QStringList& acceptedContentTypes);
    static QByteArray encodeQuery(const QJsonObject& parameters);
    static QString methodName(HttpMethod method);

private:
    QNetworkAccessManager* m_manager;
};
