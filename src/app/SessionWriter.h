#pragma once

#include "models/AccountInfo.h"
#include "models/SScardInfo.h"
#include "models/UserEntity.h"

#include <QPointer>
#include <QString>
#include <optional>

class AppDelegate;

// The writes of one session's records, to the session holder and to the store "user". A writer
// belongs to the session held when it was made; once a sign-out or a later login has ended that
// session it is stale and writes nothing, so an answer that arrives late can neither put an ended
// session back on the device nor hand its records to the next person who logs in.
class SessionWriter {
public:
    enum class Account { Residents, Employment, Medical };

    // For the session held now, e.g. the loads that complete it or a reload of one of its accounts.
    static SessionWriter current();
    // A login or registration the service accepted: ends the session held until now, with every
    // write still pending for it, and writes the new one's token and user to the user defaults
    // ("token", "idNumber"), the holder and the store.
    static SessionWriter start(const QString& token, const QString& idNumber, const UserEntity& user);

    bool isCurrent() const;

    // Each answers whether it wrote.
    bool writeAccount(Account account, const std::optional<AccountInfo>& info) const;
    bool writeCardInfo(const std::optional<SScardInfo>& card) const;

private:
    SessionWriter(AppDelegate* holder, quint64 generation);

    QPointer<AppDelegate> m_holder;
    quint64 m_generation;
};
