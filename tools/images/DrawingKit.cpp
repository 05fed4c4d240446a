/*
 * Renders one transparent PNG per call, scaling the painter so the callback draws in points, and
 * supplies the round-capped pen the icon files share.
 */
#include "DrawingKit.h"

#include <QImage>
#include <QTextStream>

namespace DrawingKit {

bool save(const QDir& output, const QString& name, QSizeF points, int scale, const Drawing& draw)
{
    QImage image(qRound(points.width() * scale), qRound(points.height() * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // The callback may leave any pen, brush or clip behind; the painter ends right after it.
    draw(painter);
    painter.end();
    const QString path = output.filePath(name);
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

QPen stroke(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace DrawingKit
