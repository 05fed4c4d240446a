/*
 * Holds the SMS codes as entries, oldest first, each keyed by phone and action. issue() replaces
 * the phone's earlier code for that action and logs the new one. check() marks a matching entry as
 * checked. isChecked() and then redeem() find and remove checked entries by phone or identity
 * number, so one checked code serves one use.
 */
#include "CheckCodeBook.h"

#include <QDebug>
#include <QRandomGenerator>

bool CheckCodeBook::concerns(const Entry& entry, const QString& phoneOrIdNumber)
{
    // An empty key matches nothing. The phone must match exactly, while the identity number
    // ignores case and any blanks around the argument.
    return !phoneOrIdNumber.isEmpty()
        && (entry.phoneNumber == phoneOrIdNumber
            || entry.idNumber.compare(phoneOrIdNumber.trimmed(), Qt::CaseInsensitive) == 0);
}

QString CheckCodeBook::issue(const QString& phoneNumber, const QString& action, const QString& idNumber)
{
    m_entries.removeIf([&](const Entry& entry) { return entry.phoneNumber == phoneNumber && entry.action == action; });
    // bounded(1000000) yields 0 to 999999, and the zero padding keeps six digits: 4217 becomes
    // "004217".
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    m_entries.append(Entry{phoneNumber, action, idNumber.trimmed(), code});
    // In place of the SMS: the demo reads the code here.
    qInfo().noquote() << QStringLiteral("SMS code %1 sent to %2 (%3)").arg(code, phoneNumber, action);
    return code;
}

bool CheckCodeBook::check(const QString& phoneNumber, const QString& action, const QString& code)
{
    for (Entry& entry : m_entries) {
        if (entry.phoneNumber == phoneNumber && entry.action == action && !code.isEmpty() && entry.code == code) {
            entry.checked = true;
            return true;
        }
    }
    return false;
}

bool CheckCodeBook::isChecked(const QString& action, const QString& phoneOrIdNumber) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry& entry) {
        return entry.checked && entry.action == action && concerns(entry, phoneOrIdNumber);
    });
}

void CheckCodeBook::redeem(const QString& action, const QString& phoneOrIdNumber)
{
    m_entries.removeIf([&](const Entry& entry) {
        return entry.checked && entry.action == action && concerns(entry, phoneOrIdNumber);
    });
}

QString CheckCodeBook::lastCode(const QString& phoneOrIdNumber) const
{
    // Searches newest first, so the latest code for the phone or number wins across actions.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (concerns(*it, phoneOrIdNumber))
            return it->code;
    }
    return {};
}
