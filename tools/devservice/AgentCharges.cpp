#include "AgentCharges.h"

#include <QJsonObject>

namespace {

bool sameNumber(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

AgentCharges::AgentCharges(const QString& demoAgentIdNumber)
{
    if (!demoAgentIdNumber.isEmpty())
        seed(demoAgentIdNumber);
}

void AgentCharges::seed(const QString& agent)
{
    struct Seed {
        const char* idNumber;
        const char* name;
        const char* review;  // residents' pension reporting
        const char* payment;  // residents' pension premiums; null: not on that list
    };
    // Several share a family name or a given-name character, so a search narrows by degrees.
    static const Seed seeds[] = {
        {"370102194803150021", "王桂兰", "代办", "代缴"},
        {"370102194907220037", "王建华", "代办", "代缴"},
        {"370102195101080044", "刘玉兰", "代办", nullptr},
        {"37010219520614005X", "张建军", "代办", "已缴"},
        {"370102194612300063", "李淑珍", "待审", "代缴"},
        {"370102195008190079", "王淑英", "待审", nullptr},
        {"370102194711040086", "赵国华", "待审", "已缴"},
        {"370102195303270092", "孙秀兰", "通过", "已缴"},
        {"370102194505160108", "陈建国", "通过", nullptr},
        {"370102195209090115", "周玉珍", "通过", "代缴"},
        {"370102194810280121", "吴桂英", "未通过", nullptr},
        {"370102195106120138", "郑国强", "未通过", "已缴"},
    };
    const QString residents = QStringLiteral("0");
    for (const Seed& s : seeds) {
        m_charges.append({m_nextId++, agent, QStringLiteral("1"), residents, QString::fromLatin1(s.idNumber),
                          QString::fromUtf8(s.name), QString::fromUtf8(s.review)});
        if (s.payment) {
            m_charges.append({m_nextId++, agent, QStringLiteral("0"), residents, QString::fromLatin1(s.idNumber),
                              QString::fromUtf8(s.name), QString::fromUtf8(s.payment)});
        }
    }
    // A few for flexible employment and medical insurance.
    m_charges.append({m_nextId++, agent, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("370102195402180146"),
                      QStringLiteral("钱玉梅"), QStringLiteral("代办")});
    m_charges.append({m_nextId++, agent, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("370102197805060153"),
                      QStringLiteral("王志刚"), QStringLiteral("代缴")});
    m_charges.append({m_nextId++, agent, QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("370102198209110160"),
                      QStringLiteral("刘建华"), QStringLiteral("代缴")});
    m_charges.append({m_nextId++, agent, QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("370102197611230177"),
                      QStringLiteral("张丽"), QStringLiteral("已缴")});
}

QJsonArray AgentCharges::list(const QString& agentIdNumber, const QString& listKind, const QString& status,
                              const QString& insuranceType, const QString& nameContains) const
{
    QJsonArray records;
    for (const AgentCharge& c : m_charges) {
        if (!sameNumber(c.agentIdNumber, agentIdNumber) || c.listKind != listKind || c.status != status
            || c.insuranceType != insuranceType || !c.userName.contains(nameContains)) {
            continue;
        }
        records.append(QJsonObject{{"id", c.id},
                                   {"dbIdNumber", c.agentIdNumber},
                                   {"dbType", c.listKind},
                                   {"idNumber", c.idNumber},
                                   {"userName", c.userName},
                                   {"status", c.status}});
    }
    return records;
}

bool AgentCharges::add(const QString& agentIdNumber, const QString& listKind, const QString& insuranceType,
                       const QString& idNumber, const QString& userName)
{
    for (const AgentCharge& c : m_charges) {
        if (sameNumber(c.agentIdNumber, agentIdNumber) && c.listKind == listKind && c.insuranceType == insuranceType
            && sameNumber(c.idNumber, idNumber)) {
            return false;
        }
    }
    const QString status = listKind == QStringLiteral("0") ? QStringLiteral("代缴") : QStringLiteral("代办");
    m_charges.append({m_nextId++, agentIdNumber, listKind, insuranceType, idNumber.trimmed().toUpper(), userName, status});
    return true;
}

bool AgentCharges::remove(const QString& agentIdNumber, int id)
{
    for (qsizetype i = 0; i < m_charges.size(); ++i) {
        if (m_charges.at(i).id == id && sameNumber(m_charges.at(i).agentIdNumber, agentIdNumber)) {
            m_charges.removeAt(i);
            return true;
        }
    }
    return false;
}

bool AgentCharges::markReported(const QString& agentIdNumber, const QString& idNumber)
{
    bool moved = false;
    for (AgentCharge& c : m_charges) {
        if (sameNumber(c.agentIdNumber, agentIdNumber) && c.listKind == QStringLiteral("1")
            && sameNumber(c.idNumber, idNumber) && (c.status == QStringLiteral("代办") || c.status == QStringLiteral("未通过"))) {
            c.status = QStringLiteral("待审");
            moved = true;
        }
    }
    return moved;
}

const AgentCharge* AgentCharges::find(const QString& idNumber) const
{
    for (const AgentCharge& c : m_charges) {
        if (sameNumber(c.idNumber, idNumber))
            return &c;
    }
    return nullptr;
}
