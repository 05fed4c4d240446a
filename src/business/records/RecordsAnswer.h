#pragma once

#include "platform/HttpClient.h"

#include <QJsonValue>
#include <QString>
#include <optional>

// One records answer read once: the "data" of an answer the service accepted, or the text that
// tells the user why the load failed.
class RecordsAnswer {
public:
    static RecordsAnswer read(const QJsonValue& answer, const std::optional<NetError>& error);

    bool isAccepted() const { return m_accepted; }
    QJsonValue data() const { return m_data; }
    // The service's own message when it gave one, else the network text.
    QString failureText() const { return m_failureText; }

private:
    bool m_accepted = false;
    QJsonValue m_data;
    QString m_failureText;
};
