#pragma once

#include "models/ModelFields.h"

#include <QString>
#include <span>

// One pension grant record.
class GrantEntity {
public:
    QString accountName() const { return m_accountName; }
    void setAccountName(const QString& value) { m_accountName = value; }
    QString accountNature() const { return m_accountNature; }
    void setAccountNature(const QString& value) { m_accountNature = value; }
    QString allocatedId() const { return m_allocatedId; }
    void setAllocatedId(const QString& value) { m_allocatedId = value; }
    QString bankAccount() const { return m_bankAccount; }
    void setBankAccount(const QString& value) { m_bankAccount = value; }
    QString bankId() const { return m_bankId; }
    void setBankId(const QString& value) { m_bankId = value; }
    QString failureReason() const { return m_failureReason; }
    void setFailureReason(const QString& value) { m_failureReason = value; }
    QString fileNumber() const { return m_fileNumber; }
    void setFileNumber(const QString& value) { m_fileNumber = value; }
    QString grantMonth() const { return m_grantMonth; }
    void setGrantMonth(const QString& value) { m_grantMonth = value; }
    QString grantYear() const { return m_grantYear; }
    void setGrantYear(const QString& value) { m_grantYear = value; }
    QString idNumber() const { return m_idNumber; }
    void setIdNumber(const QString& value) { m_idNumber = value; }
    QString imageUrl() const { return m_imageUrl; }
    void setImageUrl(const QString& value) { m_imageUrl = value; }
    QString importTime() const { return m_importTime; }
    void setImportTime(const QString& value) { m_importTime = value; }
    QString money() const { return m_money; }
    void setMoney(const QString& value) { m_money = value; }
    QString payMark() const { return m_payMark; }
    void setPayMark(const QString& value) { m_payMark = value; }
    QString personId() const { return m_personId; }
    void setPersonId(const QString& value) { m_personId = value; }
    QString projectMark() const { return m_projectMark; }
    void setProjectMark(const QString& value) { m_projectMark = value; }
    QString provideTime() const { return m_provideTime; }
    void setProvideTime(const QString& value) { m_provideTime = value; }
    QString towns() const { return m_towns; }
    void setTowns(const QString& value) { m_towns = value; }
    QString userName() const { return m_userName; }
    void setUserName(const QString& value) { m_userName = value; }
    QString villagers() const { return m_villagers; }
    void setVillagers(const QString& value) { m_villagers = value; }

    // The text fields in declared order, for the mapper.
    static std::span<const ModelField<GrantEntity>> fields();

private:
    QString m_accountName;
    QString m_accountNature;
    QString m_allocatedId;
    QString m_bankAccount;
    QString m_bankId;
    QString m_failureReason;
    QString m_fileNumber;
    QString m_grantMonth;
    QString m_grantYear;
    QString m_idNumber;
    QString m_imageUrl;
    QString m_importTime;
    QString m_money;
    QString m_payMark;
    QString m_personId;
    QString m_projectMark;
    QString m_provideTime;
    QString m_towns;
    QString m_userName;
    QString m_villagers;
};
