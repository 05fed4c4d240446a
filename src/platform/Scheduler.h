#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;

// A repeating timer made by Scheduler::every; it lives as a child of its context.
class RepeatingTimer : public QObject {
    Q_OBJECT
public:
    explicit RepeatingTimer(QObject* context);
    void stop();
    bool isActive() const { return m_active; }

private:
    friend class Scheduler;
    bool m_active = true;
    QTimer* m_timer = nullptr;
};

// Delayed and repeating work on the main thread, bound to a context object: when the context is
// gone, its work is dropped. Tests switch to a manual clock and advance it by hand.
class Scheduler {
public:
    using Task = std::function<void()>;

    static void after(int milliseconds, QObject* context, Task task);
    static RepeatingTimer* every(int milliseconds, QObject* context, Task task);

    // Manual clock: nothing runs until advance() moves time past a task's due time.
    static void useManualClock(bool manual);
    static bool isManual();
    static void advance(int milliseconds);
    static qint64 now();
    static int pendingCount();
};
