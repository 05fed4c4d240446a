#pragma once

#include <QHostAddress>
#include <QString>
#include <QUrl>

// Where the app may speak: https to a named host, plain http only to this machine, where the local
// service runs. Header-only, so the separately loaded web engine module applies the same rule.
namespace SecureAddress {

inline bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

inline bool isAllowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

} // namespace SecureAddress
