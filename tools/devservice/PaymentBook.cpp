#include "PaymentBook.h"

#include <QJsonObject>

namespace {

bool samePerson(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString PaymentBook::open(DemoPayment payment)
{
    payment.orderId = QStringLiteral("P%1%2")
                          .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
                          .arg(m_nextOrder++, 6, 10, QLatin1Char('0'));
    payment.completed = false;
    m_payments.append(payment);
    return payment.orderId;
}

const DemoPayment* PaymentBook::find(const QString& orderId) const
{
    for (const DemoPayment& payment : m_payments) {
        if (payment.orderId == orderId)
            return &payment;
    }
    return nullptr;
}

bool PaymentBook::complete(const QString& orderId)
{
    for (DemoPayment& payment : m_payments) {
        if (payment.orderId != orderId)
            continue;
        if (payment.completed || isPaid(payment.idNumber, payment.insuranceType, payment.years))
            return false;
        payment.completed = true;
        payment.payTime = QDateTime::currentDateTime();
        return true;
    }
    return false;
}

bool PaymentBook::isPaid(const QString& idNumber, const QString& insuranceType, const QString& years) const
{
    for (const DemoPayment& payment : m_payments) {
        if (payment.completed && samePerson(payment.idNumber, idNumber) && payment.insuranceType == insuranceType
            && payment.years == years) {
            return true;
        }
    }
    return false;
}

QJsonArray PaymentBook::records(const QString& idNumber, const QString& insuranceType) const
{
    QJsonArray list;
    for (const DemoPayment& payment : m_payments) {
        if (!payment.completed || !samePerson(payment.idNumber, idNumber) || payment.insuranceType != insuranceType)
            continue;
        const bool forOther = !samePerson(payment.payerIdNumber, payment.idNumber);
        list.append(QJsonObject{
            {"id", payment.orderId},
            {"orderId", payment.orderId},
            {"idNumber", payment.idNumber},
            {"dbIdNumber", forOther ? payment.payerIdNumber : QString()},
            {"isDb", forOther ? "1" : "0"},
            {"insuranceType", payment.insuranceType},
            {"years", payment.years},
            {"months", payment.payTime.toString(QStringLiteral("M"))},
            {"payType", payment.payType},
            {"actualMoney", payment.actualMoney},
            {"payTime", payment.payTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            {"status", "1"},
        });
    }
    return list;
}

QList<DemoPayment> PaymentBook::completed() const
{
    QList<DemoPayment> list;
    for (const DemoPayment& payment : m_payments) {
        if (payment.completed)
            list.append(payment);
    }
    return list;
}
