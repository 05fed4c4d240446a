/*
 * Tests the floating voice-guidance button. A Shell controller hosts a FloatingViewController the
 * way the tab shell does, on a Surface the size of a phone, and the manual Scheduler clock set up
 * by TestEnvironment is advanced by hand to fire the one-second show delay and the snap animation.
 * Pointer helpers take surface coordinates and map them onto the button wherever its window has
 * moved. Each test builds a shell, takes the button once the delay has passed, and then checks
 * geometry, the stored guidance setting, the audio events the recorder caught, or how many float
 * windows remain after the shell is replaced.
 */
#include "app/SessionKeys.h"
#include "platform/AudioClipPlayer.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "support/ScreenShot.h"
#include "support/TestEnvironment.h"
#include "voice/AudioPlayer.h"
#include "voice/FloatWindow.h"
#include "voice/FloatingViewController.h"
#include "voice/UIDragButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {

// Hosts the floating button's controller the way the tab shell does, with a text field on top.
class Shell : public ViewController {
public:
    // QPointer, so a test sees null once the controller is deleted.
    QPointer<FloatingViewController> floating;
    QPointer<QLineEdit> field;

    void viewDidLoad() override
    {
        field = new QLineEdit(view());
        field->setGeometry(20, 100, 200, 30);
        // The child's view is parented to the shell's view and shown here; the button itself comes
        // later, from the scheduler.
        auto* holder = new FloatingViewController;
        addChildViewController(holder);
        holder->view()->setParent(view());
        holder->view()->show();
        floating = holder;
    }
};

QList<FloatWindow*> floatWindows(Surface* surface)
{
    // Only direct children of the surface count; the tests use this to count the float windows.
    return surface->findChildren<FloatWindow*>(Qt::FindDirectChildrenOnly);
}

QPointF centerOf(const QWidget* widget)
{
    // Uses QRectF so the centre is exact: a 40-wide frame at x 335 gives 355, where QRect's
    // integer centre would give 354.
    return QRectF(widget->geometry()).center();
}

// Pointer positions are given in surface coordinates and delivered to the button wherever its
// window is by then.
QPoint onButton(UIDragButton* button, QPoint surfacePoint)
{
    // Mapped as each event is sent, so a press, a move that shifts the window, and a release all
    // land at the given surface point.
    return button->mapFrom(button->window(), surfacePoint);
}

void press(UIDragButton* button, QPoint at)
{
    QTest::mousePress(button, Qt::LeftButton, {}, onButton(button, at));
}

void moveTo(UIDragButton* button, QPoint at)
{
    QTest::mouseMove(button, onButton(button, at));
}

void release(UIDragButton* button, QPoint at)
{
    QTest::mouseRelease(button, Qt::LeftButton, {}, onButton(button, at));
}

void drag(UIDragButton* button, QPoint from, QPoint to)
{
    press(button, from);
    // One move at the integer midpoint: a drag from (355, 588) to (120, 300) passes (237, 444).
    moveTo(button, QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
    moveTo(button, to);
    release(button, to);
}

} // namespace

class FloatingButtonTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shownAfterOneSecond_data();
    void shownAfterOneSecond();
    void tapToggles_data();
    void tapToggles();
    void tapAfterMovingAbout();
    void dragSnaps_data();
    void dragSnaps();
    void snapAnimates();
    void newShellLeavesOneButton_data();
    void newShellLeavesOneButton();
    void fieldKeepsFocus();
    void orientationConversion_data();
    void orientationConversion();

private:
    // Reuses an existing surface, so a second call replaces the root controller on the same
    // surface.
    Shell* showShell(QSize size = QSize(375, 667));
    UIDragButton* buttonAfterDelay(Shell* shell);

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<Surface> m_surface;
    QList<AudioClipPlayer::Event> m_audio;
};

void FloatingButtonTest::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    m_audio.clear();
    AudioClipPlayer::setRecorder([this](const AudioClipPlayer::Event& event) { m_audio.append(event); });
    AudioPlayer::shareManager()->setMusicType(0);
}

void FloatingButtonTest::cleanup()
{
    // The surface goes first; flushing deferred deletes then removes the controllers and windows
    // queued for deletion before the environment resets.
    m_surface.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AudioClipPlayer::setRecorder({});
    m_environment.reset();
}

Shell* FloatingButtonTest::showShell(QSize size)
{
    if (!m_surface) {
        m_surface = std::make_unique<Surface>(size);
        m_surface->show();
    }
    auto* shell = new Shell;
    m_surface->setRootViewController(shell);
    return shell;
}

