/*
 * Builds and drives the whole app for screen tests: the constructor starts the local service,
 * points the app's configuration at it, records played clips and launches the app. Lookups start
 * at the tab shell, follow any presented screens to the navigation controller in front, then
 * search its view for visible widgets by text or object name. Each action that can post events
 * ends with settle(), which runs deferred deletes and queued events. The waitFor helpers instead
 * spin the event loop in real time until the service, the transport or the HUD reaches a state.
 */
#include "support/AppHarness.h"

#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "app/ZNTabBarController.h"
#include "models/ModelMapper.h"
#include "platform/AlertView.h"
#include "platform/AudioClipPlayer.h"
#include "platform/KeyValueStore.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "platform/TextField.h"
#include "platform/TransportActivity.h"
#include "platform/UserDefaults.h"
#include "support/ScreenShot.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonObject>
#include <QApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>

namespace {

// Checks the condition first, so one that already holds returns true without running any events.
// Between checks it runs up to 20 ms of events, and it gives false once more than timeoutMs of
// real time has passed.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Null counts as not shown. Visibility is judged relative to the widget's own window, so a widget
// in a window that is not yet shown still counts; it must also be enabled.
bool isShown(const QWidget* widget)
{
    return widget && widget->isVisibleTo(widget->window()) && widget->isEnabled();
}

} // namespace

AppHarness::AppHarness(QSize screen)
    : m_environment(std::make_unique<TestEnvironment>())
    , m_screen(screen)
{
    // The API base, the image endpoint and the port are only known once the service listens. A
    // failure aborts the whole run through qFatal.
    if (!m_service.listen())
        qFatal("AppHarness: the local service could not listen");
    AppConfig::instance().setApiBase(m_service.apiBase());
    AppConfig::instance().setImageEndpoint(m_service.imageEndpoint());
    AppConfig::instance().setLookupUrl(QStringLiteral("http://127.0.0.1:%1/lookup").arg(m_service.apiPort()));
    AppConfig::instance().setScreenSize(m_screen);
    // Written before launch(), so the app starts with the welcome key already set.
    UserDefaults::standard().setValue(SessionKeys::welcomeShown, QStringLiteral("1"));
    // Keeps only Play events and stores each resource's name without its folder or last extension,
    // so "voice/pay_ok.mp3" is recorded as "pay_ok". The lambda captures this, so the destructor
    // replaces it before the harness goes.
    AudioClipPlayer::setRecorder([this](const AudioClipPlayer::Event& event) {
        if (event.kind == AudioClipPlayer::Event::Play)
            m_clips.append(QFileInfo(event.resource).completeBaseName());
    });
    launch();
}

AppHarness::~AppHarness()
{
    // Alerts and HUDs are cleared and the manual clock is run on before the app is destroyed, so
    // none of them reach the next test.
    for (AlertView* alert : AlertView::visibleAlerts())
        delete alert;
    ProgressHud::dismissAll();
    Scheduler::advance(10000);  // past the HUD's display times, so nothing carries into the next test
    // Destroys the app first; the following settle() runs any deleteLater requests that the
    // teardown posted.
    m_app.reset();
    settle();
    // Silent again, not playing: the environment hands the audio back when the last one goes.
    AudioClipPlayer::setRecorder([](const AudioClipPlayer::Event&) {});
}

void AppHarness::launch()
{
    // application() does the app's start-up. settle() then lets what start-up queued run before a
    // test looks for the shell.
    m_app = std::make_unique<AppDelegate>();
    m_app->application();
    settle();
}

void AppHarness::restart()
{
    // The old app is destroyed and its deferred deletions are run before the environment restarts.
    // The service and the recorded clips are left as they are.
    m_app.reset();
    settle();
    m_environment->restart();
    launch();
}

Surface* AppHarness::surface() const
{
    // Null before launch and while the app is reset.
    return m_app ? m_app->window() : nullptr;
}

ZNTabBarController* AppHarness::shell() const
{
    // Null when there is no surface or its root controller is not a ZNTabBarController.
    return surface() ? qobject_cast<ZNTabBarController*>(surface()->rootViewController()) : nullptr;
}

void AppHarness::logIn(DemoPerson::Role role)
{
    DemoData& data = m_service.data();
    const DemoPerson person = data.person(role);
    const QString token = data.openSession(person.idNumber);
    QJsonObject user = person.user;
    user.insert(QStringLiteral("token"), token);

    // An account kind the person lacks becomes std::nullopt, so its setter gets no account at all
    // rather than one mapped from an empty object.
    auto account = [&](DemoPerson::Account kind) -> std::optional<AccountInfo> {
        if (!person.accounts.contains(kind))
            return std::nullopt;
        return ModelMapper::map<AccountInfo>(person.accounts.value(kind));
    };
    AppDelegate* session = m_app.get();
    session->setToken(token);
    session->setUserInfo(ModelMapper::map<UserEntity>(user));
    session->setAccountInfo(account(DemoPerson::Account::Residents));
    session->setEmploymentAccountInfo(account(DemoPerson::Account::Flexible));
    session->setMedicalAccountInfo(account(DemoPerson::Account::Medical));
    const QJsonObject card = DemoData::cardSummary(person);
    // An empty card summary leaves the card unset instead of mapping an empty object.
    session->setCardInfo(card.isEmpty() ? std::nullopt : ModelMapper::map<SScardInfo>(card));
}

