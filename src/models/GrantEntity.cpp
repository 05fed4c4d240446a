/*
 * Gives the grant record its field table: each of its twenty text members paired with the service
 * key it is read from, for the mapper and for every read of a field that was never set.
 */
#include "models/GrantEntity.h"

std::span<const ModelField<GrantEntity>> GrantEntity::fields()
{
    // The table lives in static storage, so the returned span stays valid after the call; with no
    // renaming in this class, each name is also the exact, case-sensitive JSON key.
    static constexpr ModelField<GrantEntity> table[] = {
        {QLatin1String("accountName"), &GrantEntity::m_accountName},
        {QLatin1String("accountNature"), &GrantEntity::m_accountNature},
        {QLatin1String("allocatedId"), &GrantEntity::m_allocatedId},
        {QLatin1String("bankAccount"), &GrantEntity::m_bankAccount},
        {QLatin1String("bankId"), &GrantEntity::m_bankId},
        {QLatin1String("failureReason"), &GrantEntity::m_failureReason},
        {QLatin1String("fileNumber"), &GrantEntity::m_fileNumber},
        {QLatin1String("grantMonth"), &GrantEntity::m_grantMonth},
        {QLatin1String("grantYear"), &GrantEntity::m_grantYear},
        {QLatin1String("idNumber"), &GrantEntity::m_idNumber},
        {QLatin1String("imageUrl"), &GrantEntity::m_imageUrl},
        {QLatin1String("importTime"), &GrantEntity::m_importTime},
        {QLatin1String("money"), &GrantEntity::m_money},
        {QLatin1String("payMark"), &GrantEntity::m_payMark},
        {QLatin1String("personId"), &GrantEntity::m_personId},
        {QLatin1String("projectMark"), &GrantEntity::m_projectMark},
        {QLatin1String("provideTime"), &GrantEntity::m_provideTime},
        {QLatin1String("towns"), &GrantEntity::m_towns},
        {QLatin1String("userName"), &GrantEntity::m_userName},
        {QLatin1String("villagers"), &GrantEntity::m_villagers},
    };
    return table;
}
