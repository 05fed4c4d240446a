#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

// One person in an agent's charge, on one of the agent's lists.
struct AgentCharge {
    int id = 0;
    QString agentIdNumber;
    QString listKind;  // "0" persons paid for, "1" persons reported for
    QString insuranceType;  // "0", "1", "2"
    QString idNumber;
    QString userName;
    QString status;  // review state ("代办", "待审", "通过", "未通过") or payment state ("代缴", "已缴")
};

// The persons that agents pay for and report for.
class AgentCharges {
public:
    // Seeds the demo agent's lists.
    explicit AgentCharges(const QString& demoAgentIdNumber = {});

    // The records of one list and state, in the order they were added; a non-empty name keeps
    // those whose name contains it.
    QJsonArray list(const QString& agentIdNumber, const QString& listKind, const QString& status,
                    const QString& insuranceType, const QString& nameContains = {}) const;
    // False when the person is on that list already.
    bool add(const QString& agentIdNumber, const QString& listKind, const QString& insuranceType,
             const QString& idNumber, const QString& userName);
    // False when the agent has no such record.
    bool remove(const QString& agentIdNumber, int id);
    // A reporting photo of the person was accepted for review: pending and failed records move
    // to the review state. Answers whether one moved.
    bool markReported(const QString& agentIdNumber, const QString& idNumber);
    // The person on any list, for a lookup by number; null when none.
    const AgentCharge* find(const QString& idNumber) const;

    QList<AgentCharge> all() const { return m_charges; }

private:
    void seed(const QString& agentIdNumber);

    QList<AgentCharge> m_charges;
    int m_nextId = 1;
};