NavigationController* AppHarness::currentNavigation() const
{
    ZNTabBarController* root = shell();
    if (!root)
        return nullptr;
    // The newest modal screen wins: follow the presentation chain from the shell.
    ViewController* presented = root->presentedViewController();
    // If the shell presents A and A presents B, only B is tested. When B is not a navigation
    // controller, the selected tab's controller is returned, not A's.
    while (presented && presented->presentedViewController())
        presented = presented->presentedViewController();
    if (auto* navigation = qobject_cast<NavigationController*>(presented))
        return navigation;
    return qobject_cast<NavigationController*>(root->selectedViewController());
}

ViewController* AppHarness::topScreen() const
{
    NavigationController* navigation = currentNavigation();
    return navigation ? navigation->topViewController() : nullptr;
}

void AppHarness::selectTab(int index)
{
    if (ZNTabBarController* root = shell())
        root->setSelectedIndex(index);
    settle();
}

void AppHarness::push(ViewController* screen)
{
    if (NavigationController* navigation = currentNavigation())
        navigation->pushViewController(screen, false);
    settle();
}

// Looks through every QAbstractButton under the navigation controller's view in findChildren
// order. It returns the first one whose text or object name matches and that is shown; a hidden or
// disabled match is skipped.
QAbstractButton* AppHarness::button(const QString& textOrName) const
{
    NavigationController* navigation = currentNavigation();
    if (!navigation)
        return nullptr;
    const auto buttons = navigation->view()->findChildren<QAbstractButton*>();
    for (QAbstractButton* candidate : buttons) {
        if ((candidate->text() == textOrName || candidate->objectName() == textOrName) && isShown(candidate))
            return candidate;
    }
    return nullptr;
}

void AppHarness::click(const QString& textOrName, std::source_location caller)
{
    QAbstractButton* target = button(textOrName);
    // With the default argument, caller holds the file and line of the test's call, so the failure
    // is reported there rather than here.
    if (!target) {
        const QByteArray message = "AppHarness::click: no visible button \"" + textOrName.toUtf8() + '"';
        QTest::qFail(message.constData(), caller.file_name(), static_cast<int>(caller.line()));
        return;
    }
    clickWidget(target);
}

void AppHarness::clickWidget(QWidget* widget)
{
    if (!widget)
        return;
    // Clicks at the widget's centre in its own coordinates.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    settle();
}

void AppHarness::doubleClickWidget(QWidget* target, const std::function<void()>& betweenClicks)
{
    // QPointer becomes null if the first click or betweenClicks deletes the widget; the second
    // press is then skipped.
    QPointer<QWidget> widget(target);
    if (!widget)
        return;
    const QPoint centre = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
    settle();
    betweenClicks();
    if (!widget)
        return;
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, centre);
    settle();
}

TextField* AppHarness::textField(const QString& objectNameOrPlaceholder) const
{
    NavigationController* navigation = currentNavigation();
    if (!navigation)
        return nullptr;
    const auto fields = navigation->view()->findChildren<TextField*>();
    for (TextField* field : fields) {
        if ((field->objectName() == objectNameOrPlaceholder || field->placeholderText() == objectNameOrPlaceholder)
            && isShown(field))
            return field;
    }
    return nullptr;
}

void AppHarness::type(TextField* field, const QString& text)
{
    if (!field)
        return;
    // Focus comes first so the key events reach the field; each character is then sent as its own
    // key press and release.
    field->setFocus();
    QTest::keyClicks(field, text);
    settle();
}

void AppHarness::commitText(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    widget->setFocus();
    // A single input-method event carries the whole string as committed text, so the widget gets
    // it in one insertion rather than key by key.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
    settle();
}

QStringList AppHarness::tabWalk(int presses, bool backwards)
{
    QStringList holders;
    for (int i = 0; i < presses; ++i) {
        // Tab goes to the focused widget or, when there is none, to the active window. With
        // neither, the walk stops, so the list can be shorter than presses.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!target)
            break;
        QTest::keyClick(target, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        settle();
        // For example, three presses from the name field could give ["idNumber", "phone", ""],
        // with "" for a holder without an object name or no focus.
        holders.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return holders;
}

bool AppHarness::waitForRequest(const QString& path, int count, int timeoutMs)
{
    // Counts every request to the path since the service started, so callers wanting a new one
    // pass their earlier count plus one.
    return waitFor([&] { return m_service.requestCount(path) >= count; }, timeoutMs);
}

bool AppHarness::waitForIdle(int timeoutMs)
{
    return waitFor(
        [] {
            // Settling inside each check lets the handling queued by answers run before idleness
            // is read.
            settle();
            return TransportActivity::shared().isIdle();
        },
        timeoutMs);
}

bool AppHarness::waitForHud(const QString& text, int timeoutMs)
{
    return waitFor(
        [&] {
            const auto shown = ProgressHud::history();
            // Matches against the whole history since the last reset, including HUDs already
            // dismissed; each entry's second member is its text.
            return std::any_of(shown.begin(), shown.end(), [&](const auto& entry) { return entry.second == text; });
        },
        timeoutMs);
}

void AppHarness::advance(int milliseconds)
{
    // Settles before the jump so already queued events run at the old time, and after it so timers
    // fired by the jump are handled.
    settle();
    Scheduler::advance(milliseconds);
    settle();
}

void AppHarness::settle()
{
    // Three rounds, because handling or deleting one event can post more. DeferredDelete is sent
    // explicitly because processEvents() alone does not run deleteLater() requests.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

AlertView* AppHarness::alert() const
{
    const auto alerts = AlertView::visibleAlerts();
    // The last of the visible alerts is taken as the newest.
    return alerts.isEmpty() ? nullptr : alerts.constLast();
}

QStringList AppHarness::playedClips() const
{
    return m_clips;
}

bool AppHarness::screenshot(const QString& name) const
{
    // Settles first so pending layout and paint work shows in the picture.
    settle();
    return saveScreenshot(surface(), name);
}
