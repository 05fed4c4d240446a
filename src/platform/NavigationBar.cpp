#include "platform/NavigationBar.h"

#include "platform/NavigationController.h"
#include "platform/Surface.h"
#include "platform/ViewController.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int sideMargin = 12;
constexpr int titleGap = 8;
const char* const requestedSizeProperty = "navigationBarRequestedSize";

QList<NavigationBar*>& liveBars()
{
    static QList<NavigationBar*> bars;
    return bars;
}

QSize itemSize(const QWidget* item)
{
    // An item that was given a size keeps it; otherwise it takes what it asks for.
    if (item->testAttribute(Qt::WA_Resized))
        return item->size();
    const QSize hint = item->sizeHint();
    return hint.isValid() ? hint : item->size();
}

} // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(Surface::statusBarHeight + NavigationController::barHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("navigationTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_titleLabel->font();
    font.setPixelSize(17);
    font.setBold(true);
    m_titleLabel->setFont(font);
    QPalette titlePalette = m_titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    m_titleLabel->setPalette(titlePalette);

    liveBars().append(this);
    applyTint();
}

NavigationBar::~NavigationBar()
{
    liveBars().removeAll(this);
}

QSize NavigationBar::sizeHint() const
{
    return {375, Surface::statusBarHeight + NavigationController::barHeight};
}

void NavigationBar::setItem(NavigationItem* item)
{
    if (m_item == item) {
        refresh();
        return;
    }
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (item)
        connect(item, &NavigationItem::changed, this, &NavigationBar::refresh);
    refresh();
}

void NavigationBar::refreshAppearance()
{
    for (NavigationBar* bar : liveBars())
        bar->applyTint();
}

void NavigationBar::applyTint()
{
    // Item widgets inherit the item tint unless they set their own colours.
    QPalette palette = this->palette();
    const QColor tint = NavigationController::itemTintColor();
    palette.setColor(QPalette::WindowText, tint);
    palette.setColor(QPalette::ButtonText, tint);
    palette.setColor(QPalette::Text, tint);
    setPalette(palette);
    update();
}

void NavigationBar::refresh()
{
    QList<QPointer<QWidget>> current;
    if (m_item) {
        for (QWidget* w : {m_item->leftItem(), m_item->titleView(), m_item->rightItem()}) {
            if (!w)
                continue;
            if (w->parentWidget() != this)
                adopt(w);
            w->show();
            current.append(w);
        }
    }
    // Items of covered screens stay in the bar, hidden, until their screen comes back or goes.
    for (const auto& old : std::as_const(m_shown)) {
        if (old && !current.contains(old) && old->parentWidget() == this)
            old->hide();
    }
    m_shown = current;

    const bool hasTitleView = m_item && m_item->titleView();
    m_titleLabel->setText(m_item ? m_item->title() : QString());
    m_titleLabel->setVisible(!hasTitleView && !m_titleLabel->text().isEmpty());
    relayout();
}

void NavigationBar::adopt(QWidget* itemWidget)
{
    // The bar narrows a title view to the room it has at the time, so its current size cannot
    // tell how wide it wants to be once the bar is wider (a presented bar is laid out narrow
    // before it takes the surface's width). The size it came with is kept on it.
    if (!itemWidget->property(requestedSizeProperty).isValid())
        itemWidget->setProperty(requestedSizeProperty, itemSize(itemWidget));
    itemWidget->setParent(this);
}

void NavigationBar::relayout()
{
    const int top = Surface::statusBarHeight;
    const int barHeight = NavigationController::barHeight;
    auto centreY = [&](int h) { return top + (barHeight - h) / 2; };

    int leftEdge = sideMargin;
    int rightEdge = width() - sideMargin;
    if (m_item) {
        if (QWidget* left = m_item->leftItem()) {
            const QSize s = itemSize(left);
            left->setGeometry(sideMargin, centreY(s.height()), s.width(), s.height());
            leftEdge = sideMargin + s.width() + titleGap;
        }
        if (QWidget* right = m_item->rightItem()) {
            const QSize s = itemSize(right);
            right->setGeometry(width() - sideMargin - s.width(), centreY(s.height()), s.width(), s.height());
            rightEdge = width() - sideMargin - s.width() - titleGap;
        }
    }

    // The title is centred on the bar where it fits there; where an item is in the way it moves
    // towards the other side rather than losing width, and narrows only to the room between them.
    const int room = std::max(0, rightEdge - leftEdge);
    auto titleX = [&](int w) { return std::max(leftEdge, std::min((width() - w) / 2, rightEdge - w)); };
    if (m_item && m_item->titleView()) {
        QWidget* titleView = m_item->titleView();
        QSize s = titleView->property(requestedSizeProperty).toSize();
        s.setWidth(std::min(s.width(), room));
        s.setHeight(std::min(s.height(), barHeight));
        titleView->setGeometry(titleX(s.width()), centreY(s.height()), s.width(), s.height());
    } else {
        const QString full = m_item ? m_item->title() : QString();
        const int natural = m_titleLabel->fontMetrics().horizontalAdvance(full) + 2;
        const int w = std::min(natural, room);
        m_titleLabel->setGeometry(titleX(w), top, w, barHeight);
        m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(full, Qt::ElideRight, w));
    }
}

void NavigationBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NavigationController::barTintColor());
}
