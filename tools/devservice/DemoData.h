#pragma once

#include "CheckCodeBook.h"
#include "PaymentBook.h"
#include "AgentCharges.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

// One premium payment as the payment-records endpoint lists it.
struct PaymentRecord {
    QString insuranceType;  // "0" residents' pension, "1" flexible employment, "2" medical
    int year = 0;
    int month = 0;  // 1 to 12
    QString amount;  // yuan, two decimals: "1200.00"
    QString status = QStringLiteral("1");  // "1" paid, anything else pending
    QString payType;  // the grade or kind, as the payment chose it: "500元"
    QString payTime;  // "yyyy-MM-dd HH:mm:ss"; empty while pending
    QString orderId;
    QString payerIdNumber;  // who paid, when another person paid for this one; empty: the person
};

// One pension grant as the grant-records endpoint lists it.
struct GrantRecord {
    QString insuranceType;  // "0" residents' pension, "1" flexible employment
    int year = 0;
    int month = 0;
    QString money;  // yuan, two decimals
    QString provideTime;
};

// One seeded person of the local service.
struct DemoPerson {
    enum class Role { Contributor, PensionRecipient, Agent, Newcomer };
    enum class Account { Residents, Flexible, Medical };

    Role role = Role::Contributor;
    QString idNumber;  // 18 characters, the last may be "X"
    QString name;
    QString phoneNumber;
    QString password;
    QJsonObject user;  // the user record as the login answers it, without "token"
    QMap<Account, QJsonObject> accounts;  // a missing entry: the person has no such account
    QJsonObject card;  // the card summary as seeded; empty: none
    QList<PaymentRecord> payments;  // in the order they were made; payments made at run time go last
    QList<GrantRecord> grants;
    QMap<int, QString> monthlyReports;  // this year's reporting state by month (1 to 12), as seeded
    QJsonObject enrolment;  // the enrolment form the service accepted; empty: none

    QString roleText() const;  // a short Chinese description for listings
    // Whether a paid record of that insurance type and year is listed.
    bool hasPaid(const QString& insuranceType, int year) const;
    // The whole yuan of the latest payment of that type, the amount a new one starts from; empty
    // when the person never paid it.
    QString lastAmount(const QString& insuranceType) const;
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
    // A payment made now, listed from then on with the person's payment records; it takes the place
    // of a pending record of the same insurance type and year. False for an unknown person.
    bool recordPayment(const QString& idNumber, const PaymentRecord& payment);

    // Sessions: a fresh random token per login.
    QString openSession(const QString& idNumber);
    DemoPerson* personForToken(const QString& token);
    // The person who logged in last while still holding a session; null when none.
    DemoPerson* lastLoggedIn();
    void closeSession(const QString& token);
    void clearSessions();

    // This month's certification photo of a person ({"imageurl", "status"}); empty while none.
    QJsonObject monthPhoto(const QString& idNumber) const;
    void setMonthPhoto(const QString& idNumber, const QJsonObject& photo);
    // This year's reporting states by month; this month's follows the photo sent this month.
    QMap<int, QString> monthlyReports(const DemoPerson& person) const;
    // The card summary as answered: this year's pay states follow the payments made, this month's
    // certification the photo sent.
    QJsonObject cardSummary(const DemoPerson& person) const;
    // The state that an uploaded certification photo gets: accepted unless scripted otherwise.
    QString photoVerdict() const { return m_photoVerdict; }
    void setPhotoVerdict(const QString& status) { m_photoVerdict = status; }
    // The application version that the store lookup answers.
    QString storeVersion() const { return m_storeVersion; }
    void setStoreVersion(const QString& version) { m_storeVersion = version; }

    static inline const QString acceptedPhotoStatus = QStringLiteral("验证通过");
    static inline const QString refusedPhotoStatus = QStringLiteral("验证不通过");
    // The orders that the payment page handed to the bank page.
    PaymentBook& bankOrders() { return m_bankOrders; }
    // The persons agents pay for and report for.
    AgentCharges& agentCharges() { return m_agentCharges; }
    // The SMS codes sent for registrations and password recoveries.
    CheckCodeBook& checkCodes() { return m_checkCodes; }

    static DemoPerson makePerson(DemoPerson::Role role, const QString& idNumber,
                                 const QString& name, const QString& phoneNumber,
                                 const QString& password);

private:
    QList<DemoPerson> m_people;
    QHash<QString, QString> m_sessions;  // token -> identity number
    QHash<QString, QJsonObject> m_monthPhotos;  // identity number -> photo
    QString m_photoVerdict = acceptedPhotoStatus;
    QString m_storeVersion = QStringLiteral("1.0.0");
    PaymentBook m_bankOrders;
    CheckCodeBook m_checkCodes;
    QString m_lastToken;
    AgentCharges m_agentCharges;
};
