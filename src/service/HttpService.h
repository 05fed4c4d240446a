#pragma once

#include "platform/HttpClient.h"

#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkReply;
class ViewController;

// The service log: plain lines, with secrets redacted (see LogRedaction).
Q_DECLARE_LOGGING_CATEGORY(lcService)

// A request's outcome: the decoded answer and no error, or no answer (Undefined) and the error.
using ServiceCompletion = std::function<void(const QJsonValue& answer, const std::optional<NetError>& error)>;
using ImageUploadCompletion = std::function<void(const QString& address, const std::optional<NetError>& error)>;

// The single door to the social-insurance service. Completions run on the main thread, at most once,
// and never after their context is gone. An expiry answer ("token is error", or a 403) to a request
// that carried the token of the session held now posts notification403Error, and a "token is error"
// is then not handed over; to any other request it is that request's answer alone.
class HttpService : public QObject {
    Q_OBJECT
public:
    static inline const QString notification403Error = QStringLiteral("httpNotification403Error");
    // What a failed photo upload tells the user.
    static inline const QString uploadFailedText = QStringLiteral("上传失败,请重新上传！");

    // Method codes: 1 GET (also any other value), 2 POST, 3 PUT, 4 DELETE.
    enum MethodCode { Get = 1, Post = 2, Put = 3, Delete = 4 };

    static HttpService* sharedService();

    // GET (method code 1).
    void request(const std::optional<QJsonObject>& parameters, const QString& path, QObject* context,
                 ServiceCompletion completion);
    void request(const std::optional<QJsonObject>& parameters, const QString& path, QObject* context,
                 ServiceCompletion completion, int method);
    void request(const std::optional<QJsonObject>& parameters, const QString& path, QObject* context,
                 ServiceCompletion completion, int method, const QMap<QString, QByteArray>& appendAttachment);
    // The full-URL form: does the work. An empty URL fails with "macrame" 201.
    void request(const std::optional<QJsonObject>& parameters, const QUrl& fullPath, QObject* context,
                 ServiceCompletion completion, int method, const QMap<QString, QByteArray>& appendAttachment);

    // The certification photo: multipart POST to the API base and path, with HUD texts shown for the
    // screen of the context.
    void uploadPhotoWithImage(const QImage& image, const QString& path, const QJsonObject& requestDictionary,
                              QObject* context, ServiceCompletion completion);
    // The same with the texts shown for a screen of their own, for a caller whose answer must be
    // handled past that screen (its context outlives it).
    void uploadPhotoWithImage(const QImage& image, const QString& path, const QJsonObject& requestDictionary,
                              QObject* context, ServiceCompletion completion, ViewController* shownFor);
    // A document photo to the image endpoint; reports the stored image's address: an answer that is
    // not an https address with a host (plain http on this machine), or is longer than
    // maximumImageAddressLength, is a failed upload. A null name
    // uses the local time "yyyyMMddHHmmss" + ".jpg".
    QNetworkReply* uploadImage(const QByteArray& jpegData, const QString& name, QObject* context,
                               ImageUploadCompletion completion);

    // Forgets the cookies of every service; part of clearing a session.
    void clearCookies();

    // The content types every answer of the service may come with.
    static const QStringList& acceptedContentTypes();
    // A decoded answer whose "message" is "token is error": the token the request carried has expired.
    static bool reportsExpiredToken(const QJsonValue& answer);

    // The longest answer of the image endpoint that is taken for an address.
    static constexpr qsizetype maximumImageAddressLength = 2048;

    // Deadline of every request, counted from its start, so a stalled or trickled one ends on the
    // failure path.
    static constexpr int transferTimeoutMs = 60000;

private:
    explicit HttpService(QObject* parent = nullptr);
    HttpClient* m_client;
};
