#pragma once

#include <QMetaObject>
#include <QtGlobal>
#include <functional>

class QObject;

// A screen's wait for the answer to a request sent under the session held now: a busy flag, a
// disabled button, a road under way. The app takes an expiry answer to a request that carried the
// session's token and never calls its caller back. The alert's button then rebuilds every screen,
// but a logout or a login that ends the session under the alert leaves them standing: the wait ends
// with that session, so that the screen works again for whoever comes next.
class SessionWait {
public:
    // `released` puts the screen back as a failed answer would; it runs in the owner's context.
    explicit SessionWait(QObject* owner, std::function<void()> released = {});
    ~SessionWait();
    SessionWait(const SessionWait&) = delete;
    SessionWait& operator=(const SessionWait&) = delete;

    void begin();
    void end();
    bool isWaiting() const { return m_waiting; }

private:
    QObject* m_owner;
    std::function<void()> m_released;
    QMetaObject::Connection m_sessionEnd;
    quint64 m_session = 0;
    bool m_waiting = false;
};
