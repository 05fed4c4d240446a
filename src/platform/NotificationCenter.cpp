/*
 * One shared instance keeps a list of name, context and handler entries; post drops those whose
 * context was destroyed and calls each live match in the order observe added them.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const QString& name)
{
    std::erase_if(m_observers, [](const Observer& o) { return o.context.isNull(); });
    // Handlers may add observers or destroy contexts; work on a snapshot.
    const auto snapshot = m_observers;
    for (const auto& observer : snapshot) {
        if (observer.name == name && observer.context)
            observer.handler();
    }
}

void NotificationCenter::observe(const QString& name, QObject* context, std::function<void()> handler)
{
    // A null context is dropped, as it could never count as live.
    if (context)
        m_observers.push_back({name, context, std::move(handler)});
}
