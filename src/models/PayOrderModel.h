/*
 * Represents a payment order as eleven text fields read lazily from the mapped record. One of
 * them, identifi, is filled from a service key with a different name. A model built by hand for a
 * pending payment has no record, so only its set fields have values.
 */
#pragma once

#include "models/ModelFields.h"

#include <QHash>
#include <QString>
#include <span>

// A payment record, or a pending payment being prepared.
class PayOrderModel : public MappedRecord<PayOrderModel> {
public:
    // Reads the service key "id", not "identifi": an answer holding "id": 42 gives "42".
    QString identifi() const { return text(&PayOrderModel::m_identifi); }
    void setIdentifi(const QString& value) { m_identifi = value; }
    QString actualMoney() const { return text(&PayOrderModel::m_actualMoney); }
    void setActualMoney(const QString& value) { m_actualMoney = value; }
    QString dbIdNumber() const { return text(&PayOrderModel::m_dbIdNumber); }
    void setDbIdNumber(const QString& value) { m_dbIdNumber = value; }
    QString idNumber() const { return text(&PayOrderModel::m_idNumber); }
    void setIdNumber(const QString& value) { m_idNumber = value; }
    // Kept as text: a JSON true reads as "1" and false as "0", so compare against those and not
    // against "true".
    QString isDb() const { return text(&PayOrderModel::m_isDb); }
    void setIsDb(const QString& value) { m_isDb = value; }
    QString months() const { return text(&PayOrderModel::m_months); }
    void setMonths(const QString& value) { m_months = value; }
    QString orderId() const { return text(&PayOrderModel::m_orderId); }
    void setOrderId(const QString& value) { m_orderId = value; }
    QString payTime() const { return text(&PayOrderModel::m_payTime); }
    void setPayTime(const QString& value) { m_payTime = value; }
    QString payType() const { return text(&PayOrderModel::m_payType); }
    void setPayType(const QString& value) { m_payType = value; }
    QString status() const { return text(&PayOrderModel::m_status); }
    void setStatus(const QString& value) { m_status = value; }
    QString years() const { return text(&PayOrderModel::m_years); }
    void setYears(const QString& value) { m_years = value; }

    // The text fields in declared order, for the mapper.
    static std::span<const ModelField<PayOrderModel>> fields();
    // Fields filled from a service key other than their own name.
    static QHash<QString, QString> modelCustomPropertyMapper();

private:
    // Unset until a setter runs; an unset field of a hand-built model reads as null.
    FieldText m_identifi;
    FieldText m_actualMoney;
    FieldText m_dbIdNumber;
    FieldText m_idNumber;
    FieldText m_isDb;
    FieldText m_months;
    FieldText m_orderId;
    FieldText m_payTime;
    FieldText m_payType;
    FieldText m_status;
    FieldText m_years;
};
