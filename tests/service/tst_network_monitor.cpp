/*
 * Tests the network status monitor singleton against a simulated reachability source and a virtual
 * clock. Reported statuses travel from Reachability through the monitor into the delegate's
 * netIsOk flag and into a banner placed on the current Surface. Each test gets a fresh
 * environment, surface and delegate from init. Cleanup reports Wi-Fi and runs one animation period
 * so that a shown banner can fade out. Monitoring starts once per process, so later tests only
 * call the start again and pump events.
 */
#include "app/AppDelegate.h"
#include "platform/Reachability.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/NotificationStatusBar.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using Status = Reachability::Status;

namespace {

// The banner is expected to show this text once its show animation has run.
const QString badNetwork = QStringLiteral("网络不好，请检查网络！");

NetWorkStatusMonitor* monitor()
{
    return NetWorkStatusMonitor::shareInstance();
}

NotificationStatusBar* banner()
{
    return monitor()->statusBar();
}

void advanceTo(qint64 milliseconds)
{
    // Turns an absolute time into a step from the clock's current time: with now() at 50'000,
    // advanceTo(50'150) advances by 150.
    Scheduler::advance(int(milliseconds - Scheduler::now()));
}

void report(Status status)
{
    // The status is injected with simulateStatus, so statusChanged listeners such as the monitor
    // react without a real network.
    Reachability::shared().simulateStatus(status);
}

// Starts monitoring (once per process) and lets the start report through.
void startMonitoring()
{
    monitor()->startMonitorNetWorkStatus();
    QCoreApplication::processEvents();
}

} // namespace

class NetworkMonitorTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<Surface> m_surface;
    std::unique_ptr<AppDelegate> m_delegate;

    // Shown as far as the user can tell: on the surface, not hidden, not faded.
    bool bannerOnScreen() const
    {
        NotificationStatusBar* bar = banner();
        // isShown alone is the monitor's own state, and it can be true while the banner is
        // detached and hidden, as followsTheCurrentSurface shows.
        return bar->isShown() && bar->parentWidget() == Surface::current() && !bar->isHidden()
            && bar->opacity() > 0;
    }

