/*
 * Shows one image file stretched over the whole widget. Painting decodes the file once at the
 * view's pixel size and keeps the result as a pixmap; a resize drops that pixmap, so the next
 * paint decodes again at the new size.
 */
#include "platform/ScaledImageView.h"

#include <QImageReader>
#include <QPainter>

ScaledImageView::ScaledImageView(const QString& fileName, QWidget* parent)
    : QWidget(parent)
    , m_fileName(fileName)
{
}

void ScaledImageView::paintEvent(QPaintEvent*)
{
    // Counted in device pixels, so a 200×100 view at ratio 2 decodes at 400×200. An empty view
    // decodes nothing.
    const QSize pixels = size() * devicePixelRatioF();
    if (m_image.isNull() && !pixels.isEmpty()) {
        QImageReader reader(m_fileName);
        reader.setScaledSize(pixels);
        QImage decoded = reader.read();
        if (decoded.isNull())
            qWarning("ScaledImageView: cannot read %s: %s", qPrintable(m_fileName), qPrintable(reader.errorString()));
        decoded.setDevicePixelRatio(devicePixelRatioF());
        m_image = QPixmap::fromImage(std::move(decoded));
    }
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_image);
}

void ScaledImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Decoded again at the new size when next painted.
    if (!m_image.isNull() && m_image.deviceIndependentSize().toSize() != size())
        m_image = QPixmap();
}
