#include "platform/Reachability.h"

#include <QNetworkInformation>

namespace {

bool g_backendEnabled = true;

// True until the first report after startMonitoring(); a report that arrives earlier (a backend
// signal or a simulated status) already told the listeners, so the start report is dropped.
bool g_startReportPending = false;

bool g_hasReported = false;

Reachability::Status fromBackend(const QNetworkInformation& info)
{
    switch (info.reachability()) {
    // A network that reaches only the local site still has a route: the service may live there.
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Local:
        return info.transportMedium() == QNetworkInformation::TransportMedium::Cellular
            ? Reachability::Status::ReachableViaWWAN
            : Reachability::Status::ReachableViaWiFi;
    case QNetworkInformation::Reachability::Disconnected:
        return Reachability::Status::NotReachable;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return Reachability::Status::Undetermined;
}

} // namespace

Reachability& Reachability::shared()
{
    // Never destroyed: listeners may still hold connections while the process shuts down.
    static Reachability* instance = new Reachability;
    return *instance;
}

void Reachability::setBackendEnabled(bool enabled)
{
    g_backendEnabled = enabled;
}

void Reachability::startMonitoring()
{
    if (m_monitoring)
        return;
    m_monitoring = true;
    g_startReportPending = true;

    QNetworkInformation* info = nullptr;
    if (g_backendEnabled
        && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        info = QNetworkInformation::instance();

    if (!info) {
        // Without a backend nothing would ever be reported; assume a working network.
        QMetaObject::invokeMethod(this, [this] {
            if (g_startReportPending)
                report(Status::ReachableViaWiFi);
        }, Qt::QueuedConnection);
        return;
    }

    // Two backend signals can map to one status (a medium change while offline, Local then
    // Disconnected); listeners hear only real changes.
    const auto onBackendChange = [this, info] {
        const Status status = fromBackend(*info);
        if (!g_hasReported || status != m_status)
            report(status);
    };
    connect(info, &QNetworkInformation::reachabilityChanged, this, onBackendChange);
    connect(info, &QNetworkInformation::transportMediumChanged, this, onBackendChange);
    QMetaObject::invokeMethod(this, [this, info] {
        if (g_startReportPending)
            report(fromBackend(*info));
    }, Qt::QueuedConnection);
}

bool Reachability::hasReported() const
{
    return g_hasReported;
}

void Reachability::simulateStatus(Status status)
{
    if (!g_hasReported || status != m_status)
        report(status);
}

void Reachability::report(Status status)
{
    g_startReportPending = false;
    g_hasReported = true;
    m_status = status;
    emit statusChanged(status);
}
