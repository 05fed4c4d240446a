#pragma once

#include "platform/WebRequest.h"

#include <QWebEnginePage>
#include <QWebEngineView>

class QTimer;
class QWebEngineProfile;

// A page that opens only https (plain http only on this machine) and keeps its pop-ups in itself.
class GuardedWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    GuardedWebPage(QWebEngineProfile* profile, QObject* parent);

    static bool isAllowed(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

// The web view behind the app's WebView: an off-the-record profile of its own, no downloads,
// certificate errors refused, and a load whose answer has not begun in time is stopped.
class WebEngineView : public QWebEngineView, public WebEngineBackend {
    Q_OBJECT
public:
    explicit WebEngineView(QWidget* parent);

    QWidget* widget() override { return this; }
    void load(const WebRequest& request) override;
    QUrl url() const override { return QWebEngineView::url(); }

private:
    QTimer* m_timeout;
};
