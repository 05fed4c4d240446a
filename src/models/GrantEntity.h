/*
 * Holds one grant record as twenty text fields that are read lazily from the mapped JSON record.
 * Each getter answers the field's own text once a setter has run; otherwise it answers the text
 * form of the record's value under the key of the same name. No field is converted until it is
 * read. Amounts and counts are kept as text, so callers parse them themselves.
 */
#pragma once

#include "models/ModelFields.h"

#include <QString>
#include <span>

// One pension grant record.
class GrantEntity : public MappedRecord<GrantEntity> {
public:
    // Every getter follows this pattern: a set value, even an empty or null text, hides the
    // record's value, and with nothing set and no record the answer is a null QString.
    QString accountName() const { return text(&GrantEntity::m_accountName); }
    // Setters change this model only; the kept JSON record is not written, so the record's value
    // returns to no reader of this model.
    void setAccountName(const QString& value) { m_accountName = value; }
    QString accountNature() const { return text(&GrantEntity::m_accountNature); }
    void setAccountNature(const QString& value) { m_accountNature = value; }
    QString allocatedId() const { return text(&GrantEntity::m_allocatedId); }
    void setAllocatedId(const QString& value) { m_allocatedId = value; }
    QString bankAccount() const { return text(&GrantEntity::m_bankAccount); }
    void setBankAccount(const QString& value) { m_bankAccount = value; }
    QString bankId() const { return text(&GrantEntity::m_bankId); }
    void setBankId(const QString& value) { m_bankId = value; }
    QString failureReason() const { return text(&GrantEntity::m_failureReason); }
    void setFailureReason(const QString& value) { m_failureReason = value; }
    QString fileNumber() const { return text(&GrantEntity::m_fileNumber); }
    void setFileNumber(const QString& value) { m_fileNumber = value; }
    QString grantMonth() const { return text(&GrantEntity::m_grantMonth); }
    void setGrantMonth(const QString& value) { m_grantMonth = value; }
    QString grantYear() const { return text(&GrantEntity::m_grantYear); }
    void setGrantYear(const QString& value) { m_grantYear = value; }
    QString idNumber() const { return text(&GrantEntity::m_idNumber); }
    void setIdNumber(const QString& value) { m_idNumber = value; }
    QString imageUrl() const { return text(&GrantEntity::m_imageUrl); }
    void setImageUrl(const QString& value) { m_imageUrl = value; }
    QString importTime() const { return text(&GrantEntity::m_importTime); }
    void setImportTime(const QString& value) { m_importTime = value; }
    // A JSON 1200 reads as "1200" and 12.5 as "12.5", while a string "12.50" keeps its trailing
    // zero.
    QString money() const { return text(&GrantEntity::m_money); }
    void setMoney(const QString& value) { m_money = value; }
    QString payMark() const { return text(&GrantEntity::m_payMark); }
    void setPayMark(const QString& value) { m_payMark = value; }
    QString personId() const { return text(&GrantEntity::m_personId); }
    void setPersonId(const QString& value) { m_personId = value; }
    QString projectMark() const { return text(&GrantEntity::m_projectMark); }
    void setProjectMark(const QString& value) { m_projectMark = value; }
    QString provideTime() const { return text(&GrantEntity::m_provideTime); }
    void setProvideTime(const QString& value) { m_provideTime = value; }
    QString towns() const { return text(&GrantEntity::m_towns); }
    void setTowns(const QString& value) { m_towns = value; }
    QString userName() const { return text(&GrantEntity::m_userName); }
    void setUserName(const QString& value) { m_userName = value; }
    QString villagers() const { return text(&GrantEntity::m_villagers); }
    void setVillagers(const QString& value) { m_villagers = value; }

    // The text fields in declared order, for the mapper.
    static std::span<const ModelField<GrantEntity>> fields();

private:
    // Every member starts unset, with no own text, and that is what lets the getters fall through
    // to the record.
    FieldText m_accountName;
    FieldText m_accountNature;
    FieldText m_allocatedId;
    FieldText m_bankAccount;
    FieldText m_bankId;
    FieldText m_failureReason;
    FieldText m_fileNumber;
    FieldText m_grantMonth;
    FieldText m_grantYear;
    FieldText m_idNumber;
    FieldText m_imageUrl;
    FieldText m_importTime;
    FieldText m_money;
    FieldText m_payMark;
    FieldText m_personId;
    FieldText m_projectMark;
    FieldText m_provideTime;
    FieldText m_towns;
    FieldText m_userName;
    FieldText m_villagers;
};
