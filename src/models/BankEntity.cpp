/*
 * Lists the four text fields of the in-memory payment choice with the names they are read under; a
 * new field needs a row here too.
 */
#include "models/BankEntity.h"

std::span<const ModelField<BankEntity>> BankEntity::fields()
{
    static constexpr ModelField<BankEntity> table[] = {
        {QLatin1String("payType"), &BankEntity::m_payType},
        {QLatin1String("years"), &BankEntity::m_years},
        {QLatin1String("actualMoney"), &BankEntity::m_actualMoney},
        {QLatin1String("subsidiesMoney"), &BankEntity::m_subsidiesMoney},
    };
    return table;
}
