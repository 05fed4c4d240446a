#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>

// One premium payment at the local service: opened by the payment page, completed on the bank page.
struct DemoPayment {
    QString orderId;
    QString idNumber;  // the person paid for
    QString payerIdNumber;  // who was logged in
    QString insuranceType;
    QString years;
    QString payType;  // the grade's digits
    QString actualMoney;
    QDateTime payTime;  // set on completion
    bool completed = false;
};

// The payments that the local service has taken, pending and completed.
class PaymentBook {
public:
    // Opens a pending payment and answers its order number.
    QString open(DemoPayment payment);
    const DemoPayment* find(const QString& orderId) const;
    // Completes a pending payment; false when unknown, already completed, or that year is paid.
    bool complete(const QString& orderId);
    bool isPaid(const QString& idNumber, const QString& insuranceType, const QString& years) const;

    // The completed payments of a person for an insurance type, oldest first, each as a record of
    // the payment list ("id", "idNumber", "years", "months", "payType", "actualMoney", "payTime",
    // "status" "1", ...).
    QJsonArray records(const QString& idNumber, const QString& insuranceType) const;
    QList<DemoPayment> completed() const;

private:
    QList<DemoPayment> m_payments;
    int m_nextOrder = 1;
};
