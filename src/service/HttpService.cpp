/*
 * Sends the app's HTTP requests through one HttpClient owned by a process-wide service, and turns
 * each reply into a JSON answer or an error for a completion. The path overloads of request narrow
 * step by step to the full-URL one. That overload logs the redacted parameters, builds an
 * HttpRequest with a JSON body, or a multipart one when attachments come, and sends it with the
 * service as the reply's receiver. Completions are dropped once a caller's context is destroyed.
 * Session-expiry signals, judged against the session captured at send time, still reach
 * NotificationCenter. The two upload methods add a progress HUD and an image-address check.
 */
#include "service/HttpService.h"

#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "models/TextForm.h"
#include "platform/JpegCodec.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/SecureAddress.h"
#include "platform/ViewController.h"
#include "service/LogRedaction.h"
#include "service/ServiceAnswer.h"
#include "service/StringUtility.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcService, "shebao.service")

namespace {

// Compared by reportsExpiredToken with the answer's message field; only an exact match marks the
// token as expired.
const QString kTokenError = QStringLiteral("token is error");
const QString kUploading = QStringLiteral("正在上传...");
const QString kUploadSucceeded = QStringLiteral("上传成功");

// The content types a reply may carry and still be accepted; acceptedContentTypes returns this
// same list.
const QStringList kAcceptedContentTypes = {QStringLiteral("application/json"), QStringLiteral("text/json"),
                                           QStringLiteral("text/javascript"), QStringLiteral("text/plain"),
                                           QStringLiteral("text/html")};

const QByteArray kJsonContentType = "application/json; charset=UTF-8";

// Builds an error that arises in this service rather than on the network; the domain and the code
// tell the cases apart, such as 201 for an empty URL.
NetError ownError(const QString& domain, int code, const QString& description)
{
    NetError error;
    error.domain = domain;
    error.code = code;
    error.description = description;
    return error;
}

// A completion that runs only while the caller's context lives; a request made without a context
// always reports.
class Delivery {
public:
    explicit Delivery(QObject* context)
        : m_context(context)
        , m_bound(context != nullptr)
    {
    }
    // Without a context the request is unbound and always delivers; with one, it delivers only
    // while the QPointer still points at that context.
    bool alive() const { return !m_bound || m_context; }

private:
    QPointer<QObject> m_context;
    bool m_bound;
};

// An expiry answer speaks of the token that its request carried. It ends the session held now only
// when the request carried that session's token and no sign-out or login came since; to a request
// sent logged out, or under a session that has ended, it is a refusal of that request alone.
class CarriedSession {
public:
    // The token is read from the request's own parameters, so only a request that sent the session
    // token can end that session.
    explicit CarriedSession(const std::optional<QJsonObject>& parameters)
    {
        const AppDelegate* holder = AppDelegate::sharedApplicationDelegate();
        const QString token = parameters ? TextForm::of(parameters->value(QStringLiteral("token"))) : QString();
        // Otherwise m_holder stays null and isCurrent is false for the whole life of the request.
        if (holder && holder->hasSession() && !token.isEmpty() && token == holder->token()) {
            m_holder = holder;
            m_generation = holder->sessionGeneration();
        }
    }
    bool isCurrent() const
    {
        // Every sign-out and login advances the generation.
        return m_holder && m_holder == AppDelegate::sharedApplicationDelegate()
            && m_holder->sessionGeneration() == m_generation;
    }

private:
    // Guarded, so a destroyed delegate reads as no session rather than as a dangling pointer.
    QPointer<const AppDelegate> m_holder;
    quint64 m_generation = 0;
};

QString describeBody(const QByteArray& body)
{
    return QStringLiteral("(%1 bytes)").arg(body.size());
}

HttpMethod methodFor(int code)
{
    // Any code other than Post, Put or Delete, including an unknown one, is sent as GET.
    switch (code) {
    case HttpService::Post: return HttpMethod::Post;
    case HttpService::Put: return HttpMethod::Put;
    case HttpService::Delete: return HttpMethod::Delete;
    default: return HttpMethod::Get;
    }
}

} // namespace

