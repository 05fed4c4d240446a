#pragma once

#include <QObject>

class QNetworkReply;

// The app's requests in flight, across every transport: a request counts from its start until it
// has been answered or has failed. Tests wait for idle before they check that nothing was sent.
class TransportActivity : public QObject {
    Q_OBJECT
public:
    static TransportActivity& shared();

    // Counts the reply until it finishes or is destroyed. Call it after connecting the reply's own
    // handlers, so a request started from a handler is counted before this one is let go.
    static void track(QNetworkReply* reply);

    int inFlight() const { return m_inFlight; }
    bool isIdle() const { return m_inFlight == 0; }

signals:
    void idle();

private:
    TransportActivity() = default;
    void release();

    int m_inFlight = 0;
};
