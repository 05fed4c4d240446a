#include "app/AppDelegate.h"

#include "common/AppResources.h"

#include "app/AppConfig.h"
#include "app/SessionKeys.h"
#include "app/WelcomeViewController.h"
#include "app/ZNTabBarController.h"
#include "common/BlockAlterView.h"
#include "models/KTFUtilityClass.h"
#include "models/TextForm.h"
#include "platform/KeyValueStore.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/Surface.h"
#include "platform/TabBarController.h"
#include "platform/UserDefaults.h"
#include "platform/WebView.h"
#include "service/HttpService.h"
#include "service/NetWorkStatusMonitor.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QPointer>
#include <utility>

namespace {

// Marks a stretch in which the session changes hands, also when one such stretch runs inside another.
class SessionChange {
public:
    explicit SessionChange(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~SessionChange() { --m_depth; }
    SessionChange(const SessionChange&) = delete;
    SessionChange& operator=(const SessionChange&) = delete;

private:
    int& m_depth;
};

QPointer<AppDelegate>& sharedDelegate()
{
    static QPointer<AppDelegate> delegate;
    return delegate;
}

const QString expiryMessage = QStringLiteral("您的账户登录已过期，您需要重新登录！");
const QString expiryButton = QStringLiteral("确认");

} // namespace

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
{
    registerAppResources();
    sharedDelegate() = this;
}

AppDelegate::~AppDelegate()
{
    delete m_window;
}

AppDelegate* AppDelegate::sharedApplicationDelegate()
{
    return sharedDelegate();
}

bool AppDelegate::application(const QStringList&)
{
    // Phone text sizes are in points, one point to a logical pixel.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    m_window = new Surface(AppConfig::instance().screenSize());
    m_window->setRootViewController(new ViewController);
    m_window->show();
    m_window->activateWindow();

    m_tintColor = QColor(29, 165, 212);
    NavigationController::setAppearance(m_tintColor, Qt::white);
    TabBar::setSelectedTintColor(m_tintColor);

    ProgressHud::configure({1000, Qt::white, QColor(0x2B, 0x7D, 0xDA)});

    NetWorkStatusMonitor::shareInstance()->startMonitorNetWorkStatus();

    restoreSession();
    goMainView();
    listenTokenError();
    return true;
}

void AppDelegate::restoreSession()
{
    // An unreadable store starts the user logged out; a value of the wrong kind counts as missing.
    const auto store = KeyValueStore::open(SessionKeys::storeName);
    if (!store)
        return;
    const QString token = store->containsKey(SessionKeys::token)
        ? TextForm::of(store->objectForKey(SessionKeys::token))
        : QString();
    // Records without a token are no session: nothing the service would accept can follow from
    // them, so the user starts logged out and the leftovers go.
    if (!KTFUtilityClass::stringIsNil(token)) {
        store->removeAllObjects();
        return;
    }
    m_token = token;
    if (store->containsKey(SessionKeys::userInfo))
        m_userInfo = UserEntity::fromArchive(store->objectForKey(SessionKeys::userInfo));
    if (store->containsKey(SessionKeys::accountInfo))
        m_accountInfo = AccountInfo::fromArchive(store->objectForKey(SessionKeys::accountInfo));
    if (store->containsKey(SessionKeys::employmentAccountInfo))
        m_employmentAccountInfo = AccountInfo::fromArchive(store->objectForKey(SessionKeys::employmentAccountInfo));
    if (store->containsKey(SessionKeys::medicalAccountInfo))
        m_medicalAccountInfo = AccountInfo::fromArchive(store->objectForKey(SessionKeys::medicalAccountInfo));
    if (store->containsKey(SessionKeys::cardInfo))
        m_cardInfo = SScardInfo::fromArchive(store->objectForKey(SessionKeys::cardInfo));
}

void AppDelegate::goMainView()
{
    const SessionChange change(m_changingSession);
    if (!m_window)
        return;
    auto& defaults = UserDefaults::standard();
    const QString shown = defaults.stringForKey(SessionKeys::welcomeShown);
    if (KTFUtilityClass::stringIsNil(shown) && shown != QStringLiteral("0")) {
        m_window->setRootViewController(new ZNTabBarController);
        return;
    }
    m_window->setRootViewController(new WelcomeViewController);
    defaults.setValue(SessionKeys::welcomeShown, QStringLiteral("1"));
}

void AppDelegate::listenTokenError()
{
    NotificationCenter::defaultCenter().observe(HttpService::notification403Error, this, [this] { tokenError(); });
}

bool AppDelegate::hasSession() const
{
    return m_userInfo && KTFUtilityClass::stringIsNil(m_token);
}

void AppDelegate::tokenError()
{
    // Without a session there is nothing to expire.
    if (m_hasShowAlert || !hasSession())
        return;
    m_hasShowAlert = true;
    // The caller of an expired request is never called back, so its progress display is ours to end.
    ProgressHud::dismissAll();
    // The alert speaks for the session it was raised for and goes when that session ends, so that
    // its button never signs out a session started after it.
    auto* alert = new BlockAlterView(QString(), expiryMessage, expiryButton, QString(), sessionScope(),
                                     [this](int index) {
                                         if (index == 0 && m_hasShowAlert) {
                                             m_hasShowAlert = false;
                                             signout();
                                         }
                                     });
    alert->show();
}

void AppDelegate::signout()
{
    const SessionChange change(m_changingSession);
    clearSession();
    NotificationCenter::defaultCenter().post(SessionKeys::signedOutElsewhere);

    if (m_window)
        m_window->setRootViewController(new ZNTabBarController);
}

QObject* AppDelegate::sessionScope()
{
    if (!m_sessionScope)
        m_sessionScope = new QObject(this);
    return m_sessionScope;
}

void AppDelegate::clearSession()
{
    const SessionChange change(m_changingSession);
    const quint64 ended = m_sessionGeneration++;
    // The ended session's pending work, and its expiry alert, go with its scope; a new one is made
    // on demand.
    delete m_sessionScope.data();
    const bool alertWithdrawn = std::exchange(m_hasShowAlert, false);

    auto& defaults = UserDefaults::standard();
    defaults.remove(SessionKeys::token);
    defaults.remove(SessionKeys::userPassword);
    defaults.synchronize();
    defaults.removeDamagedCopies();

    if (const auto store = KeyValueStore::open(SessionKeys::storeName)) {
        store->removeAllObjects();
    } else {
        // A store that cannot be opened must not bring the session back at the next start.
        qWarning("signout: the session store could not be opened; deleting its file");
        KeyValueStore::deleteStoreFile(SessionKeys::storeName);
    }
    // Cookies set for this person must not travel with the next one's requests or pages.
    HttpService::sharedService()->clearCookies();
    WebView::clearBrowsingData();

    m_userInfo.reset();
    m_accountInfo.reset();
    m_medicalAccountInfo.reset();
    m_employmentAccountInfo.reset();
    m_cardInfo.reset();
    m_token.clear();
    emit sessionChanged();
    if (alertWithdrawn)
        emit expiryAlertWithdrawn(ended);
}
