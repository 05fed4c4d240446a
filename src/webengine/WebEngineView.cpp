#include "WebEngineView.h"

#include "platform/SecureAddress.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Sub-resources follow the pages' rule; inline data and blobs stay inside the page.
class SchemeGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
            return;
        if (!GuardedWebPage::isAllowed(url))
            info.block(true);
    }
};

QWebEngineProfile*& sharedProfile()
{
    static QWebEngineProfile* shared = nullptr;
    return shared;
}

const char* const pagesProperty = "shebaoPages";
const char* const retiredProperty = "shebaoRetired";

// A profile goes once it is retired and its last page is gone: a page must never outlive its profile.
void releaseWhenUnused(QWebEngineProfile* profile)
{
    if (profile->property(retiredProperty).toBool() && profile->property(pagesProperty).toInt() <= 0)
        profile->deleteLater();
}

// At the start of the application's clean-up, while that object is still whole, the profiles go and
// the engine's threads with them. The screens, and so their pages, went before.
void releaseProfiles()
{
    sharedProfile() = nullptr;
    if (!QCoreApplication::instance())
        return;
    const auto profiles =
        QCoreApplication::instance()->findChildren<QWebEngineProfile*>(Qt::FindDirectChildrenOnly);
    for (QWebEngineProfile* profile : profiles) {
        if (profile->property(pagesProperty).toInt() <= 0)
            delete profile;
    }
}

// One for the session, outliving every page that uses it.
QWebEngineProfile* offTheRecordProfile()
{
    QWebEngineProfile*& shared = sharedProfile();
    if (shared)
        return shared;
    // A profile without a storage name keeps cookies and cache in memory only.
    auto* profile = new QWebEngineProfile(QCoreApplication::instance());
    static const bool releaseRegistered = (qAddPostRoutine(releaseProfiles), true);
    Q_UNUSED(releaseRegistered);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setUrlRequestInterceptor(new SchemeGuard(profile));
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
    shared = profile;
    return profile;
}

} // namespace

GuardedWebPage::GuardedWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    profile->setProperty(pagesProperty, profile->property(pagesProperty).toInt() + 1);
    connect(this, &QObject::destroyed, profile, [profile] {
        profile->setProperty(pagesProperty, profile->property(pagesProperty).toInt() - 1);
        releaseWhenUnused(profile);
    });
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
}

bool GuardedWebPage::isAllowed(const QUrl& url)
{
    return SecureAddress::isAllowed(url);
}

bool GuardedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    return isAllowed(url);
}

QWebEnginePage* GuardedWebPage::createWindow(WebWindowType)
{
    return this;
}

WebEngineView::WebEngineView(QWidget* parent)
    : QWebEngineView(parent)
    , m_timeout(new QTimer(this))
{
    auto* page = new GuardedWebPage(offTheRecordProfile(), this);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);

    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] { stop(); });
    // The time-out waits for the answer, not for the whole page: the page shows its address once
    // the answer has begun, and a page still loading from then on is left to load.
    connect(this, &QWebEngineView::urlChanged, m_timeout, &QTimer::stop);
    connect(this, &QWebEngineView::loadFinished, m_timeout, &QTimer::stop);
}

void WebEngineView::load(const WebRequest& request)
{
    if (!GuardedWebPage::isAllowed(request.url))
        return;
    QWebEngineHttpRequest engineRequest(request.url);
    if (request.method == "POST")
        engineRequest.setMethod(QWebEngineHttpRequest::Post);
    engineRequest.setPostData(request.body);
    for (const auto& [name, value] : request.headers)
        engineRequest.setHeader(name, value);
    m_timeout->start(request.timeoutMs);
    QWebEngineView::load(engineRequest);
}

extern "C" Q_DECL_EXPORT WebEngineBackend* shebaoCreateWebEngineBackend(QWidget* parent)
{
    return new WebEngineView(parent);
}

extern "C" Q_DECL_EXPORT void shebaoClearWebEngineData()
{
    // A profile never made holds nothing, and is not made just to be emptied. The session's profile
    // is retired whole, cookies, cache and visited links: the next page starts an empty one, and
    // no clearing can run under a page that is loading.
    QWebEngineProfile*& shared = sharedProfile();
    if (!shared)
        return;
    QWebEngineProfile* retired = shared;
    shared = nullptr;
    retired->cookieStore()->deleteAllCookies();
    retired->setProperty(retiredProperty, true);
    releaseWhenUnused(retired);
}
