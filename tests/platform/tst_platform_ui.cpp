/*
 * Qt Test suite for the platform UI layer: Surface layers, view-controller appearance events,
 * navigation pushes and pops, presenting and dismissing, AlertView answers and keyboard focus,
 * LineBreaking::centredLines, tab order through AppHarness::tabWalk, focus after a screen or alert
 * goes away, ProgressHud timing and history, bounded texts, RequestButton and ScaledImageView.
 * Screen writes each appearance callback into the fixture's m_log, and swap, appear and disappear
 * build the sequences expected in that log. init clears the log and empties the progress display
 * on the Scheduler's manual clock. cleanup deletes visible alerts, destroys the surface, runs
 * pending deferred deletes and returns the Scheduler to the real clock, so each test starts with
 * no surface, alert or pending display.
 */
#include "platform/AlertView.h"
#include "platform/LineBreaking.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/RequestButton.h"
#include "platform/ScaledImageView.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "platform/ViewController.h"
#include "support/AppHarness.h"
#include "support/ScreenShot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Records its appearance events as "<name>:<event>" in a log shared by the test.
class Screen : public ViewController {
public:
    // The title is set to the name, which pops reads back to list the stack and
    // navigationBarHiding shows in the bar.
    Screen(const QString& name, QStringList* log)
        : m_name(name)
        , m_log(log)
    {
        setTitle(name);
    }

    // Counts viewDidLoad calls; rootReplacement expects the view to load exactly once.
    int loads = 0;

    void viewDidLoad() override { ++loads; }
    // The animated flag is ignored: only the order of the callbacks is logged.
    void viewWillAppear(bool) override { m_log->append(m_name + ":willAppear"); }
    void viewDidAppear(bool) override { m_log->append(m_name + ":didAppear"); }
    void viewWillDisappear(bool) override { m_log->append(m_name + ":willDisappear"); }
    void viewDidDisappear(bool) override { m_log->append(m_name + ":didDisappear"); }

private:
    QString m_name;
    // Not owned: it points at the fixture's m_log, which must outlive every Screen that writes to
    // it.
    QStringList* m_log;
};

void flushDeletes()
{
    // Delivers pending deleteLater deletions at once, so QPointer checks can see objects released
    // that way without running the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList swap(const QString& from, const QString& to)
{
    // Order of events when one screen replaces another, for example swap("c", "b") gives
    // c:willDisappear, b:willAppear, c:didDisappear, b:didAppear.
    return {from + ":willDisappear", to + ":willAppear", from + ":didDisappear", to + ":didAppear"};
}

QStringList appear(const QString& name)
{
    return {name + ":willAppear", name + ":didAppear"};
}

QStringList disappear(const QString& name)
{
    return {name + ":willDisappear", name + ":didDisappear"};
}

QLineEdit* lineEdit(const QString& name, const QRect& frame, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(frame);
    // Shown only when it has a parent; showing an unparented widget would open it as a window of
    // its own.
    if (parent)
        edit->show();
    return edit;
}

} // namespace

class PlatformUiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layersStackByLevel();
    void rootReplacement_data();
    void rootReplacement();
    void appearanceEventsAlternate_data();
    void appearanceEventsAlternate();
    void pushGivesAppearanceEvents();
    void pushOffScreenWaitsForTheSurface();
    void pops_data();
    void pops();
    void navigationBarHiding_data();
    void navigationBarHiding();
    void presentAndDismiss_data();
    void presentAndDismiss();
    void alertAnswersOnce_data();
    void alertAnswersOnce();
    void escapeReachesTheTopAlert();
    void alertScreenshot();
    void centredLines_data();
    void centredLines();
    void centredLinesOfAMegabyte_data();
    void centredLinesOfAMegabyte();
    void centredLinesOfInvisiblePieces();
    void alertMessageLines();
    void tabFollowsLayout();
    void tabFollowsAColumnMadeOutOfOrder();
    void focusWhenItsHolderGoesAway_data();
    void focusWhenItsHolderGoesAway();
    void scaledImageReadOnFirstPaint();
    void hudKeepsMinimumDisplayTime();
    void hudTextsDismissThemselves_data();
    void hudTextsDismissThemselves();
    void shownTextsAreBounded_data();
    void shownTextsAreBounded();
    void hudNewShowOutlivesPendingDismiss_data();
    void hudNewShowOutlivesPendingDismiss();
    void hudWithoutSurface();
    void hudHistoryStaysBounded();
    void guardedButtonDoubleClick_data();
    void guardedButtonDoubleClick();

private:
    Surface* makeSurface(bool shown = true);
    // The view of a screen "form", the root of a navigation on an active surface; null when the
    // surface did not become active.
    QWidget* activeFormView();
    void clearHud();

    QStringList m_log;
    std::unique_ptr<Surface> m_surface;
};

void PlatformUiTest::init()
{
    // Runs before each test; m_log is shared by every Screen the test creates.
    m_log.clear();
    clearHud();
}

void PlatformUiTest::cleanup()
{
    // Alerts left on screen by a test are deleted so the next test starts with visibleAlerts
    // empty.
    for (AlertView* alert : AlertView::visibleAlerts())
        delete alert;
    m_surface.reset();
    // Runs deletions queued while the surface and its screens were torn down, before the next test
    // starts.
    flushDeletes();
    // Tests read time through the manual clock set in init, and it is switched back off here.
    Scheduler::useManualClock(false);
}

