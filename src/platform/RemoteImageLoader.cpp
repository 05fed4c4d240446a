#include "platform/RemoteImageLoader.h"

#include "platform/ReplyLimits.h"
#include "platform/SecureAddress.h"
#include "platform/TransportActivity.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>

namespace {

const QString ticketName = QStringLiteral("remoteImageLoad");

// Pictures need no cookies, and keeping none means none can pass from one person's session to the next.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

QNetworkAccessManager* manager()
{
    // It goes at the start of the application object's clean-up, while that object is still whole:
    // the worker thread that it stops must not deliver its last events into an application half
    // destroyed.
    static QNetworkAccessManager* const instance = [] {
        auto* created = new QNetworkAccessManager(QCoreApplication::instance());
        qAddPostRoutine([] { delete manager(); });
        created->setCookieJar(new NoCookies(created));
        // A picture comes from the address given, not from wherever that address points on.
        created->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return created;
    }();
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
    return SecureAddress::isAllowed(url);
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

    auto* ticket = new LoadTicket(view);
    QNetworkReply* reply = manager()->get(QNetworkRequest(url));
    reply->setParent(ticket);
    ReplyLimits::apply(reply, transferTimeoutMs, maximumBytes);

    QObject::connect(reply, &QNetworkReply::finished, ticket, [view, ticket, reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299) {
            const QByteArray bytes = reply->read(maximumBytes + 1);
            const QImage image = bytes.size() > maximumBytes ? QImage() : decodeCapped(bytes);
            if (!image.isNull())
                view->setPixmap(QPixmap::fromImage(image));
        }
        ticket->deleteLater();
    });
    TransportActivity::track(reply);
}
