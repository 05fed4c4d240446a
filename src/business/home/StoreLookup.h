#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

// Reading the store's version lookup and judging its version against the installed one.
namespace StoreLookup {

// {"status": "1", "version": <text>} when the lookup found the application, else {"status": "-1"}.
// No data, data that is not JSON, a count that is not a number below 1, results that are not a
// non-empty array, or a first version that is not text all count as not found.
QVariantMap resultOf(const std::optional<QByteArray>& data);

// Whether the store's version orders after the installed one, runs of digits compared by value.
bool isNewer(const QString& storeVersion, const QString& installedVersion);

} // namespace StoreLookup
