#pragma once

#include "platform/Reachability.h"

#include <QObject>
#include <QPointer>
#include <QString>

class NotificationStatusBar;

// Follows the network for the whole process: keeps the session's netIsOk current and shows the
// red banner while the network is not reachable.
class NetWorkStatusMonitor : public QObject {
    Q_OBJECT
public:
    // The app's one text for a network that fails it: the banner's, and the screens' when a request
    // could not be answered.
    static inline const QString networkBadMessage = QStringLiteral("网络不好，请检查网络！");

    static NetWorkStatusMonitor* shareInstance();

    void startMonitorNetWorkStatus();
    void showStatusMessage(const QString& text);
    void hiddenStatusMessage();

    // Seconds a banner stays before its own hide.
    double displayTime() const { return m_displayTime; }
    // The banner; made again when the surface it lay on took it down with it.
    NotificationStatusBar* statusBar();

private:
    NetWorkStatusMonitor();
    ~NetWorkStatusMonitor() override;
    void reachabilityChanged(Reachability::Status status);

    QPointer<NotificationStatusBar> m_statusBar;
    const double m_displayTime = 120.0;
};
