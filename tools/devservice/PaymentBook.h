#pragma once

#include <QList>
#include <QString>

// One order for a premium: opened by the payment page, waiting for the bank's "pay" button.
struct DemoPayment {
    QString orderId;
    QString idNumber;  // the person paid for
    QString payerIdNumber;  // who was logged in
    QString insuranceType;
    QString years;
    QString payType;  // the grade's digits
    QString actualMoney;
    bool completed = false;
};

// The orders that the bank page has been handed. A completed order leaves its payment with the
// person's payment records (DemoData::recordPayment), which are the one list of what was paid.
class PaymentBook {
public:
    // Opens a pending order and answers its number.
    QString open(DemoPayment payment);
    const DemoPayment* find(const QString& orderId) const;
    // Marks a pending order completed; false when unknown or already completed.
    bool close(const QString& orderId);

private:
    QList<DemoPayment> m_orders;
    int m_nextOrder = 1;
};
