#pragma once

#include "app/SessionWriter.h"
#include "platform/HttpClient.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// An answer that opens a session (a login's or a registration's), read: a session, a refusal, or
// something that judged nothing. Only an accepted answer with a user record that holds a token and
// an identity number is a session.
struct SessionAnswer {
    enum Kind { Session, Refused, Unreadable } kind = Unreadable;
    QJsonObject record;
    QString token;

    static SessionAnswer read(const QJsonValue& answer, const std::optional<NetError>& error);

    // Writes the session the answer carries, never with a password, and answers its writer.
    SessionWriter start() const;
};
