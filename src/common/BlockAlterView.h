#pragma once

#include "platform/AlertView.h"

#include <QPointer>
#include <functional>

// An alert whose tapped button index (cancel 0, the further button 1) reaches a block. The block is
// dropped when its context is gone, and the alert with it.
class BlockAlterView : public AlertView {
    Q_OBJECT
public:
    BlockAlterView(const QString& title, const QString& message, const QString& cancelButtonTitle,
                   const QString& otherButtonTitles, QObject* context, std::function<void(int)> block);

    void alertView(AlertView* alertView, int clickedButtonAtIndex);
    // An alert of a screen shows only while the user is on that screen's road: an answer that comes
    // after the user left it puts nothing over other screens. One asked for a screen that is being
    // revealed in this same turn waits for it. An alert without a screen (the app's own) shows over
    // whatever is on screen.
    void show();

private:
    QMetaObject::Connection m_waitForScreen;
    QPointer<QObject> m_context;
    std::function<void(int)> m_myBlock;
};