Surface* PlatformUiTest::makeSurface(bool shown)
{
    // Assigning to the unique_ptr destroys any surface made earlier in the same test.
    m_surface = std::make_unique<Surface>();
    if (shown)
        m_surface->show();
    return m_surface.get();
}

QWidget* PlatformUiTest::activeFormView()
{
    Surface* surface = makeSurface();
    auto* root = new Screen("form", &m_log);
    surface->setRootViewController(new NavigationController(root));
    surface->activateWindow();
    // qWaitForWindowActive returns false if the window is never activated; the caller then fails
    // on QVERIFY of the null view.
    return QTest::qWaitForWindowActive(surface) ? root->view() : nullptr;
}

void PlatformUiTest::clearHud()
{
    // On the manual clock, dismissAll and the following advance run without any real waiting.
    Scheduler::useManualClock(true);
    ProgressHud::dismissAll();
    // A minute of manual time passes any pending minimum display time or self-dismiss left by an
    // earlier test; the longest tested here is 5000 ms.
    Scheduler::advance(60000);
    Scheduler::useManualClock(true);
    // Each test then starts with an empty history; hudTextsDismissThemselves expects exactly one
    // entry.
    ProgressHud::resetHistory();
}

// Layers are added in mixed order, and the surface's children must end up ordered by level, with
// layers of the same level kept in the order they were added.
void PlatformUiTest::layersStackByLevel()
{
    Surface* surface = makeSurface();
    surface->setRootViewController(new Screen("root", &m_log));
    auto* hud = new QWidget;
    auto* alert = new QWidget;
    auto* banner = new QWidget;
    auto* laterAlert = new QWidget;
    surface->addLayer(hud, Surface::HudLevel);
    surface->addLayer(alert, Surface::AlertLevel);
    surface->addLayer(banner, Surface::StatusBarLevel);
    surface->addLayer(laterAlert, Surface::AlertLevel);

    QList<QWidget*> order;
    for (QObject* child : surface->children()) {
        // A widget with a negative level is not a layer and is left out of the order.
        if (auto* w = qobject_cast<QWidget*>(child); w && surface->levelOf(w) >= 0)
            order.append(w);
    }
    const QList<QWidget*> expected{surface->rootViewController()->view(), banner, alert, laterAlert, hud};
    QCOMPARE(order, expected);
}

void PlatformUiTest::rootReplacement_data()
{
    QTest::addColumn<bool>("shownFirst");
    QTest::addColumn<QStringList>("expected");
    // On screen, replacing the root gives events only to the modal shown on top and to the new
    // root; before the surface is shown, only the new root appears, once show is called.
    QTest::newRow("on screen") << true << disappear("modal") + appear("new");
    QTest::newRow("before the surface shows") << false << appear("new");
}

void PlatformUiTest::rootReplacement()
{
    QFETCH(bool, shownFirst);
    QFETCH(QStringList, expected);

    Surface* surface = makeSurface(shownFirst);
    auto* oldRoot = new Screen("old", &m_log);
    surface->setRootViewController(oldRoot);
    auto* modal = new Screen("modal", &m_log);
    oldRoot->presentViewController(modal, false);
    // Clears the events of the first setup, so only those of the replacement are compared.
    m_log.clear();

    QPointer<ViewController> watchOld(oldRoot), watchModal(modal);
    QPointer<QWidget> oldView(oldRoot->view()), modalView(modal->view());
    auto* newRoot = new Screen("new", &m_log);
    surface->setRootViewController(newRoot);
    if (!shownFirst)
        surface->show();

    QCOMPARE(m_log, expected);
    QCOMPARE(surface->rootViewController(), newRoot);
    // The modal's view is hidden at once, before the deferred deletes run.
    QVERIFY(!modalView->isVisible());
    flushDeletes();
    // The old root, its modal and both their views are all deleted once the deferred deletes run.
    QVERIFY(!watchOld && !watchModal && !oldView && !modalView);
    QCOMPARE(newRoot->view()->geometry(), surface->rect());
    QVERIFY(newRoot->view()->isVisible());
    // The view is loaded once, though it is read, sized and shown during the replacement.
    QCOMPARE(newRoot->loads, 1);
}

void PlatformUiTest::appearanceEventsAlternate_data()
{
    // W: beginAppearance(true), D: beginAppearance(false), e: endAppearance
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QStringList>("expected");
    // A screen already appeared gets no second appearance; a disappearance begun during an
    // appearance gives the full appear then disappear events; a disappearance of a screen never
    // shown, an end without a begin and a second end each log nothing.
    QTest::newRow("appear twice") << "WeWe" << appear("s");
    QTest::newRow("disappear while appearing") << "WDe" << appear("s") + disappear("s");
    QTest::newRow("disappear before appearing") << "DeWe" << appear("s");
    QTest::newRow("stray end") << "eWee" << appear("s");
}

void PlatformUiTest::appearanceEventsAlternate()
{
    QFETCH(QString, calls);
    QFETCH(QStringList, expected);
    Screen screen("s", &m_log);
    for (QChar c : calls) {
        if (c == 'W')
            screen.beginAppearance(true, false);
        else if (c == 'D')
            screen.beginAppearance(false, false);
        else
            screen.endAppearance(false);
    }
    QCOMPARE(m_log, expected);
}

