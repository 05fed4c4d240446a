#pragma once

#include "models/ModelFields.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <span>

// The card summary of the logged-in user; archived in the session store.
class SScardInfo : public MappedRecord<SScardInfo> {
public:
    QString basicCertification() const { return text(&SScardInfo::m_basicCertification); }
    void setBasicCertification(const QString& value) { m_basicCertification = value; }
    QString basicMoney() const { return text(&SScardInfo::m_basicMoney); }
    void setBasicMoney(const QString& value) { m_basicMoney = value; }
    QString basicPayStatus() const { return text(&SScardInfo::m_basicPayStatus); }
    void setBasicPayStatus(const QString& value) { m_basicPayStatus = value; }
    QString basicPayYear() const { return text(&SScardInfo::m_basicPayYear); }
    void setBasicPayYear(const QString& value) { m_basicPayYear = value; }
    QString medicalMoney() const { return text(&SScardInfo::m_medicalMoney); }
    void setMedicalMoney(const QString& value) { m_medicalMoney = value; }
    QString medicalPayStatus() const { return text(&SScardInfo::m_medicalPayStatus); }
    void setMedicalPayStatus(const QString& value) { m_medicalPayStatus = value; }
    QString medicalPayYear() const { return text(&SScardInfo::m_medicalPayYear); }
    void setMedicalPayYear(const QString& value) { m_medicalPayYear = value; }

    // The text fields in declared order, for the mapper and the archiving.
    static std::span<const ModelField<SScardInfo>> fields();

    // Every field with a value, under its field name.
    QVariantMap toArchive() const;
    // Null when the stored value is not an archive map.
    static std::optional<SScardInfo> fromArchive(const QVariant& archive);

private:
    FieldText m_basicCertification;
    FieldText m_basicMoney;
    FieldText m_basicPayStatus;
    FieldText m_basicPayYear;
    FieldText m_medicalMoney;
    FieldText m_medicalPayStatus;
    FieldText m_medicalPayYear;
};
