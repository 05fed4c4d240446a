#pragma once

#include <QObject>

// Network reachability for the whole process. After startMonitoring() it reports the current
// status once, then every change, on the main thread. When no platform backend loads, it
// reports reachable once.
class Reachability : public QObject {
    Q_OBJECT
public:
    enum class Status { Undetermined, NotReachable, ReachableViaWWAN, ReachableViaWiFi };
    Q_ENUM(Status)

    static Reachability& shared();

    void startMonitoring();
    bool isMonitoring() const { return m_monitoring; }
    Status status() const { return m_status; }
    bool hasReported() const;

    // Tests: report a status as the backend would; keep the real backend out.
    void simulateStatus(Status status);
    static void setBackendEnabled(bool enabled);

signals:
    void statusChanged(Reachability::Status status);

private:
    Reachability() = default;
    void report(Status status);

    bool m_monitoring = false;
    Status m_status = Status::Undetermined;
};