void PlatformUiTest::pushGivesAppearanceEvents()
{
    Surface* surface = makeSurface();
    auto* root = new Screen("root", &m_log);
    auto* navigation = new NavigationController(root);
    surface->setRootViewController(navigation);
    // Setting the root on a shown surface makes the root appear at once.
    QCOMPARE(m_log, appear("root"));

    m_log.clear();
    auto* next = new Screen("next", &m_log);
    navigation->pushViewController(next, true);
    QCOMPARE(m_log, swap("root", "next"));
    // The pushed screen reports the navigation controller that holds it.
    QCOMPARE(next->navigationController(), navigation);
    QCOMPARE(navigation->topViewController(), next);
    QVERIFY(next->view()->isVisible());
    QVERIFY(!root->view()->isVisible());

    // Pushing what is already on the stack changes nothing.
    m_log.clear();
    navigation->pushViewController(root, false);
    QCOMPARE(m_log, QStringList());
    QCOMPARE(navigation->viewControllers().size(), 2);
}

void PlatformUiTest::pushOffScreenWaitsForTheSurface()
{
    Surface* surface = makeSurface(false);
    auto* navigation = new NavigationController(new Screen("root", &m_log));
    navigation->pushViewController(new Screen("next", &m_log), false);
    surface->setRootViewController(navigation);
    // Nothing appears while the surface is hidden; once shown only the top screen, "next",
    // appears, and "root" beneath it gets no events.
    QCOMPARE(m_log, QStringList());
    surface->show();
    QCOMPARE(m_log, appear("next"));
}

void PlatformUiTest::pops_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QStringList>("deleted");
    // The stack is root, a, b, c: only the top screen and the screen that becomes top get events,
    // screens in between are removed without events, and popping to the screen already on top
    // changes nothing.
    QTest::newRow("pop") << "pop" << swap("c", "b") << QStringList{"root", "a", "b"} << QStringList{"c"};
    QTest::newRow("pop to root") << "popToRoot" << swap("c", "root") << QStringList{"root"}
                                 << QStringList{"a", "b", "c"};
    QTest::newRow("pop to a") << "popToA" << swap("c", "a") << QStringList{"root", "a"} << QStringList{"b", "c"};
    QTest::newRow("pop to the top") << "popToC" << QStringList{} << QStringList{"root", "a", "b", "c"}
                                    << QStringList{};
}

void PlatformUiTest::pops()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, expectedLog);
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, deleted);

    Surface* surface = makeSurface();
    QMap<QString, QPointer<ViewController>> screens;
    screens["root"] = new Screen("root", &m_log);
    auto* navigation = new NavigationController(screens["root"]);
    surface->setRootViewController(navigation);
    for (const char* name : {"a", "b", "c"}) {
        screens[name] = new Screen(name, &m_log);
        navigation->pushViewController(screens[name], false);
    }
    m_log.clear();

    if (operation == "pop")
        QCOMPARE(navigation->popViewController(false), screens["c"].data());
    else if (operation == "popToRoot")
        navigation->popToRootViewController(false);
    else
        navigation->popToViewController(screens[operation.mid(5).toLower()], false);

    QCOMPARE(m_log, expectedLog);
    QStringList stack;
    for (ViewController* c : navigation->viewControllers())
        stack.append(c->title());
    QCOMPARE(stack, remaining);
    ViewController* top = navigation->topViewController();
    QVERIFY(top->view()->isVisible());
    // The bar's title follows the new top screen.
    QCOMPARE(navigation->view()->findChild<NavigationBar*>()->titleLabel()->text(), top->title());

    flushDeletes();
    // A QPointer becomes null once its screen is deleted: the removed screens are gone after the
    // deferred deletes and the others remain.
    for (auto it = screens.cbegin(); it != screens.cend(); ++it)
        QCOMPARE(it.value().isNull(), deleted.contains(it.key()));
}

void PlatformUiTest::navigationBarHiding_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QRect>("contentGeometry");
    // With the bar shown, content starts 64 px down and is 667 - 64 = 603 tall; with the bar
    // hidden it fills the 375 × 667 surface.
    QTest::newRow("bar shown") << false << QRect(0, 64, 375, 667 - 64);
    QTest::newRow("bar hidden") << true << QRect(0, 0, 375, 667);
}

void PlatformUiTest::navigationBarHiding()
{
    QFETCH(bool, hidden);
    QFETCH(QRect, contentGeometry);
    Surface* surface = makeSurface();
    auto* root = new Screen("社保卡", &m_log);
    auto* navigation = new NavigationController(root);
    surface->setRootViewController(navigation);
    navigation->setNavigationBarHidden(hidden);

    QWidget* content = root->view();
    // QTRY_COMPARE retries until the geometry matches, so a layout applied from the event loop has
    // time to settle.
    QTRY_COMPARE(QRect(content->mapTo(surface, QPoint(0, 0)), content->size()), contentGeometry);
    auto* bar = navigation->view()->findChild<NavigationBar*>();
    QCOMPARE(bar->isVisible(), !hidden);
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("社保卡"));
}

