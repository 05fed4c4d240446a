/*
 * Serves account registration and password recovery against DemoData and its check-code book. A
 * phone first gets a code from registrationCode or recoveryCode, and verifyCode checks it; only
 * then can applyRegistration or setPassword act. Each of those two redeems the check only after
 * all its other tests pass, so a refused attempt can be retried without a new code.
 */
#include "AccountRoutes.h"

#include "EnrolmentRoutes.h"

#include <QDateTime>
#include <QRegularExpression>

namespace AccountRoutes {

namespace {

ScriptedAnswer refusal(const QString& message)
{
    return ScriptedAnswer::result("1", message);
}

// A parameter of the JSON body as text; a null text when absent or not a text.
QString param(const RecordedRequest& request, const char* key)
{
    return request.json.value(QLatin1String(key)).toString();
}

bool isPhoneNumber(const QString& text)
{
    // Exactly eleven digits beginning with 1. A ten-digit number, a twelve-digit number and one
    // beginning with 2 all fail, and so does the null text of a missing parameter.
    static const QRegularExpression shape(QStringLiteral("^1\\d{10}$"));
    return shape.match(text).hasMatch();
}

} // namespace

ScriptedAnswer registrationCode(DemoData& data, const RecordedRequest& request)
{
    const QString phone = param(request, "phoneNumber");
    if (!isPhoneNumber(phone))
        return refusal(QStringLiteral("手机号码格式不正确"));
    data.checkCodes().issue(phone, CheckCodeBook::registrationAction);
    return ScriptedAnswer::result("0", QStringLiteral("发送成功"));
}

ScriptedAnswer recoveryCode(DemoData& data, const RecordedRequest& request)
{
    const QString phone = param(request, "phoneNumber");
    const DemoPerson* person = data.findPerson(param(request, "idNumber"));
    // The same refusal covers three cases: an unknown id number, a person enrolled but never given
    // a password, and a phone other than the stored one.
    if (!person || person->password.isEmpty() || person->phoneNumber != phone)
        return refusal(QStringLiteral("idNumber or phoneNumber is error"));
    // The code is also tied to the person's id number, and setPassword later looks up the checked
    // state by that id number rather than by the phone.
    data.checkCodes().issue(phone, CheckCodeBook::recoveryAction, person->idNumber);
    return ScriptedAnswer::result("0", QStringLiteral("发送成功"));
}

ScriptedAnswer verifyCode(DemoData& data, const RecordedRequest& request)
{
    if (!data.checkCodes().check(param(request, "phoneNumber"), param(request, "action"), param(request, "checkCode")))
        return refusal(QStringLiteral("验证码错误"));
    return ScriptedAnswer::result("0", QStringLiteral("验证成功"));
}

ScriptedAnswer applyRegistration(DemoData& data, const RecordedRequest& request)
{
    const QString phone = param(request, "phoneNumber");
    // Trimmed and upper-cased before validation and lookup, so surrounding spaces and a lower-case
    // final x are accepted.
    const QString idNumber = param(request, "idNumber").trimmed().toUpper();
    const QString password = param(request, "userPwd");
    const QString name = param(request, "userName").trimmed();
    if (!data.checkCodes().isChecked(CheckCodeBook::registrationAction, phone))
        return refusal(QStringLiteral("请先验证手机号"));
    if (!EnrolmentRoutes::validIdNumber(idNumber))
        return refusal(QStringLiteral("您输入的身份证号码有误，请重新输入"));
    if (password.isEmpty() || name.isEmpty())
        return refusal(QStringLiteral("注册信息不完整"));
    DemoPerson* person = data.findPerson(idNumber);
    // A person found without a password was only enrolled and is taken over below; only a person
    // with a password is refused.
    if (person && !person->password.isEmpty())
        return refusal(QStringLiteral("该身份证号已注册"));
    data.checkCodes().redeem(CheckCodeBook::registrationAction, phone);

    if (person) {
        // Enrolled by someone else before: the account is theirs from now on.
        person->phoneNumber = phone;
        person->password = password;
        person->user.insert("phoneNumber", phone);
    } else {
        data.addPerson(DemoData::makePerson(DemoPerson::Role::Newcomer, idNumber, name, phone, password));
        person = data.findPerson(idNumber);
    }
    // Registered and logged in, as a login answers.
    QJsonObject user = person->user;
    // The token and an expiry seven days after the current local time go into a copy of the user
    // object, so the stored user keeps neither.
    user.insert("token", data.openSession(person->idNumber));
    user.insert("tokenExpirationTime",
                QDateTime::currentDateTime().addDays(7).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return ScriptedAnswer::result("0", QStringLiteral("注册成功"), user);
}

ScriptedAnswer setPassword(DemoData& data, const RecordedRequest& request)
{
    DemoPerson* person = data.findPerson(param(request, "idNumber"));
    const QString password = param(request, "userPwd");
    if (!person || !data.checkCodes().isChecked(CheckCodeBook::recoveryAction, person->idNumber))
        return refusal(QStringLiteral("请先验证手机号"));
    if (password.isEmpty())
        return refusal(QStringLiteral("密码不能为空"));
    data.checkCodes().redeem(CheckCodeBook::recoveryAction, person->idNumber);
    person->password = password;
    return ScriptedAnswer::result("0", QStringLiteral("success"));
}

} // namespace AccountRoutes
