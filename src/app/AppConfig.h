#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

// Where the service lives and how big the screen is. Compiled-in defaults point at the local
// service; SHEBAO_* environment variables and then command-line options override them.
class AppConfig {
public:
    static AppConfig& instance();

    // Reads the environment, then the options (--api-base, --image-endpoint, --lookup-url,
    // --store-id, --store-host, --data-dir, --screen WxH).
    void load(const QStringList& arguments = {});

    QString apiBase() const { return m_apiBase; }  // ends in "/api"
    QString imageEndpoint() const { return m_imageEndpoint; }
    QString lookupUrl() const { return m_lookupUrl; }
    QString storeId() const { return m_storeId; }
    QString storeHost() const { return m_storeHost; }  // host of the store's page links
    // "<lookup URL>?id=<store identifier>"; empty when the identifier is not a decimal number.
    QUrl versionLookupUrl() const;
    // The application's page in the store, "itms-apps://<store host>/app/id<store identifier>";
    // empty when the identifier is not a decimal number.
    QUrl storePageUrl() const;
    // The same page as a web link, for those without the store app.
    QUrl storeWebPage() const;
    QString dataDirectory() const { return m_dataDirectory; }  // empty: the per-user default
    QSize screenSize() const { return m_screenSize; }
    QString version() const;
    // What keeps the app from starting, one line per setting: a service, image endpoint or bank
    // page address that is not https (plain http only on this machine), or a data or settings
    // folder, given or the default, that is not the user's own (an existing folder is never
    // changed to make it so).
    QStringList problems() const;

    void setApiBase(const QString& url) { m_apiBase = url; }
    void setImageEndpoint(const QString& url) { m_imageEndpoint = url; }
    void setLookupUrl(const QString& url) { m_lookupUrl = url; }
    void setStoreId(const QString& storeId) { m_storeId = storeId; }
    void setScreenSize(const QSize& size) { m_screenSize = size; }

private:
    AppConfig();

    QString m_apiBase;
    QString m_imageEndpoint;
    QString m_lookupUrl;
    QString m_storeId;
    QString m_storeHost;
    QString m_dataDirectory;
    QSize m_screenSize{375, 667};
};
