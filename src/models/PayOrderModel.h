#pragma once

#include "models/ModelFields.h"

#include <QHash>
#include <QString>
#include <span>

// A payment record, or a pending payment being prepared.
class PayOrderModel {
public:
    QString identifi() const { return m_identifi; }
    void setIdentifi(const QString& value) { m_identifi = value; }
    QString actualMoney() const { return m_actualMoney; }
    void setActualMoney(const QString& value) { m_actualMoney = value; }
    QString dbIdNumber() const { return m_dbIdNumber; }
    void setDbIdNumber(const QString& value) { m_dbIdNumber = value; }
    QString idNumber() const { return m_idNumber; }
    void setIdNumber(const QString& value) { m_idNumber = value; }
    QString isDb() const { return m_isDb; }
    void setIsDb(const QString& value) { m_isDb = value; }
    QString months() const { return m_months; }
    void setMonths(const QString& value) { m_months = value; }
    QString orderId() const { return m_orderId; }
    void setOrderId(const QString& value) { m_orderId = value; }
    QString payTime() const { return m_payTime; }
    void setPayTime(const QString& value) { m_payTime = value; }
    QString payType() const { return m_payType; }
    void setPayType(const QString& value) { m_payType = value; }
    QString status() const { return m_status; }
    void setStatus(const QString& value) { m_status = value; }
    QString years() const { return m_years; }
    void setYears(const QString& value) { m_years = value; }

    // The text fields in declared order, for the mapper.
    static std::span<const ModelField<PayOrderModel>> fields();
    // Fields filled from a service key other than their own name.
    static QHash<QString, QString> modelCustomPropertyMapper();

private:
    QString m_identifi;
    QString m_actualMoney;
    QString m_dbIdNumber;
    QString m_idNumber;
    QString m_isDb;
    QString m_months;
    QString m_orderId;
    QString m_payTime;
    QString m_payType;
    QString m_status;
    QString m_years;
};
