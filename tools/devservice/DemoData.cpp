/*
 * Builds the demo people with their accounts and histories, and answers the service's lookups on
 * them. The constructor makes one person per role and gives all but the newcomer three accounts
 * through makeAccount(). It then seeds each stored person's record history and finally the agent's
 * charged residents. Lookups go by identity number, trimmed and upper-cased on both sides. A
 * session maps a random token to that normalized number, so each call finds the person again
 * through findPerson(). Card summaries and pay states are derived at call time from the payment
 * records and monthly reviews.
 */
#include "DemoData.h"

#include "ChargedResidents.h"
#include "RecordsHistory.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

namespace {

// The pay state the card summary shows when nothing this year is owed.
const QString paidStatusText = QStringLiteral("已缴费");
// A residents' account with this level marks a contributor; cardSummary() tests it to decide
// whether certification applies.
const QString contributorLevel = QStringLiteral("0");

// Both sides of every identity lookup pass through this, so "37...x" and " 37...X " match the same
// person.
QString normalizedIdNumber(const QString& idNumber)
{
    return idNumber.trimmed().toUpper();
}

QJsonObject userRecord(const DemoPerson& p)
{
    // An odd 17th character (index 16) gives sex "1". An even one gives "2", and so does a number
    // shorter than 17. A non-digit there gives digitValue() -1, and -1 % 2 is -1, so it also gives
    // "2".
    const bool male = p.idNumber.size() >= 17 && p.idNumber.at(16).digitValue() % 2 == 1;
    return QJsonObject{
        {"applicationStatus", "1"},
        {"contactCity", "济南市"},
        {"contactArea", "历下区"},
        {"contactAddress", "泉城路 100 号"},
        {"contactProvince", "山东省"},
        {"familRegisterCity", "济南市"},
        {"familRegisterArea", "历下区"},
        {"familRegisterAddress", "泉城路 100 号"},
        {"familProvince", "山东省"},
        {"idNumber", p.idNumber},
        {"userName", p.name},
        {"userSex", male ? "1" : "2"},
        // The service never hands a password back.
        {"userPwd", ""},
        {"phoneNumber", p.phoneNumber},
        {"socialSecurityNumber", p.idNumber},
        {"ginsengType", "0"},
        {"national", "汉族"},
        {"familType", "1"},
        {"token", ""},
        {"tokenExpirationTime", ""},
        {"isDbr", p.role == DemoPerson::Role::Agent ? "1" : "0"},
    };
}

// Residents map to "1", flexible to "2" and medical to "3". The empty text after the switch is
// reached only by a value outside the three enumerators.
QString accountTypeCode(DemoPerson::Account kind)
{
    switch (kind) {
    case DemoPerson::Account::Residents:
        return QStringLiteral("1");
    case DemoPerson::Account::Flexible:
        return QStringLiteral("2");
    case DemoPerson::Account::Medical:
        return QStringLiteral("3");
    }
    return {};
}

QString balance(const DemoPerson& person, DemoPerson::Account kind)
{
    // A missing account reads as an empty object, so its balance is then an empty text.
    return person.accounts.value(kind).value("accountBalance").toString();
}

// The card summary's pay state of a type this year: unpaid while an account that needs a premium
// has none for this year.
QString payStatus(const DemoPerson& person, DemoPerson::Account kind, const QString& insuranceType)
{
    // As makeAccount() builds them, only contributors' accounts carry needPay "1", so accounts
    // built there for other roles always read as paid.
    const bool needsPremium = person.accounts.value(kind).value("needPay").toString() == QLatin1String("1");
    // Judged against the current calendar year; a pending record of this year does not count as
    // paid.
    return needsPremium && !person.hasPaid(insuranceType, QDate::currentDate().year()) ? QStringLiteral("未缴费")
                                                                                      : paidStatusText;
}

}  // namespace

