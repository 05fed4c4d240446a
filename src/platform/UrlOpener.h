#pragma once

#include <QList>
#include <QUrl>

// Opens a link outside the app: a store page, a web page. A desktop has no handler for the
// store's own scheme ("itms-apps"), so such a link opens its https form in the browser.
class UrlOpener {
public:
    static bool openURL(const QUrl& url);

    // The link a desktop actually opens for this one.
    static QUrl desktopForm(const QUrl& url);

    // Test seam: while recording, links are noted and nothing leaves the process.
    static void setRecording(bool recording);
    static QList<QUrl> openedUrls();
    static void resetTestHooks();
};
