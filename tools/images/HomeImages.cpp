// The home screen's images (the banner, the page-tab icons and their underline, the five tile
// icons) and the certification screens' images (the placeholder portrait, the retake and upload
// icons), all drawn at twice their point size.

#include "Drawings.h"
#include "DrawingKit.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <functional>

namespace {

// The banner's 375 x 150 points become 750 x 300 pixels.
constexpr int scale = 2;

using DrawingKit::accent;
// Unselected tabs use this pale blue; selected tabs are drawn with white.
const QColor paleTab(0xA5, 0xCD, 0xF4);

using DrawingKit::Drawing;
using DrawingKit::stroke;

// Adds this file's scale; answers false when the file cannot be written.
bool save(const QDir& output, const QString& name, QSizeF points, const Drawing& draw)
{
    return DrawingKit::save(output, name, points, scale, draw);
}

// The banner behind the home screen's title and page tabs: the accent blue deepening downwards,
// with two soft arcs for depth.
void drawBanner(QPainter& painter)
{
    // The gradient spans the banner's full 150-point height.
    QLinearGradient gradient(0, 0, 0, 150);
    gradient.setColorAt(0, QColor(0x3A, 0x95, 0xE8));
    gradient.setColorAt(1, QColor(0x1F, 0x66, 0xC0));
    painter.fillRect(QRectF(0, 0, 375, 150), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 22));
    // The alpha values 22 and 14 (of 255) make faint white shapes. This circle reaches well past
    // the top-right corner, and the next one is centred below the bottom edge (y 160). Only arcs
    // of each fall on the canvas.
    painter.drawEllipse(QPointF(330, 10), 110, 110);
    painter.setBrush(QColor(255, 255, 255, 14));
    painter.drawEllipse(QPointF(30, 160), 120, 90);
}

