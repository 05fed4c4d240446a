/*
 * Handles enrolment at the local service. enrol requires every listed key to be a non-blank string
 * in the JSON body, checks the identity number's check digit and refuses a person who already has
 * a residents' account. It adds an unknown person without a password, then stores the form and a
 * fresh account on the person in DemoData. cardHolderAwaitingEnrolment reads the same account map.
 */
#include "EnrolmentRoutes.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>

namespace EnrolmentRoutes {

namespace {

const QStringList requiredKeys = {
    QStringLiteral("userName"), QStringLiteral("idNumber"), QStringLiteral("phoneNumber"),
    QStringLiteral("national"), QStringLiteral("familType"), QStringLiteral("ginsengType"),
    QStringLiteral("familProvince"), QStringLiteral("familTownShip"), QStringLiteral("familCommunity"),
    QStringLiteral("positiveImageUrl"), QStringLiteral("reverseImageUrl"), QStringLiteral("homePageUrl1"),
    QStringLiteral("homePageUrl2")};

ScriptedAnswer refusal(const QString& message)
{
    // A refusal is resultCode "1" with the message, sent with the answer's default HTTP status
    // 200.
    return ScriptedAnswer::result("1", message);
}

// A new residents' pension account: nothing paid in yet, a payment due.
QJsonObject newResidentsAccount(const DemoPerson& person)
{
    // One timestamp feeds both the month and the import time, so they agree. The user code is "U"
    // plus the number's last eight characters: 11010519491231002X gives U1231002X.
    const QDateTime now = QDateTime::currentDateTime();
    return QJsonObject{
        {"accountBalance", "0.00"},
        {"accountType", "1"},
        {"effectiveMarker", "1"},
        {"establishMonthly", now.toString(QStringLiteral("yyyyMM"))},
        {"idNumber", person.idNumber},
        {"importTime", now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {"importUserName", "新参保"},
        {"interest", "0.00"},
        {"needPay", "1"},
        {"principal", "0.00"},
        {"userCode", "U" + person.idNumber.right(8)},
        {"userLevel", "0"},
        {"userName", person.name},
        {"userStatus", "1"},
        {"userCateGory", "参保缴费人员"},
    };
}

} // namespace

bool validIdNumber(const QString& number)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{17}[\\dX]$"));
    if (!shape.match(number).hasMatch())
        return false;
    // The weighted sum of the first 17 digits, mod 11, indexes the check string; a remainder of 2
    // demands 'X'.
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += number.at(i).digitValue() * weights[i];
    return number.at(17) == QStringLiteral("10X98765432").at(sum % 11);
}

ScriptedAnswer enrol(DemoData& data, const RecordedRequest& request)
{
    const QJsonObject form = request.json;
    for (const QString& key : requiredKeys) {
        if (!form.value(key).isString() || form.value(key).toString().trimmed().isEmpty())
            return refusal(QStringLiteral("参保信息不完整，请检查信息！"));
    }
    // Trimmed and upper-cased so a lower-case x passes, while the stored form keeps the value as
    // sent.
    const QString idNumber = form.value(QStringLiteral("idNumber")).toString().trimmed().toUpper();
    if (!validIdNumber(idNumber))
        return refusal(QStringLiteral("您输入的身份证号码有误，请重新输入"));

    DemoPerson* person = data.findPerson(idNumber);
    if (person && person->accounts.contains(DemoPerson::Account::Residents))
        return refusal(QStringLiteral("该身份证号已参加城乡居民基本养老保险，请勿重复参保！"));
    if (!person) {
        // Enrolled by someone else: known to the service from now on, without a password.
        data.addPerson(DemoData::makePerson(DemoPerson::Role::Contributor, idNumber,
                                            form.value(QStringLiteral("userName")).toString(),
                                            form.value(QStringLiteral("phoneNumber")).toString(), QString()));
        // Found again after adding, so the pointer refers to the person as data holds it.
        person = data.findPerson(idNumber);
    }
    // Replaces any earlier enrolment form of this person.
    person->enrolment = form;
    person->accounts[DemoPerson::Account::Residents] = newResidentsAccount(*person);
    return ScriptedAnswer::result("0", QStringLiteral("参保成功"));
}

const DemoPerson* cardHolderAwaitingEnrolment(DemoData& data)
{
    // Only the person who logged in last is considered; null when nobody has logged in or they are
    // already enrolled.
    const DemoPerson* person = data.lastLoggedIn();
    if (!person || person->accounts.contains(DemoPerson::Account::Residents))
        return nullptr;
    return person;
}

} // namespace EnrolmentRoutes
