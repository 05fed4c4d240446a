#include "common/FrameView.h"

#include <QResizeEvent>

FrameView::FrameView(QWidget* parent)
    : QWidget(parent)
{
}

void FrameView::setLayoutFunction(Layout layout)
{
    m_layout = std::move(layout);
    if (m_layout)
        m_layout(size());
}

void FrameView::setBackgroundColor(const QColor& color)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
}

void FrameView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_layout)
        m_layout(event->size());
}
