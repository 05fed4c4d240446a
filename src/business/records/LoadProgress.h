#pragma once

#include <QString>

class RecordsAnswer;
class ViewController;

// The progress display of a screen's loads that run together: it shows when they start and goes
// when the last answer is in, or then gives way to the first failure's text.
class LoadProgress {
public:
    // The screen the display is shown for.
    explicit LoadProgress(ViewController* screen)
        : m_screen(screen)
    {
    }

    void begin(int requests);
    void finish(const RecordsAnswer& answer);
    bool isRunning() const { return m_outstanding > 0; }

private:
    ViewController* m_screen;
    int m_outstanding = 0;
    QString m_failureText;
};