UIDragButton* FloatingButtonTest::buttonAfterDelay(Shell* shell)
{
    // The button appears one second after the shell. Returns null when the controller is gone or
    // has no button yet.
    Scheduler::advance(1000);
    if (!shell->floating || !shell->floating->button())
        return nullptr;
    return shell->floating->button();
}

void FloatingButtonTest::shownAfterOneSecond_data()
{
    QTest::addColumn<QSize>("surfaceSize");
    QTest::addColumn<QRect>("frame");

    // Both sizes put the 40 x 40 window at the right edge (375 - 40 = 335, 320 - 40 = 280) and 99
    // above the bottom (667 - 99 = 568).
    QTest::newRow("375 x 667") << QSize(375, 667) << QRect(335, 568, 40, 40);
    QTest::newRow("320 x 568") << QSize(320, 568) << QRect(280, 469, 40, 40);
}

void FloatingButtonTest::shownAfterOneSecond()
{
    QFETCH(QSize, surfaceSize);
    QFETCH(QRect, frame);

    Shell* shell = showShell(surfaceSize);
    FloatingViewController* holder = shell->floating;
    QVERIFY(holder);
    // The holder's own view has no size, so it covers none of the shell.
    QCOMPARE(holder->view()->geometry(), QRect(0, 0, 0, 0));

    // Nothing at 999 ms; the 1 ms more crosses the one-second mark.
    Scheduler::advance(999);
    QVERIFY(floatWindows(m_surface.get()).isEmpty());
    QVERIFY(!holder->button());

    Scheduler::advance(1);
    FloatWindow* window = holder->window();
    QVERIFY(window);
    QCOMPARE(floatWindows(m_surface.get()), QList<FloatWindow*>{window});
    QVERIFY(window->isVisible());
    // The window sits at the surface's floating level, above the shell's content.
    QCOMPARE(m_surface->levelOf(window), int(Surface::FloatingLevel));
    QCOMPARE(window->geometry(), frame);
    QCOMPARE(window->floatFrame(), QRectF(frame));

    UIDragButton* button = holder->button();
    QCOMPARE(button->parentWidget(), window);
    QCOMPARE(button->geometry(), QRect(0, 0, 40, 40));
    QCOMPARE(button->rootView(), shell->view());
    QCOMPARE(button->imageAlpha(), 0.8);
    QVERIFY(saveScreenshot(m_surface.get(), QStringLiteral("floating_button_%1x%2").arg(surfaceSize.width()).arg(surfaceSize.height())));
}

void FloatingButtonTest::tapToggles_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("startsOff");

    // Only exactly "0" starts off; a padded " 0 " counts as on, as in AudioPlayer's reading of the
    // setting.
    QTest::newRow("first start") << QVariant() << false;
    QTest::newRow("off") << QVariant(QStringLiteral("0")) << true;
    QTest::newRow("on") << QVariant(QStringLiteral("1")) << false;
    QTest::newRow("0 with blanks is on") << QVariant(QStringLiteral(" 0 ")) << false;
}

void FloatingButtonTest::tapToggles()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, startsOff);

    if (stored.isValid())
        UserDefaults::standard().setValue(SessionKeys::voiceGuidance, stored);
    // Type 2 plays ss_password, the clip that turning guidance on plays.
    AudioPlayer::shareManager()->setMusicType(2);
    UIDragButton* button = buttonAfterDelay(showShell());
    QVERIFY(button);
    const auto image = [](bool off) { return off ? QStringLiteral("add_rotate") : QStringLiteral("add_button"); };
    QCOMPARE(button->isSelected(), startsOff);
    QCOMPARE(button->imageName(), image(startsOff));

    const QRect before = button->window()->geometry();
    bool off = startsOff;
    // Two taps switch guidance over and back, so each row checks both directions.
    for (int tap = 0; tap < 2; ++tap) {
        m_audio.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        off = !off;
        QCOMPARE(button->isSelected(), off);
        QCOMPARE(button->imageName(), image(off));
        // restart rereads the stored files, so the value must have been written out, not just kept
        // in memory.
        m_environment->restart();
        QCOMPARE(UserDefaults::standard().stringForKey(SessionKeys::voiceGuidance),
                 off ? QStringLiteral("0") : QStringLiteral("1"));
        QVERIFY(!m_audio.isEmpty());
        // Turning off records a single stop; turning on ends with a play of the current screen's
        // clip.
        if (off) {
            QCOMPARE(m_audio.size(), 1);
            QCOMPARE(m_audio.constFirst().kind, AudioClipPlayer::Event::Stop);
            QVERIFY(!AudioClipPlayer::isPlaying());
        } else {
            QCOMPARE(m_audio.constLast().kind, AudioClipPlayer::Event::Play);
            QCOMPARE(m_audio.constLast().resource, QStringLiteral(":/voice/ss_password.mp3"));
        }
    }
    // A tap moves nothing, even after a second of animation.
    Scheduler::advance(1000);
    QCOMPARE(button->window()->geometry(), before);
}

