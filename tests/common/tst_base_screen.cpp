/*
 * Qt Test cases for the screen base class and its helpers: how screens pushed, popped, switched or
 * presented in a two-tab shell show their back button and tab bar and which voice clip they play,
 * plus blocking alerts, progress displays, title/value cells, border drawing, geometry setters and
 * one-point colour images. init installs a recorder that collects each played clip resource into
 * m_plays, and cleanup removes alerts, the window and deferred deletes before dropping the
 * recorder and the environment. Tests that need the shell call buildShell first, since tab() reads
 * m_shell. Most checks run flushDeletes before asserting, so screens and alerts released with
 * deleteLater are already gone.
 */
#include "app/SessionKeys.h"
#include "common/BlockAlterView.h"
#include "common/ClickCell.h"
#include "common/NoLoginPayCell.h"
#include "common/QVBasisViewController.h"
#include "common/UIImageExtension.h"
#include "common/ZNExtension.h"
#include "platform/AudioClipPlayer.h"
#include "platform/ImageButton.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "platform/TabBarController.h"
#include "platform/UserDefaults.h"
#include "support/ScreenShot.h"
#include "support/TestEnvironment.h"
#include "voice/AudioPlayer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// A screen without a voice hook of its own.
class Screen : public QVBasisViewController {
public:
    Screen(const QString& name, bool barIsDiss)
        : m_name(name)
        , m_pushed(barIsDiss)
    {
    }

    void viewDidLoad() override
    {
        // The stored flag is applied before the base viewDidLoad runs, so it is already set during
        // the base's own setup; the title is set only after it.
        setBarIsDiss(m_pushed);
        QVBasisViewController::viewDidLoad();
        setTitleText(m_name);
    }

private:
    QString m_name;
    bool m_pushed;
};

// A screen that chooses its clip.
class VoicedScreen : public Screen {
public:
    VoicedScreen(const QString& name, bool barIsDiss, int clip)
        : Screen(name, barIsDiss)
        , m_clip(clip)
    {
    }

    // Screen has no such override, so pushing a plain Screen leaves the shared music type as the
    // previous screen set it; the "no hook replays the last clip" row expects pay_record again.
    void setAudioType() override { AudioPlayer::shareManager()->setMusicType(m_clip); }

private:
    int m_clip;
};

// Builds the Qt resource path in the same form as the recorder's event.resource, e.g. "ss_main"
// gives ":/voice/ss_main.mp3".
QString clip(const QString& name)
{
    return QStringLiteral(":/voice/%1.mp3").arg(name);
}

// A null receiver delivers the posted DeferredDelete events of every object, so widgets released
// with deleteLater are destroyed before the next assertion.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Yields null when the left item is missing or is not an ImageButton; both cases count as no back
// button.
ImageButton* backButtonOf(ViewController* screen)
{
    return qobject_cast<ImageButton*>(screen->navigationItem()->leftItem());
}

// Each value picks one branch of the switch in appearance(); data rows pass it as an int.
enum Scenario {
    ShowShell,
    Push,
    PopToRoot,
    PopToPushed,
    SwitchTab,
    PushWithoutHook,
    PresentOutsideShell,
    DismissModal,
    GuidanceOff,
};

} // namespace

class BaseScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void appearance_data();
    void appearance();
    void blockAlertIndexes_data();
    void blockAlertIndexes();
    void alertWaitsOnlyForAScreenRevealedNow_data();
    void alertWaitsOnlyForAScreenRevealedNow();
    void textGoesOnWithItsRoad_data();
    void textGoesOnWithItsRoad();
    void cellTextsWaitForLayout_data();
    void cellTextsWaitForLayout();
    void layerDrawing_data();
    void layerDrawing();
    void geometrySetters();
    void imageWithColorIsOnePoint();
    void longTitleIsClipped();
    void cellsScreenshot();

private:
    void buildShell();
    NavigationController* tab(int index) const;

    // Created in init and reset last in cleanup, so each test function gets its own environment.
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<Surface> m_surface;
    // Not owning: it is handed to the surface as root, and cleanup only clears it.
    TabBarController* m_shell = nullptr;
    // Filled by the recorder from init with every Play event's resource, in order.
    QStringList m_plays;
};

