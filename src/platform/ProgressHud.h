#pragma once

#include <QColor>
#include <QString>

class ViewController;

// The progress and status display: a spinner with an optional status text that stays until replaced
// or dismissed, and info, success and error texts that go by themselves. Whatever it shows stays
// at least the minimum display time. A text shows bounded (DisplayText); text() and history() hold
// what is shown.
//
// A screen shows the display for itself, and it shows while the user is on that screen's road (the
// screen, or screens that its answers opened over it): it goes the moment the screen it shows over
// stops showing (popped, covered by the user, its tab left, destroyed), and a dismiss by one screen
// never ends another's. A text moves on with its road: over the screen the road pushes next, as
// over the screen a road's pop reveals. What a screen asks while it does not show waits for it: a
// spinner as long as its request runs, so it comes back when the screen does; a text only within
// the same turn of the event loop, for a screen being revealed right now. A late answer for a
// screen the user left shows nothing.
class ProgressHud {
public:
    enum class Style { None, Status, Info, Success, Error };

    struct Appearance {
        int minimumDismissTimeMs = 1000;
        QColor foreground = Qt::white;
        QColor background = QColor(0x2B, 0x7D, 0xDA);
    };

    static void configure(const Appearance& appearance);

    static void show(ViewController* owner);
    static void showWithStatus(const QString& status, ViewController* owner);
    static void showInfoWithStatus(const QString& text, ViewController* owner);
    static void showSuccessWithStatus(const QString& text, ViewController* owner);
    static void showErrorWithStatus(const QString& text, ViewController* owner);
    // Ends what the owner shows (after its minimum time); whatever another screen shows stays. A null
    // owner ends a display that belongs to no screen.
    static void dismiss(ViewController* owner);
    // A road takes `from` off and reveals `to`: what `from` shows now goes on over `to`.
    static void handOver(ViewController* from, ViewController* to);

    // For what belongs to no screen: the app's own texts and resets.
    static void showInfoWithStatus(const QString& text);
    static void showSuccessWithStatus(const QString& text);
    static void showErrorWithStatus(const QString& text);
    static void dismissAll();

    // What is on screen now, for tests and screenshots.
    static bool isVisible();
    static Style style();
    static QString text();
    // The texts shown since the last reset (the latest hundred), oldest first, so tests see texts
    // already replaced.
    static QList<QPair<Style, QString>> history();
    static void resetHistory();
};