QString DemoPerson::roleText() const
{
    switch (role) {
    case Role::Contributor:
        return QStringLiteral("参保缴费人员");
    case Role::PensionRecipient:
        return QStringLiteral("待遇领取人员");
    case Role::Agent:
        return QStringLiteral("待遇领取人员，代办人");
    case Role::Newcomer:
        return QStringLiteral("尚未参保：新参保");
    }
    return {};
}

// Only status "1" counts, so a pending record of the same type and year leaves this false.
bool DemoPerson::hasPaid(const QString& insuranceType, int year) const
{
    return std::any_of(payments.cbegin(), payments.cend(), [&](const PaymentRecord& payment) {
        return payment.status == QLatin1String("1") && payment.insuranceType == insuranceType && payment.year == year;
    });
}

// Counts distinct years: three paid records spread over two years give 2. Pending records are
// skipped.
int DemoPerson::paidYears(const QString& insuranceType) const
{
    QSet<int> years;
    for (const PaymentRecord& payment : payments) {
        if (payment.status == QLatin1String("1") && payment.insuranceType == insuranceType)
            years.insert(payment.year);
    }
    return int(years.size());
}

MonthlyReview DemoPerson::reviewThisMonth() const
{
    // A month with no listed review counts as due.
    return reviews.value(QDate::currentDate().month(), MonthlyReview::Due);
}

QString DemoPerson::lastAmount(const QString& insuranceType) const
{
    const PaymentRecord* latest = nullptr;
    for (const PaymentRecord& payment : payments) {
        // With >=, a later-listed record of the same year replaces an earlier one, so a payment
        // recorded at run time wins over a seeded record of that year. Pending records take part
        // too.
        if (payment.insuranceType == insuranceType && (!latest || payment.year >= latest->year))
            latest = &payment;
    }
    // Cuts the decimals off as text: "1200.00" gives "1200". No record of the type gives a null
    // text.
    return latest ? latest->amount.section(QLatin1Char('.'), 0, 0) : QString();
}

DemoPerson DemoData::makePerson(DemoPerson::Role role, const QString& idNumber,
                                const QString& name, const QString& phoneNumber,
                                const QString& password)
{
    DemoPerson p;
    p.role = role;
    p.idNumber = idNumber;
    p.name = name;
    p.phoneNumber = phoneNumber;
    p.password = password;
    // Built from the fields set just above, so it must come last. Later changes to the name or
    // phone do not reach the stored user record.
    p.user = userRecord(p);
    return p;
}

QJsonObject DemoData::makeAccount(const DemoPerson& p, DemoPerson::Account kind, const QString& balance,
                                  const QString& principal, const QString& interest)
{
    // Only contributors get needPay "1", level "0" and the later establishment month. Every other
    // role, newcomers and agents included, gets the recipients' values.
    const bool contributor = p.role == DemoPerson::Role::Contributor;
    return QJsonObject{
        {"accountBalance", balance},
        {"accountType", accountTypeCode(kind)},
        {"effectiveMarker", "1"},
        {"establishMonthly", contributor ? "201603" : "201207"},
        {"idNumber", p.idNumber},
        {"importTime", "2024-01-05 09:30:00"},
        {"importUserName", "系统导入"},
        {"interest", interest},
        {"needPay", contributor ? "1" : "0"},
        {"principal", principal},
        {"userCode", "U" + p.idNumber.right(8)},
        {"userLevel", contributor ? contributorLevel : QStringLiteral("1")},
        {"userName", p.name},
        {"userStatus", "1"},
        {"userCateGory", contributor ? "参保缴费人员" : "待遇领取人员"},
    };
}

