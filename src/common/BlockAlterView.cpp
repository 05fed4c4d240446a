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
}

void BlockAlterView::alertView(AlertView*, int clickedButtonAtIndex)
{
    if (m_context && m_myBlock)
        m_myBlock(clickedButtonAtIndex);
}

void BlockAlterView::show()
{
    const ViewController* screen = ViewController::owning(m_context);
    if (screen && !screen->isVisible()) {
        deleteLater();
        return;
    }
    AlertView::show();
}
