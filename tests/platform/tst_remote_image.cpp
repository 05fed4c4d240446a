/*
 * Checks RemoteImageLoader against a local DevService that serves scripted answers and records
 * each request it receives. The tests cover which addresses may be loaded, that a failed load
 * leaves the shown picture, that cookies are not carried from one load to the next, that the
 * newest address wins, and that cancelled or orphaned loads leave the transport idle. The one
 * m_service outlives all tests, so init clears its scripts and request log before each one. Loads
 * finish asynchronously, so the tests wait with QTRY_* on request counts, the label's pixmap or
 * TransportActivity idleness.
 */
#include "DevService.h"
#include "platform/RemoteImageLoader.h"
#include "platform/TransportActivity.h"

#include <QBuffer>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// Encodes a solid-colour image as PNG bytes, so the colour shown on a label tells which scripted
// answer reached it.
QByteArray png(const QColor& colour, QSize size = QSize(8, 8))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Reads the top-left pixel of the label's pixmap, or an invalid QColor while no picture is set, so
// a comparison with any named colour fails until one lands.
QColor shown(const QLabel& label)
{
    return label.pixmap().isNull() ? QColor() : label.pixmap().toImage().pixelColor(0, 0);
}

// Far beyond any wait of these tests: a dropped load whose transfer went on would keep the
// transport busy past them.
constexpr int longDelayMs = 60000;

} // namespace

class tst_RemoteImage : public QObject {
    Q_OBJECT

    DevService m_service;

    QUrl address(const QString& name) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/images/%2").arg(m_service.apiPort()).arg(name));
    }

