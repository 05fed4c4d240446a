// The shared small images: the back chevron of the navigation bar (20 x 20 points) and the
// drop-down mark of the choice rows (10 x 10 points), drawn at twice their point size.

#include "Drawings.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int scale = 2;
const QColor arrowGrey(0x9A, 0xA3, 0xAD);

QImage canvas(int points)
{
    QImage image(points * scale, points * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A white chevron pointing left, for the tinted bar.
bool drawBackButton(const QDir& output)
{
    QImage image = canvas(20);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QPen pen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath chevron;
    chevron.moveTo(12.5, 3.5);
    chevron.lineTo(6, 10);
    chevron.lineTo(12.5, 16.5);
    painter.drawPath(chevron);
    painter.end();
    return image.save(output.filePath(QStringLiteral("report_nev_btn_back.png")));
}

// A small grey triangle pointing down, its corners softened.
bool drawDownArrow(const QDir& output)
{
    QImage image = canvas(10);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QPainterPath triangle;
    triangle.moveTo(1.5, 3);
    triangle.lineTo(8.5, 3);
    triangle.lineTo(5, 7.5);
    triangle.closeSubpath();
    painter.setPen(QPen(arrowGrey, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(arrowGrey);
    painter.drawPath(triangle);
    painter.end();
    return image.save(output.filePath(QStringLiteral("downarrow_icon.png")));
}

} // namespace

bool drawCommonImages(const QDir& output)
{
    return drawBackButton(output) && drawDownArrow(output);
}
