/*
 * Binds session writes to one generation. A writer records the holder and the holder's generation
 * when it is made. Each write first checks that both still match the shared holder, then updates
 * the holder and the store "user". start() clears the old session, records the new token and user,
 * and returns a writer for the generation that clearSession produced.
 */
#include "app/SessionWriter.h"

#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "platform/KeyValueStore.h"
#include "platform/UserDefaults.h"

namespace {

// A record in the store "user"; no value removes it. A store that cannot be opened keeps the
// session in memory only.
void store(const QString& key, const std::optional<QVariant>& value)
{
    // The store is opened again for every write, and no handle is kept between writes.
    const auto cache = KeyValueStore::open(SessionKeys::storeName);
    if (!cache)
        return;
    if (value)
        cache->setObject(*value, key);
    else
        cache->removeObjectForKey(key);
}

template<class Model>
std::optional<QVariant> archiveOf(const std::optional<Model>& model)
{
    // An empty model becomes nullopt, so writing an empty account removes its stored record
    // instead of storing an empty value.
    if (!model)
        return std::nullopt;
    return QVariant(model->toArchive());
}

} // namespace

SessionWriter::SessionWriter(AppDelegate* holder, quint64 generation)
    : m_holder(holder)
    , m_generation(generation)
{
}

SessionWriter SessionWriter::current()
{
    AppDelegate* holder = AppDelegate::sharedApplicationDelegate();
    // Without a holder the writer holds null and 0, and isCurrent then answers false for every
    // write.
    return {holder, holder ? holder->sessionGeneration() : 0};
}

SessionWriter SessionWriter::start(const QString& token, const QString& idNumber, const UserEntity& user)
{
    AppDelegate* holder = AppDelegate::sharedApplicationDelegate();
    if (!holder)
        return {nullptr, 0};
    // The previous person's records go first, so none of them can pass for the new person's.
    holder->clearSession();

    UserDefaults& defaults = UserDefaults::standard();
    defaults.setValue(SessionKeys::token, token);
    // A null idNumber removes the stored number, so a previous person's number does not remain. An
    // empty but non-null string is still stored.
    if (idNumber.isNull())
        defaults.remove(SessionKeys::idNumber);
    else
        defaults.setValue(SessionKeys::idNumber, idNumber);

    // The holder's token is read back from the user defaults just written, not taken from the
    // argument.
    holder->setToken(defaults.stringForKey(SessionKeys::token));
    holder->setUserInfo(user);
    store(SessionKeys::userInfo, QVariant(user.toArchive()));
    store(SessionKeys::token, QVariant(token));
    // This reads the generation after clearSession advanced it. For example, if it was 4 before
    // the login, this writer holds 5, and writers made under 4 now fail isCurrent.
    return current();
}

bool SessionWriter::isCurrent() const
{
    // There are three conditions. The holder must still exist, it must still be the shared one
    // rather than replaced by a newer delegate, and no sign-out or login may have advanced its
    // generation.
    return m_holder && m_holder == AppDelegate::sharedApplicationDelegate()
        && m_holder->sessionGeneration() == m_generation;
}

bool SessionWriter::writeAccount(Account account, const std::optional<AccountInfo>& info) const
{
    if (!isCurrent())
        return false;
    // Each case first sets the holder's field, which emits sessionChanged, and then mirrors it in
    // the store.
    switch (account) {
    case Account::Residents:
        m_holder->setAccountInfo(info);
        store(SessionKeys::accountInfo, archiveOf(info));
        break;
    case Account::Employment:
        m_holder->setEmploymentAccountInfo(info);
        store(SessionKeys::employmentAccountInfo, archiveOf(info));
        break;
    case Account::Medical:
        m_holder->setMedicalAccountInfo(info);
        store(SessionKeys::medicalAccountInfo, archiveOf(info));
        break;
    }
    return true;
}

bool SessionWriter::writeCardInfo(const std::optional<SScardInfo>& card) const
{
    if (!isCurrent())
        return false;
    m_holder->setCardInfo(card);
    store(SessionKeys::cardInfo, archiveOf(card));
    return true;
}
