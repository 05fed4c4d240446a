/*
 * Ties a screen's wait to the session generation read at begin(). If the holder withdraws the
 * expiry alert for that generation, the wait ends and `released` runs; end() or destruction drops
 * the connection.
 */
#include "app/SessionWait.h"

#include "app/AppDelegate.h"

#include <QObject>

SessionWait::SessionWait(QObject* owner, std::function<void()> released)
    : m_owner(owner)
    , m_released(std::move(released))
{
}

SessionWait::~SessionWait()
{
    QObject::disconnect(m_sessionEnd);
}

void SessionWait::begin()
{
    end();
    m_waiting = true;
    AppDelegate* holder = AppDelegate::sharedApplicationDelegate();
    if (!holder)
        return;
    m_session = holder->sessionGeneration();
    // The owner is the connection's context, so the lambda stops being called once the owner is
    // destroyed.
    m_sessionEnd = QObject::connect(holder, &AppDelegate::expiryAlertWithdrawn, m_owner, [this](quint64 ended) {
        if (!m_waiting || ended != m_session)
            return;
        end();
        if (m_released)
            m_released();
    });
}

void SessionWait::end()
{
    m_waiting = false;
    QObject::disconnect(m_sessionEnd);
}
