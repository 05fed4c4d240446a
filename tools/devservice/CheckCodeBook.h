#pragma once

#include <QList>
#include <QString>

// The SMS codes the local service has sent. There is no SMS here: each code is printed in the
// service's log, and a script reads it back with lastCode().
class CheckCodeBook {
public:
    static inline const QString registrationAction = QStringLiteral("userRegister");
    static inline const QString recoveryAction = QStringLiteral("user_forget_pwd");

    // A new six-digit code for the phone and action, in place of an earlier one; a recovery code
    // also names the identity number whose password it may set.
    QString issue(const QString& phoneNumber, const QString& action, const QString& idNumber = {});
    // True when the code is the last one sent to the phone for the action; it counts as checked.
    bool check(const QString& phoneNumber, const QString& action, const QString& code);
    // Whether a checked code of the action stands for the phone or identity number, and, with
    // redeem(), uses it up: one checked code allows one registration or one new password.
    bool isChecked(const QString& action, const QString& phoneOrIdNumber) const;
    void redeem(const QString& action, const QString& phoneOrIdNumber);

    // The last code sent to the phone or for the identity number; a null text when none.
    QString lastCode(const QString& phoneOrIdNumber) const;

private:
    struct Entry {
        QString phoneNumber;
        QString action;
        QString idNumber;
        QString code;
        bool checked = false;
    };

    static bool concerns(const Entry& entry, const QString& phoneOrIdNumber);

    QList<Entry> m_entries;  // oldest first
};
