/*
 * Declares the business endpoints as static functions of a class that cannot be constructed. Every
 * call takes a context and a completion. The parameters, path and method of each call, and whether
 * it carries the session token, are fixed in its definition.
 */
#pragma once

#include "service/HttpService.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

// The business endpoints of the service. Each call builds its parameters, sends them through the
// shared transport and hands the transport's result to the completion unchanged, never after the
// context is gone.
class GetApiHelper {
public:
    // Deleted, so the class serves only to group the static calls.
    GetApiHelper() = delete;

    static void getGrantListWithInsuranceType(const QString& insuranceType, QObject* context,
                                              ServiceCompletion completion);
    static void getPayPensionListWithInsuranceType(const QString& insuranceType, QObject* context,
                                                   ServiceCompletion completion);
    // The monthly reporting history of the current year.
    static void getPayHistory(QObject* context, ServiceCompletion completion);
    // Both payment checks log each answer's error before their completion runs.
    static void getInsurancePaymentWithIdNumber(const QString& idNumber, const QString& insuranceType,
                                                QObject* context, ServiceCompletion completion);
    static void getPayCateGoryWithIdNumber(const QString& idNumber, const QString& insuranceType, QObject* context,
                                           ServiceCompletion completion);
    // Sent as GET, unlike the other calls.
    static void getUserImageWithIdNumber(const QString& idNumber, QObject* context, ServiceCompletion completion);
    static void getMyDbUserListWithTyep(const QString& type, const QString& status, const QString& insuranceType,
                                        QObject* context, ServiceCompletion completion);
    // Searches the same list as getMyDbUserListWithTyep, narrowed by userName.
    static void searchUserWithTyep(const QString& type, const QString& status, const QString& userName,
                                   const QString& insuranceType, QObject* context, ServiceCompletion completion);
    static void deleteDbUserWithIdentifi(const QString& identifi, QObject* context, ServiceCompletion completion);
    static void addDbUserWithIdNumber(const QString& idNumber, const QString& userName, const QString& type,
                                      const QString& insuranceType, QObject* context, ServiceCompletion completion);
    // Sent without the session token; userName is sent only when stringIsNil accepts it.
    static void addFindUserWithIdNumber(const QString& idNumber, const QString& userName,
                                        const QString& insuranceType, QObject* context, ServiceCompletion completion);
    // Sent without the session token.
    static void uploadIdCardWithIdCardURL(const QString& idCardUrl, QObject* context, ServiceCompletion completion);
};
