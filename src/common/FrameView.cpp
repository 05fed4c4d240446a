/*
 * A widget that places its children through a stored layout function. The function reruns with the
 * new size on every resize, and runs at once when set on a view that already has a size.
 */
#include "common/FrameView.h"

#include "common/ViewColor.h"

#include <QResizeEvent>
#include <QVBoxLayout>

FrameView::FrameView(QWidget* parent)
    : QWidget(parent)
{
}

FrameView* FrameView::filling(QWidget* parent)
{
    auto* view = new FrameView(parent);
    // The layout is installed on the parent, so the parent must not already have one; Qt refuses a
    // second layout.
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

void FrameView::setLayoutFunction(Layout layout)
{
    m_layout = std::move(layout);
    if (m_layout && !size().isEmpty())
        m_layout(size());
}

void FrameView::setBackgroundColor(const QColor& color)
{
    ViewColor::setBackground(this, color);
}

void FrameView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_layout)
        m_layout(event->size());
}
