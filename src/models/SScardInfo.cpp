/*
 * Gives the card summary its field table and an archive round trip through the shared ModelFields
 * helpers, which is the form it takes in the session store.
 */
#include "models/SScardInfo.h"

std::span<const ModelField<SScardInfo>> SScardInfo::fields()
{
    static constexpr ModelField<SScardInfo> table[] = {
        {QLatin1String("basicCertification"), &SScardInfo::m_basicCertification},
        {QLatin1String("basicMoney"), &SScardInfo::m_basicMoney},
        {QLatin1String("basicPayStatus"), &SScardInfo::m_basicPayStatus},
        {QLatin1String("basicPayYear"), &SScardInfo::m_basicPayYear},
        {QLatin1String("medicalMoney"), &SScardInfo::m_medicalMoney},
        {QLatin1String("medicalPayStatus"), &SScardInfo::m_medicalPayStatus},
        {QLatin1String("medicalPayYear"), &SScardInfo::m_medicalPayYear},
    };
    return table;
}

QVariantMap SScardInfo::toArchive() const
{
    // Includes values still held only in the mapped record, so the archive is complete even for
    // fields that were never read or set.
    return ModelFields::toArchive(*this);
}

std::optional<SScardInfo> SScardInfo::fromArchive(const QVariant& archive)
{
    // A restored card has no record: each field comes back as its own text, and a field stored as
    // anything but a string stays unset.
    return ModelFields::fromArchive<SScardInfo>(archive);
}
