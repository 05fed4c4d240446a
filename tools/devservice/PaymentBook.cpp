/*
 * Keeps bank orders in a list in the order they were opened. Each is numbered "P", then today's
 * yyyyMMdd, then a six-digit counter, so the third order ends in 000003.
 */
#include "PaymentBook.h"

#include <QDate>

QString PaymentBook::open(DemoPayment payment)
{
    payment.orderId = QStringLiteral("P%1%2")
                          .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
                          .arg(m_nextOrder++, 6, 10, QLatin1Char('0'));
    payment.completed = false;
    m_orders.append(payment);
    return payment.orderId;
}

const DemoPayment* PaymentBook::find(const QString& orderId) const
{
    for (const DemoPayment& payment : m_orders) {
        if (payment.orderId == orderId)
            return &payment;
    }
    return nullptr;
}

bool PaymentBook::close(const QString& orderId)
{
    for (DemoPayment& payment : m_orders) {
        if (payment.orderId != orderId)
            continue;
        // Closing the same order twice fails. find and close both act on the first order with that
        // number.
        if (payment.completed)
            return false;
        payment.completed = true;
        return true;
    }
    return false;
}
