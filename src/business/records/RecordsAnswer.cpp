/*
 * Reads a service reply once. If ServiceAnswer accepts it, the data is kept and the answer is
 * marked accepted. Otherwise only the failure text is kept, with the network message as the
 * fallback.
 */
#include "business/records/RecordsAnswer.h"

#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"

#include <QJsonObject>

RecordsAnswer RecordsAnswer::read(const QJsonValue& answer, const std::optional<NetError>& error)
{
    RecordsAnswer result;
    if (const std::optional<QJsonValue> data = ServiceAnswer::acceptedData(answer, error)) {
        result.m_accepted = true;
        result.m_data = *data;
        return result;
    }
    result.m_failureText = ServiceAnswer::failureText(answer, error, NetWorkStatusMonitor::networkBadMessage);
    return result;
}
