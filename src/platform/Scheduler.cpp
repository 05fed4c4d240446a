/*
 * Runs delayed and repeating tasks on Qt timers, or in manual mode from one process-wide list of
 * entries that advance() runs in due order. Each task is tied to its context, through a QPointer
 * or a Qt connection, so the work of a deleted context does not run. In manual mode only the
 * active flag of a RepeatingTimer matters.
 */
#include "platform/Scheduler.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

struct ManualEntry {
    qint64 due = 0;
    // Breaks ties between equal due times, so tasks that fall due together run in the order they
    // were scheduled.
    quint64 sequence = 0;
    QPointer<QObject> context;
    QPointer<RepeatingTimer> timer;  // set for repeating work
    // Zero marks a one-shot entry. every() keeps a repeating entry at 1 or more, so each run moves
    // its due time forward and advance() can end.
    int interval = 0;
    Scheduler::Task task;
};

struct ManualClock {
    bool enabled = false;
    qint64 now = 0;
    quint64 nextSequence = 0;
    std::vector<ManualEntry> entries;
};

ManualClock& manualClock()
{
    static ManualClock instance;
    return instance;
}

QElapsedTimer& realClock()
{
    // Started on first use, so real time counts from the first call to now().
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer;
}

void schedule(ManualEntry entry)
{
    entry.sequence = manualClock().nextSequence++;
    manualClock().entries.push_back(std::move(entry));
}

} // namespace

RepeatingTimer::RepeatingTimer(QObject* context)
    : QObject(context)
{
}

void RepeatingTimer::stop()
{
    m_active = false;
    if (m_timer)
        m_timer->stop();
}

void Scheduler::after(int milliseconds, QObject* context, Task task)
{
    if (!context)
        return;
    if (manualClock().enabled) {
        schedule({manualClock().now + std::max(0, milliseconds), 0, context, nullptr, 0, std::move(task)});
        return;
    }
    QTimer::singleShot(std::max(0, milliseconds), context, std::move(task));
}

RepeatingTimer* Scheduler::every(int milliseconds, QObject* context, Task task)
{
    if (!context)
        return nullptr;
    auto* timer = new RepeatingTimer(context);
    const int interval = std::max(1, milliseconds);
    if (manualClock().enabled) {
        schedule({manualClock().now + interval, 0, context, timer, interval, std::move(task)});
        return timer;
    }
    // In real mode the handle owns the QTimer. The connection has context as its receiver, so the
    // task no longer runs once the context is gone.
    timer->m_timer = new QTimer(timer);
    timer->m_timer->setInterval(interval);
    QObject::connect(timer->m_timer, &QTimer::timeout, context, std::move(task));
    timer->m_timer->start();
    return timer;
}

void Scheduler::useManualClock(bool manual)
{
    manualClock().enabled = manual;
    manualClock().entries.clear();
    manualClock().now = 0;
}

bool Scheduler::isManual()
{
    return manualClock().enabled;
}

void Scheduler::advance(int milliseconds)
{
    auto& c = manualClock();
    const qint64 target = c.now + std::max(0, milliseconds);
    for (;;) {
        // The list is scanned again on each pass, so entries that tasks add within the window run
        // in this same call.
        auto next = std::min_element(c.entries.begin(), c.entries.end(), [](const auto& a, const auto& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        if (next == c.entries.end() || next->due > target)
            break;
        ManualEntry entry = std::move(*next);
        c.entries.erase(next);
        // For example, every(100) from 0 and then advance(250) runs at 100 and at 200, leaves the
        // next run due at 300, and ends with now at 250.
        c.now = entry.due;
        const bool repeating = entry.interval > 0;
        if (!entry.context || (repeating && (!entry.timer || !entry.timer->isActive())))
            continue;
        // The next run is booked before the task runs. A timer stopped meanwhile has that entry
        // dropped when it comes due.
        if (repeating)
            schedule({entry.due + entry.interval, 0, entry.context, entry.timer, entry.interval, entry.task});
        entry.task();
    }
    c.now = target;
}

qint64 Scheduler::now()
{
    return manualClock().enabled ? manualClock().now : realClock().elapsed();
}

int Scheduler::pendingCount()
{
    auto& entries = manualClock().entries;
    return int(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return !e.context.isNull(); }));
}