void FloatingButtonTest::tapAfterMovingAbout()
{
    UIDragButton* button = buttonAfterDelay(showShell());
    QVERIFY(button);
    FloatWindow* window = qobject_cast<FloatWindow*>(button->parentWidget());

    // Pressed off the button's centre, dragged away and back: the window ends centred on the pointer.
    const QPoint start(345, 578);
    press(button, start);
    moveTo(button, QPoint(200, 300));
    // While dragged, the window centres on the pointer rather than keeping the press offset.
    QCOMPARE(centerOf(window), QPointF(200, 300));
    moveTo(button, start);
    release(button, start);

    // Ending where it began counts as a tap: guidance turns off and "0" is stored.
    QVERIFY(button->isSelected());
    QCOMPARE(UserDefaults::standard().stringForKey(SessionKeys::voiceGuidance), QStringLiteral("0"));
    Scheduler::advance(1000);
    // Centred on (345, 578), the frame starts at (325, 558); no snap moves it, and a layout pass
    // keeps it there.
    QCOMPARE(window->geometry(), QRect(325, 558, 40, 40));
    window->layoutSubviews();
    QCOMPARE(window->geometry(), QRect(325, 558, 40, 40));
}

void FloatingButtonTest::dragSnaps_data()
{
    QTest::addColumn<QSize>("surfaceSize");
    QTest::addColumn<QPoint>("releasedAt");
    QTest::addColumn<QPointF>("center");

    const QSize phone(375, 667);
    // Centres snap to the nearest edge, 20 inside it, half the window's size (375 - 20 = 355, 667
    // - 20 = 647), with the other coordinate clamped to the same range.
    QTest::newRow("middle goes left") << QSize(320, 568) << QPoint(160, 284) << QPointF(20, 284);
    QTest::newRow("near left") << phone << QPoint(50, 300) << QPointF(20, 300);
    QTest::newRow("near right") << phone << QPoint(340, 300) << QPointF(355, 300);
    QTest::newRow("near top") << phone << QPoint(200, 40) << QPointF(200, 20);
    QTest::newRow("near bottom") << phone << QPoint(200, 640) << QPointF(200, 647);
    // Equal distances go to the side edge: (30, 30) is 30 from both left and top and snaps left.
    QTest::newRow("left and top tie: left") << phone << QPoint(30, 30) << QPointF(20, 30);
    QTest::newRow("right and bottom tie: right") << phone << QPoint(345, 637) << QPointF(355, 637);
    QTest::newRow("beyond left") << phone << QPoint(-50, 300) << QPointF(20, 300);
    QTest::newRow("beyond top") << phone << QPoint(200, -30) << QPointF(200, 20);
    QTest::newRow("beyond right, high") << phone << QPoint(390, 10) << QPointF(355, 20);
    QTest::newRow("beyond the bottom right") << phone << QPoint(400, 700) << QPointF(355, 647);
}

void FloatingButtonTest::dragSnaps()
{
    QFETCH(QSize, surfaceSize);
    QFETCH(QPoint, releasedAt);
    QFETCH(QPointF, center);

    Shell* shell = showShell(surfaceSize);
    UIDragButton* button = buttonAfterDelay(shell);
    QVERIFY(button);
    FloatWindow* window = qobject_cast<FloatWindow*>(button->parentWidget());
    const QPoint start = window->geometry().center() + QPoint(1, 1);

    drag(button, start, releasedAt);
    // 300 ms of the manual clock is enough for the snap to finish.
    Scheduler::advance(300);
    QCOMPARE(centerOf(window), center);
    QCOMPARE(window->size(), QSize(40, 40));
    // A drag is no tap.
    QVERIFY(!button->isSelected());
    // A drag stores no setting, so the key stays absent.
    QVERIFY(!UserDefaults::standard().contains(SessionKeys::voiceGuidance));

    // The snapped place survives the next layout passes.
    window->layoutSubviews();
    QCOMPARE(centerOf(window), center);
    // Hiding and showing again must not put the window back at its first place.
    window->hide();
    window->show();
    QCOMPARE(centerOf(window), center);
}