// The pension tab: a shield with a person's head and shoulders.
void drawPensionTab(QPainter& painter, const QColor& colour)
{
    // Symmetric about x 25 on the 50-point canvas: the top point at y 6, corners at x 9 and 41,
    // and two curves meeting at (25, 44).
    QPainterPath shield;
    shield.moveTo(25, 6);
    shield.lineTo(41, 12);
    shield.quadTo(41, 34, 25, 44);
    shield.quadTo(9, 34, 9, 12);
    shield.closeSubpath();
    painter.setPen(stroke(colour, 2.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shield);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Head at (25, 20), radius 4.5. The closed curve below, from (16, 34) to (34, 34), forms the
    // shoulders.
    painter.drawEllipse(QPointF(25, 20), 4.5, 4.5);
    QPainterPath shoulders;
    shoulders.moveTo(16, 34);
    shoulders.quadTo(25, 22, 34, 34);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
}

// The medical tab: a rounded cross in a ring.
void drawMedicalTab(QPainter& painter, const QColor& colour)
{
    painter.setPen(stroke(colour, 2.6));
    painter.setBrush(Qt::NoBrush);
    // The ring has radius 18 around (25, 25). With the 2.6-point pen its outer edge lies at 19.3,
    // inside the canvas.
    painter.drawEllipse(QPointF(25, 25), 18, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Two 8 x 22 bars, both centred on (25, 25), make the cross.
    painter.drawRoundedRect(QRectF(21, 14, 8, 22), 2, 2);
    painter.drawRoundedRect(QRectF(14, 21, 22, 8), 2, 2);
}

// A tile icon: a coloured disc with a white glyph.
void drawTile(QPainter& painter, const QColor& colour, const std::function<void(QPainter&)>& glyph)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The 48-point disc leaves 6 points on each side of the 60-point canvas.
    painter.drawEllipse(QRectF(6, 6, 48, 48));
    painter.setPen(stroke(Qt::white, 2.6));
    painter.setBrush(Qt::NoBrush);
    // Every glyph below draws with the white 2.6-point pen and empty brush set here, and sets
    // neither itself.
    glyph(painter);
}

void personWithPlus(QPainter& painter)
{
    painter.drawEllipse(QPointF(26, 23), 5, 5);
    // drawArc angles are in sixteenths of a degree. 0 to 180 × 16 draws the upper half of the 20 x
    // 16 ellipse: the shoulders below the head.
    painter.drawArc(QRectF(16, 31, 20, 16), 0, 180 * 16);
    painter.drawLine(QPointF(40, 22), QPointF(40, 32));
    painter.drawLine(QPointF(35, 27), QPointF(45, 27));
}

void coin(QPainter& painter)
{
    painter.drawEllipse(QPointF(30, 30), 13, 13);
    // Two slanted strokes meet at (30, 29) in a Y. A stem and a crossbar at y 31 complete the sign
    // inside the 13-point ring.
    painter.drawLine(QPointF(25, 23), QPointF(30, 29));
    painter.drawLine(QPointF(35, 23), QPointF(30, 29));
    painter.drawLine(QPointF(30, 29), QPointF(30, 38));
    painter.drawLine(QPointF(25.5, 31), QPointF(34.5, 31));
}

void faceCheck(QPainter& painter)
{
    painter.drawRoundedRect(QRectF(18, 18, 24, 24), 5, 5);
    painter.drawEllipse(QPointF(30, 28), 4, 4);
    painter.drawArc(QRectF(23, 33, 14, 10), 0, 180 * 16);
}

void wallet(QPainter& painter)
{
    painter.drawRoundedRect(QRectF(17, 21, 26, 19), 3, 3);
    // The strap slants from the wallet's top-left corner up to (36, 16). The small rounded box on
    // the right edge is the clasp.
    painter.drawLine(QPointF(20, 21), QPointF(36, 16));
    painter.drawRoundedRect(QRectF(33, 27, 10, 7), 2, 2);
}

void shieldCheck(QPainter& painter)
{
    QPainterPath shield;
    shield.moveTo(30, 16);
    shield.lineTo(41, 20);
    shield.quadTo(41, 36, 30, 44);
    shield.quadTo(19, 36, 19, 20);
    shield.closeSubpath();
    painter.drawPath(shield);
    // The check mark is centred inside the shield's outline.
    painter.drawPolyline(QPolygonF({QPointF(25, 30), QPointF(29, 34), QPointF(36, 26)}));
}

// The portrait shown while there is no photo: a light card with a head-and-shoulders silhouette.
void drawPlaceholderPortrait(QPainter& painter)
{
    // The card fills the whole 300 x 360 canvas; the gradient runs top to bottom.
    const QRectF card(0, 0, 300, 360);
    QLinearGradient gradient(0, 0, 0, 360);
    gradient.setColorAt(0, QColor(0xF4, 0xF8, 0xFB));
    gradient.setColorAt(1, QColor(0xD8, 0xE4, 0xEE));
    painter.fillRect(card, gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xA9, 0xBE, 0xD0));
    // The head is an ellipse, 58 wide and 66 high in radius, ending at y 201.
    painter.drawEllipse(QPointF(150, 135), 58, 66);
    QPainterPath shoulders;
    shoulders.moveTo(40, 360);
    // Both control points sit at y 250, so the curve peaks at y 277.5 (midway: 0.125·360 +
    // 0.75·250 + 0.125·360). That leaves a gap below the head.
    shoulders.cubicTo(48, 250, 252, 250, 260, 360);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
}

// The round action icons of the upload screen's dark bar.
void drawRoundAction(QPainter& painter, const QColor& ring, const std::function<void(QPainter&)>& glyph)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2E, 0x33, 0x35));
    painter.drawEllipse(QRectF(0, 0, 80, 80));
    painter.setPen(stroke(ring, 3));
    painter.setBrush(Qt::NoBrush);
    // The ring's 3-point stroke spans 1.5 to 4.5 points in, inside the 80-point dark disc.
    painter.drawEllipse(QRectF(3, 3, 74, 74));
    painter.setPen(stroke(Qt::white, 3));
    // The glyph draws in white at 3 points with the empty brush left from the ring.
    glyph(painter);
}

