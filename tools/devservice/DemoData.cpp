#include "DemoData.h"

#include "RecordsHistory.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>

namespace {

const QString paidStatusText = QStringLiteral("已缴费");
const QString certificationKey = QStringLiteral("basicCertification");
const QString noCertificationNeeded = QStringLiteral("无需认证");

QString normalizedIdNumber(const QString& idNumber)
{
    return idNumber.trimmed().toUpper();
}

QJsonObject userRecord(const DemoPerson& p)
{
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

QJsonObject accountRecord(const DemoPerson& p, const QString& accountType, const QString& balance,
                          const QString& principal, const QString& interest)
{
    const bool contributor = p.role == DemoPerson::Role::Contributor;
    return QJsonObject{
        {"accountBalance", balance},
        {"accountType", accountType},
        {"effectiveMarker", "1"},
        {"establishMonthly", contributor ? "201603" : "201207"},
        {"idNumber", p.idNumber},
        {"importTime", "2024-01-05 09:30:00"},
        {"importUserName", "系统导入"},
        {"interest", interest},
        {"needPay", contributor ? "1" : "0"},
        {"principal", principal},
        {"userCode", "U" + p.idNumber.right(8)},
        {"userLevel", contributor ? "0" : "1"},
        {"userName", p.name},
        {"userStatus", "1"},
        {"userCateGory", contributor ? "参保缴费人员" : "待遇领取人员"},
    };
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

bool DemoPerson::hasPaid(const QString& insuranceType, int year) const
{
    return std::any_of(payments.cbegin(), payments.cend(), [&](const PaymentRecord& payment) {
        return payment.status == QLatin1String("1") && payment.insuranceType == insuranceType && payment.year == year;
    });
}

QString DemoPerson::lastAmount(const QString& insuranceType) const
{
    const PaymentRecord* latest = nullptr;
    for (const PaymentRecord& payment : payments) {
        if (payment.insuranceType == insuranceType && (!latest || payment.year >= latest->year))
            latest = &payment;
    }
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
    p.user = userRecord(p);
    return p;
}

DemoData::DemoData()
{
    using Role = DemoPerson::Role;
    using Account = DemoPerson::Account;

    DemoPerson contributor = makePerson(Role::Contributor, "370102198503121137", "李明",
                                        "13805310001", "123456");
    contributor.accounts[Account::Residents] =
        accountRecord(contributor, "1", "12580.50", "11900.00", "680.50");
    contributor.accounts[Account::Flexible] =
        accountRecord(contributor, "2", "8640.00", "8400.00", "240.00");
    contributor.accounts[Account::Medical] =
        accountRecord(contributor, "3", "3260.80", "3100.00", "160.80");
    contributor.card = QJsonObject{
        {"basicCertification", "无需认证"},
        {"basicMoney", "12580.50"},
        {"basicPayStatus", "未缴费"},
        {"basicPayYear", "8"},
        {"medicalMoney", "3260.80"},
        {"medicalPayStatus", "未缴费"},
        {"medicalPayYear", "8"},
    };

    DemoPerson recipient = makePerson(Role::PensionRecipient, "370102195207081229", "王秀英",
                                      "13805310002", "123456");
    recipient.accounts[Account::Residents] =
        accountRecord(recipient, "1", "21346.20", "20100.00", "1246.20");
    recipient.accounts[Account::Flexible] =
        accountRecord(recipient, "2", "5120.00", "5000.00", "120.00");
    recipient.accounts[Account::Medical] =
        accountRecord(recipient, "3", "1875.40", "1800.00", "75.40");
    recipient.card = QJsonObject{
        {"basicCertification", "未认证"},
        {"basicMoney", "21346.20"},
        {"basicPayStatus", "已缴费"},
        {"basicPayYear", "15"},
        {"medicalMoney", "1875.40"},
        {"medicalPayStatus", "已缴费"},
        {"medicalPayYear", "15"},
    };

    DemoPerson agent = makePerson(Role::Agent, "37010219501120117X", "张建国", "13805310003",
                                  "123456");
    agent.accounts[Account::Residents] =
        accountRecord(agent, "1", "18920.00", "17800.00", "1120.00");
    agent.accounts[Account::Flexible] = accountRecord(agent, "2", "6300.00", "6150.00", "150.00");
    agent.accounts[Account::Medical] = accountRecord(agent, "3", "2410.60", "2300.00", "110.60");
    agent.card = QJsonObject{
        {"basicCertification", "已认证"},
        {"basicMoney", "18920.00"},
        {"basicPayStatus", "已缴费"},
        {"basicPayYear", "15"},
        {"medicalMoney", "2410.60"},
        {"medicalPayStatus", "已缴费"},
        {"medicalPayYear", "12"},
    };

    // Logged in but not yet enrolled in the residents' pension: the enrolment road.
    DemoPerson newcomer = makePerson(Role::Newcomer, "37010219900315202X", "赵丽", "13805310004", "123456");

    m_people = {contributor, recipient, agent, newcomer};
    for (DemoPerson& person : m_people)
        seedRecordHistory(person, QDate::currentDate());
    m_agentCharges = AgentCharges(agent.idNumber);
}

QList<DemoPerson> DemoData::people() const
{
    return m_people;
}

DemoPerson& DemoData::person(DemoPerson::Role role)
{
    for (DemoPerson& p : m_people) {
        if (p.role == role)
            return p;
    }
    // The seed holds every role; a caller that removed one gets a fresh record of it.
    m_people.append(makePerson(role, {}, {}, {}, {}));
    return m_people.last();
}

DemoPerson* DemoData::findPerson(const QString& idNumber)
{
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
    QRandomGenerator::system()->fillRange(words);
    const QString token = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
    m_sessions.insert(token, normalizedIdNumber(idNumber));
    m_lastToken = token;
    return token;
}

DemoPerson* DemoData::personForToken(const QString& token)
{
    const auto it = m_sessions.constFind(token);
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
    m_sessions.clear();
}

QJsonObject DemoData::monthPhoto(const QString& idNumber) const
{
    return m_monthPhotos.value(normalizedIdNumber(idNumber));
}

void DemoData::setMonthPhoto(const QString& idNumber, const QJsonObject& photo)
{
    m_monthPhotos.insert(normalizedIdNumber(idNumber), photo);
}

QMap<int, QString> DemoData::monthlyReports(const DemoPerson& person) const
{
    QMap<int, QString> reports = person.monthlyReports;
    const QJsonObject photo = monthPhoto(person.idNumber);
    if (!photo.isEmpty()) {
        const bool accepted = photo.value("status").toString() == acceptedPhotoStatus;
        reports.insert(QDate::currentDate().month(), accepted ? QStringLiteral("通过") : QStringLiteral("未通过"));
    }
    return reports;
}

QJsonObject DemoData::cardSummary(const DemoPerson& person) const
{
    QJsonObject summary = person.card;
    const int year = QDate::currentDate().year();
    if (summary.contains("basicPayStatus") && person.hasPaid(QStringLiteral("0"), year))
        summary.insert("basicPayStatus", paidStatusText);
    if (summary.contains("medicalPayStatus") && person.hasPaid(QStringLiteral("2"), year))
        summary.insert("medicalPayStatus", paidStatusText);
    const QJsonObject photo = monthPhoto(person.idNumber);
    if (!photo.isEmpty() && summary.contains(certificationKey)
        && summary.value(certificationKey).toString() != noCertificationNeeded) {
        const bool accepted = photo.value("status").toString() == acceptedPhotoStatus;
        summary.insert(certificationKey, accepted ? QStringLiteral("已认证") : QStringLiteral("未认证"));
    }
    return summary;
}
