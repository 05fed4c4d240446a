#include "platform/ReplyLimits.h"

#include <QNetworkReply>
#include <QTimer>

namespace {

const QString kName = QStringLiteral("replyLimits");

} // namespace

void ReplyLimits::apply(QNetworkReply* reply, int deadlineMs, qint64 maximumBytes)
{
    new ReplyLimits(reply, deadlineMs, maximumBytes);
}

ReplyLimits::Breach ReplyLimits::breachOf(const QNetworkReply* reply)
{
    const auto* limits = reply ? reply->findChild<ReplyLimits*>(kName, Qt::FindDirectChildrenOnly) : nullptr;
    return limits ? limits->m_breach : Breach::None;
}

ReplyLimits::ReplyLimits(QNetworkReply* reply, int deadlineMs, qint64 maximumBytes)
    : QObject(reply)
    , m_reply(reply)
    , m_deadline(new QTimer(this))
{
    setObjectName(kName);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { end(Breach::Deadline); });
    connect(reply, &QNetworkReply::finished, m_deadline, &QTimer::stop);
    m_deadline->start(deadlineMs);

    // The announced length ends an oversized answer before its body; the count ends one without.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, maximumBytes] {
        if (m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maximumBytes)
            end(Breach::Size);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, maximumBytes](qint64 received, qint64 total) {
        if (received > maximumBytes || total > maximumBytes)
            end(Breach::Size);
    });
}

void ReplyLimits::end(Breach breach)
{
    if (m_breach != Breach::None)
        return;
    m_breach = breach;
    // Qt counts the bytes of an answer without a length only every so often: one that came whole
    // in between is counted as it finishes, and is refused all the same.
    if (!m_reply->isFinished())
        m_reply->abort();
}
