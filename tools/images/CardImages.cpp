// The card page's images: the three card icons (20 x 20 points, accent blue), the grey chevron of
// "查看详情" (10 x 10 points) and the divider strip between a card's header and its lines
// (10 points high, stretched across the card), all drawn at three times their point size.

#include "Drawings.h"
#include "DrawingKit.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <functional>

namespace {

constexpr int scale = 3;
constexpr int iconPoints = 20;

using DrawingKit::accent;
const QColor chevronGrey(0xA0, 0xA8, 0xB0);
const QColor headerColour(0xF0, 0xF6, 0xFA);
const QColor hairline(0xC4, 0xD4, 0xE0);

using DrawingKit::Drawing;
using DrawingKit::stroke;

bool save(const QDir& output, const QString& name, QSizeF points, const Drawing& draw)
{
    return DrawingKit::save(output, name, points, scale, draw);
}

// An elderly person walking with a cane: head, bent back, legs mid-step, the cane ahead.
void drawPension(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(QPointF(8.6, 3.6), 2.3, 2.3);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(stroke(accent, 2.4));
    QPainterPath back;
    back.moveTo(8.0, 7.2);
    back.quadTo(6.6, 10.0, 7.4, 12.4);
    painter.drawPath(back);

    painter.setPen(stroke(accent, 2.0));
    QPainterPath legs;
    legs.moveTo(7.4, 12.4);
    legs.lineTo(5.2, 18.2);
    legs.moveTo(7.4, 12.4);
    legs.lineTo(9.6, 15.0);
    legs.lineTo(9.4, 18.2);
    painter.drawPath(legs);

    painter.setPen(stroke(accent, 1.6));
    QPainterPath arm;
    arm.moveTo(7.8, 8.4);
    arm.lineTo(10.6, 10.6);
    arm.lineTo(13.0, 10.0);
    painter.drawPath(arm);

    QPainterPath cane;
    cane.moveTo(12.2, 9.4);
    cane.quadTo(13.4, 8.4, 14.2, 9.4);
    cane.lineTo(14.2, 18.4);
    painter.drawPath(cane);
}

// A shield carrying a cross.
void drawMedical(QPainter& painter)
{
    QPainterPath shield;
    shield.moveTo(10, 1.6);
    shield.lineTo(16.8, 4.2);
    shield.lineTo(16.8, 9.4);
    shield.cubicTo(16.8, 13.8, 13.8, 16.6, 10, 18.4);
    shield.cubicTo(6.2, 16.6, 3.2, 13.8, 3.2, 9.4);
    shield.lineTo(3.2, 4.2);
    shield.closeSubpath();
    painter.setPen(stroke(accent, 1.2));
    painter.setBrush(accent);
    painter.drawPath(shield);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(8.7, 5.6, 2.6, 8.2), 0.6, 0.6);
    painter.drawRoundedRect(QRectF(5.9, 8.4, 8.2, 2.6), 0.6, 0.6);
}

// A clipboard with a small clock over its lower corner.
void drawApplications(QPainter& painter)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(stroke(accent, 1.5));
    painter.drawRoundedRect(QRectF(3.2, 3.2, 11.6, 14.8), 1.8, 1.8);

    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(6.2, 1.6, 5.6, 3.2), 1.2, 1.2);

    painter.setPen(stroke(accent, 1.3));
    painter.drawLine(QPointF(6.2, 8.2), QPointF(11.8, 8.2));
    painter.drawLine(QPointF(6.2, 11.2), QPointF(9.6, 11.2));

    const QPointF centre(14.4, 14.6);
    painter.setPen(stroke(Qt::white, 1.2));
    painter.setBrush(accent);
    painter.drawEllipse(centre, 4.6, 4.6);
    painter.setPen(stroke(Qt::white, 1.2));
    painter.drawLine(centre, centre + QPointF(0, -2.6));
    painter.drawLine(centre, centre + QPointF(1.9, 1.1));
}

// A thin chevron pointing right.
void drawChevron(QPainter& painter)
{
    painter.setPen(stroke(chevronGrey, 1.4));
    QPainterPath chevron;
    chevron.moveTo(3.4, 1.6);
    chevron.lineTo(6.8, 5);
    chevron.lineTo(3.4, 8.4);
    painter.drawPath(chevron);
}

constexpr qreal dividerWidth = 360;
constexpr qreal dividerHeight = 10;

// From the header's tone into the white panel, with a dashed hairline fading out at both ends.
void drawDivider(QPainter& painter)
{
    QLinearGradient shade(0, 0, 0, dividerHeight);
    shade.setColorAt(0, headerColour);
    shade.setColorAt(0.5, Qt::white);
    shade.setColorAt(1, Qt::white);
    painter.fillRect(QRectF(0, 0, dividerWidth, dividerHeight), shade);

    QLinearGradient fade(0, 0, dividerWidth, 0);
    QColor clear = hairline;
    clear.setAlpha(0);
    fade.setColorAt(0, clear);
    fade.setColorAt(0.08, hairline);
    fade.setColorAt(0.92, hairline);
    fade.setColorAt(1, clear);
    QPen pen(QBrush(fade), 0.6);
    pen.setDashPattern({6, 4});
    painter.setPen(pen);
    painter.drawLine(QPointF(6, 5), QPointF(dividerWidth - 6, 5));
}

} // namespace

bool drawCardImages(const QDir& output)
{
    const QSizeF icon(iconPoints, iconPoints);
    return save(output, QStringLiteral("oldpeople_icon_1.png"), icon, drawPension)
        && save(output, QStringLiteral("certificationImage_inoc_1.png"), icon, drawMedical)
        && save(output, QStringLiteral("employment_icon_1.png"), icon, drawApplications)
        && save(output, QStringLiteral("view_push_inoc.png"), QSizeF(10, 10), drawChevron)
        && save(output, QStringLiteral("view_imageline.png"), QSizeF(dividerWidth, dividerHeight), drawDivider);
}