void BaseScreenTest::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    m_plays.clear();
    // The lambda captures this, so cleanup must clear the recorder before the test object can go
    // away.
    AudioClipPlayer::setRecorder([this](const AudioClipPlayer::Event& event) {
        if (event.kind == AudioClipPlayer::Event::Play)
            m_plays.append(event.resource);
    });
    // The music type lives in a shared singleton; resetting it keeps the previous test's clip from
    // carrying over.
    AudioPlayer::shareManager()->setMusicType(0);
}

void BaseScreenTest::cleanup()
{
    // Alerts still on screen are deleted directly so none survives into the next test.
    for (AlertView* alert : AlertView::visibleAlerts())
        delete alert;
    m_shell = nullptr;
    m_surface.reset();
    flushDeletes();
    // Cleared after the deferred deletes, so clips triggered while screens are torn down still go
    // to this test's lambda.
    AudioClipPlayer::setRecorder({});
    m_environment.reset();
}

// Two tabs, each a navigation controller rooted in a VoicedScreen with clip types 0 and 1; rows
// expect ss_main for the first and ss_login for the second.
void BaseScreenTest::buildShell()
{
    m_surface = std::make_unique<Surface>();
    m_shell = new TabBarController;
    m_shell->addTab(new NavigationController(new VoicedScreen(QStringLiteral("首页"), false, 0)));
    m_shell->addTab(new NavigationController(new VoicedScreen(QStringLiteral("社保卡"), false, 1)));
    m_surface->setRootViewController(m_shell);
    m_surface->show();
}

NavigationController* BaseScreenTest::tab(int index) const
{
    // Null when the controller at that index is not a NavigationController; index must lie in
    // range for at().
    return qobject_cast<NavigationController*>(m_shell->viewControllers().at(index));
}

void BaseScreenTest::appearance_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<bool>("backButton");
    QTest::addColumn<bool>("tabBarHidden");
    QTest::addColumn<int>("stackDepth");  // of the navigation controller that shows the screen
    QTest::addColumn<QStringList>("plays");  // during the last step

    // The tab root keeps its bar: no back button, depth 1, and clip type 0 is heard as ss_main.
    QTest::newRow("tab root, barIsDiss false") << int(ShowShell) << false << false << 1 << QStringList{clip("ss_main")};
    // A pushed screen with barIsDiss true gets a back button and hides the tab bar; the stack is
    // root plus one, so depth 2, and clip type 9 plays pay_record.
    QTest::newRow("pushed, barIsDiss true") << int(Push) << true << true << 2 << QStringList{clip("pay_record")};
    QTest::newRow("back to the tab root") << int(PopToRoot) << false << false << 1 << QStringList{clip("ss_main")};
    QTest::newRow("back to a pushed screen") << int(PopToPushed) << true << true << 2 << QStringList{clip("pay_record")};
    QTest::newRow("tab switch") << int(SwitchTab) << false << false << 1 << QStringList{clip("ss_login")};
    QTest::newRow("no hook replays the last clip") << int(PushWithoutHook) << true << true << 3
                                                   << QStringList{clip("pay_record")};
    // The presented controller holds only the modal screen, so depth 1; the shell's tab bar is
    // expected to stay shown although the screen has a back button.
    QTest::newRow("modal outside the shell") << int(PresentOutsideShell) << true << false << 1
                                             << QStringList{clip("apply_treatment1")};
    QTest::newRow("full-screen modal dismissed") << int(DismissModal) << false << false << 1
                                                 << QStringList{clip("ss_main")};
    // The same push as "pushed", but with guidance off no clip is recorded.
    QTest::newRow("guidance off") << int(GuidanceOff) << true << true << 2 << QStringList{};
}

