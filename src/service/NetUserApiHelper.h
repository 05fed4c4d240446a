#pragma once

#include "service/HttpService.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// The account endpoints of the service. Each call builds its parameters, sends them through the
// shared transport and hands the transport's result to the completion unchanged, never after the
// context is gone.
class NetUserApiHelper {
public:
    NetUserApiHelper() = delete;

    // Type "0" asks for a registration code; any other type goes to password recovery.
    static void UserRegistrationCheckCodeWithPhoneNumber(const QString& phoneNumber, const QString& type,
                                                         QObject* context, ServiceCompletion completion);
    static void UserFotgetPwdWithPhoneNumber(const QString& phoneNumber, const QString& userId, QObject* context,
                                             ServiceCompletion completion);
    static void UserVerifyCheckCodeWithPhoneNumber(const QString& phoneNumber, const QString& checkCode,
                                                   const QString& action, QObject* context,
                                                   ServiceCompletion completion);
    static void UserIsRegisteredWithIdNumber(const QString& idNumber, QObject* context, ServiceCompletion completion);
    static void UserApplyRegistrationWithIdNumber(const QString& idNumber, const QString& phoneNumber,
                                                  const QString& pwd, const QString& userName, QObject* context,
                                                  ServiceCompletion completion);
    // Callers pass the identity number as the first argument.
    static void UserSetPassWordWithPhoneNumber(const QString& phoneNumber, const QString& pwd, QObject* context,
                                               ServiceCompletion completion);
    static void UserLoginPhoneNum(const QString& idNumber, const QString& password, QObject* context,
                                  ServiceCompletion completion);
    static void UserGetOldAccountInfoWithCompletion(QObject* context, ServiceCompletion completion);
    static void UserGetEmploymentAccountInfoWithCompletion(QObject* context, ServiceCompletion completion);
    static void UserGetMedicalAccountInfoWithCompletion(QObject* context, ServiceCompletion completion);
    static void UserSSCardInfocompletion(QObject* context, ServiceCompletion completion);
    static void UserLogOutfoWithCompletion(QObject* context, ServiceCompletion completion);
    static void UserValidateTokenWithCompletion(QObject* context, ServiceCompletion completion);
};