void PlatformUiTest::presentAndDismiss_data()
{
    QTest::addColumn<bool>("fromPresented");
    QTest::newRow("dismissed by the presenting screen") << false;
    QTest::newRow("dismissed by the presented screen") << true;
}

void PlatformUiTest::presentAndDismiss()
{
    QFETCH(bool, fromPresented);
    Surface* surface = makeSurface();
    auto* root = new Screen("root", &m_log);
    auto* navigation = new NavigationController(root);
    surface->setRootViewController(navigation);
    m_log.clear();

    auto* modal = new Screen("modal", &m_log);
    root->presentViewController(modal, true, [this] { m_log.append("presented"); });
    // The completion runs after the whole appearance exchange.
    QCOMPARE(m_log, swap("root", "modal") + QStringList{"presented"});
    QCOMPARE(modal->view()->geometry(), surface->rect());
    // The presented view sits one level above the root's level.
    QCOMPARE(surface->levelOf(modal->view()), Surface::RootLevel + 1);
    QVERIFY(modal->view()->isVisible());
    QCOMPARE(navigation->visibleViewController(), modal);

    m_log.clear();
    QPointer<ViewController> watch(modal);
    QPointer<QWidget> modalView(modal->view());
    // Dismissing works from either side: the presenting screen or the presented one.
    ViewController* dismisser = fromPresented ? static_cast<ViewController*>(modal) : root;
    // The completion records whether the presented view is still visible when it runs; "gone" is
    // expected, so the view is hidden before the completion.
    dismisser->dismissViewController(true, [&] { m_log.append(modalView->isVisible() ? "shown" : "gone"); });
    QCOMPARE(m_log, swap("modal", "root") + QStringList{"gone"});
    QVERIFY(!navigation->presentedViewController());
    flushDeletes();
    QVERIFY(!watch && !modalView);
}

void PlatformUiTest::alertAnswersOnce_data()
{
    // Actions: "tap<i>" calls tapButton, "click<i>" clicks the button with the mouse, "esc" presses Escape.
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<int>>("answers");
    // The buttons are indexed with the cancel button first when there is one; only the first
    // answer is emitted, Escape answers 0 when there is a cancel button and does nothing
    // otherwise, and indices outside the buttons are ignored.
    QTest::newRow("tap, then a second tap") << "取消" << QStringList{"tap1", "tap0"} << QList<int>{1};
    QTest::newRow("mouse click") << "取消" << QStringList{"click1", "click0"} << QList<int>{1};
    QTest::newRow("escape twice") << "取消" << QStringList{"esc", "esc", "tap1"} << QList<int>{0};
    QTest::newRow("escape without cancel") << "" << QStringList{"esc", "tap0"} << QList<int>{0};
    QTest::newRow("index out of range") << "取消" << QStringList{"tap2", "tap-1", "tap0"} << QList<int>{0};
}

void PlatformUiTest::alertAnswersOnce()
{
    QFETCH(QString, cancel);
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, answers);

    makeSurface();
    // Held by QPointer so the loop and the final check can see whether the alert has been
    // destroyed.
    QPointer<AlertView> alert = new AlertView("重要提示", "message", cancel, {"确认"});
    QSignalSpy spy(alert.data(), &AlertView::clicked);
    alert->show();
    QCOMPARE(AlertView::visibleAlerts(), QList<AlertView*>{alert});
    const QStringList titles = cancel.isEmpty() ? QStringList{"确认"} : QStringList{cancel, "确认"};
    QCOMPARE(alert->buttonTitles(), titles);

    for (const QString& action : actions) {
        if (!alert)
            break;
        if (action == "esc") {
            QTest::keyClick(alert, Qt::Key_Escape);
            if (cancel.isEmpty())
                QCOMPARE(AlertView::visibleAlerts().size(), 1);  // no cancel button: Escape does nothing
        } else if (action.startsWith("click")) {
            // The buttons are named "alertButton" plus their index, so "click1" targets
            // alertButton1.
            auto* button = alert->findChild<QAbstractButton*>(QStringLiteral("alertButton") + action.mid(5));
            // Only a visible button is clicked, so clicks on an alert that has already answered
            // are skipped.
            if (button && button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
        } else {
            alert->tapButton(action.mid(3).toInt());
        }
    }

    QList<int> got;
    for (const auto& args : spy)
        got.append(args.at(0).toInt());
    QCOMPARE(got, answers);
    // After its answer the alert is no longer listed as visible, and it is gone once the deferred
    // deletes run.
    QVERIFY(AlertView::visibleAlerts().isEmpty());
    flushDeletes();
    QVERIFY(!alert);
}

void PlatformUiTest::escapeReachesTheTopAlert()
{
    Surface* surface = makeSurface();
    surface->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(surface));
    // With no other buttons the cancel button is the only one, at index 0.
    auto* first = new AlertView("", "first", "取消", {});
    auto* second = new AlertView("", "second", "取消", {});
    QSignalSpy firstSpy(first, &AlertView::clicked);
    QSignalSpy secondSpy(second, &AlertView::clicked);
    first->show();
    second->show();
    // The alert shown last takes the focus.
    QVERIFY(second->hasFocus());

    // Escape is sent to the window and reaches the top alert, which answers and closes; the focus
    // then moves to the alert beneath, which answers the second Escape with 0.
    QTest::keyClick(surface->windowHandle(), Qt::Key_Escape);
    QCOMPARE(secondSpy.size(), 1);
    QCOMPARE(firstSpy.size(), 0);
    QCOMPARE(AlertView::visibleAlerts(), QList<AlertView*>{first});
    QTRY_VERIFY(first->hasFocus());
    QTest::keyClick(surface->windowHandle(), Qt::Key_Escape);
    QCOMPARE(firstSpy.size(), 1);
    QCOMPARE(firstSpy.at(0).at(0).toInt(), 0);
}