void BaseScreenTest::appearance()
{
    QFETCH(int, scenario);
    QFETCH(bool, backButton);
    QFETCH(bool, tabBarHidden);
    QFETCH(int, stackDepth);
    QFETCH(QStringList, plays);

    // ShowShell builds its shell inside the switch, after m_plays is cleared, so the first
    // appearance's clip is the one compared; every other scenario builds first and its startup
    // clips are discarded.
    if (scenario != ShowShell)
        buildShell();
    // Null only for ShowShell, where the shell does not exist yet and home is never used.
    NavigationController* home = m_shell ? tab(0) : nullptr;
    // Fails the test unless the screen's back button exists and is visible, then clicks it.
    auto clickBack = [](ViewController* screen) {
        ImageButton* back = backButtonOf(screen);
        QVERIFY(back && back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
    };

    ViewController* shown = nullptr;
    NavigationController* navigation = home;
    m_plays.clear();
    switch (Scenario(scenario)) {
    case ShowShell:
        buildShell();
        navigation = tab(0);
        shown = navigation->topViewController();
        break;
    case Push:
        shown = new VoicedScreen(QStringLiteral("缴费记录"), true, 9);
        home->pushViewController(shown, true);
        break;
    case PopToRoot: {
        auto* pushed = new VoicedScreen(QStringLiteral("缴费记录"), true, 9);
        home->pushViewController(pushed, true);
        // Cleared between the push and the back click so only the clip played on returning to the
        // root counts.
        m_plays.clear();
        clickBack(pushed);
        shown = home->topViewController();
        break;
    }
    case PopToPushed: {
        shown = new VoicedScreen(QStringLiteral("缴费记录"), true, 9);
        home->pushViewController(shown, true);
        auto* second = new VoicedScreen(QStringLiteral("发放记录"), true, 10);
        home->pushViewController(second, true);
        // Two screens are pushed and the second is popped, so the first pushed screen is on top
        // again with depth 2 and its clip type 9 replays.
        m_plays.clear();
        clickBack(second);
        break;
    }
    case SwitchTab:
        home->pushViewController(new VoicedScreen(QStringLiteral("缴费记录"), true, 9), true);
        m_plays.clear();
        // Switching tabs leaves the pushed screen in tab 0; the checks then use tab 1's stack,
        // whose root plays clip type 1.
        m_shell->setSelectedIndex(1);
        navigation = tab(1);
        shown = navigation->topViewController();
        break;
    case PushWithoutHook:
        home->pushViewController(new VoicedScreen(QStringLiteral("缴费记录"), true, 9), true);
        m_plays.clear();
        shown = new Screen(QStringLiteral("确认缴费"), true);
        home->pushViewController(shown, true);
        break;
    case PresentOutsideShell:
        shown = new VoicedScreen(QStringLiteral("拍照认证"), true, 8);
        // The checks for depth and top screen now apply to the presented controller, not to a tab.
        navigation = new NavigationController(shown);
        m_shell->presentViewController(navigation, true);
        break;
    case DismissModal: {
        auto* modal = new VoicedScreen(QStringLiteral("拍照认证"), true, 8);
        m_shell->presentViewController(new NavigationController(modal), true);
        m_plays.clear();
        // Dismissed from the modal screen itself; the tab root beneath is expected to play its
        // clip again.
        modal->dismissViewController(true);
        shown = home->topViewController();
        break;
    }
    case GuidanceOff:
        // The guidance flag is stored as the string "0" under voiceGuidance before the push.
        UserDefaults::standard().setValue(SessionKeys::voiceGuidance, QStringLiteral("0"));
        shown = new VoicedScreen(QStringLiteral("缴费记录"), true, 9);
        home->pushViewController(shown, true);
        break;
    }
    // Popped or dismissed screens may be released with deleteLater; flushing first keeps them out
    // of the counts.
    flushDeletes();

    QCOMPARE(m_plays, plays);
    QVERIFY(shown->isVisible());
    QCOMPARE(navigation->viewControllers().size(), stackDepth);
    QCOMPARE(navigation->topViewController(), shown);
    ImageButton* back = backButtonOf(shown);
    QCOMPARE(back != nullptr, backButton);
    if (back) {
        // Every back button is expected at 20 by 20 with a non-null image.
        QCOMPARE(back->size(), QSize(20, 20));
        QVERIFY(!back->image().isNull());
    }
    // Both the shell's flag and the tab bar widget's visibility must agree with the row.
    QCOMPARE(m_shell->isTabBarHidden(), tabBarHidden);
    QCOMPARE(m_shell->tabBar()->isVisible(), !tabBarHidden);
}

void BaseScreenTest::blockAlertIndexes_data()
{
    QTest::addColumn<QString>("further");
    QTest::addColumn<QStringList>("actions");  // "click<i>" or "escape"
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QList<int>>("calls");

    const QStringList both{QStringLiteral("取消"), QStringLiteral("更新")};
    QTest::newRow("cancel") << QStringLiteral("更新") << QStringList{"click0"} << both << QList<int>{0};
    QTest::newRow("further") << QStringLiteral("更新") << QStringList{"click1"} << both << QList<int>{1};
    // Escape acts as the cancel button, index 0; two presses still give exactly one callback.
    QTest::newRow("escape, twice") << QStringLiteral("更新") << QStringList{"escape", "escape"} << both
                                   << QList<int>{0};
    // With an empty further title only the cancel button is built, and it keeps index 0.
    QTest::newRow("no further title") << QString() << QStringList{"click0"} << QStringList{QStringLiteral("取消")}
                                      << QList<int>{0};
}

void BaseScreenTest::alertWaitsOnlyForAScreenRevealedNow_data()
{
    QTest::addColumn<bool>("revealed");
    QTest::newRow("the covering screen goes in the same turn") << true;
    QTest::newRow("the screen stays covered") << false;
}

// An answer that reaches a covered screen just before the screen over it goes (a pop in answer)
// alerts on the screen the user then sees; for a screen the user left it alerts nothing.
void BaseScreenTest::alertWaitsOnlyForAScreenRevealedNow()
{
    QFETCH(bool, revealed);
    buildShell();
    // below is pushed and then covered by a second screen, so it is not visible when its alert is
    // made.
    auto* below = new Screen(QStringLiteral("列表"), true);
    tab(0)->pushViewController(below, false);
    tab(0)->pushViewController(new Screen(QStringLiteral("添加"), true), false);
    QVERIFY(!below->isVisible());

    // A QPointer lets the test observe whether the alert was deleted; the alert is tied to below
    // and its callback ignores the index.
    const QPointer<BlockAlterView> alert = new BlockAlterView(QString(), QStringLiteral("获取缴费档次出错，请稍后再试！"),
                                                              QStringLiteral("确认"), QString(), below, [](int) {});
    alert->show();
    // The covering screen is popped in the same turn the alert is shown, before the event loop
    // runs.
    if (revealed)
        tab(0)->popViewController(false);
    QCoreApplication::processEvents();
    flushDeletes();
    QCOMPARE(below->isVisible(), revealed);
    // A revealed screen keeps exactly one alert showing; a covered one leaves none, and the alert
    // object itself is deleted.
    QCOMPARE(AlertView::visibleAlerts().size(), revealed ? 1 : 0);
    QCOMPARE(alert.isNull(), !revealed);
}

// Which push follows the display: one made through the owner's pushInAnswer, one made directly on
// the stack, or the former followed by a user pop.
enum class AfterShown { RoadPushes, UserPushes, RoadPushesThenUserPops };

void BaseScreenTest::textGoesOnWithItsRoad_data()
{
    QTest::addColumn<bool>("spinner");
    QTest::addColumn<bool>("dismissed");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("stays");
    QTest::newRow("text, the road pushes") << false << false << int(AfterShown::RoadPushes) << true;
    // A push made directly on the stack counts as the user covering the owner, so the display
    // goes.
    QTest::newRow("text, the user pushes") << false << false << int(AfterShown::UserPushes) << false;
    QTest::newRow("text, the user pops the road's screen")
        << false << false << int(AfterShown::RoadPushesThenUserPops) << false;
    // Once dismissed, a display does not follow even the owner's own push.
    QTest::newRow("dismissed text, the road pushes") << false << true << int(AfterShown::RoadPushes) << false;
    QTest::newRow("spinner, the road pushes") << true << false << int(AfterShown::RoadPushes) << true;
    QTest::newRow("dismissed spinner, the road pushes") << true << true << int(AfterShown::RoadPushes) << false;
}

// A display goes on over the screen its own road pushes next (a spinner while its request runs);
// over a screen the user covered or left, or once dismissed, it goes with the screen it was shown over.
void BaseScreenTest::textGoesOnWithItsRoad()
{
    QFETCH(bool, spinner);
    QFETCH(bool, dismissed);
    QFETCH(int, after);
    QFETCH(bool, stays);
    buildShell();
    auto* owner = new Screen(QStringLiteral("表单"), true);
    tab(0)->pushViewController(owner, false);
    // Lets the pushed owner finish appearing before a display is shown over it.
    QCoreApplication::processEvents();
    if (spinner)
        ProgressHud::showWithStatus(QStringLiteral("数据提交中，请等待！"), owner);
    else
        ProgressHud::showInfoWithStatus(QStringLiteral("本月保费已缴纳，请下个月再来！"), owner);
    if (dismissed)
        ProgressHud::dismiss(owner);
    QVERIFY(ProgressHud::isVisible());

    auto* next = new Screen(QStringLiteral("须知"), true);
    if (AfterShown(after) == AfterShown::UserPushes)
        tab(0)->pushViewController(next, false);
    else
        owner->pushInAnswer(QVBasisViewController::requestSession(), next);
    QCoreApplication::processEvents();
    QCOMPARE(tab(0)->topViewController(), next);
    // Polls until the new screen becomes visible, as the push may finish only in a later
    // event-loop turn.
    QTRY_VERIFY(next->isVisible());
    if (AfterShown(after) == AfterShown::RoadPushesThenUserPops) {
        tab(0)->popViewController(false);
        QCoreApplication::processEvents();
        QVERIFY(owner->isVisible());
    }
    QCOMPARE(ProgressHud::isVisible(), stays);
    // All displays are dismissed and the scheduler is advanced by 10000 so that this row's display
    // is not left over for later rows.
    ProgressHud::dismissAll();
    Scheduler::advance(10000);
}

void BaseScreenTest::blockAlertIndexes()
{
    QFETCH(QString, further);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, buttons);
    QFETCH(QList<int>, calls);

    // A shown surface without a shell; the alert's owner is the stack-local context object.
    m_surface = std::make_unique<Surface>();
    m_surface->show();
    QObject context;
    QList<int> received;
    QPointer<BlockAlterView> alert = new BlockAlterView(QStringLiteral("发现新版本"), QStringLiteral("是否更新？"),
                                                        QStringLiteral("取消"), further, &context,
                                                        [&received](int index) { received.append(index); });
    alert->show();
    QCOMPARE(alert->buttonTitles(), buttons);

    for (const QString& action : actions) {
        // Stops once the alert has been deleted, so later actions never touch a destroyed widget.
        if (!alert)
            break;
        if (action == QLatin1String("escape")) {
            QTest::keyClick(alert, Qt::Key_Escape);
        } else {
            // The index after the five-letter "click" names the button, e.g. "click1" finds the
            // child named "alertButton1".
            auto* button = alert->findChild<QAbstractButton*>(QStringLiteral("alertButton") + action.mid(5));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    flushDeletes();
    QCOMPARE(received, calls);
    // Each row ends with no alert on screen, whichever button or key closed it.
    QVERIFY(AlertView::visibleAlerts().isEmpty());
}

void BaseScreenTest::cellTextsWaitForLayout_data()
{
    QTest::addColumn<bool>("clickCell");
    QTest::addColumn<bool>("byResize");  // otherwise a layout request, as a table reload makes

    QTest::newRow("ClickCell, frame change") << true << true;
    QTest::newRow("ClickCell, layout request") << true << false;
    QTest::newRow("NoLoginPayCell, frame change") << false << true;
    QTest::newRow("NoLoginPayCell, layout request") << false << false;
}

void BaseScreenTest::cellTextsWaitForLayout()
{
    QFETCH(bool, clickCell);
    QFETCH(bool, byResize);

    m_surface = std::make_unique<Surface>();
    // Both cell kinds are used through the common TitleValueCell interface.
    std::unique_ptr<TitleValueCell> cell;
    if (clickCell)
        cell = std::make_unique<ClickCell>();
    else
        cell = std::make_unique<NoLoginPayCell>();
    cell->setTitlestr(QStringLiteral("缴费年度"));
    cell->setDatastr(QStringLiteral("2024"));
    // Texts set before the cell is shown are held back; the label stays empty until the first
    // layout.
    QVERIFY(cell->dataLabel()->text().isEmpty());
    cell->show();
    QCOMPARE(cell->titleLabel()->text(), QStringLiteral("缴费年度"));
    QCOMPARE(cell->dataLabel()->text(), QStringLiteral("2024"));

    // A later change is still held after processEvents alone; the label keeps "2024".
    cell->setDatastr(QStringLiteral("2025"));
    QCoreApplication::processEvents();
    QCOMPARE(cell->dataLabel()->text(), QStringLiteral("2024"));

    const QRect dataFrame = cell->dataLabel()->geometry();
    if (byResize) {
        // A frame change by 10 in height is one trigger that copies the held text.
        cell->resize(cell->width(), cell->height() + 10);
    } else {
        // The layout request alone does not copy the text; the copy happens once events are
        // processed.
        cell->setNeedsLayout();
        QCOMPARE(cell->dataLabel()->text(), QStringLiteral("2024"));
        QCoreApplication::processEvents();
    }
    QCOMPARE(cell->dataLabel()->text(), QStringLiteral("2025"));
    // The pass copies the texts and moves nothing.
    QCOMPARE(cell->dataLabel()->geometry(), dataFrame);
}

void BaseScreenTest::layerDrawing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("plain widget") << QStringLiteral("widget");
    QTest::newRow("label") << QStringLiteral("label");
    QTest::newRow("button") << QStringLiteral("button");
}

void BaseScreenTest::layerDrawing()
{
    QFETCH(QString, kind);

    // A green content on white, bordered in red, its corners rounded and clipped.
    QWidget host;
    // Host is 100 by 100 and white; the view sits at (20,20) with size 60, filled by a green child
    // of the same size.
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(Qt::white));
    host.setStyleSheet(QString());
    host.resize(100, 100);
    QWidget* view = nullptr;
    if (kind == QLatin1String("label"))
        view = new QLabel(QStringLiteral(" "), &host);
    else if (kind == QLatin1String("button"))
        view = new QPushButton(&host);
    else
        view = new QWidget(&host);
    view->setGeometry(20, 20, 60, 60);
    auto* content = new QWidget(view);
    content->setAutoFillBackground(true);
    content->setPalette(QPalette(Qt::green));
    content->setGeometry(view->rect());

    ZNExtension::setBorderColor(view, Qt::red);
    ZNExtension::setBorderWidth(view, 4);
    // The later negative width must leave the border at 4, as the pixel checks below assume.
    ZNExtension::setBorderWidth(view, -1);
    ZNExtension::setCornerRadius(view, 20);

    const QImage picture = host.grab().toImage();
    auto at = [&](int x, int y) { return picture.pixelColor(x, y); };
    // (21,21) lies one pixel inside the view's corner, outside a radius-20 arc, so the white host
    // shows through.
    QCOMPARE(at(21, 21), QColor(Qt::white));  // outside the rounded corner: clipped
    // x = 21 is one pixel into the view, within the 4-pixel border; y = 22 below is two pixels in,
    // and y = 25 is five pixels in, past the border, so green.
    QCOMPARE(at(21, 50), QColor(Qt::red));    // the border kept its width of 4
    QCOMPARE(at(50, 22), QColor(Qt::red));
    QCOMPARE(at(50, 25), QColor(Qt::green));  // inside the border
    QCOMPARE(at(50, 50), QColor(Qt::green));
}

