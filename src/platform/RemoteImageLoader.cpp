#include "platform/RemoteImageLoader.h"

#include "platform/TransportActivity.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>

namespace {

const QString ticketName = QStringLiteral("remoteImageLoad");

QNetworkAccessManager* manager()
{
    static QNetworkAccessManager* const instance = new QNetworkAccessManager(QCoreApplication::instance());
    return instance;
}

// The label's load in flight. It owns the reply, so dropping the ticket aborts the transfer, and
// it dies with the label.
class LoadTicket : public QObject {
public:
    explicit LoadTicket(QLabel* view)
        : QObject(view)
    {
        setObjectName(ticketName);
    }
};

QImage decodeCapped(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > RemoteImageLoader::maximumSide
        || size.height() > RemoteImageLoader::maximumSide) {
        return {};
    }
    return reader.read();
}

} // namespace

bool RemoteImageLoader::isLoadable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void RemoteImageLoader::cancel(QLabel* view)
{
    if (!view)
        return;
    const auto tickets = view->findChildren<LoadTicket*>(ticketName, Qt::FindDirectChildrenOnly);
    for (LoadTicket* ticket : tickets)
        delete ticket;
}

void RemoteImageLoader::load(QLabel* view, const QUrl& url)
{
    cancel(view);
    if (!view || !isLoadable(url))
        return;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);

    auto* ticket = new LoadTicket(view);
    QNetworkReply* reply = manager()->get(request);
    reply->setParent(ticket);

    QObject::connect(reply, &QNetworkReply::downloadProgress, ticket, [reply](qint64 received, qint64 total) {
        if (received > maximumBytes || total > maximumBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, ticket, [view, ticket, reply] {
        if (reply->error() == QNetworkReply::NoError) {
            const QByteArray bytes = reply->read(maximumBytes + 1);
            const QImage image = bytes.size() > maximumBytes ? QImage() : decodeCapped(bytes);
            if (!image.isNull())
                view->setPixmap(QPixmap::fromImage(image));
        }
        ticket->deleteLater();
    });
    TransportActivity::track(reply);
}
