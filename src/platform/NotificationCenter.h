#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

// Process-wide named notifications without payload. An observer lives as long as its context.
class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    void post(const QString& name);
    void observe(const QString& name, QObject* context, std::function<void()> handler);

private:
    struct Observer {
        QString name;
        QPointer<QObject> context;
        std::function<void()> handler;
    };
    std::vector<Observer> m_observers;
};
