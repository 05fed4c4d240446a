#include "platform/WebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QLoggingCategory>
#include <QResizeEvent>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebView, "shebao.webview")

namespace {

bool engineEnabled = true;

const QString moduleBaseName = QStringLiteral("shebao_webview");
const char* const sandboxOption = "QTWEBENGINE_DISABLE_SANDBOX";
const QString sandboxNotice =
    QStringLiteral("此页面无法打开：以 root 身份运行时，网页引擎无法启用沙箱。如确需打开，请设置 QTWEBENGINE_DISABLE_SANDBOX=1 后重新启动。");

// The engine cannot start its sandbox as root. Running it without one is the user's call, made
// with Qt's own option; the app never makes it for them. The option is read as the engine reads
// it: set at all, to any value ("0" too), it switches the sandbox off.
bool sandboxUnavailable()
{
    return geteuid() == 0 && !qEnvironmentVariableIsSet(sandboxOption);
}

struct EngineModule {
    WebEngineBackendFactory create = nullptr;
    WebEngineDataCleaner clear = nullptr;
};

bool moduleLoaded = false;

// Beside the executable first, then where the build put it.
const EngineModule& loadModule()
{
    static const EngineModule module = [] {
        QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(moduleBaseName)};
#ifdef SHEBAO_WEBVIEW_MODULE
        candidates.append(QStringLiteral(SHEBAO_WEBVIEW_MODULE));
#endif
        for (const QString& candidate : candidates) {
            QLibrary library(candidate);
            if (!library.load())
                continue;
            EngineModule found;
            found.create = reinterpret_cast<WebEngineBackendFactory>(library.resolve(webEngineBackendFactoryName));
            found.clear = reinterpret_cast<WebEngineDataCleaner>(library.resolve(webEngineDataCleanerName));
            if (found.create) {
                moduleLoaded = true;
                return found;
            }
            library.unload();
        }
        qCWarning(lcWebView) << "the web engine module is missing; web pages stay blank";
        return EngineModule();
    }();
    return module;
}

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
        if (sandboxUnavailable()) {
            qCWarning(lcWebView).noquote()
                << QStringLiteral("running as root: the web engine is not started without its sandbox unless %1=1 is set")
                       .arg(QLatin1String(sandboxOption));
            showNotice(sandboxNotice);
            return;
        }
        const EngineModule& module = loadModule();
        if (!module.create)
            return;
        m_backend = module.create(this);
        if (!m_backend)
            return;
        m_backend->widget()->setGeometry(rect());
        m_backend->widget()->show();
    }
    m_backend->load(request);
}

void WebView::showNotice(const QString& text)
{
    if (!m_notice) {
        m_notice = new QLabel(this);
        m_notice->setObjectName(QStringLiteral("webViewNotice"));
        m_notice->setTextFormat(Qt::PlainText);
        m_notice->setWordWrap(true);
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setMargin(20);
        m_notice->setGeometry(rect());
    }
    m_notice->setText(text);
    m_notice->show();
}

QString WebView::notice() const
{
    return m_notice ? m_notice->text() : QString();
}

void WebView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_backend)
        m_backend->widget()->setGeometry(rect());
    if (m_notice)
        m_notice->setGeometry(rect());
}

QUrl WebView::url() const
{
    return m_backend ? m_backend->url() : QUrl();
}

bool WebView::engineLoaded()
{
    return moduleLoaded;
}

void WebView::clearBrowsingData()
{
    // Only an engine that was started can hold anything; it is not loaded just to be emptied.
    if (!moduleLoaded)
        return;
    if (const WebEngineDataCleaner clear = loadModule().clear)
        clear();
}

void WebView::setEngineEnabled(bool enabled)
{
    engineEnabled = enabled;
}
