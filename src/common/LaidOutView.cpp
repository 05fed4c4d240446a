/*
 * Keeps a stored function that places the children from the view's size. setLayoutFunction runs it
 * at once when the size is not empty, and resizeEvent runs it again with each new size.
 */
#include "common/LaidOutView.h"

#include <QResizeEvent>
#include <QVBoxLayout>

LaidOutView::LaidOutView(QWidget* parent)
    : QWidget(parent)
{
}

LaidOutView* LaidOutView::filling(QWidget* parent)
{
    auto* view = new LaidOutView(parent);
    auto* layout = new QVBoxLayout(parent);
    // With zero margins the new view covers the parent's whole area.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

void LaidOutView::setLayoutFunction(Layout layout)
{
    m_layout = std::move(layout);
    if (m_layout && !size().isEmpty())
        m_layout(size());
}

void LaidOutView::setBackgroundColor(const QColor& color)
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, color);
    setPalette(background);
}

void LaidOutView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_layout)
        m_layout(event->size());
}
