#pragma once

#include "models/ModelFields.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <span>

// One insurance account (residents' pension, flexible employment or medical); archived in the session store.
class AccountInfo {
public:
    QString accountBalance() const { return m_accountBalance; }
    void setAccountBalance(const QString& value) { m_accountBalance = value; }
    QString accountType() const { return m_accountType; }
    void setAccountType(const QString& value) { m_accountType = value; }
    QString effectiveMarker() const { return m_effectiveMarker; }
    void setEffectiveMarker(const QString& value) { m_effectiveMarker = value; }
    QString establishMonthly() const { return m_establishMonthly; }
    void setEstablishMonthly(const QString& value) { m_establishMonthly = value; }
    QString idNumber() const { return m_idNumber; }
    void setIdNumber(const QString& value) { m_idNumber = value; }
    QString importTime() const { return m_importTime; }
    void setImportTime(const QString& value) { m_importTime = value; }
    QString importUserName() const { return m_importUserName; }
    void setImportUserName(const QString& value) { m_importUserName = value; }
    QString interest() const { return m_interest; }
    void setInterest(const QString& value) { m_interest = value; }
    QString needPay() const { return m_needPay; }
    void setNeedPay(const QString& value) { m_needPay = value; }
    QString principal() const { return m_principal; }
    void setPrincipal(const QString& value) { m_principal = value; }
    QString userCode() const { return m_userCode; }
    void setUserCode(const QString& value) { m_userCode = value; }
    QString userLevel() const { return m_userLevel; }
    void setUserLevel(const QString& value) { m_userLevel = value; }
    QString userName() const { return m_userName; }
    void setUserName(const QString& value) { m_userName = value; }
    QString userStatus() const { return m_userStatus; }
    void setUserStatus(const QString& value) { m_userStatus = value; }
    QString userCateGory() const { return m_userCateGory; }
    void setUserCateGory(const QString& value) { m_userCateGory = value; }

    // The text fields in declared order, for the mapper and the archiving.
    static std::span<const ModelField<AccountInfo>> fields();

    // Every field with a value, under its field name.
    QVariantMap toArchive() const;
    // Null when the stored value is not an archive map.
    static std::optional<AccountInfo> fromArchive(const QVariant& archive);

private:
    QString m_accountBalance;
    QString m_accountType;
    QString m_effectiveMarker;
    QString m_establishMonthly;
    QString m_idNumber;
    QString m_importTime;
    QString m_importUserName;
    QString m_interest;
    QString m_needPay;
    QString m_principal;
    QString m_userCode;
    QString m_userLevel;
    QString m_userName;
    QString m_userStatus;
    QString m_userCateGory;
};
