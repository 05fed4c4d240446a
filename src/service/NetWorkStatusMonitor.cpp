#include "service/NetWorkStatusMonitor.h"

#include "app/AppDelegate.h"
#include "platform/Scheduler.h"
#include "service/NotificationStatusBar.h"

#include <cmath>

namespace {

void setNetIsOk(bool ok)
{
    if (AppDelegate* delegate = AppDelegate::sharedApplicationDelegate())
        delegate->setNetIsOk(ok);
}

} // namespace

NetWorkStatusMonitor* NetWorkStatusMonitor::shareInstance()
{
    // Lives for the whole process, like the monitoring itself.
    static NetWorkStatusMonitor* instance = new NetWorkStatusMonitor;
    return instance;
}

NetWorkStatusMonitor::NetWorkStatusMonitor()
{
    m_statusBar = new NotificationStatusBar;
}

NetWorkStatusMonitor::~NetWorkStatusMonitor()
{
    delete m_statusBar.data();
}

NotificationStatusBar* NetWorkStatusMonitor::statusBar()
{
    if (!m_statusBar)
        m_statusBar = new NotificationStatusBar;
    return m_statusBar;
}

void NetWorkStatusMonitor::startMonitorNetWorkStatus()
{
    Reachability& reachability = Reachability::shared();
    connect(&reachability, &Reachability::statusChanged, this, &NetWorkStatusMonitor::reachabilityChanged,
            Qt::UniqueConnection);
    if (reachability.hasReported()) {
        // Monitoring runs already (a new session holder in the same process): give it the status now.
        QMetaObject::invokeMethod(this, [this] { reachabilityChanged(Reachability::shared().status()); },
                                  Qt::QueuedConnection);
        return;
    }
    reachability.startMonitoring();
}

void NetWorkStatusMonitor::reachabilityChanged(Reachability::Status status)
{
    if (status == Reachability::Status::NotReachable) {
        showStatusMessage(networkBadMessage);
        setNetIsOk(false);
        return;
    }
    setNetIsOk(true);
    hiddenStatusMessage();
}

void NetWorkStatusMonitor::showStatusMessage(const QString& text)
{
    statusBar()->showStatusMessage(text);
    // Every showing schedules its own hide and none is cancelled, so an earlier one may end a
    // later showing early.
    Scheduler::after(int(std::lround(m_displayTime * 1000)), this, [this] { hiddenStatusMessage(); });
}

void NetWorkStatusMonitor::hiddenStatusMessage()
{
    statusBar()->hideStatusMessage();
}
