/*
 * Counts the app's network replies in flight and emits idle whenever the count drops to zero. Each
 * tracked reply adds one, and the first of its finished or destroyed signals takes that one back
 * off.
 */
#include "platform/TransportActivity.h"

#include <QNetworkReply>
#include <memory>

TransportActivity& TransportActivity::shared()
{
    // Never destroyed: replies may still let go of their count during shut-down.
    static TransportActivity* const instance = new TransportActivity;
    return *instance;
}

void TransportActivity::track(QNetworkReply* reply)
{
    if (!reply)
        return;
    TransportActivity& activity = shared();
    ++activity.m_inFlight;
    // The flag is shared by both connections, so a reply that finishes and is then deleted counts
    // down only once.
    auto counted = std::make_shared<bool>(true);
    auto letGo = [counted] {
        if (!*counted)
            return;
        *counted = false;
        shared().release();
    };
    connect(reply, &QNetworkReply::finished, &activity, letGo);
    connect(reply, &QObject::destroyed, &activity, letGo);
}

void TransportActivity::release()
{
    if (--m_inFlight == 0)
        emit idle();
}
