#pragma once

#include "service/HttpService.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The one way both endpoint catalogues send: the session token first when the operation carries
// it and the session has one, then the transport.
namespace CatalogueRequest {

enum class Token { No, Yes };

void send(const QString& path, Token token, std::optional<QJsonObject> parameters, int method, QObject* context,
          ServiceCompletion completion);

inline void send(const QString& path, Token token, QJsonObject parameters, int method, QObject* context,
                 ServiceCompletion completion)
{
    send(path, token, std::optional<QJsonObject>(std::move(parameters)), method, context, std::move(completion));
}

} // namespace CatalogueRequest
