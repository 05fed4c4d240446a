#include "platform/WebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>
#include <QResizeEvent>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebView, "shebao.webview")

namespace {

bool engineEnabled = true;

const QString moduleBaseName = QStringLiteral("shebao_webview");

// The engine refuses to start its sandbox as root; only then is it switched off.
void allowEngineAsRoot()
{
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qCWarning(lcWebView) << "running as root: the web engine's sandbox is switched off";
}

// Beside the executable first, then where the build put it.
WebEngineBackendFactory loadFactory()
{
    static WebEngineBackendFactory factory = [] () -> WebEngineBackendFactory {
        QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(moduleBaseName)};
#ifdef SHEBAO_WEBVIEW_MODULE
        candidates.append(QStringLiteral(SHEBAO_WEBVIEW_MODULE));
#endif
        allowEngineAsRoot();
        for (const QString& candidate : candidates) {
            QLibrary module(candidate);
            if (!module.load())
                continue;
            if (auto resolved = reinterpret_cast<WebEngineBackendFactory>(module.resolve(webEngineBackendFactoryName)))
                return resolved;
            module.unload();
        }
        qCWarning(lcWebView) << "the web engine module is missing; web pages stay blank";
        return nullptr;
    }();
    return factory;
}

bool moduleLoaded = false;

} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent)
{
}

WebView::~WebView() = default;

void WebView::load(const WebRequest& request)
{
    m_lastRequest = request;
    if (!engineEnabled)
        return;
    if (!m_backend) {
        const WebEngineBackendFactory factory = loadFactory();
        if (!factory)
            return;
        moduleLoaded = true;
        m_backend = factory(this);
        if (!m_backend)
            return;
        m_backend->widget()->setGeometry(rect());
        m_backend->widget()->show();
    }
    m_backend->load(request);
}

void WebView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_backend)
        m_backend->widget()->setGeometry(rect());
}

QUrl WebView::url() const
{
    return m_backend ? m_backend->url() : QUrl();
}

bool WebView::engineLoaded()
{
    return moduleLoaded;
}

void WebView::setEngineEnabled(bool enabled)
{
    engineEnabled = enabled;
}
