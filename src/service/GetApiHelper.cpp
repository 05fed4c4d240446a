/*
 * Wraps each business endpoint as a static call that builds a fixed JSON parameter object and
 * passes it, with its path, token rule and HTTP method, to CatalogueRequest::send. Most calls
 * carry the session token and use POST. The user image lookup uses GET, and the find-user and ID
 * card upload calls go without the token. The two payment checks wrap their completion in
 * loggingError, which logs each answer's error before passing it on; the other calls hand the
 * completion straight through.
 */
#include "service/GetApiHelper.h"

#include "models/KTFUtilityClass.h"
#include "service/CatalogueRequest.h"
#include "service/LogRedaction.h"

#include <QDate>
#include <QLoggingCategory>

using CatalogueRequest::send;
using CatalogueRequest::Token;

namespace {

// Shared by the list and search calls, which differ only in the userName parameter.
const QString dbUserListPath = QStringLiteral("/dbUserInfo/getMyDbUserList");
// Sent as the string "1", not as a number, by every call that passes isDb.
const QString isDbAlways = QStringLiteral("1");

// The payment checks keep a trace of their failures; the answer itself passes on untouched.
ServiceCompletion loggingError(ServiceCompletion completion)
{
    // Logs on every answer, not only on failures: with no error it logs (null), and the answer and
    // the error reach the wrapped completion unchanged.
    return [completion = std::move(completion)](const QJsonValue& answer, const std::optional<NetError>& error) {
        qCInfo(lcService).noquote()
            << QStringLiteral("error: %1").arg(error ? LogRedaction::describe(*error) : QStringLiteral("(null)"));
        // An empty completion is allowed; the log line is still written.
        if (completion)
            completion(answer, error);
    };
}

} // namespace

void GetApiHelper::getGrantListWithInsuranceType(const QString& insuranceType, QObject* context,
                                                 ServiceCompletion completion)
{
    send(QStringLiteral("/grant/getGrantList"), Token::Yes, {{QStringLiteral("insuranceType"), insuranceType}},
         HttpService::Post, context, std::move(completion));
}

void GetApiHelper::getPayPensionListWithInsuranceType(const QString& insuranceType, QObject* context,
                                                      ServiceCompletion completion)
{
    send(QStringLiteral("/userPayPension/getPayPensionList"), Token::Yes,
         {{QStringLiteral("insuranceType"), insuranceType}}, HttpService::Post, context, std::move(completion));
}

void GetApiHelper::getPayHistory(QObject* context, ServiceCompletion completion)
{
    // The year is today's four-digit year by the local clock, sent as a string, so a call made on
    // the first day of a year asks for the new year's history.
    send(QStringLiteral("/user/getUserMonthPhoto"), Token::Yes,
         {{QStringLiteral("year"), QDate::currentDate().toString(QStringLiteral("yyyy"))}}, HttpService::Post,
         context, std::move(completion));
}

void GetApiHelper::getInsurancePaymentWithIdNumber(const QString& idNumber, const QString& insuranceType,
                                                   QObject* context, ServiceCompletion completion)
{
    // verifyPay and getPayCateGory send the same three parameters and differ only in their path.
    send(QStringLiteral("/userPayPension/verifyPay"), Token::Yes,
         {{QStringLiteral("isDb"), isDbAlways},
          {QStringLiteral("toIdNumber"), idNumber},
          {QStringLiteral("insuranceType"), insuranceType}},
         HttpService::Post, context, loggingError(std::move(completion)));
}

void GetApiHelper::getPayCateGoryWithIdNumber(const QString& idNumber, const QString& insuranceType,
                                              QObject* context, ServiceCompletion completion)
{
    send(QStringLiteral("/userPayPension/getPayCateGory"), Token::Yes,
         {{QStringLiteral("isDb"), isDbAlways},
          {QStringLiteral("toIdNumber"), idNumber},
          {QStringLiteral("insuranceType"), insuranceType}},
         HttpService::Post, context, loggingError(std::move(completion)));
}

void GetApiHelper::getUserImageWithIdNumber(const QString& idNumber, QObject* context, ServiceCompletion completion)
{
    // Unlike every other call in this file, it is sent as GET.
    send(QStringLiteral("/userImage/getUserImage"), Token::Yes,
         {{QStringLiteral("isDb"), isDbAlways}, {QStringLiteral("toIdNumber"), idNumber}}, HttpService::Get, context,
         std::move(completion));
}

void GetApiHelper::getMyDbUserListWithTyep(const QString& type, const QString& status, const QString& insuranceType,
                                           QObject* context, ServiceCompletion completion)
{
    send(dbUserListPath, Token::Yes,
         {{QStringLiteral("type"), type},
          {QStringLiteral("status"), status},
          {QStringLiteral("insuranceType"), insuranceType}},
         HttpService::Post, context, std::move(completion));
}

void GetApiHelper::searchUserWithTyep(const QString& type, const QString& status, const QString& userName,
                                      const QString& insuranceType, QObject* context, ServiceCompletion completion)
{
    // Same path and parameters as getMyDbUserListWithTyep, plus userName.
    send(dbUserListPath, Token::Yes,
         {{QStringLiteral("type"), type},
          {QStringLiteral("status"), status},
          {QStringLiteral("userName"), userName},
          {QStringLiteral("insuranceType"), insuranceType}},
         HttpService::Post, context, std::move(completion));
}

void GetApiHelper::deleteDbUserWithIdentifi(const QString& identifi, QObject* context, ServiceCompletion completion)
{
    // The identifier goes under the key id, as a string.
    send(QStringLiteral("/dbUserInfo/deleteDbUser"), Token::Yes, {{QStringLiteral("id"), identifi}},
         HttpService::Post, context, std::move(completion));
}

void GetApiHelper::addDbUserWithIdNumber(const QString& idNumber, const QString& userName, const QString& type,
                                         const QString& insuranceType, QObject* context, ServiceCompletion completion)
{
    send(QStringLiteral("/dbUserInfo/addDbUser"), Token::Yes,
         {{QStringLiteral("type"), type},
          {QStringLiteral("idNumber"), idNumber},
          {QStringLiteral("userName"), userName},
          {QStringLiteral("insuranceType"), insuranceType}},
         HttpService::Post, context, std::move(completion));
}

void GetApiHelper::addFindUserWithIdNumber(const QString& idNumber, const QString& userName,
                                           const QString& insuranceType, QObject* context,
                                           ServiceCompletion completion)
{
    QJsonObject parameters{{QStringLiteral("idNumber"), idNumber}};
    // userName is added only when KTFUtilityClass::stringIsNil(userName) returns true; otherwise
    // the object holds just idNumber and insuranceType.
    if (KTFUtilityClass::stringIsNil(userName))
        parameters.insert(QStringLiteral("userName"), userName);
    parameters.insert(QStringLiteral("insuranceType"), insuranceType);
    // Sent without the session token, unlike the dbUserInfo calls above.
    send(QStringLiteral("/dbUserInfo/findUser"), Token::No, parameters, HttpService::Post, context,
         std::move(completion));
}

void GetApiHelper::uploadIdCardWithIdCardURL(const QString& idCardUrl, QObject* context, ServiceCompletion completion)
{
    // Also sent without the token; it carries only the address string, with no file attached.
    send(QStringLiteral("/userImage/uploadIdCard"), Token::No, {{QStringLiteral("idCardUrl"), idCardUrl}},
         HttpService::Post, context, std::move(completion));
}