HttpService::HttpService(QObject* parent)
    : QObject(parent)
    , m_client(new HttpClient(this))
{
}

HttpService* HttpService::sharedService()
{
    // Thread-safe once-only construction. It goes at the start of the application object's
    // clean-up, while that object is still whole: the transport's worker thread, stopped by it,
    // must not deliver its last events into an application half destroyed.
    static HttpService* const instance = [] {
        auto* service = new HttpService(QCoreApplication::instance());
        // The routine calls sharedService again, which returns the stored pointer rather than
        // building a new service.
        qAddPostRoutine([] { delete sharedService(); });
        return service;
    }();
    return instance;
}

void HttpService::request(const std::optional<QJsonObject>& parameters, const QString& path, QObject* context,
                          ServiceCompletion completion)
{
    // GET is the default method of the short overloads.
    request(parameters, path, context, std::move(completion), Get);
}

void HttpService::request(const std::optional<QJsonObject>& parameters, const QString& path, QObject* context,
                          ServiceCompletion completion, int method)
{
    request(parameters, path, context, std::move(completion), method, {});
}

void HttpService::request(const std::optional<QJsonObject>& parameters, const QString& path, QObject* context,
                          ServiceCompletion completion, int method,
                          const QMap<QString, QByteArray>& appendAttachment)
{
    // A relative path becomes a full URL through StringUtility::generateURL; an empty result is
    // caught by the empty-URL check below.
    request(parameters, QUrl(StringUtility::generateURL(path)), context, std::move(completion), method,
            appendAttachment);
}

void HttpService::request(const std::optional<QJsonObject>& parameters, const QUrl& fullPath, QObject* context,
                          ServiceCompletion completion, int method,
                          const QMap<QString, QByteArray>& appendAttachment)
{
    const Delivery delivery(context);
    // report copies the completion and checks the context at call time, so every early return and
    // the reply callback follow the same delivery rule.
    auto report = [delivery, completion](const QJsonValue& answer, const std::optional<NetError>& error) {
        if (completion && delivery.alive())
            completion(answer, error);
    };

    // Reported synchronously, before anything is logged or sent.
    if (fullPath.isEmpty()) {
        report(QJsonValue::Undefined, ownError(QStringLiteral("macrame"), 201, QStringLiteral("url is null")));
        return;
    }

    const QString urlText = fullPath.toString();
    // The parameters are logged three ways, all through LogRedaction: as compact JSON, as one
    // description, and as one line per key.
    if (parameters) {
        qCInfo(lcService).noquote() << QString::fromUtf8(
            QJsonDocument(LogRedaction::object(*parameters)).toJson(QJsonDocument::Compact));
    }
    qCInfo(lcService).noquote() << QStringLiteral("Request to %1 ------").arg(urlText);
    qCInfo(lcService).noquote() << LogRedaction::describe(parameters ? &*parameters : nullptr);
    if (parameters) {
        for (auto it = parameters->constBegin(); it != parameters->constEnd(); ++it) {
            qCInfo(lcService).noquote() << QStringLiteral("request parameter -- %1: %2")
                                               .arg(it.key(), LogRedaction::text(LogRedaction::value(it.key(), it.value())));
        }
    }

    HttpRequest request;
    request.method = methodFor(method);
    request.url = fullPath;
    request.parameters = parameters;
    request.acceptedContentTypes = kAcceptedContentTypes;
    request.transferTimeoutMs = transferTimeoutMs;

    if (!appendAttachment.isEmpty()) {
        // Attachments need a multipart POST; any other method gets error 202 at once and nothing
        // is sent.
        if (request.method != HttpMethod::Post) {
            report(QJsonValue::Undefined,
                   ownError(QStringLiteral("rainbow"), 202, QStringLiteral("此请求不支持上传文件")));
            return;
        }
        request.multipart = true;
        // A contentType parameter of voice switches every attachment to a .caf octet stream, and
        // otherwise each one is a JPEG. For example, key avatar gives part avatar, file avatar.jpg
        // and image/jpeg.
        const bool voice = parameters && TextForm::equals(parameters->value(QStringLiteral("contentType")),
                                                          QStringLiteral("voice"));
        for (auto it = appendAttachment.constBegin(); it != appendAttachment.constEnd(); ++it) {
            qCInfo(lcService).noquote()
                << QStringLiteral("add file request parameter -- %1: %2").arg(it.key()).arg(it.value().size());
            MultipartFile file;
            file.partName = it.key();
            file.fileName = it.key() + (voice ? QStringLiteral(".caf") : QStringLiteral(".jpg"));
            file.mimeType = voice ? QStringLiteral("application/octet-stream") : QStringLiteral("image/jpeg");
            file.data = it.value();
            request.files.append(file);
        }
    } else if ((request.method == HttpMethod::Post || request.method == HttpMethod::Put) && parameters) {
        request.headers.append({"Content-Type", kJsonContentType});
    }

    // Bound to the service, not the caller: the expiry notification goes out even when the screen
    // that asked is gone, while its completion is dropped.
    const CarriedSession carried(parameters);
    // The receiver is the service, so this callback runs even after the caller's context is
    // destroyed, and report then drops only the completion.
    m_client->send(request, this, [urlText, report, carried](const HttpResponse& response,
                                                             const std::optional<NetError>& error) {
        if (error) {
            qCInfo(lcService).noquote()
                << QStringLiteral("Error response for %1 ------:%2").arg(urlText, response.describe());
            // A 403 posts the expiry notification only for a request that carried the current
            // session; the error itself is reported to the caller in every case.
            if (error->httpStatus == 403 && carried.isCurrent())
                NotificationCenter::defaultCenter().post(notification403Error);
            report(QJsonValue::Undefined, error);
            return;
        }
        const QJsonValue& answer = response.json;
        // For the current session, an expired-token answer posts the notification and skips the
        // completion entirely, so the caller hears nothing. Under any other session it is
        // delivered as a normal answer.
        if (reportsExpiredToken(answer) && carried.isCurrent()) {
            NotificationCenter::defaultCenter().post(notification403Error);
            return;
        }
        report(answer, std::nullopt);
    });
}

