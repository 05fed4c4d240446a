#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrlQuery>
#include <memory>

class DemoData;

// One request as the service received it.
struct RecordedRequest {
    struct File {
        QString fileName;
        QString mimeType;
        QByteArray data;
    };

    QString method;  // "GET", "POST", ...
    QString path;  // the URL path without the API prefix for API requests ("/user/login"),
                   // the full path for the image endpoint ("/api/images")
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;  // keys in lower case
    QByteArray body;
    QJsonObject json;  // the body when it was a JSON object
    bool bodyIsJsonObject = false;
    QMap<QString, QString> formFields;  // multipart text fields
    QMap<QString, File> files;  // multipart file parts by part name

    QString queryValue(const QString& key) const;
};

// An answer scripted by a test in place of the service's own behaviour.
struct ScriptedAnswer {
    // How the answer leaves: whole, not at all (the connection is dropped), cut off part-way
    // (the head promises the whole body, cutOffBytes of it are sent, then the connection closes),
    // trickled (the head, then one byte of the body every trickleIntervalMs), unannounced (a head
    // without Content-Length, the whole body, then the connection closes: the client learns the
    // length only at the end) or endless (a head without Content-Length, then the body again every
    // trickleIntervalMs until the client hangs up).
    enum class Delivery { Whole, DropConnection, CutOff, Trickle, Unannounced, Endless };

    int status = 200;
    QByteArray contentType = "application/json;charset=UTF-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;  // beyond the content type and length
    int delayMs = 0;
    Delivery delivery = Delivery::Whole;
    qsizetype cutOffBytes = 0;
    int trickleIntervalMs = 0;

    static ScriptedAnswer json(const QJsonValue& value);
    // {"resultCode": code, "message": message, "data": data}
    static ScriptedAnswer result(const QJsonValue& resultCode, const QString& message,
                                 const QJsonValue& data = QJsonValue::Null);
    static ScriptedAnswer tokenError();  // code "1", message "token is error"
    static ScriptedAnswer httpStatus(int status, const QByteArray& body = {});
    static ScriptedAnswer raw(const QByteArray& body, const QByteArray& contentType);

    // The connection closes without an answer. Qt's network access resends a request whose
    // connection closed before any byte came back (twice), so script it as the standing answer,
    // or enqueue it three times, for the client to see the failure.
    static ScriptedAnswer droppedConnection();

    ScriptedAnswer& delayed(int milliseconds)
    {
        delayMs = milliseconds;
        return *this;
    }
    ScriptedAnswer& withStatus(int httpStatus)
    {
        status = httpStatus;
        return *this;
    }
    ScriptedAnswer& cutOffAfter(qsizetype bytes)
    {
        delivery = Delivery::CutOff;
        cutOffBytes = bytes;
        return *this;
    }
    ScriptedAnswer& trickled(int intervalMs)
    {
        delivery = Delivery::Trickle;
        trickleIntervalMs = intervalMs;
        return *this;
    }
    ScriptedAnswer& endedByClosing()
    {
        delivery = Delivery::Unannounced;
        return *this;
    }
    ScriptedAnswer& repeatedEndlessly(int intervalMs)
    {
        delivery = Delivery::Endless;
        trickleIntervalMs = intervalMs;
        return *this;
    }
    ScriptedAnswer& withHeader(const QByteArray& name, const QByteArray& value)
    {
        headers.append({name, value});
        return *this;
    }
};

// The local stand-in of the social-insurance service, on loopback. Tests run it in-process on a
// free port and script it; shebao-devservice runs it standalone with the demo people.
class DevService : public QObject {
    Q_OBJECT
public:
    explicit DevService(QObject* parent = nullptr);
    ~DevService() override;

    // Request bodies beyond this are answered 413 and never held whole.
    static constexpr qint64 maximumRequestBytes = 20 * 1024 * 1024;

    // Binds 127.0.0.1. Port 0 picks a free port. With imagePort 0 the image endpoint is served
    // on the API port too.
    bool listen(quint16 apiPort = 0, quint16 imagePort = 0);
    quint16 apiPort() const;
    quint16 imagePort() const;
    QString apiBase() const;  // "http://127.0.0.1:<port>/api"
    QString imageEndpoint() const;  // "http://127.0.0.1:<port>/api/images"

    // Scripting, per path as RecordedRequest::path names it. Queued answers are used once each,
    // in order, before the standing answer; without either the service answers by itself.
    void enqueue(const QString& path, const ScriptedAnswer& answer);
    void setAnswer(const QString& path, const ScriptedAnswer& answer);
    void clearScripts();
    // Holds every answer to the path (its own, or a scripted one without a delay of its own) that
    // long, without holding up other requests; 0 answers at once again.
    void setDelay(const QString& path, int milliseconds);
    // Whether the service answers the path by itself (an API path, the image endpoint or a stored
    // image), so a delay for a mistyped path can be refused.
    bool serves(const QString& path) const;

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString& path) const;
    RecordedRequest lastRequest(const QString& path) const;  // an empty record when none
    int requestCount(const QString& path) const;
    void clearRequests();

    // The seeded people, accounts and sessions.
    DemoData& data();

signals:
    void requestReceived(const QString& path);

private:
    class Server;
    std::unique_ptr<Server> m_server;
    std::unique_ptr<DemoData> m_data;
    QHash<QString, QList<ScriptedAnswer>> m_queued;
    QHash<QString, ScriptedAnswer> m_standing;
    QHash<QString, int> m_delays;
    QList<RecordedRequest> m_requests;
    quint16 m_apiPort = 0;
    quint16 m_imagePort = 0;

    friend class Server;
};
