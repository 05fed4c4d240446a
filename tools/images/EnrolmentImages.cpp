// The enrolment screens' images: the consent check mark unticked and ticked (15 x 15 points), the
// four document tiles' icons in white (90 x 60 points: the identity card's front and back, the
// household register's main page and the person's own page) and the notice's closing picture
// (1620 : 913), all drawn at three times their point size.

#include "Drawings.h"
#include "DrawingKit.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <functional>

namespace {

// Pixels per point for every image here: the 15-point check mark becomes a 45 x 45 pixel PNG.
constexpr int scale = 3;

using DrawingKit::accent;
// Bottom colour of the notice picture's sky gradient.
const QColor light(0xE1, 0xEB, 0xF0);

using DrawingKit::Drawing;
using DrawingKit::stroke;

// Adds this file's scale so each call below gives only the name, the size in points and the
// drawing. The result is DrawingKit::save's: false when the file cannot be written.
bool save(const QDir& output, const QString& name, QSizeF points, const Drawing& draw)
{
    return DrawingKit::save(output, name, points, scale, draw);
}

void drawUnticked(QPainter& painter)
{
    painter.setPen(stroke(accent, 1.2));
    painter.setBrush(Qt::white);
    // The box starts one point in, so the 1.2-point pen, which straddles the outline, spans 0.4 to
    // 14.6 and stays inside the 15-point canvas.
    painter.drawRoundedRect(QRectF(1, 1, 13, 13), 2.5, 2.5);
}

void drawTicked(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    // The filled box runs from 0.6 to 14.4, close to the unticked outline's outer edge, so both
    // states cover about the same area.
    painter.drawRoundedRect(QRectF(0.6, 0.6, 13.8, 13.8), 2.5, 2.5);
    // The tick is stroked after the fill so the white lies on top of the accent.
    painter.setPen(stroke(Qt::white, 1.8));
    QPainterPath tick;
    tick.moveTo(3.8, 7.6);
    tick.lineTo(6.4, 10.2);
    tick.lineTo(11.4, 4.6);
    painter.drawPath(tick);
}

// A card outline centred in the tile's icon area.
QRectF cardOutline(QPainter& painter)
{
    // In the 90 x 60 tile this leaves 14 points left and right (14 + 62 = 76), 6 above and 10
    // below. Callers place their details relative to the returned rectangle.
    const QRectF card(14, 6, 62, 44);
    painter.setPen(stroke(Qt::white, 2));
    // The white 2-point pen and empty brush stay set after this returns, for callers that draw
    // more outlines.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, 4, 4);
    return card;
}

void drawCardFront(QPainter& painter)
{
    const QRectF card = cardOutline(painter);
    // The portrait on the right, the lines of text on the left.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // With card.right() at 76, the head is centred at (61, 22), radius 6.
    painter.drawEllipse(QPointF(card.right() - 15, card.top() + 16), 6, 6);
    QPainterPath shoulders;
    shoulders.moveTo(card.right() - 26, card.bottom() - 8);
    // A curve from (50, 42) to (72, 42) with its control point at (61, 26). closeSubpath joins the
    // ends, giving a filled dome below the head.
    shoulders.quadTo(card.right() - 15, card.top() + 20, card.right() - 4, card.bottom() - 8);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    painter.setPen(stroke(Qt::white, 2));
    for (int i = 0; i < 4; ++i)
        painter.drawLine(QPointF(card.left() + 6, card.top() + 10 + i * 8), QPointF(card.left() + (i == 3 ? 38 : 28), card.top() + 10 + i * 8));
}

void drawCardBack(QPainter& painter)
{
    const QRectF card = cardOutline(painter);
    // The emblem on the left, two lines of validity on the right.
    painter.setPen(stroke(Qt::white, 1.6));
    // Ring centred at (28, 21), radius 8. The brush is still empty from cardOutline, so only the
    // outline is drawn.
    painter.drawEllipse(QPointF(card.left() + 14, card.top() + 15), 8, 8);
    QPainterPath star;
    const QPointF c(card.left() + 14, card.top() + 15);
    for (int i = 0; i < 5; ++i) {
        // Each step turns 4π/5 (144°), so the five points visit every second corner of a pentagon,
        // starting at the top. The closed path crosses itself into a star of radius 5, inside the
        // ring.
        const qreal angle = -M_PI / 2 + i * 4 * M_PI / 5;
        const QPointF p(c.x() + 5 * std::cos(angle), c.y() + 5 * std::sin(angle));
        if (i == 0)
            star.moveTo(p);
        else
            star.lineTo(p);
    }
    star.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(star);
    painter.setPen(stroke(Qt::white, 2));
    // The first line starts right of the emblem (x 42 to 70, y 18). The other two lie at y 36 and
    // 44.
    painter.drawLine(QPointF(card.left() + 28, card.top() + 12), QPointF(card.right() - 6, card.top() + 12));
    painter.drawLine(QPointF(card.left() + 6, card.bottom() - 14), QPointF(card.right() - 6, card.bottom() - 14));
    painter.drawLine(QPointF(card.left() + 6, card.bottom() - 6), QPointF(card.right() - 16, card.bottom() - 6));
}

// A booklet: two pages side by side.
QRectF bookletOutline(QPainter& painter)
{
    // Leaves 20 points left and right, 4 above and 8 below in the 90 x 60 tile.
    const QRectF book(20, 4, 50, 48);
    painter.setPen(stroke(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(book, 3, 3);
    // The spine sits 8 points in from the left edge.
    painter.drawLine(QPointF(book.left() + 8, book.top()), QPointF(book.left() + 8, book.bottom()));
    return book;
}

void drawRegisterMain(QPainter& painter)
{
    const QRectF book = bookletOutline(painter);
    // A house on the cover.
    QPainterPath house;
    // The roof peaks at (49, 16) and spans 37 to 61. The walls begin with moveTo as a separate
    // subpath, so they stay open under the roof. The path is stroked with the white pen and empty
    // brush that bookletOutline left set.
    house.moveTo(book.left() + 17, book.top() + 24);
    house.lineTo(book.left() + 29, book.top() + 12);
    house.lineTo(book.left() + 41, book.top() + 24);
    house.moveTo(book.left() + 20, book.top() + 22);
    house.lineTo(book.left() + 20, book.top() + 36);
    house.lineTo(book.left() + 38, book.top() + 36);
    house.lineTo(book.left() + 38, book.top() + 22);
    painter.drawPath(house);
    // The 6 x 8 door runs from y 32 to 40, resting on the walls' bottom line.
    painter.drawRect(QRectF(book.left() + 26, book.top() + 28, 6, 8));
}

void drawRegisterOwn(QPainter& painter)
{
    const QRectF book = bookletOutline(painter);
    // A person and the lines of their entry.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Head at (40, 18); the body below is a closed curve from (32, 32) to (48, 32).
    painter.drawEllipse(QPointF(book.left() + 20, book.top() + 14), 4.5, 4.5);
    QPainterPath body;
    body.moveTo(book.left() + 12, book.top() + 28);
    body.quadTo(book.left() + 20, book.top() + 16, book.left() + 28, book.top() + 28);
    body.closeSubpath();
    painter.drawPath(body);
    painter.setPen(stroke(Qt::white, 2));
    // Three lines at y 38, 43 and 48, from x 34 to 64. The next two lines sit right of the head,
    // at y 16 and 24.
    for (int i = 0; i < 3; ++i)
        painter.drawLine(QPointF(book.left() + 14, book.top() + 34 + i * 5), QPointF(book.right() - 6, book.top() + 34 + i * 5));
    painter.drawLine(QPointF(book.left() + 32, book.top() + 12), QPointF(book.right() - 6, book.top() + 12));
    painter.drawLine(QPointF(book.left() + 32, book.top() + 20), QPointF(book.right() - 6, book.top() + 20));
}

// The notice's closing picture: a village and a town under a sky, joined by one road.
void drawNoticePicture(QPainter& painter, QSizeF size)
{
    // All positions are fractions of w and h, so the picture scales with the size passed in. At
    // 375 points wide, h is about 211.3.
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x8E, 0xC5, 0xF2));
    sky.setColorAt(1, light);
    painter.fillRect(QRectF(0, 0, w, h), sky);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x9C, 0xCC, 0x7A));
    QPainterPath hills;
    // The hills start 70% down at the left and end 62% down at the right. The path then runs down
    // to both bottom corners, so the fill covers everything below the curves.
    hills.moveTo(0, h * 0.7);
    hills.quadTo(w * 0.25, h * 0.5, w * 0.5, h * 0.68);
    hills.quadTo(w * 0.75, h * 0.84, w, h * 0.62);
    hills.lineTo(w, h);
    hills.lineTo(0, h);
    hills.closeSubpath();
    painter.drawPath(hills);

    // Houses of the village on the left.
    painter.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) {
        // Each house moves right by 9% of the width and up by 2% of the height: house 0 sits at x
        // 0.08w with base 0.70h, house 2 at 0.26w with base 0.66h. A body is 7% wide and 12% high.
        // The roof overhangs it by 1% on each side and peaks 8% higher.
        const qreal x = w * (0.08 + i * 0.09);
        const qreal base = h * (0.7 - i * 0.02);
        painter.drawRect(QRectF(x, base - h * 0.12, w * 0.07, h * 0.12));
        QPainterPath roof;
        roof.moveTo(x - w * 0.01, base - h * 0.12);
        roof.lineTo(x + w * 0.035, base - h * 0.2);
        roof.lineTo(x + w * 0.08, base - h * 0.12);
        roof.closeSubpath();
        painter.setBrush(QColor(0xE0, 0x6B, 0x4A));
        painter.drawPath(roof);
        // Resets the brush so the next house's body is white again.
        painter.setBrush(Qt::white);
    }
    // Towers of the town on the right.
    painter.setBrush(QColor(0xF4, 0xF8, 0xFC));
    // Height fractions of the four towers. All stand on 0.68h, 0.06w wide, stepping 0.08w from
    // 0.62w. The last one ends at 0.92w.
    const qreal heights[] = {0.34, 0.46, 0.28, 0.4};
    for (int i = 0; i < 4; ++i)
        painter.drawRect(QRectF(w * (0.62 + i * 0.08), h * (0.68 - heights[i]), w * 0.06, h * heights[i]));

    // The road between them.
    painter.setPen(stroke(QColor(0xF0, 0xE2, 0xB8), h * 0.035));
    QPainterPath road;
    road.moveTo(w * 0.2, h);
    road.cubicTo(w * 0.35, h * 0.8, w * 0.55, h * 0.86, w * 0.7, h * 0.7);
    painter.drawPath(road);

    // The sun.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xD2, 0x5A));
    // The sun's radius is 8% of the height on both axes, so it stays round at any aspect ratio.
    painter.drawEllipse(QPointF(w * 0.5, h * 0.2), h * 0.08, h * 0.08);
}

} // namespace

bool drawEnrolmentImages(const QDir& output)
{
    const QSizeF check(15, 15);
    const QSizeF tileIcon(90, 60);
    // 375 points wide, with height in the ratio 913 : 1620: about 211.34 points, about 634 pixels
    // at scale 3.
    const QSizeF picture(375, 375 * 913.0 / 1620.0);
    // The && chain stops at the first failed save. Later files are then not written, and the
    // function answers false.
    return save(output, QStringLiteral("insurance_isok_icon_1.png"), check, drawUnticked)
        && save(output, QStringLiteral("insurance_isok_icon_2.png"), check, drawTicked)
        && save(output, QStringLiteral("newInsurance_image_1_03.png"), tileIcon, drawCardFront)
        && save(output, QStringLiteral("newInsurance_image_2_03.png"), tileIcon, drawCardBack)
        && save(output, QStringLiteral("newInsurance_image_3_03.png"), tileIcon, drawRegisterMain)
        && save(output, QStringLiteral("newInsurance_image_4_03.png"), tileIcon, drawRegisterOwn)
        && save(output, QStringLiteral("insuranceTold_image_3.png"), picture,
                [picture](QPainter& painter) { drawNoticePicture(painter, picture); });
}
