/*
 * A record of one account's values held as FieldText members. Each member is read through the
 * base's text() and written by plain assignment. fields() in the source file lists the same
 * members by name.
 */
#pragma once

#include "models/ModelFields.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <span>

// One insurance account (residents' pension, flexible employment or medical); archived in the session store.
class AccountInfo : public MappedRecord<AccountInfo> {
public:
    // Reads through text() with the same member pointer that fields() lists, so the getter and the
    // table reach the same storage.
    QString accountBalance() const { return text(&AccountInfo::m_accountBalance); }
    // Assigns straight to the member; no conversion or check is made here.
    void setAccountBalance(const QString& value) { m_accountBalance = value; }
    QString accountType() const { return text(&AccountInfo::m_accountType); }
    void setAccountType(const QString& value) { m_accountType = value; }
    QString effectiveMarker() const { return text(&AccountInfo::m_effectiveMarker); }
    void setEffectiveMarker(const QString& value) { m_effectiveMarker = value; }
    QString establishMonthly() const { return text(&AccountInfo::m_establishMonthly); }
    void setEstablishMonthly(const QString& value) { m_establishMonthly = value; }
    // Same pattern: the value is only as the service or the archive gave it.
    QString idNumber() const { return text(&AccountInfo::m_idNumber); }
    void setIdNumber(const QString& value) { m_idNumber = value; }
    QString importTime() const { return text(&AccountInfo::m_importTime); }
    void setImportTime(const QString& value) { m_importTime = value; }
    QString importUserName() const { return text(&AccountInfo::m_importUserName); }
    void setImportUserName(const QString& value) { m_importUserName = value; }
    QString interest() const { return text(&AccountInfo::m_interest); }
    void setInterest(const QString& value) { m_interest = value; }
    QString needPay() const { return text(&AccountInfo::m_needPay); }
    void setNeedPay(const QString& value) { m_needPay = value; }
    QString principal() const { return text(&AccountInfo::m_principal); }
    void setPrincipal(const QString& value) { m_principal = value; }
    QString userCode() const { return text(&AccountInfo::m_userCode); }
    void setUserCode(const QString& value) { m_userCode = value; }
    QString userLevel() const { return text(&AccountInfo::m_userLevel); }
    void setUserLevel(const QString& value) { m_userLevel = value; }
    QString userName() const { return text(&AccountInfo::m_userName); }
    void setUserName(const QString& value) { m_userName = value; }
    QString userStatus() const { return text(&AccountInfo::m_userStatus); }
    void setUserStatus(const QString& value) { m_userStatus = value; }
    // The name is spelled with a capital G here, in the member and in the table string alike;
    // renaming one without the others splits them.
    QString userCateGory() const { return text(&AccountInfo::m_userCateGory); }
    void setUserCateGory(const QString& value) { m_userCateGory = value; }

    // The text fields in declared order, for the mapper and the archiving.
    static std::span<const ModelField<AccountInfo>> fields();

    // Every field with a value, under its field name.
    QVariantMap toArchive() const;
    // Null when the stored value is not an archive map.
    static std::optional<AccountInfo> fromArchive(const QVariant& archive);

private:
    // Each member here must also be listed in fields() in AccountInfo.cpp, or code walking that
    // table will not see it.
    FieldText m_accountBalance;
    FieldText m_accountType;
    FieldText m_effectiveMarker;
    FieldText m_establishMonthly;
    FieldText m_idNumber;
    FieldText m_importTime;
    FieldText m_importUserName;
    FieldText m_interest;
    FieldText m_needPay;
    FieldText m_principal;
    FieldText m_userCode;
    FieldText m_userLevel;
    FieldText m_userName;
    FieldText m_userStatus;
    // Adding a field means a member, a getter and setter pair, and a table entry with its name.
    FieldText m_userCateGory;
};
