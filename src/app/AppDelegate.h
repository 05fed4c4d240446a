#pragma once

#include "models/AccountInfo.h"
#include "models/SScardInfo.h"
#include "models/UserEntity.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

#include "platform/Surface.h"

// The application delegate and the session holder that every screen reads. One per process:
// the last one created is the shared one.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    static AppDelegate* sharedApplicationDelegate();

    // The launch sequence: window, look, HUD, network monitor, restore, root choice, expiry listener.
    bool application(const QStringList& launchOptions = {});
    void goMainView();
    void listenTokenError();
    void tokenError();
    void signout();
    // Empties the session on this device: the holder's records, the store "user", the user
    // defaults' "token" and "userPassword", the damaged copies of both files, the transport's
    // cookies and the web pages' cookies and cache. Whatever was still loading for it is dropped.
    void clearSession();

    // Someone is logged in: a user with a token.
    bool hasSession() const;
    // Advanced by every sign-out and login. An answer started under an older generation belongs to
    // a session that has ended and writes nothing (see SessionWriter).
    quint64 sessionGeneration() const { return m_sessionGeneration; }
    // Lives exactly as long as the session held now. What an accepted answer must still do for that
    // session once its screen is gone (reload the accounts, tell the lists, write the session) is
    // bound to it instead of to the screen.
    QObject* sessionScope();
    // While the session is being cleared or the tab shell replaced, screens start no requests.
    bool isChangingSession() const { return m_changingSession > 0; }

    Surface* window() const { return m_window; }
    QColor tintColor() const { return m_tintColor; }

    const std::optional<UserEntity>& userInfo() const { return m_userInfo; }
    void setUserInfo(const std::optional<UserEntity>& user) { m_userInfo = user; emit sessionChanged(); }
    const std::optional<AccountInfo>& accountInfo() const { return m_accountInfo; }
    void setAccountInfo(const std::optional<AccountInfo>& account) { m_accountInfo = account; emit sessionChanged(); }
    const std::optional<AccountInfo>& employmentAccountInfo() const { return m_employmentAccountInfo; }
    void setEmploymentAccountInfo(const std::optional<AccountInfo>& account) { m_employmentAccountInfo = account; emit sessionChanged(); }
    const std::optional<AccountInfo>& medicalAccountInfo() const { return m_medicalAccountInfo; }
    void setMedicalAccountInfo(const std::optional<AccountInfo>& account) { m_medicalAccountInfo = account; emit sessionChanged(); }
    const std::optional<SScardInfo>& cardInfo() const { return m_cardInfo; }
    void setCardInfo(const std::optional<SScardInfo>& card) { m_cardInfo = card; emit sessionChanged(); }
    QString token() const { return m_token; }
    void setToken(const QString& token) { m_token = token; emit sessionChanged(); }
    bool netIsOk() const { return m_netIsOk; }
    void setNetIsOk(bool ok) { m_netIsOk = ok; }

signals:
    // A record of the session changed: who is logged in, an account, the card summary, the token.
    void sessionChanged();
    // The expiry alert went by itself: the session it was raised for ended by a logout or a login,
    // which leave the screens standing, unlike its button. What waited under that session for an
    // answer the app took waits no longer (see SessionWait).
    void expiryAlertWithdrawn(quint64 sessionGeneration);

private:
    void restoreSession();

    QPointer<Surface> m_window;
    QColor m_tintColor;
    std::optional<UserEntity> m_userInfo;
    std::optional<AccountInfo> m_accountInfo;
    std::optional<AccountInfo> m_employmentAccountInfo;
    std::optional<AccountInfo> m_medicalAccountInfo;
    std::optional<SScardInfo> m_cardInfo;
    QString m_token;
    bool m_netIsOk = false;
    bool m_hasShowAlert = false;
    quint64 m_sessionGeneration = 0;
    QPointer<QObject> m_sessionScope;
    int m_changingSession = 0;
};