void retakeGlyph(QPainter& painter)
{
    painter.drawRoundedRect(QRectF(22, 28, 36, 26), 4, 4);
    painter.drawRect(QRectF(33, 23, 14, 5));
    // The arc around (40, 41), radius 8, starts at 60° and sweeps 280°, leaving a gap at the upper
    // right. The arrowhead sits next to the 60° end.
    painter.drawArc(QRectF(32, 33, 16, 16), 60 * 16, 280 * 16);
    painter.drawPolyline(QPolygonF({QPointF(44, 31), QPointF(45, 35), QPointF(41, 36)}));
}

void uploadGlyph(QPainter& painter)
{
    // The shaft and its head point up. The open tray below has no top edge.
    painter.drawLine(QPointF(40, 24), QPointF(40, 50));
    painter.drawPolyline(QPolygonF({QPointF(30, 34), QPointF(40, 24), QPointF(50, 34)}));
    painter.drawPolyline(QPolygonF({QPointF(24, 46), QPointF(24, 56), QPointF(56, 56), QPointF(56, 46)}));
}

} // namespace

bool drawHomeImages(const QDir& output)
{
    // A tab becomes 100 pixels square, a tile 120.
    const QSizeF tab(50, 50);
    const QSizeF tile(60, 60);
    // Saving stops at the first failure. In the underline image, the 51 x 3 bar is centred in the
    // 75 x 5 canvas: 12 points left and right, 1 above and below.
    return save(output, QStringLiteral("切图_263.png"), QSizeF(375, 150), drawBanner)
           && save(output, QStringLiteral("mainview_button_ylbx_1.png"), tab,
                   [](QPainter& p) { drawPensionTab(p, paleTab); })
           && save(output, QStringLiteral("mainview_button_ylbx_2.png"), tab,
                   [](QPainter& p) { drawPensionTab(p, Qt::white); })
           && save(output, QStringLiteral("mainview_button_yl_1.png"), tab,
                   [](QPainter& p) { drawMedicalTab(p, paleTab); })
           && save(output, QStringLiteral("mainview_button_yl_2.png"), tab,
                   [](QPainter& p) { drawMedicalTab(p, Qt::white); })
           && save(output, QStringLiteral("mainview_line.png"), QSizeF(75, 5),
                   [](QPainter& p) { p.fillRect(QRectF(12, 1, 51, 3), Qt::white); })
           && save(output, QStringLiteral("new_pension.png"), tile,
                   [](QPainter& p) { drawTile(p, QColor(0x3D, 0xB3, 0x8A), personWithPlus); })
           && save(output, QStringLiteral("new_pension_1.png"), tile,
                   [](QPainter& p) { drawTile(p, QColor(0xF0, 0xA0, 0x30), coin); })
           && save(output, QStringLiteral("new_pension_2.png"), tile,
                   [](QPainter& p) { drawTile(p, accent, faceCheck); })
           && save(output, QStringLiteral("residents_pay.png"), tile,
                   [](QPainter& p) { drawTile(p, QColor(0xE8, 0x6A, 0x50), wallet); })
           && save(output, QStringLiteral("residents_social_auth.png"), tile,
                   [](QPainter& p) { drawTile(p, QColor(0x7B, 0x6C, 0xD9), shieldCheck); });
}

bool drawCertificationImages(const QDir& output)
{
    // Saving stops at the first failure. Both action icons share the 80-point round base and
    // differ in ring colour and glyph.
    return save(output, QStringLiteral("user_inoc.png"), QSizeF(300, 360), drawPlaceholderPortrait)
           && save(output, QStringLiteral("certificationImage_imag1_inoc.png"), QSizeF(80, 80),
                   [](QPainter& p) { drawRoundAction(p, QColor(0x9A, 0xA4, 0xA8), retakeGlyph); })
           && save(output, QStringLiteral("certificationImage_imag2_inoc.png"), QSizeF(80, 80),
                   [](QPainter& p) { drawRoundAction(p, QColor(29, 165, 212), uploadGlyph); });
}
