#pragma once

#include <QObject>
#include <functional>

// The transport never reports a request that the service answered "token is error", and a 403
// carries the expiry notice too. While nobody is logged in there is nothing to expire, so a screen
// that waits for such an answer before any session exists hears of it here instead.
namespace LoginExpiry {

// The handler runs, while the context lives, for every expiry notice given without a session.
void observe(QObject* context, std::function<void()> handler);

} // namespace LoginExpiry