DemoData::DemoData()
{
    using Role = DemoPerson::Role;
    using Account = DemoPerson::Account;

    DemoPerson contributor = makePerson(Role::Contributor, "370102198503121137", "李明",
                                        "13805310001", "123456");
    contributor.accounts[Account::Residents] =
        makeAccount(contributor, Account::Residents, "12580.50", "11900.00", "680.50");
    contributor.accounts[Account::Flexible] =
        makeAccount(contributor, Account::Flexible, "8640.00", "8400.00", "240.00");
    contributor.accounts[Account::Medical] =
        makeAccount(contributor, Account::Medical, "3260.80", "3100.00", "160.80");

    DemoPerson recipient = makePerson(Role::PensionRecipient, "370102195207081229", "王秀英",
                                      "13805310002", "123456");
    recipient.accounts[Account::Residents] =
        makeAccount(recipient, Account::Residents, "21346.20", "20100.00", "1246.20");
    recipient.accounts[Account::Flexible] =
        makeAccount(recipient, Account::Flexible, "5120.00", "5000.00", "120.00");
    recipient.accounts[Account::Medical] =
        makeAccount(recipient, Account::Medical, "1875.40", "1800.00", "75.40");

    DemoPerson agent = makePerson(Role::Agent, "37010219501120117X", "张建国", "13805310003",
                                  "123456");
    agent.accounts[Account::Residents] =
        makeAccount(agent, Account::Residents, "18920.00", "17800.00", "1120.00");
    agent.accounts[Account::Flexible] = makeAccount(agent, Account::Flexible, "6300.00", "6150.00", "150.00");
    agent.accounts[Account::Medical] = makeAccount(agent, Account::Medical, "2410.60", "2300.00", "110.60");

    // Logged in but not yet enrolled in the residents' pension: the enrolment road.
    DemoPerson newcomer = makePerson(Role::Newcomer, "37010219900315202X", "赵丽", "13805310004", "123456");

    const QDate today = QDate::currentDate();
    // The locals are copied into m_people here, so the histories below are seeded on the stored
    // copies, not on the locals.
    m_people = {contributor, recipient, agent, newcomer};
    for (DemoPerson& person : m_people)
        seedRecordHistory(person, today);
    // Runs after the four seeded people are stored and their histories seeded, with the agent's
    // identity number as the key for the agent's lists.
    seedChargedResidents(*this, agent.idNumber, today);
}

QList<DemoPerson> DemoData::people() const
{
    return m_people;
}

// Returns the first match in list order. The returned reference points into m_people, so a later
// append can leave it dangling.
DemoPerson& DemoData::person(DemoPerson::Role role)
{
    for (DemoPerson& p : m_people) {
        if (p.role == role)
            return p;
    }
    // The seed holds every role; a caller that removed one gets a fresh record of it.
    m_people.append(makePerson(role, {}, {}, {}, {}));
    // The fallback has empty identity, name, phone and password, so findPerson() and login never
    // reach it.
    return m_people.last();
}

DemoPerson* DemoData::findPerson(const QString& idNumber)
{
    // An empty or blank argument finds nobody, not even a record whose number is empty.
    const QString key = normalizedIdNumber(idNumber);
    if (key.isEmpty())
        return nullptr;
    for (DemoPerson& p : m_people) {
        if (normalizedIdNumber(p.idNumber) == key)
            return &p;
    }
    return nullptr;
}

void DemoData::addPerson(const DemoPerson& person)
{
    m_people.append(person);
}

bool DemoData::recordPayment(const QString& idNumber, const PaymentRecord& payment)
{
    DemoPerson* person = findPerson(idNumber);
    if (!person)
        return false;
    // Only pending records of the same type and year give way. A paid record stays, so a second
    // payment of one year is listed beside the first.
    person->payments.removeIf([&](const PaymentRecord& listed) {
        return listed.status != QLatin1String("1") && listed.insuranceType == payment.insuranceType
               && listed.year == payment.year;
    });
    person->payments.append(payment);
    return true;
}

