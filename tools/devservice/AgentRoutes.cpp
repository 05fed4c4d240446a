#include "AgentRoutes.h"

#include "AgentCharges.h"
#include "DemoData.h"

#include <QJsonObject>

namespace AgentRoutes {

namespace {

QString param(const RecordedRequest& request, const QString& key)
{
    const QJsonValue value = request.json.value(key);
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

} // namespace

ScriptedAnswer myDbUserList(DemoData& data, const RecordedRequest& request)
{
    const DemoPerson* agent = sessionPerson(data, request);
    if (!agent)
        return ScriptedAnswer::tokenError();
    return success(data.agentCharges().list(agent->idNumber, param(request, QStringLiteral("type")),
                                            param(request, QStringLiteral("status")),
                                            param(request, QStringLiteral("insuranceType")),
                                            param(request, QStringLiteral("userName"))));
}

ScriptedAnswer addDbUser(DemoData& data, const RecordedRequest& request)
{
    const DemoPerson* agent = sessionPerson(data, request);
    if (!agent)
        return ScriptedAnswer::tokenError();
    const QString idNumber = param(request, QStringLiteral("idNumber")).trimmed();
    const QString userName = param(request, QStringLiteral("userName")).trimmed();
    if (idNumber.size() != 18)
        return refusal(QStringLiteral("社保号格式不正确"));
    if (userName.isEmpty())
        return refusal(QStringLiteral("请输入姓名"));
    if (const DemoPerson* known = data.findPerson(idNumber); known && known->name != userName)
        return refusal(QStringLiteral("姓名与社保号不符"));
    if (!data.agentCharges().add(agent->idNumber, param(request, QStringLiteral("type")),
                                 param(request, QStringLiteral("insuranceType")), idNumber, userName)) {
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
    if (!ok || !data.agentCharges().remove(agent->idNumber, id))
        return refusal(QStringLiteral("该人员不存在"));
    return success();
}

ScriptedAnswer findUser(DemoData& data, const RecordedRequest& request)
{
    const QString idNumber = param(request, QStringLiteral("idNumber"));
    const QString userName = param(request, QStringLiteral("userName"));
    QJsonObject person;
    if (const DemoPerson* known = data.findPerson(idNumber)) {
        person = known->accounts.value(DemoPerson::Account::Residents);
        person.insert("userName", known->name);
        person.insert("idNumber", known->idNumber);
        if (!person.contains("userLevel"))
            person.insert("userLevel", known->role == DemoPerson::Role::Contributor ? "0" : "1");
    } else if (const AgentCharge* charge = data.agentCharges().find(idNumber)) {
        const bool recipient = charge->listKind == QLatin1String("1");
        person = QJsonObject{{"idNumber", charge->idNumber},
                             {"userName", charge->userName},
                             {"userLevel", recipient ? "1" : "0"}};
    } else {
        return refusal(QStringLiteral("找不到此身份信息"));
    }
    if (!userName.isEmpty() && person.value("userName").toString() != userName)
        return refusal(QStringLiteral("姓名与社保号不符"));
    return success(person);
}

} // namespace AgentRoutes
