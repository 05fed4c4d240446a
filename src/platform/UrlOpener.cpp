/*
 * Opens links through the desktop services, rewriting the store schemes to https first. While
 * recording is on, valid links are only appended to a list that tests read back and reset.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace {

bool g_recording = false;
QList<QUrl> g_opened;

} // namespace

QUrl UrlOpener::desktopForm(const QUrl& url)
{
    // The scheme is lower-cased first, so "ITMS-APPS:" is rewritten as well; only the scheme
    // changes, and host and path stay.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("itms-apps") && scheme != QLatin1String("itms-appss"))
        return url;
    QUrl web(url);
    web.setScheme(QStringLiteral("https"));
    return web;
}

bool UrlOpener::openURL(const QUrl& url)
{
    // An invalid link fails before the recording check, so it never shows up in openedUrls().
    if (!url.isValid())
        return false;
    if (g_recording) {
        g_opened.append(url);
        return true;
    }
    return QDesktopServices::openUrl(desktopForm(url));
}

void UrlOpener::setRecording(bool recording)
{
    g_recording = recording;
}

QList<QUrl> UrlOpener::openedUrls()
{
    return g_opened;
}

void UrlOpener::resetTestHooks()
{
    g_recording = false;
    g_opened.clear();
}
