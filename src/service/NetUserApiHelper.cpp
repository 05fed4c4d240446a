/*
 * Account calls of the service. Each method packs its arguments into a JSON object under the field
 * names its endpoint expects. It then hands path, token choice, parameters, method code, context
 * and completion to CatalogueRequest::send and returns nothing itself. Every call but the token
 * check is a POST; that one is a GET with no parameters. The four account-information reads are
 * the only calls sent with Token::Yes, and each sends an empty object. No state is kept between
 * calls, so they may be made in any order.
 */
#include "service/NetUserApiHelper.h"

#include "service/CatalogueRequest.h"

using CatalogueRequest::send;
using CatalogueRequest::Token;

namespace {

// Shared by the password-recovery call and by a code request of any type other than "0".
const QString forgetPasswordPath = QStringLiteral("/user/forgetpwd");

} // namespace

void NetUserApiHelper::UserRegistrationCheckCodeWithPhoneNumber(const QString& phoneNumber, const QString& type,
                                                                QObject* context, ServiceCompletion completion)
{
    // Only the exact text "0" picks registration; "", "00" and " 0" all go to password recovery.
    const QString path = type == u"0" ? QStringLiteral("/user/registrationCheckCode") : forgetPasswordPath;
    send(path, Token::No, QJsonObject{{QStringLiteral("phoneNumber"), phoneNumber}}, HttpService::Post, context,
         std::move(completion));
}

void NetUserApiHelper::UserFotgetPwdWithPhoneNumber(const QString& phoneNumber, const QString& userId,
                                                    QObject* context, ServiceCompletion completion)
{
    // The userId argument goes out under the "idNumber" field.
    send(forgetPasswordPath, Token::No,
         QJsonObject{{QStringLiteral("phoneNumber"), phoneNumber}, {QStringLiteral("idNumber"), userId}},
         HttpService::Post, context, std::move(completion));
}

void NetUserApiHelper::UserVerifyCheckCodeWithPhoneNumber(const QString& phoneNumber, const QString& checkCode,
                                                          const QString& action, QObject* context,
                                                          ServiceCompletion completion)
{
    // The action is passed through as given, beside the phone number and the code to check.
    send(QStringLiteral("/user/verifyCheckCode"), Token::No,
         QJsonObject{{QStringLiteral("phoneNumber"), phoneNumber},
                     {QStringLiteral("checkCode"), checkCode},
                     {QStringLiteral("action"), action}},
         HttpService::Post, context, std::move(completion));
}

void NetUserApiHelper::UserIsRegisteredWithIdNumber(const QString& idNumber, QObject* context,
                                                    ServiceCompletion completion)
{
    send(QStringLiteral("/userStatus/verifyIdNumber"), Token::No, QJsonObject{{QStringLiteral("idNumber"), idNumber}},
         HttpService::Post, context, std::move(completion));
}

void NetUserApiHelper::UserApplyRegistrationWithIdNumber(const QString& idNumber, const QString& phoneNumber,
                                                         const QString& pwd, const QString& userName,
                                                         QObject* context, ServiceCompletion completion)
{
    // The password goes out under "userPwd" and the name under "userName", next to the identity
    // and phone numbers.
    send(QStringLiteral("/user/applyRegistration"), Token::No,
         QJsonObject{{QStringLiteral("idNumber"), idNumber},
                     {QStringLiteral("phoneNumber"), phoneNumber},
                     {QStringLiteral("userPwd"), pwd},
                     {QStringLiteral("userName"), userName}},
         HttpService::Post, context, std::move(completion));
}

void NetUserApiHelper::UserSetPassWordWithPhoneNumber(const QString& phoneNumber, const QString& pwd,
                                                      QObject* context, ServiceCompletion completion)
{
    // The first argument is sent under "idNumber", not "phoneNumber", which matches the identity
    // number callers pass.
    send(QStringLiteral("/user/setPassWord"), Token::No,
         QJsonObject{{QStringLiteral("idNumber"), phoneNumber}, {QStringLiteral("userPwd"), pwd}}, HttpService::Post,
         context, std::move(completion));
}

void NetUserApiHelper::UserLoginPhoneNum(const QString& idNumber, const QString& password, QObject* context,
                                         ServiceCompletion completion)
{
    // Login sends the same "idNumber" and "userPwd" pair that the password call sends.
    send(QStringLiteral("/user/login"), Token::No,
         QJsonObject{{QStringLiteral("idNumber"), idNumber}, {QStringLiteral("userPwd"), password}},
         HttpService::Post, context, std::move(completion));
}

void NetUserApiHelper::UserGetOldAccountInfoWithCompletion(QObject* context, ServiceCompletion completion)
{
    // Passes an empty object rather than std::nullopt, so the request carries a parameters object
    // with no fields.
    send(QStringLiteral("/userAccountDetails/getAccountInfo"), Token::Yes, QJsonObject(), HttpService::Post, context,
         std::move(completion));
}

void NetUserApiHelper::UserGetEmploymentAccountInfoWithCompletion(QObject* context, ServiceCompletion completion)
{
    send(QStringLiteral("/userFiexibleInsurance/getFiexibleAccountInfo"), Token::Yes, QJsonObject(),
         HttpService::Post, context, std::move(completion));
}

void NetUserApiHelper::UserGetMedicalAccountInfoWithCompletion(QObject* context, ServiceCompletion completion)
{
    send(QStringLiteral("/userMedicalInsurance/getMedicalAccountInfo"), Token::Yes, QJsonObject(),
         HttpService::Post, context, std::move(completion));
}

void NetUserApiHelper::UserSSCardInfocompletion(QObject* context, ServiceCompletion completion)
{
    // Reads all accounts through one path, separate from the three single-account reads above.
    send(QStringLiteral("/user/getUserAllAccountInfo"), Token::Yes, QJsonObject(), HttpService::Post, context,
         std::move(completion));
}

void NetUserApiHelper::UserLogOutfoWithCompletion(QObject* context, ServiceCompletion completion)
{
    // Logout is sent with Token::No and a fixed "type" of "client".
    send(QStringLiteral("/user/logout"), Token::No, QJsonObject{{QStringLiteral("type"), QStringLiteral("client")}},
         HttpService::Post, context, std::move(completion));
}

void NetUserApiHelper::UserValidateTokenWithCompletion(QObject* context, ServiceCompletion completion)
{
    // Passes std::nullopt, unlike the empty objects above, so this GET goes out without a
    // parameters object.
    send(QStringLiteral("/user/verifyToken"), Token::No, std::nullopt, HttpService::Get, context,
         std::move(completion));
}
