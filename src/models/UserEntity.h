/*
 * Holds the logged-in user as twenty-one text fields read lazily from the login or registration
 * answer. The token and its expiry travel with the archive. In memory the password is a field like
 * any other, but it is dropped on archiving and blanked on restoring. Codes such as
 * applicationStatus or isDbr are kept as the service sends them, with booleans as "1" or "0".
 */
#pragma once

#include "models/ModelFields.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <span>

// The logged-in user, as the login and the registration answer it; archived in the session store.
class UserEntity : public MappedRecord<UserEntity> {
public:
    QString applicationStatus() const { return text(&UserEntity::m_applicationStatus); }
    void setApplicationStatus(const QString& value) { m_applicationStatus = value; }
    QString contactCity() const { return text(&UserEntity::m_contactCity); }
    void setContactCity(const QString& value) { m_contactCity = value; }
    QString contactArea() const { return text(&UserEntity::m_contactArea); }
    void setContactArea(const QString& value) { m_contactArea = value; }
    QString contactAddress() const { return text(&UserEntity::m_contactAddress); }
    void setContactAddress(const QString& value) { m_contactAddress = value; }
    QString contactProvince() const { return text(&UserEntity::m_contactProvince); }
    void setContactProvince(const QString& value) { m_contactProvince = value; }
    QString familRegisterCity() const { return text(&UserEntity::m_familRegisterCity); }
    void setFamilRegisterCity(const QString& value) { m_familRegisterCity = value; }
    QString familRegisterArea() const { return text(&UserEntity::m_familRegisterArea); }
    void setFamilRegisterArea(const QString& value) { m_familRegisterArea = value; }
    QString familRegisterAddress() const { return text(&UserEntity::m_familRegisterAddress); }
    void setFamilRegisterAddress(const QString& value) { m_familRegisterAddress = value; }
    QString familProvince() const { return text(&UserEntity::m_familProvince); }
    void setFamilProvince(const QString& value) { m_familProvince = value; }
    QString idNumber() const { return text(&UserEntity::m_idNumber); }
    void setIdNumber(const QString& value) { m_idNumber = value; }
    QString userName() const { return text(&UserEntity::m_userName); }
    void setUserName(const QString& value) { m_userName = value; }
    QString userSex() const { return text(&UserEntity::m_userSex); }
    void setUserSex(const QString& value) { m_userSex = value; }
    // After a restore from the session store this answers null, so code that needs the password
    // has to obtain it again.
    QString userPwd() const { return text(&UserEntity::m_userPwd); }
    // A password set here stays in memory for this model's life; toArchive never writes it.
    void setUserPwd(const QString& value) { m_userPwd = value; }
    QString phoneNumber() const { return text(&UserEntity::m_phoneNumber); }
    void setPhoneNumber(const QString& value) { m_phoneNumber = value; }
    QString socialSecurityNumber() const { return text(&UserEntity::m_socialSecurityNumber); }
    void setSocialSecurityNumber(const QString& value) { m_socialSecurityNumber = value; }
    QString ginsengType() const { return text(&UserEntity::m_ginsengType); }
    void setGinsengType(const QString& value) { m_ginsengType = value; }
    QString national() const { return text(&UserEntity::m_national); }
    void setNational(const QString& value) { m_national = value; }
    QString familType() const { return text(&UserEntity::m_familType); }
    void setFamilType(const QString& value) { m_familType = value; }
    // Archived with the other fields, unlike the password.
    QString token() const { return text(&UserEntity::m_token); }
    void setToken(const QString& value) { m_token = value; }
    // The model never parses this: a numeric value from the service reads as its digits.
    QString tokenExpirationTime() const { return text(&UserEntity::m_tokenExpirationTime); }
    void setTokenExpirationTime(const QString& value) { m_tokenExpirationTime = value; }
    // A JSON boolean reads as "1" or "0".
    QString isDbr() const { return text(&UserEntity::m_isDbr); }
    void setIsDbr(const QString& value) { m_isDbr = value; }

    // The text fields in declared order, for the mapper and the archiving.
    static std::span<const ModelField<UserEntity>> fields();

    // Every field with a value but the password, which never goes to disk.
    QVariantMap toArchive() const;
    // Null when the stored value is not an archive map.
    static std::optional<UserEntity> fromArchive(const QVariant& archive);

private:
    // Members start unset so that reads fall through to the record.
    FieldText m_applicationStatus;
    FieldText m_contactCity;
    FieldText m_contactArea;
    FieldText m_contactAddress;
    FieldText m_contactProvince;
    FieldText m_familRegisterCity;
    FieldText m_familRegisterArea;
    FieldText m_familRegisterAddress;
    FieldText m_familProvince;
    FieldText m_idNumber;
    FieldText m_userName;
    FieldText m_userSex;
    // The only member that fromArchive sets explicitly; all the others keep what the archive held
    // or stay unset.
    FieldText m_userPwd;
    FieldText m_phoneNumber;
    FieldText m_socialSecurityNumber;
    FieldText m_ginsengType;
    FieldText m_national;
    FieldText m_familType;
    FieldText m_token;
    FieldText m_tokenExpirationTime;
    FieldText m_isDbr;
};
