// The tab shell's images: the two tab icons in their selected and unselected forms (25 x 25 points)
// and the raised certification button (60 x 60 points), all drawn at three times their point size.

#include "Drawings.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <functional>

namespace {

constexpr int scale = 3;
constexpr int iconPoints = 25;
// The raised button is drawn on a 60-point grid and saved at 54 points, which leaves its caption
// room above the bar's bottom edge.
constexpr int buttonPoints = 54;
constexpr qreal buttonDrawingPoints = 60;

const QColor accent(0x2B, 0x7D, 0xDA);
const QColor tint(29, 165, 212);
const QColor grey(146, 146, 146);
constexpr qreal outlineWidth = 1.6;

using Drawing = std::function<void(QPainter&)>;

bool save(const QDir& output, const QString& name, int points, const Drawing& draw)
{
    QImage image(points * scale, points * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    draw(painter);
    painter.end();

    const QString path = output.filePath(name + QStringLiteral(".png"));
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

QPen outlinePen(const QColor& color)
{
    return QPen(color, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A house: a roof with eaves over a body with a door.
QPainterPath houseShape()
{
    QPainterPath path;
    path.moveTo(12.5, 3.2);
    path.lineTo(22.4, 12.0);
    path.lineTo(19.6, 12.0);
    path.lineTo(19.6, 20.2);
    path.quadTo(19.6, 21.8, 18.0, 21.8);
    path.lineTo(7.0, 21.8);
    path.quadTo(5.4, 21.8, 5.4, 20.2);
    path.lineTo(5.4, 12.0);
    path.lineTo(2.6, 12.0);
    path.closeSubpath();
    return path;
}

QPainterPath doorShape()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(10.3, 14.6, 4.4, 7.2), 1.2, 1.2);
    return path;
}

void drawHomeSelected(QPainter& painter)
{
    painter.setPen(outlinePen(tint));
    painter.setBrush(tint);
    painter.drawPath(houseShape());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(doorShape());
}

void drawHomeUnselected(QPainter& painter)
{
    painter.setPen(outlinePen(grey));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(houseShape());
    painter.drawPath(doorShape());
}

// An insurance card: a rounded card with a chip and two lines of text.
const QRectF cardRect(2.6, 5.2, 19.8, 14.6);

void drawCardDetails(QPainter& painter, const QColor& color)
{
    painter.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(5.4, 9.0, 5.0, 4.2), 1.0, 1.0);
    painter.drawLine(QPointF(13.0, 9.6), QPointF(19.4, 9.6));
    painter.drawLine(QPointF(13.0, 12.6), QPointF(17.4, 12.6));
    painter.drawLine(QPointF(5.4, 16.4), QPointF(19.4, 16.4));
}

void drawCardSelected(QPainter& painter)
{
    painter.setPen(outlinePen(tint));
    painter.setBrush(tint);
    painter.drawRoundedRect(cardRect, 2.6, 2.6);
    drawCardDetails(painter, Qt::white);
}

void drawCardUnselected(QPainter& painter)
{
    painter.setPen(outlinePen(grey));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(cardRect, 2.6, 2.6);
    drawCardDetails(painter, grey);
}

// The raised centre button: a blue disc in a white ring with a faint rim, so it stands out over a
// white bar, carrying a camera whose lens frames a face.
void drawCertificationButton(QPainter& painter)
{
    painter.scale(buttonPoints / buttonDrawingPoints, buttonPoints / buttonDrawingPoints);
    const QPointF centre(buttonDrawingPoints / 2.0, buttonDrawingPoints / 2.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 28));
    painter.drawEllipse(centre, 30.0, 30.0);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 29.2, 29.2);

    QLinearGradient disc(0, 4, 0, 56);
    disc.setColorAt(0.0, tint.lighter(108));
    disc.setColorAt(1.0, accent);
    painter.setBrush(disc);
    painter.drawEllipse(centre, 25.6, 25.6);

    // Camera body with its viewfinder bump.
    QPainterPath body;
    body.addRoundedRect(QRectF(16.0, 22.0, 28.0, 19.5), 4.0, 4.0);
    QPainterPath bump;
    bump.addRoundedRect(QRectF(23.5, 18.4, 13.0, 6.0), 2.0, 2.0);
    painter.setBrush(Qt::white);
    painter.drawPath(body.united(bump));

    // The lens, cut out in the disc's blue, framing a face.
    const QPointF lens(30.0, 31.6);
    constexpr qreal lensRadius = 7.2;
    painter.setBrush(accent);
    painter.drawEllipse(lens, lensRadius, lensRadius);
    QPainterPath lensClip;
    lensClip.addEllipse(lens, lensRadius - 1.2, lensRadius - 1.2);
    painter.save();
    painter.setClipPath(lensClip);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(lens.x(), lens.y() - 1.6), 2.5, 2.5);
    painter.drawEllipse(QPointF(lens.x(), lens.y() + 5.6), 4.6, 3.6);
    painter.restore();

    // The flash, a small dot at the body's corner.
    painter.setBrush(accent);
    painter.drawEllipse(QPointF(39.6, 26.0), 1.3, 1.3);
}

} // namespace

bool drawShellImages(const QDir& output)
{
    return save(output, QStringLiteral("item_11"), iconPoints, drawHomeSelected)
           && save(output, QStringLiteral("item_12"), iconPoints, drawHomeUnselected)
           && save(output, QStringLiteral("item_31"), iconPoints, drawCardSelected)
           && save(output, QStringLiteral("item_32"), iconPoints, drawCardUnselected)
           && save(output, QStringLiteral("photoCertification_icon"), buttonPoints, drawCertificationButton);
}