void FloatingButtonTest::snapAnimates()
{
    UIDragButton* button = buttonAfterDelay(showShell());
    QVERIFY(button);
    FloatWindow* window = qobject_cast<FloatWindow*>(button->parentWidget());

    // From the start centre to (120, 300); the left edge is nearest, so the window snaps towards x
    // 20.
    drag(button, QPoint(355, 588), QPoint(120, 300));
    Scheduler::advance(150);
    const qreal halfway = centerOf(window).x();
    // Half of the 300 ms snap: x lies strictly between the edge and the release point, while y
    // stays at 300.
    QVERIFY2(halfway > 20 && halfway < 120, qPrintable(QString::number(halfway)));
    QCOMPARE(centerOf(window).y(), 300.0);

    // A new press catches the window where it is; the drag from there wins over the old snap.
    press(button, QPoint(int(halfway), 300));
    moveTo(button, QPoint(200, 630));
    release(button, QPoint(200, 630));
    Scheduler::advance(300);
    QCOMPARE(centerOf(window), QPointF(200, 647));
}

void FloatingButtonTest::newShellLeavesOneButton_data()
{
    QTest::addColumn<bool>("oldShellGoneFirst");

    QTest::newRow("old shell still pending deletion") << false;
    QTest::newRow("old shell deleted first") << true;
}

void FloatingButtonTest::newShellLeavesOneButton()
{
    QFETCH(bool, oldShellGoneFirst);

    Shell* first = showShell();
    QVERIFY(buttonAfterDelay(first));
    // QPointer, so the test sees the first shell's window deleted.
    QPointer<FloatWindow> oldWindow = first->floating->window();

    Shell* second = showShell();
    if (oldShellGoneFirst) {
        // Deletes the first shell now, so its window goes before the new button appears.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window went with its controller.
        QVERIFY(oldWindow.isNull());
        QVERIFY(floatWindows(m_surface.get()).isEmpty());
    }
    QVERIFY(buttonAfterDelay(second));
    // In both orders only the new shell's window remains, before and after the old one is deleted.
    QCOMPARE(floatWindows(m_surface.get()), QList<FloatWindow*>{second->floating->window()});

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(oldWindow.isNull());
    QCOMPARE(floatWindows(m_surface.get()), QList<FloatWindow*>{second->floating->window()});
    QVERIFY(second->floating->window()->isVisible());
}

void FloatingButtonTest::fieldKeepsFocus()
{
    Shell* shell = showShell();
    // The surface must be the active window for the field to hold application focus.
    m_surface->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_surface.get()));
    shell->view();
    shell->field->setFocus();
    QCOMPARE(QApplication::focusWidget(), shell->field.data());

    UIDragButton* button = buttonAfterDelay(shell);
    QVERIFY(button);
    // Neither showing the button nor tapping it takes focus from the field.
    QCOMPARE(QApplication::focusWidget(), shell->field.data());

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isSelected());
    QCOMPARE(QApplication::focusWidget(), shell->field.data());
}

void FloatingButtonTest::orientationConversion_data()
{
    QTest::addColumn<UIDragButton::Orientation>("orientation");
    QTest::addColumn<QPointF>("converted");

    // (10, 20) on a 375 x 667 screen.
    QTest::newRow("portrait") << UIDragButton::Orientation::Portrait << QPointF(10, 20);
    QTest::newRow("upside down") << UIDragButton::Orientation::UpsideDown << QPointF(365, 647);
    QTest::newRow("landscape right") << UIDragButton::Orientation::LandscapeRight << QPointF(647, 10);
    QTest::newRow("landscape left") << UIDragButton::Orientation::LandscapeLeft << QPointF(20, 365);
}

void FloatingButtonTest::orientationConversion()
{
    QFETCH(UIDragButton::Orientation, orientation);
    QFETCH(QPointF, converted);

    UIDragButton* button = buttonAfterDelay(showShell());
    QVERIFY(button);
    // Buttons start in portrait, where ConvertDir returns the point unchanged.
    QCOMPARE(button->orientation(), UIDragButton::Orientation::Portrait);
    button->setOrientation(orientation);
    QCOMPARE(button->ConvertDir(QPointF(10, 20)), converted);
}

QTEST_MAIN(FloatingButtonTest)
#include "tst_floating_button.moc"
