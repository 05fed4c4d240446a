/*
 * Gives the user model its table of twenty-one fields and an archive round trip that keeps the
 * password out of storage both ways: writing drops it and reading blanks it.
 */
#include "models/UserEntity.h"

std::span<const ModelField<UserEntity>> UserEntity::fields()
{
    static constexpr ModelField<UserEntity> table[] = {
        {QLatin1String("applicationStatus"), &UserEntity::m_applicationStatus},
        {QLatin1String("contactCity"), &UserEntity::m_contactCity},
        {QLatin1String("contactArea"), &UserEntity::m_contactArea},
        {QLatin1String("contactAddress"), &UserEntity::m_contactAddress},
        {QLatin1String("contactProvince"), &UserEntity::m_contactProvince},
        {QLatin1String("familRegisterCity"), &UserEntity::m_familRegisterCity},
        {QLatin1String("familRegisterArea"), &UserEntity::m_familRegisterArea},
        {QLatin1String("familRegisterAddress"), &UserEntity::m_familRegisterAddress},
        {QLatin1String("familProvince"), &UserEntity::m_familProvince},
        {QLatin1String("idNumber"), &UserEntity::m_idNumber},
        {QLatin1String("userName"), &UserEntity::m_userName},
        {QLatin1String("userSex"), &UserEntity::m_userSex},
        {QLatin1String("userPwd"), &UserEntity::m_userPwd},
        {QLatin1String("phoneNumber"), &UserEntity::m_phoneNumber},
        {QLatin1String("socialSecurityNumber"), &UserEntity::m_socialSecurityNumber},
        {QLatin1String("ginsengType"), &UserEntity::m_ginsengType},
        {QLatin1String("national"), &UserEntity::m_national},
        {QLatin1String("familType"), &UserEntity::m_familType},
        {QLatin1String("token"), &UserEntity::m_token},
        {QLatin1String("tokenExpirationTime"), &UserEntity::m_tokenExpirationTime},
        {QLatin1String("isDbr"), &UserEntity::m_isDbr},
    };
    return table;
}

QVariantMap UserEntity::toArchive() const
{
    // The generic archive already holds the password if it was set or present in the record, so it
    // has to be taken out afterwards.
    QVariantMap archive = ModelFields::toArchive(*this);
    // The key is the field's table name; renaming "userPwd" in the table needs the same change
    // here, or the password would reach the archive.
    archive.remove(QStringLiteral("userPwd"));
    return archive;
}

std::optional<UserEntity> UserEntity::fromArchive(const QVariant& archive)
{
    // An archive that is not a map gives no user, and the password step below is skipped.
    auto user = ModelFields::fromArchive<UserEntity>(archive);
    // An archive written before the password was kept off disk may still hold one: leave it.
    if (user)
        user->m_userPwd = QString();
    return user;
}
