/*
 * Keeps every agent's lists as one flat list of AgentCharge records and answers filtered views of
 * it. Both agent and person id numbers are compared with sameNumber, while list kind and insurance
 * type must match exactly.
 */
#include "AgentCharges.h"

namespace {

bool sameNumber(const QString& a, const QString& b)
{
    // Surrounding spaces and letter case are ignored, so "...x " matches "...X".
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QList<AgentCharge> AgentCharges::list(const QString& agentIdNumber, const QString& listKind,
                                      const QString& insuranceType) const
{
    QList<AgentCharge> records;
    for (const AgentCharge& c : m_charges) {
        if (sameNumber(c.agentIdNumber, agentIdNumber) && c.listKind == listKind && c.insuranceType == insuranceType)
            records.append(c);
    }
    return records;
}

bool AgentCharges::add(const QString& agentIdNumber, const QString& listKind, const QString& insuranceType,
                       const QString& idNumber)
{
    // Duplicates are checked only within this list kind and type, so one person may be on two
    // insurance types of the same kind.
    for (const AgentCharge& c : list(agentIdNumber, listKind, insuranceType)) {
        if (sameNumber(c.idNumber, idNumber))
            return false;
    }
    // Ids only grow, so a removed record's id is never reused.
    m_charges.append({m_nextId++, agentIdNumber, listKind, insuranceType, idNumber.trimmed().toUpper()});
    return true;
}

bool AgentCharges::remove(const QString& agentIdNumber, int id)
{
    return m_charges.removeIf([&](const AgentCharge& c) {
               return c.id == id && sameNumber(c.agentIdNumber, agentIdNumber);
           }) > 0;
}

bool AgentCharges::inCharge(const QString& agentIdNumber, const QString& listKind, const QString& idNumber) const
{
    // Unlike list, this ignores the insurance type.
    for (const AgentCharge& c : m_charges) {
        if (sameNumber(c.agentIdNumber, agentIdNumber) && c.listKind == listKind && sameNumber(c.idNumber, idNumber))
            return true;
    }
    return false;
}
