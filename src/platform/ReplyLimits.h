#pragma once

#include <QObject>

class QNetworkReply;
class QTimer;

// Holds a reply to a deadline counted from the start of the request (not from its last byte, so a
// trickled answer ends too) and to a size cap on the answer, aborting it past either.
class ReplyLimits : public QObject {
    Q_OBJECT
public:
    enum class Breach { None, Deadline, Size };

    static void apply(QNetworkReply* reply, int deadlineMs, qint64 maximumBytes);
    // What ended the reply; None when neither limit did.
    static Breach breachOf(const QNetworkReply* reply);

private:
    ReplyLimits(QNetworkReply* reply, int deadlineMs, qint64 maximumBytes);
    void end(Breach breach);

    QNetworkReply* m_reply;
    QTimer* m_deadline;
    Breach m_breach = Breach::None;
};
