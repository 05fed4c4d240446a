#pragma once

#include "DemoData.h"
#include "DevService.h"
#include "support/TestEnvironment.h"

#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <source_location>

class AlertView;
class AppDelegate;
class NavigationController;
class QAbstractButton;
class QWidget;
class Surface;
class TextField;
class ViewController;
class ZNTabBarController;

// The whole app against an in-process local service: a clean data folder, the manual clock, the
// audio recorder, the service on a free port, and the launched app with its tab shell as root.
// Screen tests drive the real widgets through it.
class AppHarness {
public:
    explicit AppHarness(QSize screen = QSize(375, 667));
    ~AppHarness();

    DevService& service() { return m_service; }
    TestEnvironment& environment() { return *m_environment; }
    AppDelegate* app() const { return m_app.get(); }
    Surface* surface() const;
    ZNTabBarController* shell() const;

    // Logs a demo person in through the service, as the password screen would leave the session.
    void logIn(DemoPerson::Role role);
    // Quits and starts again over the same data folder and service.
    void restart();

    // The navigation controller the user sees: a presented one, else the selected tab's.
    NavigationController* currentNavigation() const;
    ViewController* topScreen() const;
    template<class T>
    T* topScreenAs() const { return qobject_cast<T*>(topScreen()); }
    void selectTab(int index);
    void push(ViewController* screen);

    // A visible button of the top screen (its view and its navigation bar items), found by its text
    // or its object name; null when there is none.
    QAbstractButton* button(const QString& textOrName) const;
    // Clicks that button; fails the running test when there is none.
    void click(const QString& textOrName, std::source_location caller = std::source_location::current());
    static void clickWidget(QWidget* widget);
    // A person's double click on the widget: a click, then `betweenClicks` (where an answer that
    // comes at once is handled), then the second press, which arrives as a double click, and its
    // release.
    static void doubleClickWidget(QWidget* widget, const std::function<void()>& betweenClicks);
    TextField* textField(const QString& objectNameOrPlaceholder) const;
    static void type(TextField* field, const QString& text);
    // Text as an input method commits it (Chinese is typed so).
    static void commitText(QWidget* widget, const QString& text);
    // Presses Tab (Shift+Tab backwards) that many times where the keyboard focus is, and answers
    // the object names of the widgets that held it after each press ("" for none).
    static QStringList tabWalk(int presses, bool backwards = false);

    // Waits with the event loop (real time, for the network) until the service has received the
    // request that many times.
    bool waitForRequest(const QString& path, int count = 1, int timeoutMs = 5000);
    // Waits until the transport is idle: every request the app started has been answered or has
    // failed, and what the answers queued has run. A check that nothing was sent (no request, no
    // push) comes after this, never after a fixed settle.
    bool waitForIdle(int timeoutMs = 10000);
    // Waits until the HUD has shown the text (at any time since the last reset).
    bool waitForHud(const QString& text, int timeoutMs = 5000);
    // Moves the manual clock on, letting the event loop run.
    void advance(int milliseconds);
    // Lets queued events (deleteLater, queued signals) run.
    static void settle();

    AlertView* alert() const;  // the newest alert on screen, or null
    QStringList playedClips() const;  // voice clips played, oldest first
    bool screenshot(const QString& name) const;

private:
    void launch();

    std::unique_ptr<TestEnvironment> m_environment;
    DevService m_service;
    std::unique_ptr<AppDelegate> m_app;
    QSize m_screen;
    QStringList m_clips;
};
