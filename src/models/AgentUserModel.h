#pragma once

#include "models/ModelFields.h"

#include <QHash>
#include <QString>
#include <span>

// A person in the user's charge.
class AgentUserModel : public MappedRecord<AgentUserModel> {
public:
    QString identifi() const { return text(&AgentUserModel::m_identifi); }
    void setIdentifi(const QString& value) { m_identifi = value; }
    QString dbIdNumber() const { return text(&AgentUserModel::m_dbIdNumber); }
    void setDbIdNumber(const QString& value) { m_dbIdNumber = value; }
    QString dbType() const { return text(&AgentUserModel::m_dbType); }
    void setDbType(const QString& value) { m_dbType = value; }
    QString idNumber() const { return text(&AgentUserModel::m_idNumber); }
    void setIdNumber(const QString& value) { m_idNumber = value; }
    QString userName() const { return text(&AgentUserModel::m_userName); }
    void setUserName(const QString& value) { m_userName = value; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }

    // The text fields in declared order, for the mapper.
    static std::span<const ModelField<AgentUserModel>> fields();
    // Fields filled from a service key other than their own name.
    static QHash<QString, QString> modelCustomPropertyMapper();

private:
    FieldText m_identifi;
    FieldText m_dbIdNumber;
    FieldText m_dbType;
    FieldText m_idNumber;
    FieldText m_userName;
    bool m_isSelected = false;
};
