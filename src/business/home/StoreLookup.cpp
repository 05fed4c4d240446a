/*
 * Turns the raw answer of the store's version lookup into a small status map, and compares two
 * version texts. Each malformed step of the answer falls back to the same not-found map.
 */
#include "business/home/StoreLookup.h"

#include "platform/NumericCompare.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace StoreLookup {

QVariantMap resultOf(const std::optional<QByteArray>& data)
{
    const QVariantMap notFound{{QStringLiteral("status"), QStringLiteral("-1")}};
    if (!data)
        return notFound;
    const QJsonObject answer = QJsonDocument::fromJson(*data).object();
    const QJsonValue count = answer.value(QStringLiteral("resultCount"));
    // Only a JSON number of at least 1 passes, so a count sent as text such as "1" counts as not
    // found.
    if (!count.isDouble() || count.toDouble() < 1)
        return notFound;
    const QJsonValue results = answer.value(QStringLiteral("results"));
    if (!results.isArray() || results.toArray().isEmpty())
        return notFound;
    const QJsonValue version = results.toArray().first().toObject().value(QStringLiteral("version"));
    if (!version.isString())
        return notFound;
    return {{QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("version"), version.toString()}};
}

bool isNewer(const QString& storeVersion, const QString& installedVersion)
{
    // Equal versions give zero, so the installed version is never offered again as an update.
    return compareNumerically(storeVersion, installedVersion) > 0;
}

} // namespace StoreLookup