void HttpService::clearCookies()
{
    m_client->clearCookies();
}

const QStringList& HttpService::acceptedContentTypes()
{
    return kAcceptedContentTypes;
}

bool HttpService::reportsExpiredToken(const QJsonValue& answer)
{
    // Only an object whose message equals kTokenError exactly counts; arrays, other values and
    // other messages do not.
    return answer.isObject() && answer.toObject().value(QStringLiteral("message")) == QJsonValue(kTokenError);
}

void HttpService::uploadPhotoWithImage(const QImage& image, const QString& path, const QJsonObject& requestDictionary,
                                       QObject* context, ServiceCompletion completion)
{
    // The HUD goes to the screen that ViewController::owning finds for the context.
    uploadPhotoWithImage(image, path, requestDictionary, context, std::move(completion),
                         ViewController::owning(context));
}

void HttpService::uploadPhotoWithImage(const QImage& image, const QString& path, const QJsonObject& requestDictionary,
                                       QObject* context, ServiceCompletion completion, ViewController* shownFor)
{
    // The image is encoded once, before the HUD is shown and the request is built.
    const QByteArray jpeg = JpegCodec::encode(image, 60);

    // Shown before sending, and replaced in the callback by an error, a success or a dismissal.
    ProgressHud::showWithStatus(kUploading, shownFor);

    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = QUrl(StringUtility::generateURL(path));
    request.parameters = requestDictionary;
    request.multipart = true;
    request.files.append(MultipartFile{QStringLiteral("file"), QStringLiteral("file.jpg"),
                                       QStringLiteral("image/jpeg"), jpeg});
    request.acceptedContentTypes = kAcceptedContentTypes;
    request.transferTimeoutMs = transferTimeoutMs;
    qCInfo(lcService).noquote() << QStringLiteral("add file request parameter --  %1").arg(jpeg.size());

    // The texts are the upload's own report, shown for its screen; none once that screen is gone.
    const Delivery delivery(context);
    const QPointer<ViewController> screen(shownFor);
    // Records whether a screen was given at all, because a null QPointer cannot tell an unset
    // screen from a destroyed one.
    const bool forScreen = shownFor != nullptr;
    m_client->send(request, this,
                   [delivery, screen, forScreen, completion = std::move(completion)](const HttpResponse& response,
                                                                  const std::optional<NetError>& error) {
        // With a null shownFor this is always true; for a screen that has since closed it is
        // false, and the HUD is left alone.
        const bool reports = !forScreen || screen;
        if (error) {
            qCInfo(lcService).noquote() << QStringLiteral("error:%1").arg(LogRedaction::describe(*error));
            if (reports)
                ProgressHud::showErrorWithStatus(uploadFailedText, screen);
            // The completion follows its own context rule, independent of the HUD's.
            if (completion && delivery.alive())
                completion(QJsonValue::Undefined, error);
            return;
        }
        qCInfo(lcService).noquote() << QStringLiteral("responseObject:%1").arg(describeBody(response.body));
        const QJsonValue& answer = response.json;
        // A refusal keeps the HUD quiet so the caller can say why.
        if (reports && ServiceAnswer::isAccepted(answer))
            ProgressHud::showSuccessWithStatus(kUploadSucceeded, screen);
        else if (reports)
            ProgressHud::dismiss(screen);
        if (completion && delivery.alive())
            completion(answer, std::nullopt);
    });
}

