// The agent lists' images: the add-person field icons (30 x 30 points, accent blue), the white
// bar icons "add" and "own reporting" (20 and 24 points), the grey search glass, the blue row dot
// and the empty-state picture (an empty clipboard beside a magnifier), all at three times their
// point size.

#include "Drawings.h"
#include "DrawingKit.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <functional>

namespace {

constexpr int scale = 3;

using DrawingKit::accent;
const QColor pale(0xC8, 0xDA, 0xEA);
const QColor grey(0x9A, 0xA4, 0xAC);

using DrawingKit::Drawing;
using DrawingKit::stroke;

bool save(const QDir& output, const QString& name, QSizeF points, const Drawing& draw)
{
    return DrawingKit::save(output, name, points, scale, draw);
}

void drawPerson(QPainter& painter, const QColor& colour, qreal size)
{
    const qreal u = size / 30;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(15 * u, 10 * u), 5.5 * u, 5.5 * u);
    QPainterPath body;
    body.moveTo(5 * u, 27 * u);
    body.cubicTo(5 * u, 19 * u, 9 * u, 17 * u, 15 * u, 17 * u);
    body.cubicTo(21 * u, 17 * u, 25 * u, 19 * u, 25 * u, 27 * u);
    body.closeSubpath();
    painter.drawPath(body);
}

// An identity card: a rounded frame, a portrait and two lines.
void drawCard(QPainter& painter)
{
    painter.setPen(stroke(accent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3, 6, 24, 18), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(QPointF(10.5, 13), 2.6, 2.6);
    painter.drawRoundedRect(QRectF(6.5, 16.5, 8, 4), 2, 2);
    painter.setPen(stroke(accent, 1.8));
    painter.drawLine(QPointF(17, 12), QPointF(23.5, 12));
    painter.drawLine(QPointF(17, 17), QPointF(22, 17));
}

void drawPlus(QPainter& painter)
{
    painter.setPen(stroke(Qt::white, 2.2));
    painter.drawLine(QPointF(10, 3), QPointF(10, 17));
    painter.drawLine(QPointF(3, 10), QPointF(17, 10));
}

// A person with a small tick: reporting for oneself.
void drawOwnReporting(QPainter& painter)
{
    drawPerson(painter, Qt::white, 22);
    painter.setPen(stroke(Qt::white, 1.8));
    painter.drawLine(QPointF(16.5, 19.5), QPointF(18.8, 21.8));
    painter.drawLine(QPointF(18.8, 21.8), QPointF(23, 16.5));
}

void drawGlass(QPainter& painter)
{
    painter.setPen(stroke(grey, 1.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(8.5, 8.5), 5.5, 5.5);
    painter.drawLine(QPointF(12.6, 12.6), QPointF(17, 17));
}

void drawDot(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(QRectF(1, 1, 8, 8));
}

} // namespace

bool drawAgentImages(const QDir& output)
{
    return save(output, QStringLiteral("adddbuser_card_icon.png"), QSizeF(30, 30), drawCard)
        && save(output, QStringLiteral("adddbuser_name_icon.png"), QSizeF(30, 30),
                [](QPainter& painter) { drawPerson(painter, accent, 30); })
        && save(output, QStringLiteral("report_nev_btn_add.png"), QSizeF(20, 20), drawPlus)
        && save(output, QStringLiteral("user_br.png"), QSizeF(24, 24), drawOwnReporting)
        && save(output, QStringLiteral("搜索.png"), QSizeF(20, 20), drawGlass)
        && save(output, QStringLiteral("point_inoc_1.png"), QSizeF(10, 10), drawDot);
}
