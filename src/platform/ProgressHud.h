#pragma once

#include <QColor>
#include <QString>

// The progress and status display: a spinner with an optional status text that stays until replaced
// or dismissed, and info, success and error texts that go by themselves. Whatever it shows stays
// at least the minimum display time. A text shows at most a few lines; text() and history() hold
// what is shown.
class ProgressHud {
public:
    enum class Style { None, Status, Info, Success, Error };

    struct Appearance {
        int minimumDismissTimeMs = 1000;
        QColor foreground = Qt::white;
        QColor background = QColor(0x2B, 0x7D, 0xDA);
    };

    static void configure(const Appearance& appearance);

    static void show();
    static void showWithStatus(const QString& status);
    static void showInfoWithStatus(const QString& text);
    static void showSuccessWithStatus(const QString& text);
    static void showErrorWithStatus(const QString& text);
    static void dismiss();

    // What is on screen now, for tests and screenshots.
    static bool isVisible();
    static Style style();
    static QString text();
    // The texts shown since the last reset (the latest hundred), oldest first, so tests see texts
    // already replaced.
    static QList<QPair<Style, QString>> history();
    static void resetHistory();
};