QString DemoData::openSession(const QString& idNumber)
{
    quint32 words[4];
    // 128 random bits, which the hex encoding below turns into a 32-character token.
    QRandomGenerator::system()->fillRange(words);
    const QString token = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
    // Stores the normalized number, so the token finds its person whatever case the login used. A
    // person may hold several tokens at once, one per login.
    m_sessions.insert(token, normalizedIdNumber(idNumber));
    // Kept after closeSession(): once this token is closed, lastLoggedIn() answers null rather
    // than falling back to an earlier session.
    m_lastToken = token;
    return token;
}

DemoPerson* DemoData::personForToken(const QString& token)
{
    const auto it = m_sessions.constFind(token);
    // The session holds an identity number, not a pointer, so it survives addPerson(); each call
    // looks the person up again.
    return it == m_sessions.constEnd() ? nullptr : findPerson(it.value());
}

DemoPerson* DemoData::lastLoggedIn()
{
    return personForToken(m_lastToken);
}

void DemoData::closeSession(const QString& token)
{
    m_sessions.remove(token);
}

void DemoData::clearSessions()
{
    // m_lastToken is kept, but it no longer resolves, so lastLoggedIn() answers null afterwards.
    m_sessions.clear();
}

QJsonObject DemoData::monthPhoto(const QString& idNumber)
{
    const DemoPerson* person = findPerson(idNumber);
    // An unknown identity number gives an empty object, the same as a person without a photo.
    return person ? person->monthPhoto : QJsonObject();
}

void DemoData::setMonthPhoto(const QString& idNumber, const QJsonObject& photo)
{
    DemoPerson* person = findPerson(idNumber);
    if (!person)
        return;
    person->monthPhoto = photo;
    // The current month's review follows the photo: an empty photo sets it back to due, any other
    // lets ofPhotoVerdict() judge its "status". An unknown person changes nothing.
    person->reviews.insert(QDate::currentDate().month(),
                           photo.isEmpty() ? MonthlyReview::Due
                                           : MonthlyReviewText::ofPhotoVerdict(photo.value("status").toString()));
}

QMap<int, QString> DemoData::monthlyReports(const DemoPerson& person)
{
    QMap<int, QString> reports;
    // Each listed month becomes its record text; months with no review are absent from the map.
    for (auto it = person.reviews.cbegin(); it != person.reviews.cend(); ++it)
        reports.insert(it.key(), MonthlyReviewText::monthRecord(it.value()));
    return reports;
}

QJsonObject DemoData::cardSummary(const DemoPerson& person)
{
    using Account = DemoPerson::Account;
    // No residents' account means no card. A newcomer gets an empty object, which the card
    // endpoint turns into a refusal.
    if (!person.accounts.contains(Account::Residents))
        return {};
    // Insurance type "0" is the residents' pension and "2" medical, as PaymentRecord lists them.
    const QString residents = QStringLiteral("0");
    QJsonObject summary{
        {"basicMoney", balance(person, Account::Residents)},
        {"basicPayYear", QString::number(person.paidYears(residents))},
        {"basicPayStatus", payStatus(person, Account::Residents, residents)},
    };
    if (person.accounts.contains(Account::Medical)) {
        const QString medical = QStringLiteral("2");
        summary.insert("medicalMoney", balance(person, Account::Medical));
        summary.insert("medicalPayYear", QString::number(person.paidYears(medical)));
        summary.insert("medicalPayStatus", payStatus(person, Account::Medical, medical));
    }
    // Decided by the residents' account level, not by the role. Level "0" needs no certification;
    // anybody else shows this month's review.
    const bool contributor = person.accounts.value(Account::Residents).value("userLevel").toString() == contributorLevel;
    summary.insert("basicCertification", contributor ? QStringLiteral("无需认证")
                                                     : MonthlyReviewText::card(person.reviewThisMonth()));
    return summary;
}

int DemoData::medicalPremium(int year)
{
    // 280 yuan for the current year and 20 less per year back: two years ago gives 240, and next
    // year gives 300.
    return 280 - 20 * (QDate::currentDate().year() - year);
}