void PlatformUiTest::alertScreenshot()
{
    Surface* surface = makeSurface();
    auto* root = new Screen("社保卡", &m_log);
    surface->setRootViewController(new NavigationController(root));
    auto* label = new QLabel("养老保险账户", root->view());
    label->move(20, 20);
    label->show();
    auto* alert = new AlertView("重要提示", "该社保号尚未注册，是否立即注册？注册后即可使用全部功能。", "取消", {"确认"});
    alert->show();
    // The alert is placed on the alert layer, above the navigation content, before the screenshot
    // is saved.
    QCOMPARE(surface->levelOf(alert), int(Surface::AlertLevel));
    QVERIFY(saveScreenshot(surface, "platform_alert"));
}

void PlatformUiTest::centredLines_data()
{
    QTest::addColumn<QString>("text");
    // The line width is the advance of this text at 15 px, so the tests do not depend on the
    // font's actual glyph widths.
    QTest::addColumn<QString>("fits");  // a text exactly as wide as a line
    QTest::addColumn<QStringList>("lines");

    const QString thirteen = QStringLiteral("一二三四五六七八九十一二三");
    QTest::newRow("after the comma, not before the last character")
        << "手机号长度为11位，请仔细检查" << thirteen << QStringList{"手机号长度为11位，", "请仔细检查"};
    QTest::newRow("after the comma, the halves uneven") << "验证码发送成功，请注意查收！" << thirteen
                                                         << QStringList{"验证码发送成功，", "请注意查收！"};
    QTest::newRow("no punctuation: even halves, no word's end alone")
        << "该手机号与注册时的手机号不一样！" << thirteen << QStringList{"该手机号与注册时", "的手机号不一样！"};
    QTest::newRow("one character after the comma would be alone")
        << "请选择缴费档次后再试一下，好" << thirteen << QStringList{"请选择缴费档次", "后再试一下，好"};
    QTest::newRow("fits one line") << "登录中..." << thirteen << QStringList{"登录中..."};
    QTest::newRow("line breaks kept") << "找不到此身份信息:\n姓名：张三" << thirteen
                                      << QStringList{"找不到此身份信息:", "姓名：张三"};
    // Breaking lines one at a time would put "aaaa bbbb cccc" on the first line; the lines are
    // evened out instead: "aaaa bbbb" and "cccc dddd".
    QTest::newRow("words kept whole, lines even") << "aaaa bbbb cccc dddd" << "aaaa bbbb cccc"
                                                  << QStringList{"aaaa bbbb", "cccc dddd"};
    // Twenty digits with a line ten digits wide are cut into two lines of ten.
    QTest::newRow("a word longer than a line is cut") << "12345678901234567890" << "1234567890"
                                                      << QStringList{"1234567890", "1234567890"};
    QTest::newRow("trailing blanks dropped") << "请稍候   " << thirteen << QStringList{"请稍候"};
}

void PlatformUiTest::centredLines()
{
    QFETCH(QString, text);
    QFETCH(QString, fits);
    QFETCH(QStringList, lines);
    QFont font = QApplication::font();
    font.setPixelSize(15);
    const qreal width = QFontMetricsF(font).horizontalAdvance(fits);
    QCOMPARE(LineBreaking::centredLines(text, font, width), lines);
}

void PlatformUiTest::centredLinesOfAMegabyte_data()
{
    QTest::addColumn<QString>("line");  // repeated, and exactly as wide as a line

    QTest::newRow("Chinese") << QStringLiteral("该人员信息有误，请核对后再试。");
    QTest::newRow("words") << QStringLiteral("Refused: see the notice. ");
}

// Line breaking follows the length of the text: a megabyte is broken without running out of time or
// memory, and as well as a sentence.
void PlatformUiTest::centredLinesOfAMegabyte()
{
    QFETCH(QString, line);
    QFont font = QApplication::font();
    font.setPixelSize(15);
    // The width is that of the trimmed line, so the trailing blank of the "words" row takes no
    // space, and each expected line is trimmed as well.
    const qreal width = QFontMetricsF(font).horizontalAdvance(line.trimmed());
    // About a megabyte of UTF-16 units: the Chinese line has 15 characters, so 1048576 / 15 gives
    // 69905 repeats.
    const qsizetype count = (1 << 20) / line.size();
    QCOMPARE(LineBreaking::centredLines(line.repeated(count), font, width), QStringList(count, line.trimmed()));
}

// Pieces without width all fit one line, and a megabyte of them is broken as quickly as words.
void PlatformUiTest::centredLinesOfInvisiblePieces()
{
    // The pair repeated 2^19 times makes 2^20 UTF-16 units.
    const QString text = QStringLiteral("\u200B\u00AD").repeated(1 << 19);  // zero-width space, soft hyphen
    QFont font = QApplication::font();
    font.setPixelSize(15);
    // Joining the lines gives back the text, so nothing is dropped or added by the break.
    QCOMPARE(LineBreaking::centredLines(text, font, 200).join(QString()), text);
}

