/*
 * Starts the whole app through AppDelegate at each phone size and saves screenshots of what the
 * shell shows: the home tab, the card tab, a pushed screen, a presented titled screen and the
 * screen the raised button presents. Process-wide settings are changed first: the configured
 * screen size, the welcome flag in UserDefaults and the audio recorder. Screen size and recorder
 * are put back at the end. Between steps the scheduler is advanced, and pending deletions are
 * flushed, so each capture sees a settled shell.
 */
#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "app/ZNTabBarController.h"
#include "common/QVBasisViewController.h"
#include "platform/AudioClipPlayer.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "support/ScreenShot.h"
#include "support/TestEnvironment.h"
#include "voice/FloatWindow.h"

#include <QTest>
#include <memory>

// Renders the tab shell as the user sees it after start-up, on the two phone sizes.
class ShellScreensTest : public QObject {
    Q_OBJECT

private slots:
    void shellScreenshots_data()
    {
        QTest::addColumn<QSize>("screen");
        // Each row's width also becomes the suffix of its screenshot names, so the two sizes write
        // separate files.
        QTest::newRow("375") << QSize(375, 667);
        QTest::newRow("320") << QSize(320, 568);
    }

    void shellScreenshots()
    {
        QFETCH(QSize, screen);
        const QString suffix = QString::number(screen.width());
        TestEnvironment environment;
        // A no-op recorder swallows clip events for the run; the empty function set at the end
        // removes it again.
        AudioClipPlayer::setRecorder([](const AudioClipPlayer::Event&) {});
        // AppConfig is a single shared instance, so the size is saved here and restored after the
        // delegate is gone, keeping later rows and tests unaffected.
        const QSize savedSize = AppConfig::instance().screenSize();
        AppConfig::instance().setScreenSize(screen);
        // The root check below expects the tab shell right after start-up, so the welcome flag is
        // stored before the application starts.
        UserDefaults::standard().setValue(SessionKeys::welcomeShown, QStringLiteral("1"));

        auto delegate = std::make_unique<AppDelegate>();
        delegate->application();
        Surface* surface = delegate->window();
        // The window takes its size from the AppConfig value set above, so this confirms the row's
        // size reached the app.
        QCOMPARE(surface->size(), screen);
        auto* shell = qobject_cast<ZNTabBarController*>(surface->rootViewController());
        QVERIFY(shell);

        // The floating button comes one second after the shell.
        Scheduler::advance(1100);
        FloatingViewController* floating = shell->floatingViewController();
        QVERIFY(floating && floating->window());
        QVERIFY(floating->window()->isVisible());

        QVERIFY(saveScreenshot(surface, QStringLiteral("shell_home_") + suffix));

        shell->setSelectedIndex(1);
        QVERIFY(saveScreenshot(surface, QStringLiteral("shell_card_") + suffix));

        shell->setSelectedIndex(0);
        auto* pushed = new QVBasisViewController;
        // A screen that dismisses the bar: the check after the push expects the shell to hide its
        // tab bar.
        pushed->setBarIsDiss(true);
        pushed->setTitleText(QStringLiteral("缴费记录"));
        qobject_cast<NavigationController*>(shell->selectedViewController())->pushViewController(pushed, false);
        QVERIFY(shell->isTabBarHidden());
        QVERIFY(saveScreenshot(surface, QStringLiteral("shell_pushed_") + suffix));

        // A presented screen's title view, built before its bar has a width, still shows whole.
        qobject_cast<NavigationController*>(shell->selectedViewController())->popViewController(false);
        auto* titled = new QVBasisViewController;
        titled->setTitleText(QStringLiteral("待遇认证"));
        shell->presentViewController(new NavigationController(titled), false);
        ViewController* presented = shell->presentedViewController();
        QVERIFY(presented && presented->view()->isVisible());
        auto* title = presented->view()->findChild<Label*>(QStringLiteral("titleLabel"));
        QVERIFY(title && title->isVisible());
        // The label must be at least as wide as its text's advance in its own font; on failure the
        // message prints the actual width.
        QVERIFY2(title->width() >= title->fontMetrics().horizontalAdvance(title->text()),
                 qPrintable(QString::number(title->width())));
        QVERIFY(saveScreenshot(surface, QStringLiteral("shell_presented_") + suffix));
        presented->dismissViewController(false);
        // Runs deferred deletions now, so objects released by the dismissal are gone before the
        // next presentation.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The raised button's screen comes presented too, with its own title.
        shell->tabBarPlusBtnClick(nullptr);
        presented = shell->presentedViewController();
        QVERIFY(presented && presented->view()->isVisible());
        QVERIFY(saveScreenshot(surface, QStringLiteral("shell_certification_") + suffix));

        // The delegate is destroyed before the shared size and recorder are restored, so its
        // teardown still runs under the test's settings.
        delegate.reset();
        AppConfig::instance().setScreenSize(savedSize);
        AudioClipPlayer::setRecorder({});
    }
};

QTEST_MAIN(ShellScreensTest)
#include "tst_screens_shell.moc"
