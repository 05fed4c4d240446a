/*
 * Answers an agent's list routes from DemoData and its AgentCharges. Every route except findUser
 * first resolves the token to the agent and returns a token error when there is none. Records hold
 * only id numbers, so a listing looks each person up again for the name and recomputes the status
 * from that person's own payments or monthly review.
 */
#include "AgentRoutes.h"

#include "AgentCharges.h"
#include "DemoData.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace AgentRoutes {

namespace {

QString param(const RecordedRequest& request, const QString& key)
{
    const QJsonValue value = request.json.value(key);
    // A JSON number becomes its integer text, so {"type": 1} and {"type": "1"} read the same. A
    // value that is neither number nor text falls back to the query item of that name.
    if (value.isDouble())
        return QString::number(value.toInteger());
    if (value.isString())
        return value.toString();
    return request.queryValue(key);
}

ScriptedAnswer success(const QJsonValue& data = QJsonValue::Null)
{
    return ScriptedAnswer::result("0", QStringLiteral("成功"), data);
}

ScriptedAnswer refusal(const QString& message)
{
    return ScriptedAnswer::result("1", message);
}

// The logged-in person the request's token names; null without a valid session.
const DemoPerson* sessionPerson(DemoData& data, const RecordedRequest& request)
{
    return data.personForToken(param(request, QStringLiteral("token")));
}

// Where the person stands on a list: this year's premium of the list's type for the persons paid
// for, this month's certification for the persons reported for.
QString listStatus(const DemoPerson& person, const AgentCharge& charge)
{
    // List kind "0" means the persons paid for; every other kind is read as the persons reported
    // for.
    if (charge.listKind == QLatin1String("0"))
        return person.hasPaid(charge.insuranceType, QDate::currentDate().year()) ? QStringLiteral("已缴")
                                                                                  : QStringLiteral("代缴");
    return MonthlyReviewText::listStatus(person.reviewThisMonth());
}

} // namespace

ScriptedAnswer myDbUserList(DemoData& data, const RecordedRequest& request)
{
    const DemoPerson* agent = sessionPerson(data, request);
    if (!agent)
        return ScriptedAnswer::tokenError();
    const QString status = param(request, QStringLiteral("status"));
    const QString nameContains = param(request, QStringLiteral("userName"));
    QJsonArray records;
    const QList<AgentCharge> charges = data.agentCharges().list(
        agent->idNumber, param(request, QStringLiteral("type")), param(request, QStringLiteral("insuranceType")));
    for (const AgentCharge& charge : charges) {
        const DemoPerson* person = data.findPerson(charge.idNumber);
        // The status must equal the computed one exactly, and the name is a substring test, so an
        // empty name keeps everyone. A record whose person is missing from DemoData is skipped.
        if (!person || listStatus(*person, charge) != status || !person->name.contains(nameContains))
            continue;
        // "id" is the record id that deleteDbUser takes.
        records.append(QJsonObject{{"id", charge.id},
                                   {"dbIdNumber", agent->idNumber},
                                   {"dbType", charge.listKind},
                                   {"idNumber", person->idNumber},
                                   {"userName", person->name},
                                   {"status", status}});
    }
    return success(records);
}

ScriptedAnswer addDbUser(DemoData& data, const RecordedRequest& request)
{
    const DemoPerson* agent = sessionPerson(data, request);
    if (!agent)
        return ScriptedAnswer::tokenError();
    const QString idNumber = param(request, QStringLiteral("idNumber")).trimmed();
    const QString userName = param(request, QStringLiteral("userName")).trimmed();
    // Only the length is tested here: eighteen characters after trimming. The number must also
    // name a known person below.
    if (idNumber.size() != 18)
        return refusal(QStringLiteral("社保号格式不正确"));
    if (userName.isEmpty())
        return refusal(QStringLiteral("请输入姓名"));
    // Only a person the service knows can be taken in charge; without a message the client names
    // the person it could not find.
    const DemoPerson* known = data.findPerson(idNumber);
    if (!known)
        return refusal(QString());
    if (known->name != userName)
        return refusal(QStringLiteral("姓名与社保号不符"));
    // Stored under the known person's number, not the request's text.
    if (!data.agentCharges().add(agent->idNumber, param(request, QStringLiteral("type")),
                                 param(request, QStringLiteral("insuranceType")), known->idNumber)) {
        return refusal(QStringLiteral("该人员已在您的列表中"));
    }
    return success();
}

ScriptedAnswer deleteDbUser(DemoData& data, const RecordedRequest& request)
{
    const DemoPerson* agent = sessionPerson(data, request);
    if (!agent)
        return ScriptedAnswer::tokenError();
    bool ok = false;
    const int id = param(request, QStringLiteral("id")).toInt(&ok);
    // A non-numeric id gets the same refusal as an id the agent has no record of.
    if (!ok || !data.agentCharges().remove(agent->idNumber, id))
        return refusal(QStringLiteral("该人员不存在"));
    return success();
}

ScriptedAnswer findUser(DemoData& data, const RecordedRequest& request)
{
    const QString idNumber = param(request, QStringLiteral("idNumber"));
    const QString userName = param(request, QStringLiteral("userName"));
    const DemoPerson* known = data.findPerson(idNumber);
    if (!known)
        return refusal(QStringLiteral("找不到此身份信息"));
    // Starts from the residents account object; the name and id number then overwrite any values
    // already held there.
    QJsonObject person = known->accounts.value(DemoPerson::Account::Residents);
    person.insert("userName", known->name);
    person.insert("idNumber", known->idNumber);
    if (!person.contains("userLevel"))
        person.insert("userLevel", known->role == DemoPerson::Role::Contributor ? "0" : "1");
    // Compares against the name just copied from the person; an empty or missing name skips the
    // test.
    if (!userName.isEmpty() && person.value("userName").toString() != userName)
        return refusal(QStringLiteral("姓名与社保号不符"));
    return success(person);
}

} // namespace AgentRoutes
