#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

class QWidget;

// A page request as a web view loads it: the method, the body and the headers travel as given.
struct WebRequest {
    QUrl url;
    QByteArray method = "GET";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // A load whose answer has not begun by then is stopped; one already answering is not.
    int timeoutMs = 60000;
};

// What the web engine module implements. The module is loaded on first use, so an app that never
// shows a web page never maps the engine.
class WebEngineBackend {
public:
    virtual ~WebEngineBackend() = default;
    // The engine's view, owned by the parent given at creation.
    virtual QWidget* widget() = 0;
    virtual void load(const WebRequest& request) = 0;
    // The page shown now.
    virtual QUrl url() const = 0;
};

// The module's entry point, resolved by name: creates an engine view inside the parent.
using WebEngineBackendFactory = WebEngineBackend* (*)(QWidget* parent);
inline constexpr char webEngineBackendFactoryName[] = "shebaoCreateWebEngineBackend";
// The module's second entry point: forgets the cookies, cache and visited links of every page shown.
using WebEngineDataCleaner = void (*)();
inline constexpr char webEngineDataCleanerName[] = "shebaoClearWebEngineData";
