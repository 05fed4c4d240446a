#pragma once

#include "platform/WebRequest.h"

#include <QList>
#include <QWidget>
#include <optional>

class QLabel;

// A web page inside a screen. The web engine is loaded and started only when the first page
// loads. Pages are held to https (plain http only on this machine), no file: or custom schemes,
// nothing kept on disk, no downloads, certificate errors refused, and pop-ups open in place. As
// root the engine cannot have its sandbox: it starts only when QTWEBENGINE_DISABLE_SANDBOX is set
// (to any value: the engine reads "0" as set too); otherwise the view says that the page cannot open.
class WebView : public QWidget {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    void load(const WebRequest& request);
    // The request last given to load().
    std::optional<WebRequest> lastRequest() const { return m_lastRequest; }
    // The page shown now; empty without an engine.
    QUrl url() const;
    // False when the engine could not be loaded (the view then stays blank) or is switched off.
    bool hasEngine() const { return m_backend != nullptr; }
    // What the view says in place of a page it cannot show; empty otherwise.
    QString notice() const;

    // Whether this process has loaded the web engine module.
    static bool engineLoaded();
    // Forgets the cookies, cache and visited links of every page shown, when the engine was loaded.
    static void clearBrowsingData();

    // Test seam: with the engine off, views note their requests and show nothing.
    static void setEngineEnabled(bool enabled);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showNotice(const QString& text);

    WebEngineBackend* m_backend = nullptr;
    QLabel* m_notice = nullptr;
    std::optional<WebRequest> m_lastRequest;
};
