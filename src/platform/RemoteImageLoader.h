#pragma once

#include <QUrl>

class QLabel;

// Puts a picture from the network into a label. Only http and https addresses are fetched, a
// picture larger than the caps is dropped, and for one label only the newest address may deliver:
// starting a load, or cancelling, drops the label's earlier load. The label keeps what it shows
// until the new picture has arrived; a load that fails leaves it as it is.
class RemoteImageLoader {
public:
    static constexpr qint64 maximumBytes = 8 * 1024 * 1024;
    static constexpr int maximumSide = 6000;
    static constexpr int transferTimeoutMs = 30000;

    static bool isLoadable(const QUrl& url);
    static void load(QLabel* view, const QUrl& url);
    static void cancel(QLabel* view);
};