QNetworkReply* HttpService::uploadImage(const QByteArray& jpegData, const QString& name, QObject* context,
                                        ImageUploadCompletion completion)
{
    // Without a name, the file is named from the local time in yyyyMMddHHmmss form plus .jpg. The
    // same name goes into file_name and into the multipart part.
    const QString fileName = name.isEmpty()
        ? QStringLiteral("%1.jpg").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")))
        : name;

    HttpRequest request;
    request.method = HttpMethod::Post;
    // Sent to the configured image endpoint, not through generateURL.
    request.url = QUrl(AppConfig::instance().imageEndpoint());
    request.parameters = QJsonObject{{QStringLiteral("file_name"), fileName}};
    request.multipart = true;
    request.files.append(MultipartFile{QStringLiteral("file"), fileName, QStringLiteral("image/jpeg"), jpegData});
    // The reply body is read as text, because the answer is the image's address rather than JSON.
    request.rawResponse = true;
    request.acceptedContentTypes = kAcceptedContentTypes;
    request.transferTimeoutMs = transferTimeoutMs;

    const Delivery delivery(context);
    return m_client->send(request, this,
                          [delivery, completion = std::move(completion)](const HttpResponse& response,
                                                                         std::optional<NetError> error) {
        QString address;
        if (!error) {
            qCInfo(lcService).noquote() << QStringLiteral("response %1").arg(describeBody(response.body));
            // Surrounding whitespace and newlines are trimmed before the address is checked.
            address = QString::fromUtf8(response.body).trimmed();
            // Anything but an address the app may fetch from (a cut-off, malformed or oversized
            // answer) would be passed on to the service as the documents' address.
            if (address.size() > maximumImageAddressLength
                || !SecureAddress::isAllowed(QUrl(address, QUrl::StrictMode))) {
                error = ownError(QStringLiteral("rainbow"), 203, QStringLiteral("图片上传失败：服务未返回图片地址"));
                // The HTTP status of the refused answer is kept on the error for the caller.
                error->httpStatus = response.status;
            } else {
                qCInfo(lcService).noquote() << QStringLiteral("path = %1").arg(LogRedaction::maskAddress(address));
            }
        }
        if (error) {
            qCInfo(lcService).noquote() << QStringLiteral("error %1").arg(LogRedaction::describe(*error));
            // The completion never receives an address together with an error.
            address.clear();
        }
        if (completion && delivery.alive())
            completion(address, error);
    });
}
