// A round trip through HttpService against a raw QNetworkAccessManager request to the same loopback route.
#include "DevService.h"
#include "app/AppConfig.h"
#include "service/HttpService.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <cstdio>

namespace {

const QString path = QStringLiteral("/userPayPension/getPayPensionList");

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // Silences the info messages of the service category, so that logging each request does not
    // weigh on HttpService's timings.
    QLoggingCategory::setFilterRules(QStringLiteral("shebao.service.info=false"));

    DevService service;
    if (!service.listen()) {
        std::fprintf(stderr, "could not start the local service\n");
        return 1;
    }
    // Both kinds of request post to this one route and get the same answer, so they differ only in
    // their client side.
    service.setAnswer(path, ScriptedAnswer::result("0", QStringLiteral("成功"), QJsonObject{{"years", "2026"}}));
    AppConfig::instance().setApiBase(service.apiBase());

    const QJsonObject parameters{{"token", "bench-token"}, {"insuranceType", "0"}};
    // The raw request posts the same parameters, as compact JSON.
    const QByteArray body = QJsonDocument(parameters).toJson(QJsonDocument::Compact);
    const QUrl url(service.apiBase() + path);
    QNetworkAccessManager manager;
    QObject context;
    // Three hundred rounds, or two in the short mode.
    const int rounds = benchRounds(300);
    // Any reply that is not a JSON object, or any error, makes the exit status 1; the figures are
    // still printed.
    bool ok = true;

    auto rawRequest = [&] {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=UTF-8"));
        QNetworkReply* reply = manager.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A local event loop waits for this one reply, so each timed round holds a whole round
        // trip.
        loop.exec();
        ok = ok && QJsonDocument::fromJson(reply->readAll()).isObject();
        // The body is read before the reply is handed over for deletion.
        reply->deleteLater();
    };
    auto serviceRequest = [&] {
        QEventLoop loop;
        HttpService::sharedService()->request(parameters, path, &context,
            [&](const QJsonValue& answer, const std::optional<NetError>& error) {
                ok = ok && answer.isObject() && !error;
                loop.quit();
            }, HttpService::Post);
        loop.exec();
    };

    // Warm both paths (connection set-up, first allocations) before measuring.
    for (int i = 0; i < 20; ++i) {
        rawRequest();
        serviceRequest();
    }
    const double raw = medianMicroseconds(rounds, rawRequest);
    // Timed after the raw path; both paths were warmed alike beforehand.
    const double transport = medianMicroseconds(rounds, serviceRequest);

    std::printf("loopback POST %s, median of %d rounds\n", qPrintable(path), rounds);
    std::printf("  raw QNetworkAccessManager : %8.0f us\n", raw);
    std::printf("  HttpService::request      : %8.0f us\n", transport);
    // For example, 300 us against 200 us prints 1.50.
    std::printf("  ratio service / raw       : %8.2f\n", transport / raw);
    return ok ? 0 : 1;
}
