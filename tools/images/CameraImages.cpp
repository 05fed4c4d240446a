// The face camera's overlay: the face outline over the whole screen (750 x 1334, twice a 375 x 667
// screen) and the camera-switch glyph for the top right corner (140 x 60, twice 70 x 30).

#include "Drawings.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QtMath>

namespace {

constexpr int scale = 2;
const QColor tint(29, 165, 212);
const QColor veil(8, 18, 32, 150);
const QString fontFamily = QStringLiteral("Noto Sans CJK SC");

bool save(const QImage& image, const QDir& output, const QString& name)
{
    const QString path = output.filePath(name);
    if (image.save(path, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << path << "\n";
    return false;
}

QImage transparentImage(int width, int height)
{
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A veil over the screen with a clear oval where the face goes, so the camera picture shows
// through; a dashed outline marks the oval and a short hint sits under it.
bool drawFaceOutline(const QDir& output)
{
    QImage image = transparentImage(375, 667);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);

    const QRectF oval(375.0 / 2 - 120, 122, 240, 310);
    painter.fillRect(QRectF(0, 0, 375, 667), veil);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(oval);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // A thin tinted ring just outside the cut, then the white dashes on its edge.
    painter.setBrush(Qt::NoBrush);
    QColor ring = tint;
    ring.setAlpha(170);
    painter.setPen(QPen(ring, 2.5));
    painter.drawEllipse(oval.adjusted(-4, -4, 4, 4));
    QPen dashes(Qt::white, 2, Qt::CustomDashLine, Qt::RoundCap);
    dashes.setDashPattern({5, 4});
    painter.setPen(dashes);
    painter.drawEllipse(oval);

    QFont font(fontFamily);
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, oval.bottom() + 22, 375, 28), Qt::AlignCenter, QStringLiteral("请将面部置于框内"));
    painter.end();
    return save(image, output, QStringLiteral("photoadd_BackgroundImgae.png"));
}

// One of the two turning arrows inside the camera: an arc with a head at its end.
void drawTurningArrow(QPainter& painter, QPointF centre, qreal radius, qreal startDegrees, qreal spanDegrees)
{
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(circle, startDegrees);
    arc.arcTo(circle, startDegrees, spanDegrees);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);

    // Qt's arc angles turn anticlockwise with y pointing down.
    const qreal end = qDegreesToRadians(startDegrees + spanDegrees);
    const QPointF tip(centre.x() + radius * qCos(end), centre.y() - radius * qSin(end));
    const qreal direction = spanDegrees > 0 ? 1 : -1;
    const QPointF along(-qSin(end) * direction, -qCos(end) * direction);  // the arc's heading at its end
    const QPointF across(along.y(), -along.x());
    const qreal head = 2.6;
    QPainterPath arrow;
    arrow.moveTo(tip + along * head);
    arrow.lineTo(tip - along * head * 0.4 + across * head);
    arrow.lineTo(tip - along * head * 0.4 - across * head);
    arrow.closeSubpath();
    painter.setBrush(painter.pen().color());
    painter.drawPath(arrow);
}

bool drawCameraSwitch(const QDir& output)
{
    QImage image = transparentImage(70, 30);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);

    // A dark pill keeps the white glyph legible over a bright picture.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRoundedRect(QRectF(14, 1, 42, 28), 14, 14);

    QPen stroke(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.addRoundedRect(QRectF(24, 9, 22, 15), 3, 3);
    QPainterPath finder;
    finder.moveTo(30.5, 9);
    finder.lineTo(32, 6.5);
    finder.lineTo(38, 6.5);
    finder.lineTo(39.5, 9);
    painter.drawPath(body.united(finder));

    const QPointF centre(35, 16.5);
    painter.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap));
    drawTurningArrow(painter, centre, 4.2, 200, 130);
    drawTurningArrow(painter, centre, 4.2, 20, 130);
    painter.end();
    return save(image, output, QStringLiteral("camerasswitch_image.png"));
}

} // namespace

bool drawCameraImages(const QDir& output)
{
    return drawFaceOutline(output) && drawCameraSwitch(output);
}
