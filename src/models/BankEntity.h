#pragma once

#include "models/ModelFields.h"

#include <QString>
#include <span>

// The payment chosen on the grade screen; lives in memory only.
class BankEntity : public MappedRecord<BankEntity> {
public:
    QString payType() const { return text(&BankEntity::m_payType); }
    void setPayType(const QString& value) { m_payType = value; }
    QString years() const { return text(&BankEntity::m_years); }
    void setYears(const QString& value) { m_years = value; }
    QString actualMoney() const { return text(&BankEntity::m_actualMoney); }
    void setActualMoney(const QString& value) { m_actualMoney = value; }
    QString subsidiesMoney() const { return text(&BankEntity::m_subsidiesMoney); }
    void setSubsidiesMoney(const QString& value) { m_subsidiesMoney = value; }

    // The text fields in declared order, for the mapper.
    static std::span<const ModelField<BankEntity>> fields();

private:
    FieldText m_payType;
    FieldText m_years;
    FieldText m_actualMoney;
    FieldText m_subsidiesMoney;
};
