// The payment confirmation's images: the header's check-list icon, the grade and year icons
// (20 x 20 points, accent blue), the dotted rule under the choice (5 points high, stretched across
// the card) and the disclaimer's warning sign (25 x 25 points, orange); the add-payer icon of the
// pay-without-login screen (30 x 30 points, orange); all at three times their size.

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
const QColor warning(0xEE, 0x74, 0x3D);
const QColor ruleColour(0xC4, 0xD4, 0xE0);

using DrawingKit::Drawing;
using DrawingKit::stroke;

bool save(const QDir& output, const QString& name, QSizeF points, const Drawing& draw)
{
    return DrawingKit::save(output, name, points, scale, draw);
}

// A sheet with a tick and two lines.
void drawConfirm(QPainter& painter)
{
    painter.setPen(stroke(accent, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3.5, 2, 13, 16), 2, 2);
    QPainterPath tick;
    tick.moveTo(6.5, 7);
    tick.lineTo(8.5, 9);
    tick.lineTo(13.5, 4.5);
    painter.drawPath(tick);
    painter.drawLine(QPointF(6.5, 12.5), QPointF(13.5, 12.5));
    painter.drawLine(QPointF(6.5, 15), QPointF(11, 15));
}

// Three rising bars.
void drawGrade(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(2.5, 11, 4, 7), 1, 1);
    painter.drawRoundedRect(QRectF(8, 7, 4, 11), 1, 1);
    painter.drawRoundedRect(QRectF(13.5, 3, 4, 15), 1, 1);
}

// A calendar leaf.
void drawYear(QPainter& painter)
{
    painter.setPen(stroke(accent, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2.5, 4, 15, 13.5), 2, 2);
    painter.drawLine(QPointF(2.5, 8), QPointF(17.5, 8));
    painter.drawLine(QPointF(6.5, 2), QPointF(6.5, 5.5));
    painter.drawLine(QPointF(13.5, 2), QPointF(13.5, 5.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            painter.drawRect(QRectF(5.5 + column * 3.5, 10.5 + row * 3.5, 2, 2));
    }
}

constexpr qreal ruleWidth = 360;

void drawRule(QPainter& painter)
{
    QPen pen(ruleColour, 1);
    pen.setDashPattern({3, 3});
    painter.setPen(pen);
    painter.drawLine(QPointF(0, 2.5), QPointF(ruleWidth, 2.5));
}

// A triangle with an exclamation mark.
void drawDisclaimer(QPainter& painter)
{
    QPainterPath triangle;
    triangle.moveTo(12.5, 2.5);
    triangle.lineTo(23, 21.5);
    triangle.lineTo(2, 21.5);
    triangle.closeSubpath();
    painter.setPen(stroke(warning, 1.5));
    painter.setBrush(warning);
    painter.drawPath(triangle);
    painter.setPen(stroke(Qt::white, 2));
    painter.drawLine(QPointF(12.5, 9), QPointF(12.5, 15));
    painter.drawPoint(QPointF(12.5, 18.5));
}

const QColor addOrange(0xFF, 0x7F, 0x00);

// A ring with a plus.
void drawAddPayer(QPainter& painter)
{
    painter.setPen(stroke(addOrange, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(3, 3, 24, 24));
    painter.drawLine(QPointF(15, 9), QPointF(15, 21));
    painter.drawLine(QPointF(9, 15), QPointF(21, 15));
}

} // namespace

bool drawPaymentImages(const QDir& output)
{
    const QSizeF icon(20, 20);
    return save(output, QStringLiteral("payment_confirm_icon.png"), icon, drawConfirm)
        && save(output, QStringLiteral("payment_grade_icon.png"), icon, drawGrade)
        && save(output, QStringLiteral("payment_year_icon.png"), icon, drawYear)
        && save(output, QStringLiteral("payment_rule.png"), QSizeF(ruleWidth, 5), drawRule)
        && save(output, QStringLiteral("payment_disclaimer_icon.png"), QSizeF(25, 25), drawDisclaimer)
        && save(output, QStringLiteral("add_icon.png"), QSizeF(30, 30), drawAddPayer);
}
