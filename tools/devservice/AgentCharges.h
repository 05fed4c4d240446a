#pragma once

#include <QList>
#include <QString>

// One person on one of an agent's lists. The person's name and state are the person's own (see
// DemoData); the list only says who is on it.
struct AgentCharge {
    int id = 0;
    QString agentIdNumber;
    QString listKind;  // "0" persons paid for, "1" persons reported for
    QString insuranceType;  // "0", "1", "2"
    QString idNumber;
};

// Who is on which of the agents' lists.
class AgentCharges {
public:
    // The agent's records of one list kind and insurance type, in the order they were added.
    QList<AgentCharge> list(const QString& agentIdNumber, const QString& listKind,
                            const QString& insuranceType) const;
    // False when the person is on that list already.
    bool add(const QString& agentIdNumber, const QString& listKind, const QString& insuranceType,
             const QString& idNumber);
    // False when the agent has no such record.
    bool remove(const QString& agentIdNumber, int id);
    // Whether the person is on any of the agent's lists of that kind.
    bool inCharge(const QString& agentIdNumber, const QString& listKind, const QString& idNumber) const;

private:
    QList<AgentCharge> m_charges;
    int m_nextId = 1;
};