void PlatformUiTest::alertMessageLines()
{
    makeSurface();
    auto* alert = new AlertView("", "您的账户登录已过期，您需要重新登录后才能继续办理业务！", "确认", {});
    alert->show();
    QStringList shown;
    for (QLabel* label : alert->findChildren<QLabel*>())
        shown.append(label->text());
    // With an empty title the alert has a single label, holding the centred lines joined with a
    // line break, split after the comma.
    QCOMPARE(shown, QStringList{"您的账户登录已过期，\n您需要重新登录后才能继续办理业务！"});
}

void PlatformUiTest::tabFollowsLayout()
{
    // Tab order follows the place on screen, top to bottom and left to right, not the order of
    // creation or parents; hidden, disabled and no-focus widgets are skipped, and the walk wraps
    // around.
    QWidget* view = activeFormView();
    QVERIFY(view);
    // Made bottom first, and the top row's right field before its left one in a row of its own.
    lineEdit("bottom", QRect(20, 300, 300, 40), view);
    auto* row = new QWidget(view);
    row->setGeometry(0, 100, 375, 50);
    row->show();
    lineEdit("right", QRect(200, 0, 150, 40), row);
    lineEdit("hidden", QRect(20, 200, 300, 40), view)->hide();
    lineEdit("disabled", QRect(20, 250, 300, 40), view)->setEnabled(false);
    // Made without a parent and so not shown by lineEdit, until it is re-parented below.
    auto* left = lineEdit("left", QRect(20, 5, 150, 40), nullptr);
    left->setParent(row);  // re-parented last, as a table's header is
    left->show();
    auto* button = new QPushButton("no focus", view);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(20, 200, 100, 40);
    button->show();

    left->setFocus();
    // From "left", forward goes to right, bottom, wraps to left, then right; backward from that
    // "right" goes to left, bottom, right.
    QCOMPARE(AppHarness::tabWalk(4), (QStringList{"right", "bottom", "left", "right"}));
    QCOMPARE(AppHarness::tabWalk(3, true), (QStringList{"left", "bottom", "right"}));
}

// A form whose fields were made in another order than they stand, one under the other.
void PlatformUiTest::tabFollowsAColumnMadeOutOfOrder()
{
    QWidget* view = activeFormView();
    QVERIFY(view);
    // By their y, the column reads name (20), number (120), phone (220), address (320), which is
    // the walk expected from "name".
    lineEdit("phone", QRect(20, 220, 335, 40), view);
    QLineEdit* name = lineEdit("name", QRect(20, 20, 335, 40), view);
    lineEdit("address", QRect(20, 320, 335, 40), view);
    lineEdit("number", QRect(20, 120, 335, 40), view);

    name->setFocus();
    QCOMPARE(AppHarness::tabWalk(4), (QStringList{"number", "phone", "address", "name"}));
    QCOMPARE(AppHarness::tabWalk(2, true), (QStringList{"address", "phone"}));
}

void PlatformUiTest::focusWhenItsHolderGoesAway_data()
{
    QTest::addColumn<QString>("road");
    // With two alerts, answering the top one gives the focus to the one beneath; after a pop or a
    // dismiss no widget is expected to hold the focus.
    QTest::addColumn<QString>("holderAfter");  // "" for none

    QTest::newRow("an alert answered gives it back") << "alert" << "field";
    QTest::newRow("an alert over an alert gives it to that one") << "two alerts" << "alertView";
    QTest::newRow("a pushed screen popped again") << "push" << "";
    QTest::newRow("a presented screen dismissed") << "present" << "";
}

void PlatformUiTest::focusWhenItsHolderGoesAway()
{
    QFETCH(QString, road);
    QFETCH(QString, holderAfter);
    Surface* surface = makeSurface();
    auto* root = new Screen("form", &m_log);
    auto* navigation = new NavigationController(root);
    surface->setRootViewController(navigation);
    surface->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(surface));
    auto* field = new QLineEdit("abcdef", root->view());
    field->setObjectName("field");
    field->setGeometry(20, 20, 300, 40);
    auto* button = new QPushButton("next", root->view());
    button->setObjectName("button");
    button->setGeometry(20, 100, 300, 40);
    field->show();
    button->show();
    // A mouse reason keeps the line edit from selecting its text as it does on a Tab focus, so the
    // selection check at the end means something.
    field->setFocus(Qt::MouseFocusReason);
    // The cursor is put inside the text so the test can check that it is kept when the focus comes
    // back.
    field->setCursorPosition(3);

    if (road == "alert" || road == "two alerts") {
        auto* first = new AlertView("", "first", "取消", {});
        first->show();
        if (road == "two alerts") {
            auto* second = new AlertView("", "second", "取消", {});
            second->show();
            second->tapButton(0);
        } else {
            // Tab stays inside the alert.
            QTest::keyClick(first, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), first);
            first->tapButton(0);
        }
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), button);
        auto* next = new Screen("next", &m_log);
        auto* nextField = new QLineEdit(next->view());
        if (road == "push") {
            navigation->pushViewController(next, false);
            nextField->setFocus();
            navigation->popViewController(false);
        } else {
            navigation->presentViewController(next, false);
            nextField->setFocus();
            next->dismissViewController(false);
        }
    }
    flushDeletes();
    QWidget* holder = QApplication::focusWidget();
    QCOMPARE(holder ? holder->objectName() : QString(), holderAfter);
    // The field takes the focus back as it had it: its text is not selected for replacing.
    QVERIFY(!field->hasSelectedText());
    if (holderAfter == "field")
        QCOMPARE(field->cursorPosition(), 3);
}

