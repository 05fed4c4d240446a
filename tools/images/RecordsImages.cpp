// The records and about pages' images: the three entry icons of the records menu and the
// application icon of the rating row (30 x 30 points, accent blue), and the empty-state picture of
// the records lists (225 x 194 points, an empty folder under a light cloud), drawn at twice their
// point size.

#include "Drawings.h"
#include "DrawingKit.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <functional>

namespace {

constexpr int scale = 2;
constexpr qreal iconPoints = 30;

using DrawingKit::accent;
const QColor paleAccent(0xD6, 0xE6, 0xF7);
const QColor cloud(0xEE, 0xF2, 0xF5);
const QColor folder(0xC9, 0xD3, 0xDC);
const QColor folderFront(0xDD, 0xE4, 0xEA);

using DrawingKit::Drawing;
using DrawingKit::stroke;

bool save(const QDir& output, const QString& name, QSizeF points, const Drawing& draw)
{
    return DrawingKit::save(output, name, points, scale, draw);
}

// A rounded tile in the accent colour that the symbol is drawn on in white.
void tile(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(1, 1, 28, 28), 7, 7);
}

// Payments: a coin with the yuan sign.
void drawPayments(QPainter& painter)
{
    tile(painter);
    painter.setPen(stroke(Qt::white, 1.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(15, 15), 8.5, 8.5);
    QPainterPath sign;
    sign.moveTo(11.5, 9.5);
    sign.lineTo(15, 14);
    sign.lineTo(18.5, 9.5);
    sign.moveTo(15, 14);
    sign.lineTo(15, 20.5);
    sign.moveTo(11.8, 14.5);
    sign.lineTo(18.2, 14.5);
    sign.moveTo(11.8, 17.5);
    sign.lineTo(18.2, 17.5);
    painter.drawPath(sign);
}

// Monthly reporting: a calendar page with a tick.
void drawReporting(QPainter& painter)
{
    tile(painter);
    painter.setPen(stroke(Qt::white, 1.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(7.5, 8.5, 15, 14), 2, 2);
    painter.drawLine(QPointF(7.5, 12.5), QPointF(22.5, 12.5));
    painter.drawLine(QPointF(11, 6.5), QPointF(11, 9.5));
    painter.drawLine(QPointF(19, 6.5), QPointF(19, 9.5));
    QPainterPath tick;
    tick.moveTo(11.5, 17.2);
    tick.lineTo(14, 19.5);
    tick.lineTo(18.8, 14.8);
    painter.drawPath(tick);
}

// Grants: an open hand under a falling coin.
void drawGrants(QPainter& painter)
{
    tile(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(15, 10), 3.6, 3.6);
    painter.setPen(stroke(Qt::white, 1.8));
    painter.setBrush(Qt::NoBrush);
    QPainterPath hand;
    hand.moveTo(6.5, 18);
    hand.lineTo(10, 18);
    hand.quadTo(13, 16.5, 16, 18.5);
    hand.lineTo(19.5, 18.5);
    hand.moveTo(6.5, 22.5);
    hand.lineTo(17, 22.5);
    hand.quadTo(20.5, 22.5, 23.5, 18.5);
    painter.drawPath(hand);
}

// The application: a shield with a person, the emblem of social insurance.
void drawApplication(QPainter& painter)
{
    tile(painter);
    QPainterPath shield;
    shield.moveTo(15, 5.5);
    shield.lineTo(23, 8.5);
    shield.quadTo(23, 19.5, 15, 24.5);
    shield.quadTo(7, 19.5, 7, 8.5);
    shield.closeSubpath();
    painter.setPen(stroke(Qt::white, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shield);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(15, 11.8), 2.4, 2.4);
    QPainterPath body;
    body.moveTo(10.8, 19.5);
    body.quadTo(15, 13.5, 19.2, 19.5);
    body.closeSubpath();
    painter.drawPath(body);
}

// Nothing to list: an empty open folder with a soft cloud behind it.
void drawNoData(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(cloud);
    painter.drawEllipse(QPointF(80, 90), 48, 40);
    painter.drawEllipse(QPointF(130, 72), 56, 50);
    painter.drawEllipse(QPointF(160, 104), 44, 36);
    painter.drawRoundedRect(QRectF(40, 96, 160, 44), 22, 22);

    painter.setBrush(folder);
    QPainterPath back;
    back.moveTo(58, 150);
    back.lineTo(58, 82);
    back.quadTo(58, 76, 64, 76);
    back.lineTo(96, 76);
    back.lineTo(104, 86);
    back.lineTo(160, 86);
    back.quadTo(166, 86, 166, 92);
    back.lineTo(166, 150);
    back.closeSubpath();
    painter.drawPath(back);

    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(70, 94, 86, 40), 3, 3);
    painter.setPen(stroke(paleAccent, 3));
    painter.drawLine(QPointF(80, 106), QPointF(140, 106));
    painter.drawLine(QPointF(80, 118), QPointF(124, 118));

    painter.setPen(Qt::NoPen);
    painter.setBrush(folderFront);
    QPainterPath front;
    front.moveTo(50, 112);
    front.lineTo(174, 112);
    front.lineTo(164, 160);
    front.lineTo(60, 160);
    front.closeSubpath();
    painter.drawPath(front);

    painter.setBrush(QColor(0xB8, 0xC4, 0xCF));
    painter.drawEllipse(QRectF(62, 166, 100, 8));
}

} // namespace

bool drawRecordsImages(const QDir& output)
{
    const QSizeF icon(iconPoints, iconPoints);
    return save(output, QStringLiteral("paymentrecords_1.png"), icon, drawPayments)
        && save(output, QStringLiteral("paymentrecords_2.png"), icon, drawReporting)
        && save(output, QStringLiteral("paymentrecords_3.png"), icon, drawGrants)
        && save(output, QStringLiteral("app_inoc.png"), icon, drawApplication)
        && save(output, QStringLiteral("ima_travels.png"), QSizeF(225, 194), drawNoData);
}