void BaseScreenTest::geometrySetters()
{
    QWidget view;
    view.setGeometry(10, 20, 31, 40);
    // Width 31 gives a left edge of 100 − 15.5 = 84.5, stored as 85; reading back gives 85 + 15.5
    // = 100.5.
    ZNExtension::setCenterX(&view, 100);
    QCOMPARE(view.geometry(), QRect(85, 20, 31, 40));  // 84.5 rounds away from the left
    QCOMPARE(ZNExtension::centerX(&view), 100.5);
    // Height 40 puts the top at 100 − 20 = 80; setSize and setWidth then keep the top-left, giving
    // (85, 80, 70, 60).
    ZNExtension::setCenterY(&view, 100);
    ZNExtension::setSize(&view, QSizeF(50, 60));
    ZNExtension::setWidth(&view, 70);
    QCOMPARE(view.geometry(), QRect(85, 80, 70, 60));
    // Each of these setters changes only its own coordinate or extent; width 70 is untouched.
    ZNExtension::setX(&view, 1);
    ZNExtension::setY(&view, 2);
    ZNExtension::setHeight(&view, 3);
    QCOMPARE(view.geometry(), QRect(1, 2, 70, 3));
}

void BaseScreenTest::imageWithColorIsOnePoint()
{
    // The image is one device-independent pixel, keeps the half-transparent alpha of 128 exactly,
    // and a transparent colour yields alpha 0.
    const QPixmap image = imageWithColor(QColor(255, 0, 0, 128));
    QCOMPARE(image.deviceIndependentSize(), QSizeF(1, 1));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(image.toImage().pixelColor(0, 0), QColor(255, 0, 0, 128));
    QCOMPARE(imageWithColor(Qt::transparent).toImage().pixelColor(0, 0).alpha(), 0);
}

