/*
 * Adds the session token to the parameters when asked, then forwards everything to the shared
 * HttpService.
 */
#include "service/CatalogueRequest.h"

#include "app/AppDelegate.h"
#include "models/KTFUtilityClass.h"

namespace CatalogueRequest {

void send(const QString& path, Token token, std::optional<QJsonObject> parameters, int method, QObject* context,
          ServiceCompletion completion)
{
    if (token == Token::Yes) {
        const AppDelegate* session = AppDelegate::sharedApplicationDelegate();
        const QString value = session ? session->token() : QString();
        // The token is inserted only when stringIsNil(value) returns true, and a parameter object
        // is created first if none was given.
        if (KTFUtilityClass::stringIsNil(value)) {
            if (!parameters)
                parameters.emplace();
            parameters->insert(QStringLiteral("token"), value);
        }
    }
    HttpService* service = HttpService::sharedService();
    // A Get goes through the four-argument overload, which forwards Get itself.
    if (method == HttpService::Get)
        service->request(parameters, path, context, std::move(completion));
    else
        service->request(parameters, path, context, std::move(completion), method);
}

} // namespace CatalogueRequest
