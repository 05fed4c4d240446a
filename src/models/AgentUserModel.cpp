/*
 * Names AgentUserModel's text members for field-walking code and maps the identifi field to a
 * service key of another name.
 */
#include "models/AgentUserModel.h"

std::span<const ModelField<AgentUserModel>> AgentUserModel::fields()
{
    static constexpr ModelField<AgentUserModel> table[] = {
        {QLatin1String("identifi"), &AgentUserModel::m_identifi},
        {QLatin1String("dbIdNumber"), &AgentUserModel::m_dbIdNumber},
        {QLatin1String("dbType"), &AgentUserModel::m_dbType},
        {QLatin1String("idNumber"), &AgentUserModel::m_idNumber},
        {QLatin1String("userName"), &AgentUserModel::m_userName},
    };
    return table;
}

QHash<QString, QString> AgentUserModel::modelCustomPropertyMapper()
{
    // identifi is filled from the service key "id"; other fields use their own names.
    return {{QStringLiteral("identifi"), QStringLiteral("id")}};
}