void BaseScreenTest::longTitleIsClipped()
{
    buildShell();
    const QString text = QStringLiteral("城乡居民基本养老保险参保登记及缴费档次选择说明");
    auto* screen = new VoicedScreen(text, true, 9);
    tab(0)->pushViewController(screen, true);

    // The title label is looked up by object name inside the navigation item's title view.
    auto* label = screen->navigationItem()->titleView()->findChild<Label*>(QStringLiteral("titleLabel"));
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->property("tag").toInt(), QVBasisViewController::titleLabelTag);
    QCOMPARE(label->text(), text);
    // A fixed 220 by 44 label in clipping mode cannot hold this long title, so textFits must
    // report false.
    QCOMPARE(label->size(), QSize(220, 44));
    QCOMPARE(label->lineBreakMode(), Label::Clipping);
    QVERIFY(!label->textFits());
    QVERIFY(saveScreenshot(m_surface.get(), QStringLiteral("base_title_clipped")));
}

void BaseScreenTest::cellsScreenshot()
{
    buildShell();
    auto* screen = new VoicedScreen(QStringLiteral("缴费信息"), true, 24);
    tab(0)->pushViewController(screen, true);

    QWidget* view = screen->view();
    // Cells are stacked top to bottom in the pushed screen's view, starting 10 pixels down with no
    // gaps.
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(0);
    const QList<QPair<QString, QString>> choices{{QStringLiteral("险种类型"), QStringLiteral("城乡居民养老保险")},
                                                 {QStringLiteral("缴费档次"), QStringLiteral("500元")}};
    const QList<QPair<QString, QString>> plain{{QStringLiteral("姓名"), QStringLiteral("张三")},
                                               {QStringLiteral("社会保障号"), QStringLiteral("110101199003071234")},
                                               {QStringLiteral("缴费年度"), QStringLiteral("2024")}};
    // Two ClickCells and three NoLoginPayCells, each at the shared row height, so five cells in
    // all.
    for (const auto& [title, value] : choices) {
        auto* cell = new ClickCell;
        cell->setTitlestr(title);
        cell->setDatastr(value);
        cell->setFixedHeight(TitleValueCell::rowHeight);
        column->addWidget(cell);
    }
    for (const auto& [title, value] : plain) {
        auto* cell = new NoLoginPayCell;
        cell->setTitlestr(title);
        cell->setDatastr(value);
        cell->setFixedHeight(TitleValueCell::rowHeight);
        column->addWidget(cell);
    }
    // The stretch keeps the rows at the top instead of spreading them over the view.
    column->addStretch();
    // Runs the pending layout, which is what copies each cell's held texts into its labels.
    QCoreApplication::processEvents();

    const auto cells = view->findChildren<TitleValueCell*>();
    QCOMPARE(cells.size(), 5);
    for (TitleValueCell* cell : cells)
        QVERIFY(!cell->dataLabel()->text().isEmpty());
    QVERIFY(saveScreenshot(m_surface.get(), QStringLiteral("cells")));
}

// QTEST_MAIN supplies main and the application object the widgets need; the moc include is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(BaseScreenTest)
#include "tst_base_screen.moc"
