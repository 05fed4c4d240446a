/*
 * Paints itself in a fixed background colour. It hands every new size to a layout callback and
 * reports each mouse release to a tap callback. fillParent ties its geometry to the parent's
 * through an event filter.
 */
#include "business/reporting/ResizingView.h"

#include "common/ViewColor.h"

#include <QEvent>
#include <QResizeEvent>

ResizingView::ResizingView(const QColor& background, QWidget* parent)
    : QWidget(parent)
{
    ViewColor::setBackground(this, background);
}

void ResizingView::fillParent()
{
    if (QWidget* parent = parentWidget()) {
        // The filter keeps the view in step with later parent resizes. The geometry is also set
        // now, because no resize may follow.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

void ResizingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_layout)
        m_layout(event->size());
}

void ResizingView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (m_tapped)
        m_tapped();
}

bool ResizingView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the parent's resizes are handled, and the event is passed on so the parent still gets
    // it.
    if (event->type() == QEvent::Resize && watched == parentWidget())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
