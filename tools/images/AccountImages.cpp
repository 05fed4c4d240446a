// The picture of the number entry and the password screen (335 x 203 points, drawn at twice that):
// a social-security card on a soft panel, with a small camera badge, since tapping it on the number
// entry photographs an identity card.

#include "Drawings.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

namespace {

// Coordinates below are in points; the painter is scaled by this factor, so the 335 x 203 canvas
// becomes a 670 x 406 pixel image.
constexpr int scale = 2;
constexpr qreal canvasWidth = 335;
constexpr qreal canvasHeight = 203;

// Qt falls back to another family when this one is not installed, so the text's look depends on
// the fonts of the machine running the tool.
const QString fontFamily = QStringLiteral("Noto Sans CJK SC");

const QColor accent(0x2B, 0x7D, 0xDA);
const QColor accentDark(0x1B, 0x5C, 0xAE);
const QColor accentLight(0x4F, 0x9B, 0xEA);
const QColor tint(29, 165, 212);
const QColor panelTop(0xFF, 0xFF, 0xFF);
const QColor panelBottom(0xEC, 0xF3, 0xF9);
const QColor chipGold(0xF2, 0xC9, 0x6B);
const QColor chipShade(0xD9, 0xA8, 0x44);
const QColor portraitBack(0xE6, 0xF0, 0xFB);
const QColor portraitFigure(0x9F, 0xC3, 0xEE);

// The pixel size is in points because the painter is already scaled; hinting is turned off so
// glyph outlines are not snapped to a grid that the scale would then enlarge.
QFont font(int pixelSize, QFont::Weight weight)
{
    QFont result(fontFamily);
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

// A soft shadow under a rounded shape: a few widening, fading copies.
void drawShadow(QPainter& painter, const QRectF& rect, qreal radius, qreal offsetY)
{
    painter.setPen(Qt::NoPen);
    // Widest copy first: the spread runs from 7.2 down to 1.2, and each copy has alpha 9, so the
    // area near the shape is covered by up to six layers and looks darkest there. The radius grows
    // with the spread so the corners stay concentric, and offsetY moves every copy down.
    for (int i = 6; i >= 1; --i) {
        const qreal spread = i * 1.2;
        painter.setBrush(QColor(0x1B, 0x4F, 0x8C, 9));
        painter.drawRoundedRect(rect.adjusted(-spread, -spread + offsetY, spread, spread + offsetY), radius + spread,
                                radius + spread);
    }
}

void drawPanel(QPainter& painter)
{
    const QRectF panel(0, 0, canvasWidth, canvasHeight);
    QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
    fill.setColorAt(0, panelTop);
    fill.setColorAt(1, panelBottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(panel, 10, 10);

    // Light bubbles in the tint, for a friendly backdrop.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(panel, 10, 10);
    // The bubbles reach past the canvas, for example the one at x 312 with radius 46 ends at 358
    // against a width of 335, so the clip trims them to the rounded panel.
    painter.setClipPath(clip);
    QColor bubble = tint;
    bubble.setAlpha(22);
    painter.setBrush(bubble);
    painter.drawEllipse(QPointF(312, 26), 46, 46);
    painter.drawEllipse(QPointF(22, 188), 34, 34);
    bubble.setAlpha(14);
    painter.setBrush(bubble);
    painter.drawEllipse(QPointF(292, 118), 20, 20);
    painter.restore();
}

void drawChip(QPainter& painter, const QRectF& chip)
{
    QLinearGradient gold(chip.topLeft(), chip.bottomRight());
    gold.setColorAt(0, chipGold.lighter(112));
    gold.setColorAt(1, chipShade);
    painter.setPen(QPen(chipShade.darker(115), 0.8));
    painter.setBrush(gold);
    painter.drawRoundedRect(chip, 4, 4);

    painter.setPen(QPen(chipShade.darker(125), 0.8));
    // Splits the chip into thirds: two full-height lines at one and two thirds, plus mid-height
    // stubs on the outer thirds only; for the 34-point chip a third is about 11.3 points.
    const qreal third = chip.width() / 3;
    painter.drawLine(QPointF(chip.left() + third, chip.top()), QPointF(chip.left() + third, chip.bottom()));
    painter.drawLine(QPointF(chip.left() + 2 * third, chip.top()), QPointF(chip.left() + 2 * third, chip.bottom()));
    painter.drawLine(QPointF(chip.left(), chip.center().y()), QPointF(chip.left() + third, chip.center().y()));
    painter.drawLine(QPointF(chip.left() + 2 * third, chip.center().y()), QPointF(chip.right(), chip.center().y()));
}

void drawPortrait(QPainter& painter, const QRectF& frame)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(portraitBack);
    painter.drawRoundedRect(frame, 6, 6);

    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(frame, 6, 6);
    // The shoulders start 2 points below the frame so their edge cannot show; the clip cuts them
    // to the rounded frame.
    painter.setClipPath(clip);
    painter.setBrush(portraitFigure);
    const qreal cx = frame.center().x();
    // Both radii come from the width, so with the 56-point frame the head is 11.2 by 12.3 points.
    painter.drawEllipse(QPointF(cx, frame.top() + frame.height() * 0.38), frame.width() * 0.2, frame.width() * 0.22);
    QPainterPath shoulders;
    const qreal top = frame.top() + frame.height() * 0.66;
    shoulders.moveTo(frame.left() + frame.width() * 0.1, frame.bottom() + 2);
    shoulders.cubicTo(frame.left() + frame.width() * 0.12, top, frame.right() - frame.width() * 0.12, top,
                      frame.right() - frame.width() * 0.1, frame.bottom() + 2);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    painter.restore();
}

void drawCard(QPainter& painter)
{
    // The card spans x 30 to 274 and y 16 to 170; the badge drawn later overlaps its lower right
    // corner.
    const QRectF card(30, 16, 244, 154);
    drawShadow(painter, card, 12, 3);

    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, accentLight);
    fill.setColorAt(0.55, accent);
    fill.setColorAt(1, accentDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(card, 12, 12);

    // A gentle wave across the lower part of the card.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(card, 12, 12);
    painter.setClipPath(clip);
    QPainterPath wave;
    // The wave's curve runs from 112 points down on the left to 106 on the right and is closed
    // along the card's bottom, so only the lower band is lightened.
    wave.moveTo(card.left(), card.top() + 112);
    wave.cubicTo(card.left() + 70, card.top() + 92, card.left() + 150, card.top() + 140, card.right(), card.top() + 106);
    wave.lineTo(card.bottomRight());
    wave.lineTo(card.bottomLeft());
    wave.closeSubpath();
    painter.setBrush(QColor(255, 255, 255, 26));
    painter.drawPath(wave);
    painter.restore();

    // The emblem: a ring with a small star-like cross.
    const QPointF emblem(card.left() + 26, card.top() + 24);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(emblem, 11, 11);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(emblem + QPointF(-5, 0), emblem + QPointF(5, 0));
    painter.drawLine(emblem + QPointF(0, -5), emblem + QPointF(0, 5));

    painter.setPen(Qt::white);
    painter.setFont(font(17, QFont::Bold));
    painter.drawText(QRectF(card.left() + 44, card.top() + 11, 160, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("社会保障卡"));
    painter.setPen(QColor(255, 255, 255, 180));
    QFont small = font(7, QFont::Medium);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    painter.setFont(small);
    painter.drawText(QRectF(card.left() + 45, card.top() + 34, 160, 10), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("SOCIAL SECURITY CARD"));

    drawChip(painter, QRectF(card.left() + 18, card.top() + 58, 34, 26));
    // The portrait spans x 200 to 256 and y 68 to 136, right of the chip and clear of the title
    // above.
    drawPortrait(painter, QRectF(card.right() - 74, card.top() + 52, 56, 68));

    // The printed lines: name, number and issuer, as soft bars.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(QRectF(card.left() + 18, card.top() + 96, 74, 6), 3, 3);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawRoundedRect(QRectF(card.left() + 18, card.top() + 110, 118, 6), 3, 3);
    painter.drawRoundedRect(QRectF(card.left() + 18, card.top() + 124, 96, 6), 3, 3);
    painter.setBrush(QColor(255, 255, 255, 110));
    painter.drawRoundedRect(QRectF(card.left() + 18, card.top() + 138, 140, 5), 2.5, 2.5);
}

// The camera glyph: a body with a bump and a lens, in white.
void drawCamera(QPainter& painter, const QPointF& centre)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath body;
    body.addRoundedRect(QRectF(centre.x() - 8, centre.y() - 5, 16, 11.5), 2.5, 2.5);
    body.addRoundedRect(QRectF(centre.x() - 3.5, centre.y() - 7.5, 7, 4), 1.2, 1.2);
    // With winding fill and simplified(), the overlapping body and bump are merged into one
    // outline instead of leaving a hole where they overlap.
    body.setFillRule(Qt::WindingFill);
    painter.drawPath(body.simplified());
    painter.setBrush(accent);
    // An accent disc with a smaller white disc on top leaves a lens ring 1.6 points wide.
    painter.drawEllipse(centre + QPointF(0, 0.8), 3.6, 3.6);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre + QPointF(0, 0.8), 2, 2);
}

void drawBadge(QPainter& painter)
{
    // A corner radius of 19, half the 38-point height, makes both ends full semicircles.
    const QRectF pill(212, 152, 112, 38);
    drawShadow(painter, pill, 19, 2);
    painter.setPen(QPen(QColor(0xD6, 0xE6, 0xF5), 0.8));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(pill, 19, 19);

    // The circle, centred at x 231 with radius 14, sits 5 points inside the pill's left end.
    const QPointF circle(pill.left() + 19, pill.center().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(circle, 14, 14);
    drawCamera(painter, circle);

    painter.setPen(accent);
    painter.setFont(font(13, QFont::Bold));
    // The text box starts right of the circle and stops 7 points before the pill's right end.
    painter.drawText(QRectF(pill.left() + 37, pill.top(), pill.width() - 44, pill.height()), Qt::AlignCenter,
                     QStringLiteral("拍摄身份证"));
}

} // namespace

bool drawAccountImages(const QDir& output)
{
    QImage image(qRound(canvasWidth * scale), qRound(canvasHeight * scale), QImage::Format_ARGB32_Premultiplied);
    // Premultiplied ARGB filled with transparent leaves the area outside the panel's rounded
    // corners clear in the saved PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // Order matters: each later drawing covers the earlier ones, so the badge lies over the card
    // and the card over the panel.
    drawPanel(painter);
    drawCard(painter);
    drawBadge(painter);
    // Painting is finished before the image is saved.
    painter.end();

    const QString path = output.filePath(QStringLiteral("sscode_image.png"));
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    return true;
}
