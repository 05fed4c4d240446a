/*
 * Tests ZNTabBarController and ZNTabBar, with the plain TabBarController alongside. They check the
 * shell's tabs and items, the bar's geometry at two sizes, and ink at the bottom edge. They also
 * cover slot placement for several tab counts, which taps reach the raised button through the real
 * window, and the certification presentation. The last tests cover appearance callbacks on tab
 * switches and the audio clip each tab picks. init makes a fresh TestEnvironment and silences clip
 * recording. cleanup destroys the surface first, then clears the recorder and the environment.
 * RecordingScreen writes lifecycle callbacks into a list owned by the test, so their order can be
 * compared.
 */
#include "account/SSCardViewController.h"
#include "app/ZNTabBar.h"
#include "app/ZNTabBarController.h"
#include "business/home/MainViewController.h"
#include "certification/PhotoCertificationViewController.h"
#include "common/QVBasisViewController.h"
#include "platform/AudioClipPlayer.h"
#include "platform/NavigationController.h"
#include "platform/Surface.h"
#include "platform/TabBarController.h"
#include "support/TestEnvironment.h"
#include "voice/AudioPlayer.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// A screen that writes its appearance events into a shared log.
class RecordingScreen : public ViewController {
    Q_OBJECT
public:
    // The log is borrowed, not owned; every callback appends "<name> <event>" to it.
    RecordingScreen(const QString& name, QStringList* log)
        : m_name(name)
        , m_log(log)
    {
        // The name doubles as the tab item title, so its bar button shows it.
        tabBarItem().title = name;
    }

    void viewWillAppear(bool animated) override
    {
        // The base handling runs before the entry is logged, in every override.
        ViewController::viewWillAppear(animated);
        m_log->append(m_name + QStringLiteral(" willAppear"));
    }
    void viewDidAppear(bool animated) override
    {
        ViewController::viewDidAppear(animated);
        m_log->append(m_name + QStringLiteral(" didAppear"));
    }
    void viewWillDisappear(bool animated) override
    {
        ViewController::viewWillDisappear(animated);
        m_log->append(m_name + QStringLiteral(" willDisappear"));
    }
    void viewDidDisappear(bool animated) override
    {
        ViewController::viewDidDisappear(animated);
        m_log->append(m_name + QStringLiteral(" didDisappear"));
    }

private:
    QString m_name;
    QStringList* m_log;
};

QPointF centreOf(const QRect& rect)
{
    // QRectF gives the exact centre: QRect(0,0,54,54).center() is (26,26) because right() is 53,
    // while QRectF gives (27,27).
    return QRectF(rect).center();
}

// Both coordinates within half a point: frames are whole points, so a centre at .5 rounds.
bool near(QPointF actual, QPointF expected, qreal tolerance = 0.51)
{
    // Default tolerance 0.51: a 54-wide frame at x 160 centres at 187, within it of an expected
    // 187.5.
    return qAbs(actual.x() - expected.x()) <= tolerance && qAbs(actual.y() - expected.y()) <= tolerance;
}

} // namespace

class TabShellTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<Surface> m_surface;
    // Guarded because the surface takes the shell as its root; the pointer turns null once the
    // shell is deleted.
    QPointer<ZNTabBarController> m_shell;

    ZNTabBarController* showShell(QSize size = QSize(375, 667))
    {
        // The surface is shown before the root is set, so the shell appears in a visible window.
        m_surface = std::make_unique<Surface>(size);
        m_surface->show();
        m_shell = new ZNTabBarController;
        m_surface->setRootViewController(m_shell);
        return m_shell;
    }

    // Null if the shell's bar is not a ZNTabBar; the tests rely on the shell installing one.
    ZNTabBar* bar() const { return qobject_cast<ZNTabBar*>(m_shell->tabBar()); }

    // A click where a finger would land: delivered through the surface's window, so masks and
    // stacking decide which widget gets it.
    void tapSurface(QPoint point)
    {
        QTest::mouseClick(m_surface->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }

    // A point given relative to the logical bar's top centre, in surface coordinates.
    QPoint barPoint(int dx, int dy) const
    {
        // barHeight is the logical bar's height; the raised button stands above this top, so
        // negative dy points into it.
        const int barTop = m_surface->height() - TabBar::barHeight;
        return QPoint(m_surface->width() / 2 + dx, barTop + dy);
    }

private slots:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        AudioClipPlayer::setRecorder([](const AudioClipPlayer::Event&) {});
    }

    void cleanup()
    {
        // The surface goes before the recorder and environment it was built under.
        m_surface.reset();
        AudioClipPlayer::setRecorder({});
        m_environment.reset();
    }

    void shellTabs()
    {
        ZNTabBarController* shell = showShell();
        const auto tabs = shell->viewControllers();
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(shell->selectedIndex(), 0);

        auto* home = qobject_cast<NavigationController*>(tabs.at(0));
        auto* card = qobject_cast<NavigationController*>(tabs.at(1));
        QVERIFY(home && card);
        QVERIFY(qobject_cast<MainViewController*>(home->topViewController()));
        QVERIFY(qobject_cast<SSCardViewController*>(card->topViewController()));
        QCOMPARE(home->topViewController()->title(), QStringLiteral("首页"));
        QCOMPARE(card->topViewController()->title(), QStringLiteral("社保卡"));

        // The navigation controllers show their screens' items; images at their point size.
        const auto buttons = bar()->tabButtons();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->item().title, QStringLiteral("首页"));
        QCOMPARE(buttons.at(1)->item().title, QStringLiteral("社保卡"));
        for (TabBarButton* button : buttons) {
            QVERIFY(!button->item().image.isNull());
            QVERIFY(!button->item().selectedImage.isNull());
            // Size in points regardless of device pixel ratio.
            QCOMPARE(button->item().image.deviceIndependentSize(), QSizeF(25, 25));
        }
        QVERIFY(buttons.at(0)->isSelected());
        QVERIFY(!buttons.at(1)->isSelected());

        // The bar's delegate is the shell itself; the cast makes both pointers the delegate type
        // for comparison.
        QCOMPARE(bar()->myDelegate(), static_cast<ZNTabBarDelegate*>(shell));
        QVERIFY(!shell->isTabBarHidden());

        // The floating button's holder is a child controller whose view sits in the shell's view.
        FloatingViewController* floating = shell->floatingViewController();
        QVERIFY(floating);
        QVERIFY(shell->childViewControllers().contains(floating));
        QCOMPARE(floating->view()->parentWidget(), shell->view());
        // A child controller for its view, but never one of the tabs.
        QVERIFY(!shell->viewControllers().contains(floating));
    }

    void barLayout_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("375 x 667") << QSize(375, 667);
        QTest::newRow("320 x 568") << QSize(320, 568);
    }

    void barLayout()
    {
        QFETCH(QSize, screen);
        showShell(screen);
        ZNTabBar* tabBar = bar();
        const int W = screen.width();
        const int H = TabBar::barHeight;
        QCOMPARE(tabBar->width(), W);
        // The bar widget may be taller than its bar rect because of the raised button, so it is
        // the rect's top that sits barHeight above the bottom.
        QCOMPARE(tabBar->mapTo(m_surface.get(), tabBar->barRect().topLeft()), QPoint(0, screen.height() - H));

        // Layout is repeated freely: every pass gives the same picture and one caption.
        for (int pass = 0; pass < 3; ++pass) {
            tabBar->layoutIfNeeded();

            const QRect button = tabBar->frameInBar(tabBar->plusBtn());
            QCOMPARE(button.size(), QSize(54, 54));
            // Centre at half width and 20 points above the bar's middle; the pass number labels a
            // failure.
            QVERIFY2(near(centreOf(button), QPointF(W / 2.0, H / 2.0 - 20)), qPrintable(QString::number(pass)));
            // frameInBar measures from the bar rect's top, so a negative top means above the bar.
            QVERIFY(button.top() < 0);  // it rises above the bar

            const auto captions = tabBar->findChildren<QLabel*>();
            // One label after three passes shows layout reuses its caption instead of adding one
            // each time.
            QCOMPARE(captions.size(), 1);
            QLabel* caption = captions.constFirst();
            QCOMPARE(caption->text(), QStringLiteral("Lumaro"));
            QCOMPARE(caption->font().pixelSize(), 11);
            QCOMPARE(caption->size(), caption->sizeHint());
            // The caption's glyphs, not its line box, are centred 10 points below the button.
            const QRect captionFrame = tabBar->frameInBar(caption);
            // Glyph centre is frame top plus ascent, the baseline, plus the tight box's centre,
            // which is negative above the baseline.
            const QFontMetricsF metrics(caption->font());
            const QPointF captionCentre(centreOf(captionFrame).x(),
                                        captionFrame.y() + metrics.ascent()
                                            + metrics.tightBoundingRect(caption->text()).center().y());
            QVERIFY(near(captionCentre, QPointF(centreOf(button).x(), button.y() + button.height() + 10), 1.0));

            const auto buttons = tabBar->tabButtons();
            QCOMPARE(buttons.size(), 2);
            const QRect home = tabBar->frameInBar(buttons.at(0));
            const QRect card = tabBar->frameInBar(buttons.at(1));
            QCOMPARE(home.x(), 0);
            // Thirds are checked within a point: at 320 wide a third is 106.67, so 106 or 107
            // pass.
            QVERIFY(qAbs(home.width() - W / 3.0) <= 1);
            QVERIFY(qAbs(card.x() - 2 * W / 3.0) <= 1);
            QVERIFY(qAbs(card.width() - W / 3.0) <= 1);
            // The last tab still ends exactly at the right edge.
            QCOMPARE(card.x() + card.width(), W);
            QCOMPARE(home.y(), 0);
            QCOMPARE(home.height(), H);
        }
        // The raised button lies over everything else in the bar.
        QCOMPARE(tabBar->childAt(tabBar->plusBtn()->geometry().center()), tabBar->plusBtn());
    }

    // Same two screen sizes as the layout test.
    void titlesClearTheBottomEdge_data() { barLayout_data(); }

    void titlesClearTheBottomEdge()
    {
        QFETCH(QSize, screen);
        showShell(screen);
        // Nothing but the white of the bar in its lowest rows: the titles end above the edge.
        const QImage picture = m_surface->grab().toImage();
        // The bottom two pixel rows of the grabbed surface are checked.
        const int margin = 2;
        for (int y = screen.height() - margin; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x)
                QVERIFY2(picture.pixelColor(x, y) == QColor(Qt::white), qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }

    // Slots are thirds of the width with the middle one kept for the raised button: two tabs take
    // slots 0 and 2, four take 0, 2, 3 and 4.
    void tabSlots_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QList<int>>("expectedSlots");
        QTest::newRow("one tab") << 1 << QList<int>{0};
        QTest::newRow("two tabs") << 2 << QList<int>{0, 2};
        QTest::newRow("four tabs") << 4 << QList<int>{0, 2, 3, 4};
    }

    void tabSlots()
    {
        QFETCH(int, tabs);
        QFETCH(QList<int>, expectedSlots);
        m_surface = std::make_unique<Surface>(QSize(375, 667));
        auto* controller = new TabBarController;
        QStringList log;
        for (int i = 0; i < tabs; ++i)
            controller->addTab(new RecordingScreen(QString::number(i), &log));
        // The bar is installed after the tabs, so it must pick up tabs that already exist.
        controller->setTabBar(new ZNTabBar);
        m_surface->setRootViewController(controller);

        auto* tabBar = qobject_cast<ZNTabBar*>(controller->tabBar());
        tabBar->layoutIfNeeded();
        const auto buttons = tabBar->tabButtons();
        QCOMPARE(buttons.size(), tabs);
        for (int i = 0; i < tabs; ++i) {
            const QRect frame = tabBar->frameInBar(buttons.at(i));
            // Slot to x: slot 2 gives 750 / 3.0 = 250; slot 4 gives 500, past the 375-wide
            // surface.
            QCOMPARE(frame.x(), qRound(expectedSlots.at(i) * 375 / 3.0));
            // Every tab is 125 wide, 375 / 3, whatever the count.
            QCOMPARE(frame.width(), 125);
        }
    }

    void hitTest_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QPoint>("offset");  // from the bar's top centre
        QTest::addColumn<bool>("presents");

        // Offsets -15 and -21 fall in the raised part; -40 above it and -45 to its side do not.
        // The pushed rows check that a hidden bar presents nothing.
        QTest::newRow("raised part above the bar") << false << QPoint(0, -15) << true;
        QTest::newRow("raised part near its top") << false << QPoint(0, -21) << true;
        QTest::newRow("button inside the bar") << false << QPoint(0, 8) << true;
        QTest::newRow("beside the raised part") << false << QPoint(-45, -15) << false;
        QTest::newRow("above the raised part") << false << QPoint(0, -40) << false;
        QTest::newRow("pushed screen, raised part") << true << QPoint(0, -15) << false;
        QTest::newRow("pushed screen, button inside the bar") << true << QPoint(0, 8) << false;
    }

    void hitTest()
    {
        QFETCH(bool, pushed);
        QFETCH(QPoint, offset);
        QFETCH(bool, presents);
        ZNTabBarController* shell = showShell();
        auto* home = qobject_cast<NavigationController*>(shell->viewControllers().at(0));

        if (pushed) {
            auto* screen = new QVBasisViewController;
            screen->setBarIsDiss(true);
            home->pushViewController(screen, false);
            QVERIFY(shell->isTabBarHidden());
            QVERIFY(!bar()->plusBtn()->isVisible());
        }

        // Whatever the screen behind shows there: a button covering its whole view.
        QWidget* screenView = home->topViewController()->view();
        // A flat button covering the whole screen view counts the taps that reach the screen
        // behind the bar.
        auto* behind = new QPushButton(screenView);
        behind->setFlat(true);
        behind->setGeometry(screenView->rect());
        behind->show();
        QSignalSpy behindClicks(behind, &QPushButton::clicked);

        const QPoint point = barPoint(offset.x(), offset.y());
        // Sent through the window, not to a widget, so masks and stacking pick the receiver.
        tapSurface(point);

        if (presents) {
            auto* presented = qobject_cast<NavigationController*>(shell->presentedViewController());
            QVERIFY(presented);
            QCOMPARE(presented->viewControllers().size(), 1);
            QVERIFY(qobject_cast<PhotoCertificationViewController*>(presented->topViewController()));
            QCOMPARE(behindClicks.count(), 0);
        } else {
            QVERIFY(!shell->presentedViewController());
            // Above the bar, or anywhere once the bar is gone, the screen behind takes the click.
            if (pushed || offset.y() < 0)
                QCOMPARE(behindClicks.count(), 1);
        }
    }

    void certificationClosesItsPresentation()
    {
        ZNTabBarController* shell = showShell();
        // Clicked on the widget directly, so no hit-testing is involved.
        QTest::mouseClick(bar()->plusBtn(), Qt::LeftButton);
        QPointer<NavigationController> presented = qobject_cast<NavigationController*>(shell->presentedViewController());
        QVERIFY(presented);
        auto* certification = qobject_cast<PhotoCertificationViewController*>(presented->topViewController());
        QVERIFY(certification);
        QVERIFY(certification->barIsDiss());
        // The certification screen sets the shared player's clip when it is shown.
        QCOMPARE(AudioPlayer::shareManager()->musicStr(), AudioPlayer::clipForType(8));
        // Outside the shell the screen hides no tab bar.
        QVERIFY(!shell->isTabBarHidden());

        auto* back = certification->navigationItem()->leftItem();
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(!shell->presentedViewController());
        // QTRY_VERIFY spins the event loop until the deferred deletion clears the guarded pointer.
        QTRY_VERIFY(!presented);  // goes with deleteLater
    }

    void tabSwitchAppearance()
    {
        m_surface = std::make_unique<Surface>(QSize(375, 667));
        m_surface->show();
        QStringList log;
        auto* controller = new TabBarController;
        auto* a = new RecordingScreen(QStringLiteral("A"), &log);
        auto* b = new RecordingScreen(QStringLiteral("B"), &log);
        controller->addTab(new NavigationController(a));
        controller->addTab(new NavigationController(b));
        m_surface->setRootViewController(controller);
        // Only the selected tab's screen gets appearance calls; B gets none until chosen.
        QCOMPARE(log, (QStringList{"A willAppear", "A didAppear"}));
        // The selected tab's view fills the surface minus the logical bar height.
        QCOMPARE(controller->selectedViewController()->view()->geometry(), QRect(0, 0, 375, 667 - TabBar::barHeight));

        // A tap on the second tab's button.
        log.clear();
        TabBarButton* second = controller->tabBar()->tabButtons().at(1);
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(controller->selectedIndex(), 1);
        // Both will-callbacks come before both did-callbacks, with the old tab first in each pair.
        QCOMPARE(log, (QStringList{"A willDisappear", "B willAppear", "A didDisappear", "B didAppear"}));
        QVERIFY(second->isSelected());
        QVERIFY(!controller->tabBar()->tabButtons().at(0)->isSelected());
        QVERIFY(b->view()->isVisible());
        QVERIFY(!a->view()->isVisible());

        // Programmatic switches; the current tab or one out of range changes nothing.
        log.clear();
        controller->setSelectedIndex(1);
        // Index 2 is past the last tab and -1 is negative; neither, nor reselecting 1, logs
        // anything.
        controller->setSelectedIndex(2);
        controller->setSelectedIndex(-1);
        QVERIFY(log.isEmpty());
        controller->setSelectedIndex(0);
        QCOMPARE(log, (QStringList{"B willDisappear", "A willAppear", "B didDisappear", "A didAppear"}));

        // Without the bar the tab fills the whole view.
        controller->setTabBarHidden(true);
        QVERIFY(!controller->tabBar()->isVisible());
        QCOMPARE(controller->selectedViewController()->view()->geometry(), QRect(0, 0, 375, 667));
        controller->setTabBarHidden(false);
        QCOMPARE(controller->selectedViewController()->view()->geometry(), QRect(0, 0, 375, 667 - TabBar::barHeight));

        // Replacing the bar keeps the tabs and the selection.
        controller->setSelectedIndex(1);
        auto* replacement = new TabBar;
        // Set with tab 1 selected; the plain TabBar must rebuild both buttons and mark the second
        // one selected.
        controller->setTabBar(replacement);
        QCOMPARE(controller->tabBar(), replacement);
        QCOMPARE(replacement->tabButtons().size(), 2);
        QVERIFY(replacement->tabButtons().at(1)->isSelected());
        QVERIFY(replacement->isVisible());
    }

    void shellTabsChooseTheirClips()
    {
        ZNTabBarController* shell = showShell();
        // The home tab sets the "ss_main" clip; the card tab clears it to an empty string;
        // returning home sets it again.
        QCOMPARE(AudioPlayer::shareManager()->musicStr(), QStringLiteral("ss_main"));
        QTest::mouseClick(bar()->tabButtons().at(1), Qt::LeftButton);
        QCOMPARE(shell->selectedIndex(), 1);
        QCOMPARE(AudioPlayer::shareManager()->musicStr(), QString());
        QTest::mouseClick(bar()->tabButtons().at(0), Qt::LeftButton);
        QCOMPARE(AudioPlayer::shareManager()->musicStr(), QStringLiteral("ss_main"));
    }
};

QTEST_MAIN(TabShellTest)
#include "tst_tab_shell.moc"
