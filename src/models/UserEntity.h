#pragma once

#include "models/ModelFields.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <span>

// The logged-in user, as the login and the registration answer it; archived in the session store.
class UserEntity {
public:
    QString applicationStatus() const { return m_applicationStatus; }
    void setApplicationStatus(const QString& value) { m_applicationStatus = value; }
    QString contactCity() const { return m_contactCity; }
    void setContactCity(const QString& value) { m_contactCity = value; }
    QString contactArea() const { return m_contactArea; }
    void setContactArea(const QString& value) { m_contactArea = value; }
    QString contactAddress() const { return m_contactAddress; }
    void setContactAddress(const QString& value) { m_contactAddress = value; }
    QString contactProvince() const { return m_contactProvince; }
    void setContactProvince(const QString& value) { m_contactProvince = value; }
    QString familRegisterCity() const { return m_familRegisterCity; }
    void setFamilRegisterCity(const QString& value) { m_familRegisterCity = value; }
    QString familRegisterArea() const { return m_familRegisterArea; }
    void setFamilRegisterArea(const QString& value) { m_familRegisterArea = value; }
    QString familRegisterAddress() const { return m_familRegisterAddress; }
    void setFamilRegisterAddress(const QString& value) { m_familRegisterAddress = value; }
    QString familProvince() const { return m_familProvince; }
    void setFamilProvince(const QString& value) { m_familProvince = value; }
    QString idNumber() const { return m_idNumber; }
    void setIdNumber(const QString& value) { m_idNumber = value; }
    QString userName() const { return m_userName; }
    void setUserName(const QString& value) { m_userName = value; }
    QString userSex() const { return m_userSex; }
    void setUserSex(const QString& value) { m_userSex = value; }
    QString userPwd() const { return m_userPwd; }
    void setUserPwd(const QString& value) { m_userPwd = value; }
    QString phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString& value) { m_phoneNumber = value; }
    QString socialSecurityNumber() const { return m_socialSecurityNumber; }
    void setSocialSecurityNumber(const QString& value) { m_socialSecurityNumber = value; }
    QString ginsengType() const { return m_ginsengType; }
    void setGinsengType(const QString& value) { m_ginsengType = value; }
    QString national() const { return m_national; }
    void setNational(const QString& value) { m_national = value; }
    QString familType() const { return m_familType; }
    void setFamilType(const QString& value) { m_familType = value; }
    QString token() const { return m_token; }
    void setToken(const QString& value) { m_token = value; }
    QString tokenExpirationTime() const { return m_tokenExpirationTime; }
    void setTokenExpirationTime(const QString& value) { m_tokenExpirationTime = value; }
    QString isDbr() const { return m_isDbr; }
    void setIsDbr(const QString& value) { m_isDbr = value; }

    // The text fields in declared order, for the mapper and the archiving.
    static std::span<const ModelField<UserEntity>> fields();

    // Every field with a value but the password, which never goes to disk.
    QVariantMap toArchive() const;
    // Null when the stored value is not an archive map.
    static std::optional<UserEntity> fromArchive(const QVariant& archive);

private:
    QString m_applicationStatus;
    QString m_contactCity;
    QString m_contactArea;
    QString m_contactAddress;
    QString m_contactProvince;
    QString m_familRegisterCity;
    QString m_familRegisterArea;
    QString m_familRegisterAddress;
    QString m_familProvince;
    QString m_idNumber;
    QString m_userName;
    QString m_userSex;
    QString m_userPwd;
    QString m_phoneNumber;
    QString m_socialSecurityNumber;
    QString m_ginsengType;
    QString m_national;
    QString m_familType;
    QString m_token;
    QString m_tokenExpirationTime;
    QString m_isDbr;
};
