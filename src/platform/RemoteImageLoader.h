#pragma once

#include <QUrl>

class QLabel;

// Puts a picture from the network into a label. Only https addresses are fetched (plain http on this
// machine), no redirect is followed, a picture larger than the caps or slower than the deadline is
// dropped, and for one label only the newest address may deliver:
// starting a load, or cancelling, drops the label's earlier load. The label keeps what it shows
// until the new picture has arrived; a load that fails leaves it as it is.
class RemoteImageLoader {
public:
    static constexpr qint64 maximumBytes = 8 * 1024 * 1024;
    static constexpr int maximumSide = 6000;
    static constexpr int transferTimeoutMs = 30000;  // counted from the start of the load

    static bool isLoadable(const QUrl& url);
    static void load(QLabel* view, const QUrl& url);
    static void cancel(QLabel* view);
};