private slots:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_surface = std::make_unique<Surface>();
        m_delegate = std::make_unique<AppDelegate>();
    }

    void cleanup()
    {
        report(Status::ReachableViaWiFi);
        Scheduler::advance(NotificationStatusBar::animationMilliseconds);
        // Tears down in the reverse of the order init created them.
        m_delegate.reset();
        m_surface.reset();
        m_environment.reset();
    }

    // Must stay first: monitoring starts once per process.
    void withoutBackendReportsReachableOnce()
    {
        // The start report can only be watched on the first start in a process, so any later run
        // skips this test.
        if (Reachability::shared().isMonitoring())
            QSKIP("monitoring was started by an earlier test of this run");
        QSignalSpy reports(&Reachability::shared(), &Reachability::statusChanged);
        QVERIFY(!m_delegate->netIsOk());

        monitor()->startMonitorNetWorkStatus();
        // The start report is not delivered during the call; it arrives only once the event loop
        // runs.
        QCOMPARE(reports.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.at(0).at(0).value<Status>(), Status::ReachableViaWiFi);
        QVERIFY(m_delegate->netIsOk());
        QVERIFY(!banner()->isShown());

        QCoreApplication::processEvents();
        // Ten virtual minutes bring no further report, so the backend-less start reports once and
        // never polls.
        Scheduler::advance(600'000);
        QCOMPARE(reports.count(), 1);
    }

    void startingWithoutNetwork()
    {
        startMonitoring();
        // A delegate created after monitoring started still begins with netIsOk false, because the
        // start report is not replayed to it.
        m_delegate = std::make_unique<AppDelegate>();
        QVERIFY(!m_delegate->netIsOk());

        report(Status::NotReachable);
        QVERIFY(!m_delegate->netIsOk());
        QVERIFY(bannerOnScreen());
        QCOMPARE(banner()->opacity(), 1.0);
        // The label stays empty until the show animation has taken animationMilliseconds.
        QVERIFY(banner()->messageLabel()->text().isEmpty());
        Scheduler::advance(NotificationStatusBar::animationMilliseconds);
        QCOMPARE(banner()->messageLabel()->text(), badNetwork);

        // The banner shown at time 0 is hidden 120 s later. At 119'999 it is still up, and after
        // 120'000 plus one animation it is gone. netIsOk stays false, because the timed hide
        // leaves the status alone.
        advanceTo(120'000 - 1);
        QVERIFY(bannerOnScreen());
        advanceTo(120'000 + NotificationStatusBar::animationMilliseconds);
        QVERIFY(!banner()->isShown());
        QVERIFY(banner()->isHidden());
        QVERIFY(!m_delegate->netIsOk());
    }

    void earlierShowingEndsLaterOne()
    {
        startMonitoring();
        report(Status::NotReachable);
        QVERIFY(bannerOnScreen());

        // The Wi-Fi report at 50 s clears the flag's fault and fades the banner. Halfway through
        // the animation, opacity lies strictly between 0 and 1.
        advanceTo(50'000);
        report(Status::ReachableViaWiFi);
        QVERIFY(m_delegate->netIsOk());
        advanceTo(50'000 + NotificationStatusBar::animationMilliseconds / 2);
        QVERIFY(banner()->opacity() > 0.0);
        QVERIFY(banner()->opacity() < 1.0);
        advanceTo(50'000 + NotificationStatusBar::animationMilliseconds);
        QVERIFY(!banner()->isShown());
        QVERIFY(banner()->isHidden());

        // The second showing starts at 100 s, but the pending 120 s wait from the first showing
        // hides it early.
        advanceTo(100'000);
        report(Status::NotReachable);
        QVERIFY(!m_delegate->netIsOk());
        QVERIFY(bannerOnScreen());

        // The wait of the showing at 0 s ends the one from 100 s.
        advanceTo(120'000 + NotificationStatusBar::animationMilliseconds - 1);
        QVERIFY(banner()->isShown());
        advanceTo(120'000 + NotificationStatusBar::animationMilliseconds);
        QVERIFY(!banner()->isShown());
        QVERIFY(banner()->isHidden());

        // The second showing's own wait then finds nothing to hide.
        advanceTo(220'000 + NotificationStatusBar::animationMilliseconds);
        QVERIFY(banner()->isHidden());
        QVERIFY(!m_delegate->netIsOk());
    }

    // Each row is a status other than NotReachable, and every one of them must set netIsOk and
    // hide the banner.
    void otherStatusesCountAsReachable_data()
    {
        QTest::addColumn<Status>("status");
        QTest::newRow("undetermined") << Status::Undetermined;
        QTest::newRow("cellular") << Status::ReachableViaWWAN;
        QTest::newRow("wifi") << Status::ReachableViaWiFi;
    }

    void otherStatusesCountAsReachable()
    {
        QFETCH(Status, status);
        startMonitoring();
        report(Status::NotReachable);
        QVERIFY(!m_delegate->netIsOk());

        report(status);
        QVERIFY(m_delegate->netIsOk());
        Scheduler::advance(NotificationStatusBar::animationMilliseconds);
        QVERIFY(!banner()->isShown());
        QVERIFY(banner()->isHidden());
    }

    void showDuringFadeEndsVisible()
    {
        monitor()->showStatusMessage(QStringLiteral("first"));
        // Show at 0 and start the hide at 1'000; at 1'200 the fade is under way.
        advanceTo(1'000);
        monitor()->hiddenStatusMessage();
        advanceTo(1'200);
        QVERIFY(banner()->opacity() < 1.0);

        monitor()->showStatusMessage(QStringLiteral("second"));
        // A showing during a fade restores full opacity at once instead of waiting for the fade to
        // end.
        QCOMPARE(banner()->opacity(), 1.0);
        // Past the end of the overtaken fade.
        advanceTo(1'000 + 2 * NotificationStatusBar::animationMilliseconds);
        QVERIFY(bannerOnScreen());
        QCOMPARE(banner()->opacity(), 1.0);
        QCOMPARE(banner()->messageLabel()->text(), QStringLiteral("second"));

        // And a later hide still works.
        monitor()->hiddenStatusMessage();
        Scheduler::advance(NotificationStatusBar::animationMilliseconds);
        QVERIFY(!banner()->isShown());
    }

    void bannerLiesOverTheStatusBar()
    {
        // Stands for an alert, the HUD or the floating button over the banner's corner.
        auto* higher = new QWidget;
        // An opaque blue widget at the alert level covers the leftmost 10 px of the status-bar
        // strip.
        higher->setAutoFillBackground(true);
        QPalette palette = higher->palette();
        palette.setColor(QPalette::Window, Qt::blue);
        higher->setPalette(palette);
        higher->setGeometry(0, 0, 10, Surface::statusBarHeight);
        m_surface->addLayer(higher, Surface::AlertLevel);
        higher->show();

        monitor()->showStatusMessage(badNetwork);
        Scheduler::advance(NotificationStatusBar::animationMilliseconds);

        QCOMPARE(banner()->parentWidget(), m_surface.get());
        QCOMPARE(m_surface->levelOf(banner()), int(Surface::StatusBarLevel));
        QCOMPARE(banner()->geometry(), QRect(0, 0, m_surface->width(), Surface::statusBarHeight));
        const QImage shot = m_surface->grab().toImage();
        // At x 20 the banner's red shows. At x 2 the alert layer's blue lies above the banner.
        // Just below the strip the white surface shows.
        QCOMPARE(shot.pixelColor(20, 10), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(2, 10), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(20, Surface::statusBarHeight + 5), QColor(Qt::white));
    }

    void followsTheCurrentSurface()
    {
        monitor()->showStatusMessage(badNetwork);
        QCOMPARE(banner()->parentWidget(), m_surface.get());

        // A replaced surface: the next showing moves over to the new one.
        auto replacement = std::make_unique<Surface>(QSize(320, 568));
        // Creating the replacement makes it Surface::current, and the next showing reparents the
        // banner and takes the new 320 px width.
        monitor()->showStatusMessage(badNetwork);
        QCOMPARE(banner()->parentWidget(), replacement.get());
        QCOMPARE(banner()->width(), 320);

        // The surface goes and takes the banner with it; without any surface or session the
        // state is kept and nothing breaks.
        replacement.reset();
        m_surface.reset();
        m_delegate.reset();
        QVERIFY(!Surface::current());
        // With no surface and no delegate, a NotReachable report still marks the banner shown and
        // updates its label, but it has no parent and stays hidden.
        report(Status::NotReachable);
        QVERIFY(banner()->isShown());
        QVERIFY(!banner()->parentWidget());
        QVERIFY(banner()->isHidden());
        Scheduler::advance(NotificationStatusBar::animationMilliseconds);
        QCOMPARE(banner()->messageLabel()->text(), badNetwork);

        m_surface = std::make_unique<Surface>();
        // Once a new surface exists, one showing attaches the banner again.
        monitor()->showStatusMessage(badNetwork);
        QVERIFY(bannerOnScreen());
    }
};

// Qt Test runs the private slots in declaration order, which keeps
// withoutBackendReportsReachableOnce first in a full run.
QTEST_MAIN(NetworkMonitorTest)
#include "tst_network_monitor.moc"
