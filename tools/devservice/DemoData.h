#pragma once

#include "AgentCharges.h"
#include "CheckCodeBook.h"
#include "MonthlyReview.h"
#include "PaymentBook.h"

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
    // A missing entry: the person has no such account. Without a residents' account (not enrolled)
    // the person has no card either.
    QMap<Account, QJsonObject> accounts;
    // In the order they were made; payments made at run time go last. A premium due is a pending
    // record of its year.
    QList<PaymentRecord> payments;
    QList<GrantRecord> grants;
    QMap<int, MonthlyReview> reviews;  // this year's certification by month (1 to 12), as far as listed
    QJsonObject monthPhoto;  // this month's certification photo ({"imageurl", "status"}); empty: none
    QJsonObject enrolment;  // the enrolment form the service accepted; empty: none

    QString roleText() const;  // a short Chinese description for listings
    // Whether a paid record of that insurance type and year is listed.
    bool hasPaid(const QString& insuranceType, int year) const;
    // The number of years for which a premium of that type is paid.
    int paidYears(const QString& insuranceType) const;
    MonthlyReview reviewThisMonth() const;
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
    QJsonObject monthPhoto(const QString& idNumber);
    // Stores the photo and judges the month by it: a refused photo fails it, any other begins its
    // review; an empty one leaves the month due.
    void setMonthPhoto(const QString& idNumber, const QJsonObject& photo);
    // This year's certification by month, in the words of the month records.
    static QMap<int, QString> monthlyReports(const DemoPerson& person);
    // The card summary as answered: the accounts' balances, the paid years and this year's pay
    // states as the payments stand, this month's certification as its review stands; the medical
    // figures only with a medical account. Empty when the person has no card.
    static QJsonObject cardSummary(const DemoPerson& person);
    // The region's medical premium of a year, in whole yuan: one figure for everybody, which the
    // grades offer and the records list.
    static int medicalPremium(int year);
    // The state that an uploaded certification photo gets: accepted unless scripted otherwise.
    QString photoVerdict() const { return m_photoVerdict; }
    void setPhotoVerdict(const QString& status) { m_photoVerdict = status; }
    // The application version that the store lookup answers.
    QString storeVersion() const { return m_storeVersion; }
    void setStoreVersion(const QString& version) { m_storeVersion = version; }

    static inline const QString& acceptedPhotoStatus = MonthlyReviewText::acceptedPhoto;
    static inline const QString& refusedPhotoStatus = MonthlyReviewText::refusedPhoto;
    // The orders that the payment page handed to the bank page.
    PaymentBook& bankOrders() { return m_bankOrders; }
    // The persons agents pay for and report for.
    AgentCharges& agentCharges() { return m_agentCharges; }
    // The SMS codes sent for registrations and password recoveries.
    CheckCodeBook& checkCodes() { return m_checkCodes; }

    static DemoPerson makePerson(DemoPerson::Role role, const QString& idNumber,
                                 const QString& name, const QString& phoneNumber,
                                 const QString& password);
    // An account record of the person, as the account endpoints answer it; a contributor's level
    // is "0", anybody else's "1".
    static QJsonObject makeAccount(const DemoPerson& person, DemoPerson::Account kind, const QString& balance,
                                   const QString& principal, const QString& interest);

private:
    QList<DemoPerson> m_people;
    QHash<QString, QString> m_sessions;  // token -> identity number
    QString m_photoVerdict = acceptedPhotoStatus;
    QString m_storeVersion = QStringLiteral("1.0.0");
    PaymentBook m_bankOrders;
    CheckCodeBook m_checkCodes;
    QString m_lastToken;
    AgentCharges m_agentCharges;
};
