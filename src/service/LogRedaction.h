#pragma once

#include "platform/HttpClient.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Keeps secrets and personal data out of log lines: values print only under a short list of harmless
// keys, identity and phone numbers keep their first three and last four characters, the addresses of
// stored photos and documents keep only where they are served from, and everything else prints as
// "***" (names, addresses, passwords, tokens, codes sent by SMS, remarks).
namespace LogRedaction {

bool isHarmlessKey(const QString& key);
bool isPersonalNumberKey(const QString& key);
// Keys that carry the address of a stored photo or document ("idCardUrl", "positiveImageUrl",
// "homePageUrl1", ...): every key that names a URL.
bool isAddressKey(const QString& key);

// Masks the middle of a personal number; a text too short to keep anything prints as "***".
QString maskNumber(const QString& text);
// An address as "scheme://host:port/***": the path names one person's document and, on an image
// server, is enough to fetch it. Anything that is not such an address prints as "***".
QString maskAddress(const QString& text);

// The value under the key as a log line may show it; nested objects and arrays are redacted too.
QJsonValue value(const QString& key, const QJsonValue& value);
QJsonObject object(const QJsonObject& object);

// Text form of a (redacted) value for a log line: texts as they are, others as compact JSON.
QString text(const QJsonValue& value);

// The dictionary as one line, "{ key = value; ... }", or "(null)" when there is none.
QString describe(const QJsonObject* object);

// A failure as one line: its domain, code and description.
QString describe(const NetError& error);

} // namespace LogRedaction
