/*
 * Implements a button that paints only its pixmap, stretched over its whole rect and at half
 * opacity while pressed. Its size hint is the pixmap in device-independent pixels.
 */
#include "platform/ImageButton.h"

#include <QPainter>

ImageButton::ImageButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ImageButton::setImage(const QPixmap& image)
{
    m_image = image;
    updateGeometry();
    update();
}

QSize ImageButton::sizeHint() const
{
    if (m_image.isNull())
        return {};
    // A 200×100 pixmap at ratio 2 hints 100×50.
    return (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isDown())
        painter.setOpacity(0.5);
    painter.drawPixmap(rect(), m_image);
}
