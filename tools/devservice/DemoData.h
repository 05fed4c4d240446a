#pragma once

#include "AgentCharges.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

// One seeded person of the local service.
struct DemoPerson {
    enum class Role { Contributor, PensionRecipient, Agent };
    enum class Account { Residents, Flexible, Medical };

    Role role = Role::Contributor;
    QString idNumber;  // 18 characters, the last may be "X"
    QString name;
    QString phoneNumber;
    QString password;
    QJsonObject user;  // the user record as the login answers it, without "token"
    QMap<Account, QJsonObject> accounts;  // a missing entry: the person has no such account
    QJsonObject card;  // the card summary; empty: none

    QString roleText() const;  // a short Chinese description for listings
};

// The people, accounts and sessions that the local service answers from.
class DemoData {
public:
    DemoData();

    QList<DemoPerson> people() const;
    // References and pointers into the people stay valid until addPerson().
    // The seeded person of that role (the first one when several share it).
    DemoPerson& person(DemoPerson::Role role);
    // By identity number, a trailing "x" matching "X"; null when unknown.
    DemoPerson* findPerson(const QString& idNumber);
    void addPerson(const DemoPerson& person);

    // Sessions: a fresh random token per login.
    QString openSession(const QString& idNumber);
    DemoPerson* personForToken(const QString& token);
    void closeSession(const QString& token);
    void clearSessions();

    // The persons agents pay for and report for.
    AgentCharges& agentCharges() { return m_agentCharges; }

    static DemoPerson makePerson(DemoPerson::Role role, const QString& idNumber,
                                 const QString& name, const QString& phoneNumber,
                                 const QString& password);

private:
    QList<DemoPerson> m_people;
    QHash<QString, QString> m_sessions;  // token -> identity number
    AgentCharges m_agentCharges;
};
