#include "common/BlockAlterView.h"

#include "platform/ViewController.h"

namespace {

QStringList furtherButtons(const QString& title)
{
    return title.isNull() ? QStringList{} : QStringList{title};
}

} // namespace

BlockAlterView::BlockAlterView(const QString& title, const QString& message, const QString& cancelButtonTitle,
                               const QString& otherButtonTitles, QObject* context, std::function<void(int)> block)
    : AlertView(title, message, cancelButtonTitle, furtherButtons(otherButtonTitles))
    , m_context(context)
    , m_myBlock(std::move(block))
{
    connect(this, &AlertView::clicked, this, [this](int index) { alertView(this, index); });
    // Without its context a tap does nothing, so the alert goes with it: a screen's with the screen
    // (a forced sign-out takes every screen), the app's never.
    if (context)
        connect(context, &QObject::destroyed, this, &AlertView::withdraw);
}

void BlockAlterView::alertView(AlertView*, int clickedButtonAtIndex)
{
    if (m_context && m_myBlock)
        m_myBlock(clickedButtonAtIndex);
}

void BlockAlterView::show()
{
    const QPointer<ViewController> screen = ViewController::owning(m_context);
    if (!screen || screen->roadShows()) {
        AlertView::show();
        return;
    }
    // A screen being revealed right now (by the pop that answered) shows it; any other is gone by
    // the end of this turn, and the alert with it.
    m_waitForScreen = connect(ScreenAppearances::shared(), &ScreenAppearances::changed, this, [this, screen] {
        if (!screen || !screen->roadShows())
            return;
        disconnect(m_waitForScreen);
        AlertView::show();
    });
    QMetaObject::invokeMethod(this, [this] {
        if (disconnect(m_waitForScreen))
            deleteLater();
    }, Qt::QueuedConnection);
}