void PlatformUiTest::hudKeepsMinimumDisplayTime()
{
    Surface* surface = makeSurface();
    ProgressHud::showWithStatus("登录中...", nullptr);
    auto* widget = surface->findChild<QWidget*>("progressHud");
    QVERIFY(widget && widget->isVisible());
    QCOMPARE(surface->levelOf(widget), int(Surface::HudLevel));

    // Shown at 0 and dismissed at 300: still shown at 300 + 699 = 999, hidden at 1000, so it is
    // kept for at least 1000 ms.
    Scheduler::advance(300);
    ProgressHud::dismissAll();
    QVERIFY(ProgressHud::isVisible());
    Scheduler::advance(699);
    QCOMPARE(ProgressHud::text(), QStringLiteral("登录中..."));
    Scheduler::advance(1);
    QVERIFY(!ProgressHud::isVisible());
    QCOMPARE(ProgressHud::style(), ProgressHud::Style::None);
    QVERIFY(!widget->isVisible());

    // Once the minimum has passed, a dismiss is immediate.
    ProgressHud::show(nullptr);
    Scheduler::advance(1000);
    ProgressHud::dismissAll();
    QVERIFY(!ProgressHud::isVisible());
}

void PlatformUiTest::hudTextsDismissThemselves_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shownFor");
    // A four-character success text stays for the minimum of 1000 ms, a 20-character error for
    // 1700 ms, and a 200-character info text for the cap of 5000 ms.
    QTest::newRow("short success: the minimum") << int(ProgressHud::Style::Success) << "上传成功" << 1000;
    QTest::newRow("longer error") << int(ProgressHud::Style::Error) << QString(20, QChar(0x7F51)) << 1700;
    QTest::newRow("long info: capped") << int(ProgressHud::Style::Info) << QString(200, 'x') << 5000;
}

void PlatformUiTest::hudTextsDismissThemselves()
{
    QFETCH(int, style);
    QFETCH(QString, text);
    QFETCH(int, shownFor);
    makeSurface();
    switch (ProgressHud::Style(style)) {
    case ProgressHud::Style::Success: ProgressHud::showSuccessWithStatus(text); break;
    case ProgressHud::Style::Error: ProgressHud::showErrorWithStatus(text); break;
    default: ProgressHud::showInfoWithStatus(text); break;
    }
    QCOMPARE(int(ProgressHud::style()), style);
    const QString shown = ProgressHud::text();
    // The shown text may be cut; dropping its last character, the ellipsis when it was cut, gives
    // text that must start the original either way.
    QVERIFY(text.startsWith(shown.chopped(1)));
    // Visible 1 ms before shownFor and hidden exactly at it.
    Scheduler::advance(shownFor - 1);
    QVERIFY(ProgressHud::isVisible());
    Scheduler::advance(1);
    QVERIFY(!ProgressHud::isVisible());
    const QList<QPair<ProgressHud::Style, QString>> expected{{ProgressHud::Style(style), shown}};
    // The history records the style and the text as shown, not the original.
    QCOMPARE(ProgressHud::history(), expected);
}

void PlatformUiTest::shownTextsAreBounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QChar ellipsis(0x2026);
    const QString smile = QStringLiteral("\U0001F600");  // one character, two UTF-16 units
    QTest::newRow("short") << QStringLiteral("用户名或密码错误！") << QStringLiteral("用户名或密码错误！");
    // The bound is 200 characters; a longer text keeps its first 200 and gets U+2026 appended.
    QTest::newRow("exactly the bound") << QString(200, QChar(0x7F51)) << QString(200, QChar(0x7F51));
    QTest::newRow("one over") << QString(201, QChar(0x7F51)) << QString(200, QChar(0x7F51)) + ellipsis;
    QTest::newRow("a megabyte") << QString(1 << 20, QChar(0x7F51)) << QString(200, QChar(0x7F51)) + ellipsis;
    QTest::newRow("one long word") << QString(5000, 'x') << QString(200, 'x') + ellipsis;
    // A line break counts as a character: 400 pairs of "错\n" make 800, cut after 100 pairs, which
    // is 200.
    QTest::newRow("many short lines") << QStringLiteral("错\n").repeated(400) << QStringLiteral("错\n").repeated(100) + ellipsis;
    // 199 letters and one emoji make 200 characters, so the cut falls after the emoji, and its two
    // UTF-16 units are kept together.
    QTest::newRow("a pair at the cut kept whole")
        << QString(199, 'a') + smile + QStringLiteral("bc") << QString(199, 'a') + smile + ellipsis;
    QTest::newRow("a pair is one character") << smile.repeated(300) << smile.repeated(200) + ellipsis;
}

