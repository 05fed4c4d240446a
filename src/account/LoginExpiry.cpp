/*
 * Subscribes a handler to the transport's 403 notice and passes each notice on only while the
 * application delegate is missing or holds no session.
 */
#include "account/LoginExpiry.h"

#include "app/AppDelegate.h"
#include "platform/NotificationCenter.h"
#include "service/HttpService.h"

namespace LoginExpiry {

void observe(QObject* context, std::function<void()> handler)
{
    NotificationCenter::defaultCenter().observe(HttpService::notification403Error, context,
                                                [handler = std::move(handler)] {
        const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
        if (app && app->hasSession())
            return;
        handler();
    });
}

} // namespace LoginExpiry
