/*
 * Declares the pay order's field table and its one renaming; ModelFields::serviceKey combines the
 * two once per class into member-to-key pairs.
 */
#include "models/PayOrderModel.h"

std::span<const ModelField<PayOrderModel>> PayOrderModel::fields()
{
    static constexpr ModelField<PayOrderModel> table[] = {
        {QLatin1String("identifi"), &PayOrderModel::m_identifi},
        {QLatin1String("actualMoney"), &PayOrderModel::m_actualMoney},
        {QLatin1String("dbIdNumber"), &PayOrderModel::m_dbIdNumber},
        {QLatin1String("idNumber"), &PayOrderModel::m_idNumber},
        {QLatin1String("isDb"), &PayOrderModel::m_isDb},
        {QLatin1String("months"), &PayOrderModel::m_months},
        {QLatin1String("orderId"), &PayOrderModel::m_orderId},
        {QLatin1String("payTime"), &PayOrderModel::m_payTime},
        {QLatin1String("payType"), &PayOrderModel::m_payType},
        {QLatin1String("status"), &PayOrderModel::m_status},
        {QLatin1String("years"), &PayOrderModel::m_years},
    };
    return table;
}

// Maps field name to service key, and keys not listed keep their own name. serviceKey reads this
// only on its first call for this class, so a change here takes effect only through a code change.
QHash<QString, QString> PayOrderModel::modelCustomPropertyMapper()
{
    return {{QStringLiteral("identifi"), QStringLiteral("id")}};
}