// A text from the service can be of any size: alerts and the progress display show its start.
void PlatformUiTest::shownTextsAreBounded()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    makeSurface();
    ProgressHud::showErrorWithStatus(text);
    // The progress display and the alert's title and message are all cut the same way.
    QCOMPARE(ProgressHud::text(), shown);
    // An error text dismisses itself within the 5000 ms cap.
    Scheduler::advance(5000);
    QVERIFY(!ProgressHud::isVisible());

    auto* alert = new AlertView(text, text, QStringLiteral("确认"), {});
    alert->show();
    QCOMPARE(alert->title(), shown);
    QCOMPARE(alert->message(), shown);
}

void PlatformUiTest::hudNewShowOutlivesPendingDismiss_data()
{
    QTest::addColumn<bool>("selfDismissing");
    QTest::newRow("after an early dismiss") << false;
    QTest::newRow("after a success text") << true;
}

void PlatformUiTest::hudNewShowOutlivesPendingDismiss()
{
    QFETCH(bool, selfDismissing);
    makeSurface();
    if (selfDismissing) {
        ProgressHud::showSuccessWithStatus("登录成功！");
    } else {
        ProgressHud::showWithStatus("正在上传...", nullptr);
        // Shown at 0 and dismissed at 200: the dismiss waits for the minimum at 1000, and the new
        // show at 500 must survive it.
        Scheduler::advance(200);
        ProgressHud::dismissAll();
    }
    Scheduler::advance(300);
    ProgressHud::showWithStatus("请求数据中，请等待！", nullptr);
    Scheduler::advance(10000);
    // Ten seconds later the new status is still shown, and the history holds both texts.
    QVERIFY(ProgressHud::isVisible());
    QCOMPARE(ProgressHud::text(), QStringLiteral("请求数据中，请等待！"));
    QCOMPARE(ProgressHud::history().size(), 2);
}

void PlatformUiTest::hudWithoutSurface()
{
    // cleanup of the previous test removed its surface, so none exists here.
    QVERIFY(!Surface::current());
    ProgressHud::showErrorWithStatus("网络连接已中断!");
    // With no surface, the display still keeps its visibility and timing.
    QVERIFY(ProgressHud::isVisible());
    Scheduler::advance(5000);
    QVERIFY(!ProgressHud::isVisible());

    // A surface made later shows the next text.
    Surface* surface = makeSurface();
    ProgressHud::showInfoWithStatus("暂无申办业务");
    auto* widget = surface->findChild<QWidget*>("progressHud");
    QVERIFY(widget && widget->isVisible());
}

void PlatformUiTest::hudHistoryStaysBounded()
{
    // The history runs in the app too: a long session must not keep every text it showed.
    for (int i = 0; i < 1000; ++i)
        ProgressHud::showInfoWithStatus(QString::number(i));
    const QList<QPair<ProgressHud::Style, QString>> history = ProgressHud::history();
    // After 1000 shows the history holds at most 100 entries, and the newest is last.
    QVERIFY2(history.size() <= 100, qPrintable(QString::number(history.size())));
    QCOMPARE(history.last(), qMakePair(ProgressHud::Style::Info, QStringLiteral("999")));
}

void PlatformUiTest::guardedButtonDoubleClick_data()
{
    QTest::addColumn<bool>("lastReleaseReaches");  // false: released outside the button
    QTest::newRow("released on the button") << true;
    QTest::newRow("released outside it") << false;
}

// A double click is one click, and the click after it is a click of its own.
void PlatformUiTest::guardedButtonDoubleClick()
{
    QFETCH(bool, lastReleaseReaches);
    QPushButton button(QStringLiteral("登 录"));
    button.resize(120, 44);
    button.show();
    // Applied to an ordinary QPushButton before the clicks are sent.
    RequestButton::guard(&button);
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    const QPoint centre = button.rect().center();

    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(&button, Qt::LeftButton, Qt::NoModifier, centre);
    if (lastReleaseReaches)
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, centre);
    // The single click and the double click together count as one, and the button is not left
    // pressed whether or not the last release lands on it.
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!button.isDown());

    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, centre);
    // A later press and release count as a click of their own.
    QCOMPARE(clicks.count(), 2);
}

void PlatformUiTest::scaledImageReadOnFirstPaint()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.png"));
    QImage large(750, 1334, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    // The file is 750 × 1334, twice the size of the view that shows it.
    QVERIFY(large.save(file));

    QWidget host;
    host.resize(375, 667);
    auto* page = new ScaledImageView(file, &host);
    page->setGeometry(host.rect());
    // The file is not read when the view is made: no image is held before the first paint.
    QVERIFY(page->shownImage().isNull());

    // Drawn: held at the size shown, not at the file's.
    const QImage drawn = host.grab().toImage();
    // deviceIndependentSize divides by the device pixel ratio, so the size compared is the shown
    // size on any screen density.
    QCOMPARE(page->shownImage().deviceIndependentSize().toSize(), QSize(375, 667));
    QCOMPARE(drawn.pixelColor(200, 300), QColor(Qt::darkCyan));

    page->resize(200, 300);
    host.grab();
    // After a resize and a repaint the held image is rescaled to the new size.
    QCOMPARE(page->shownImage().deviceIndependentSize().toSize(), QSize(200, 300));
}

QTEST_MAIN(PlatformUiTest)
#include "tst_platform_ui.moc"
