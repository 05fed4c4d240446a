/*
 * Lays a cell out by coalescing requests and paints its background by selection state.
 * setNeedsLayout() marks the cell dirty and posts one LayoutRequest, which event() consumes by
 * running the pass if still needed. Showing runs a pending pass, and resizing always runs one.
 * m_needsLayout starts true, so a new cell is laid out when first shown.
 */
#include "platform/TableViewCell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

namespace {

const QColor selectedBackground(217, 217, 217);

} // namespace

TableViewCell::TableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier)
{
    setObjectName(QStringLiteral("tableViewCell"));
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setGeometry(rect());
}

void TableViewCell::setSelected(bool selected, bool)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::setNeedsLayout()
{
    m_needsLayout = true;
    // The flag stays set until the posted event arrives, so repeated requests post only one event.
    if (m_layoutPosted)
        return;
    m_layoutPosted = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void TableViewCell::layoutIfNeeded()
{
    if (m_needsLayout)
        runLayout();
}

void TableViewCell::layoutSubviews()
{
    m_contentView->setGeometry(rect());
}

void TableViewCell::runLayout()
{
    // Cleared before the pass, so a request made inside layoutSubviews() stays pending instead of
    // being lost.
    m_needsLayout = false;
    layoutSubviews();
}

bool TableViewCell::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // Reset first, so a request made during this pass posts a fresh event.
        m_layoutPosted = false;
        layoutIfNeeded();
        return true;
    case QEvent::Show:
        // A cell is laid out before it is first seen, even when its size never changed.
        layoutIfNeeded();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    runLayout();
}

void TableViewCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_selected ? selectedBackground : QColor(Qt::white));
}
