/*
 * Lists each text member of AccountInfo with its name in one table. The archive methods hand that
 * table's work to ModelFields.
 */
#include "models/AccountInfo.h"

std::span<const ModelField<AccountInfo>> AccountInfo::fields()
{
    // Built once at compile time. Code walking fields() sees only the members listed here, under
    // these exact strings.
    static constexpr ModelField<AccountInfo> table[] = {
        {QLatin1String("accountBalance"), &AccountInfo::m_accountBalance},
        {QLatin1String("accountType"), &AccountInfo::m_accountType},
        {QLatin1String("effectiveMarker"), &AccountInfo::m_effectiveMarker},
        {QLatin1String("establishMonthly"), &AccountInfo::m_establishMonthly},
        {QLatin1String("idNumber"), &AccountInfo::m_idNumber},
        {QLatin1String("importTime"), &AccountInfo::m_importTime},
        {QLatin1String("importUserName"), &AccountInfo::m_importUserName},
        {QLatin1String("interest"), &AccountInfo::m_interest},
        {QLatin1String("needPay"), &AccountInfo::m_needPay},
        {QLatin1String("principal"), &AccountInfo::m_principal},
        {QLatin1String("userCode"), &AccountInfo::m_userCode},
        {QLatin1String("userLevel"), &AccountInfo::m_userLevel},
        {QLatin1String("userName"), &AccountInfo::m_userName},
        {QLatin1String("userStatus"), &AccountInfo::m_userStatus},
        {QLatin1String("userCateGory"), &AccountInfo::m_userCateGory},
    };
    return table;
}

QVariantMap AccountInfo::toArchive() const
{
    return ModelFields::toArchive(*this);
}

// An empty result means the value could not be read as an AccountInfo.
std::optional<AccountInfo> AccountInfo::fromArchive(const QVariant& archive)
{
    return ModelFields::fromArchive<AccountInfo>(archive);
}