private slots:
    // Listens once for the whole case, so apiPort stays the same across every test.
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.clearScripts();
        m_service.clearRequests();
    }

    void onlyWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loadable");
        // Plain http is accepted only for this machine, while https is accepted for any host.
        QTest::newRow("http on this machine") << "http://127.0.0.1/a.jpg" << true;
        QTest::newRow("https") << "https://example.org/a.jpg" << true;
        QTest::newRow("http off this machine") << "http://example.org/a.jpg" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "qrc:/images/user_inoc.png" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("no host") << "http:///a.jpg" << false;
        QTest::newRow("relative") << "/images/a.jpg" << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlyWebAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, loadable);
        QCOMPARE(RemoteImageLoader::isLoadable(QUrl(url)), loadable);
    }

    void loadsAndKeepsOnFailure()
    {
        QLabel label;
        m_service.setAnswer("/images/a.png", ScriptedAnswer::raw(png(Qt::red), "image/png"));
        RemoteImageLoader::load(&label, address("a.png"));
        // Polled, because load only starts the request and the picture arrives later.
        QTRY_COMPARE(shown(label), QColor(Qt::red));

        // A missing picture, a picture too large and a body that is no picture leave the shown one.
        m_service.setAnswer("/images/b.png", ScriptedAnswer::httpStatus(404));
        // One pixel wider than maximumSide, so only the side limit is exceeded; the height of 2
        // stays small.
        m_service.setAnswer("/images/c.png", ScriptedAnswer::raw(png(Qt::blue, QSize(RemoteImageLoader::maximumSide + 1, 2)),
                                                                 "image/png"));
        // The body is one byte past maximumBytes and is not even a picture, so the size limit
        // alone can reject it.
        m_service.setAnswer("/images/d.png",
                            ScriptedAnswer::raw(QByteArray(RemoteImageLoader::maximumBytes + 1, 'x'), "image/png"));
        m_service.setAnswer("/images/e.png", ScriptedAnswer::raw("not a picture", "image/png"));
        // A redirect, here to another origin of the same service, is not followed.
        m_service.setAnswer("/images/moved.png", ScriptedAnswer::raw(png(Qt::green), "image/png"));
        const QByteArray elsewhere = QStringLiteral("http://localhost:%1/images/moved.png").arg(m_service.apiPort()).toUtf8();
        m_service.setAnswer("/images/f.png", ScriptedAnswer::httpStatus(302).withHeader("Location", elsewhere));
        for (const char* name : {"b.png", "c.png", "d.png", "e.png", "f.png"}) {
            // Waiting for the request count to rise, and then for the load's child object to go
            // away, shows the answer was received and handled. Only then is the unchanged colour
            // meaningful.
            const int before = m_service.requestCount(QStringLiteral("/images/") + name);
            RemoteImageLoader::load(&label, address(name));
            QTRY_COMPARE(m_service.requestCount(QStringLiteral("/images/") + name), before + 1);
            QTRY_VERIFY(!label.findChild<QObject*>(QStringLiteral("remoteImageLoad")));
            QCOMPARE(shown(label), QColor(Qt::red));
        }
        QCOMPARE(m_service.requestCount(QStringLiteral("/images/moved.png")), 0);

        // Another scheme fetches nothing and drops nothing on screen.
        RemoteImageLoader::load(&label, QUrl(QStringLiteral("file:///tmp/x.png")));
        // Checked at once: no request is made here, so there is nothing to wait for.
        QCOMPARE(shown(label), QColor(Qt::red));
    }

    // A cookie set with one picture is not sent with the next: nothing of one session travels on.
    void keepsNoCookies()
    {
        QLabel label;
        // The answer sets a cookie that a shared cookie jar would send with the next request to
        // the same host.
        m_service.setAnswer("/images/cookie.png",
                            ScriptedAnswer::raw(png(Qt::red), "image/png").withHeader("Set-Cookie", "photo=person-one; Path=/"));
        RemoteImageLoader::load(&label, address("cookie.png"));
        QTRY_COMPARE(shown(label), QColor(Qt::red));
        m_service.setAnswer("/images/next.png", ScriptedAnswer::raw(png(Qt::green), "image/png"));
        RemoteImageLoader::load(&label, address("next.png"));
        QTRY_COMPARE(shown(label), QColor(Qt::green));
        // Checked after green is shown, so the request for next.png has surely been recorded.
        QVERIFY(!m_service.lastRequest(QStringLiteral("/images/next.png")).headers.contains("cookie"));
    }

    void newestAddressWins()
    {
        QLabel label;
        // The delay outlasts every wait in this test, so red can only appear if the old load is
        // still applied.
        m_service.setAnswer("/images/old.png", ScriptedAnswer::raw(png(Qt::red), "image/png").delayed(longDelayMs));
        m_service.setAnswer("/images/new.png", ScriptedAnswer::raw(png(Qt::green), "image/png"));
        RemoteImageLoader::load(&label, address("old.png"));
        // Waiting until the old request is in flight makes the second load replace a running
        // transfer.
        QTRY_COMPARE(m_service.requestCount("/images/old.png"), 1);
        RemoteImageLoader::load(&label, address("new.png"));
        QTRY_COMPARE(shown(label), QColor(Qt::green));
        // Idle transport shows the old transfer was aborted rather than left running. Green is
        // checked again after that so a late red answer would have been caught.
        QTRY_VERIFY(TransportActivity::shared().isIdle());
        QCOMPARE(shown(label), QColor(Qt::green));

        // Cancelling drops a load still running.
        m_service.setAnswer("/images/late.png", ScriptedAnswer::raw(png(Qt::blue), "image/png").delayed(longDelayMs));
        RemoteImageLoader::load(&label, address("late.png"));
        // Cancelled right after starting, before the delayed answer could arrive.
        RemoteImageLoader::cancel(&label);
        QTRY_VERIFY(TransportActivity::shared().isIdle());
        QCOMPARE(shown(label), QColor(Qt::green));
    }

    void viewGoneBeforeTheAnswer()
    {
        // Allocated on the heap so it can be destroyed while its load is still running.
        auto* label = new QLabel;
        m_service.setAnswer("/images/slow.png", ScriptedAnswer::raw(png(Qt::red), "image/png").delayed(longDelayMs));
        RemoteImageLoader::load(label, address("slow.png"));
        QTRY_COMPARE(m_service.requestCount("/images/slow.png"), 1);
        delete label;
        // The transport must go idle: deleting the view ends its transfer instead of leaving it
        // waiting out the delay.
        QTRY_VERIFY(TransportActivity::shared().isIdle());
    }
};

QTEST_MAIN(tst_RemoteImage)
#include "tst_remote_image.moc"
