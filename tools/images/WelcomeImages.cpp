// The three welcome pages, 750 x 1334 (twice a 375 x 667 screen).

#include "Drawings.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <functional>

namespace {

// Every page is drawn at this fixed size; all coordinates in the drawing functions are absolute
// pixels within it, so changing these constants without moving the shapes leaves the illustrations
// off centre.
constexpr int pageWidth = 750;
constexpr int pageHeight = 1334;
// Passed to QImage::save, which takes 0 to 100; lower values give smaller, blurrier pages.
constexpr int jpegQuality = 85;

const QColor accent(0x2B, 0x7D, 0xDA);
const QColor tint(29, 165, 212);
const QColor navy(0x17, 0x3E, 0x78);
const QColor paleBlue(0xE6, 0xF2, 0xFC);
const QColor softBlue(0xC4, 0xDF, 0xF7);
// The alpha of 46 makes each dropped shadow a translucent darkening of whatever lies beneath it
// rather than an opaque navy shape.
const QColor shadow(8, 48, 110, 46);
const QString fontFamily = QStringLiteral("Noto Sans CJK SC");

// The color arrives by value, so the shared constants stay opaque; withAlpha(Qt::white, 20) gives
// white at 20 of 255.
QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// Pixel size is used instead of point size, so text comes out the same height whatever resolution
// the offscreen screen reports.
QFont font(int pixelSize, QFont::Weight weight)
{
    QFont result(fontFamily);
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

// A flat shadow: the same shape, dropped and darkened.
void drawShadowed(QPainter& painter, const QPainterPath& shape, const QBrush& fill, QPointF drop = {0, 16})
{
    // The pen is left as NoPen and the brush as fill on return; drawReady paints its screen
    // straight after without resetting the pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    // The shadow goes down first so the shape itself covers all but the dropped strip, by default
    // 16 pixels along its lower edge.
    painter.drawPath(shape.translated(drop));
    painter.setBrush(fill);
    painter.drawPath(shape);
}

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void drawBackground(QPainter& painter)
{
    // The gradient runs from the top left corner to (262.5, 1334), so the colour changes mostly
    // downward with a slight slant, and it fills the whole page, which is why the RGB32 image is
    // never cleared first.
    QLinearGradient sky(0, 0, pageWidth * 0.35, pageHeight);
    sky.setColorAt(0.0, tint.lighter(112));
    sky.setColorAt(0.55, tint.darker(104));
    sky.setColorAt(1.0, accent);
    painter.fillRect(QRect(0, 0, pageWidth, pageHeight), sky);

    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Qt::white, 20));
    painter.drawEllipse(QPointF(640, 120), 260, 260);
    painter.setBrush(withAlpha(Qt::white, 14));
    painter.drawEllipse(QPointF(70, 1210), 230, 230);
    painter.setBrush(withAlpha(navy, 18));
    // Centred at x 760, past the 750-pixel edge, so only the left part of this circle shows, from
    // x 590 inward.
    painter.drawEllipse(QPointF(760, 1080), 170, 170);
}

// The calm halo that every illustration stands on.
void drawHalo(QPainter& painter, QPointF centre)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Qt::white, 26));
    // Both circles are translucent and the inner one is painted over the outer, so the alphas
    // stack and the middle reads brighter than the ring around it.
    painter.drawEllipse(centre, 270, 270);
    painter.setBrush(withAlpha(Qt::white, 34));
    painter.drawEllipse(centre, 205, 205);
}

void drawSparkle(QPainter& painter, QPointF centre, qreal size, int alpha = 230)
{
    // Each quadratic runs tip to tip with its control point at the centre, pulling the sides
    // inward into a four-pointed star; size is the centre-to-tip distance, so size 20 spans 40
    // pixels.
    QPainterPath star;
    star.moveTo(centre.x(), centre.y() - size);
    star.quadTo(centre, QPointF(centre.x() + size, centre.y()));
    star.quadTo(centre, QPointF(centre.x(), centre.y() + size));
    star.quadTo(centre, QPointF(centre.x() - size, centre.y()));
    star.quadTo(centre, QPointF(centre.x(), centre.y() - size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Qt::white, alpha));
    painter.drawPath(star);
}

void drawDot(QPainter& painter, QPointF centre, qreal radius, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, radius, radius);
}

// Every point is a fraction of size, so the tick scales about centre; for size 58 it runs from
// (x-29, y+1.16) down to (x-8.12, y+20.88) and up to (x+30.16, y-18.56).
QPainterPath tickPath(QPointF centre, qreal size)
{
    QPainterPath tick;
    tick.moveTo(centre.x() - size * 0.5, centre.y() + size * 0.02);
    tick.lineTo(centre.x() - size * 0.14, centre.y() + size * 0.36);
    tick.lineTo(centre.x() + size * 0.52, centre.y() - size * 0.32);
    return tick;
}

// The tick path is open, so it is only stroked; the brush is cleared so no fill closes it into a
// triangle.
void drawTick(QPainter& painter, QPointF centre, qreal size, const QColor& color, qreal width)
{
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tickPath(centre, size));
}

// Page 1: the social-security card and a shield for the premiums it pays.
void drawPremiums(QPainter& painter)
{
    const QPointF centre(375, 540);
    drawHalo(painter, centre);

    painter.save();
    // The card rectangle below is centred on the origin, so after this translate the -9 degree
    // turn pivots about the card's own centre at (345, 480) and tilts it anticlockwise.
    painter.translate(345, 480);
    painter.rotate(-9);
    const QRectF card(-200, -125, 400, 250);
    drawShadowed(painter, roundedRect(card, 26), Qt::white, {0, 18});
    // A nested save lets the clip be dropped at the matching restore while the rotation from the
    // outer save stays in force.
    painter.save();
    // Clipping to the card keeps the square band from spilling past the card's rounded top
    // corners.
    painter.setClipPath(roundedRect(card, 26));
    QLinearGradient band(card.topLeft(), card.topRight());
    band.setColorAt(0, accent);
    band.setColorAt(1, tint);
    painter.fillRect(QRectF(card.left(), card.top(), card.width(), 74), band);
    painter.restore();
    painter.setPen(Qt::white);
    painter.setFont(font(26, QFont::Bold));
    painter.drawText(QRectF(card.left() + 28, card.top(), 260, 74), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("社会保障卡"));
    drawDot(painter, QPointF(card.right() - 42, card.top() + 37), 17, withAlpha(Qt::white, 120));
    // The two circles are 22 apart with radius 17, so this brighter one overlaps the fainter one
    // drawn before it.
    drawDot(painter, QPointF(card.right() - 64, card.top() + 37), 17, withAlpha(Qt::white, 200));
    // Chip
    painter.setPen(Qt::NoPen);
    painter.setBrush(softBlue);
    painter.drawRoundedRect(QRectF(card.left() + 30, card.top() + 100, 70, 54), 10, 10);
    painter.setPen(QPen(withAlpha(accent, 110), 3));
    painter.drawLine(QPointF(card.left() + 30, card.top() + 127), QPointF(card.left() + 100, card.top() + 127));
    painter.drawLine(QPointF(card.left() + 65, card.top() + 100), QPointF(card.left() + 65, card.top() + 154));
    // Name and number lines
    painter.setPen(Qt::NoPen);
    painter.setBrush(softBlue);
    painter.drawRoundedRect(QRectF(card.left() + 122, card.top() + 106, 150, 16), 8, 8);
    painter.setBrush(paleBlue);
    painter.drawRoundedRect(QRectF(card.left() + 122, card.top() + 136, 104, 16), 8, 8);
    // Four blocks 86 apart, each 70 wide, end 358 from the card's left edge, inside its 400 width;
    // only the last is the darker blue.
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(i == 3 ? softBlue : paleBlue);
        painter.drawRoundedRect(QRectF(card.left() + 30 + i * 86, card.top() + 190, 70, 16), 8, 8);
    }
    // Undoes the translate and rotation, so the shield is placed in plain page coordinates and
    // stands upright over the tilted card.
    painter.restore();

    // Shield in front of the card's corner.
    const QPointF shieldTop(505, 528);
    // The outline is mirrored about shieldTop.x: shoulders 24 below the top point at ±100,
    // straight sides down to 48% of the height, then curves meeting at the bottom point 236 below.
    const qreal width = 200;
    const qreal height = 236;
    QPainterPath shield;
    shield.moveTo(shieldTop.x(), shieldTop.y());
    shield.cubicTo(shieldTop.x() + width * 0.28, shieldTop.y() + 26, shieldTop.x() + width * 0.5, shieldTop.y() + 24,
                   shieldTop.x() + width * 0.5, shieldTop.y() + 24);
    shield.lineTo(shieldTop.x() + width * 0.5, shieldTop.y() + height * 0.48);
    shield.cubicTo(shieldTop.x() + width * 0.5, shieldTop.y() + height * 0.78, shieldTop.x() + width * 0.2,
                   shieldTop.y() + height * 0.93, shieldTop.x(), shieldTop.y() + height);
    shield.cubicTo(shieldTop.x() - width * 0.2, shieldTop.y() + height * 0.93, shieldTop.x() - width * 0.5,
                   shieldTop.y() + height * 0.78, shieldTop.x() - width * 0.5, shieldTop.y() + height * 0.48);
    shield.lineTo(shieldTop.x() - width * 0.5, shieldTop.y() + 24);
    shield.cubicTo(shieldTop.x() - width * 0.5, shieldTop.y() + 24, shieldTop.x() - width * 0.28, shieldTop.y() + 26,
                   shieldTop.x(), shieldTop.y());
    shield.closeSubpath();
    drawShadowed(painter, shield, Qt::white, {0, 16});

    QTransform inset;
    // Translate, scale, translate back scales by 0.8 about a point 52% down the centre line, so
    // the blue inner shield shrinks toward that point and leaves an even white border.
    inset.translate(shieldTop.x(), shieldTop.y() + height * 0.52);
    inset.scale(0.8, 0.8);
    inset.translate(-shieldTop.x(), -(shieldTop.y() + height * 0.52));
    QLinearGradient inner(shieldTop, shieldTop + QPointF(0, height));
    inner.setColorAt(0, tint);
    inner.setColorAt(1, accent);
    painter.setBrush(inner);
    painter.drawPath(inset.map(shield));
    painter.setPen(Qt::white);
    painter.setFont(font(104, QFont::Bold));
    // The symbol is centred in a 160-pixel square starting 36 below the shield's top point.
    painter.drawText(QRectF(shieldTop.x() - 80, shieldTop.y() + 36, 160, 160), Qt::AlignCenter,
                     QStringLiteral("¥"));

    drawSparkle(painter, QPointF(180, 330), 20);
    drawSparkle(painter, QPointF(600, 380), 14, 200);
    drawDot(painter, QPointF(150, 700), 9, withAlpha(Qt::white, 170));
    drawDot(painter, QPointF(630, 290), 6, withAlpha(Qt::white, 150));
}

// Page 2: a face in the camera frame, and the month it is certified for.
void drawCertification(QPainter& painter)
{
    const QPointF centre(375, 540);
    drawHalo(painter, centre);

    const QRectF frame(195, 340, 360, 400);
    // The 22-pixel inset gives a portrait from (217, 362) to (533, 718); the corner marks are
    // drawn on the outer frame, 22 pixels outside it.
    QPainterPath portrait = roundedRect(frame.adjusted(22, 22, -22, -22), 28);
    drawShadowed(painter, portrait, withAlpha(Qt::white, 236), {0, 14});

    painter.save();
    // Everything until the matching restore is cut to the portrait, so the shoulders, which extend
    // to y 830, and the full-width scan line stop at its rounded edge.
    painter.setClipPath(portrait);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paleBlue);
    painter.drawRect(frame);
    // Shoulders
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(235, 630, 280, 200), 110, 110);
    painter.setBrush(Qt::white);
    QPainterPath collar;
    collar.moveTo(335, 630);
    collar.lineTo(375, 684);
    collar.lineTo(415, 630);
    collar.closeSubpath();
    painter.drawPath(collar);
    // Neck
    const QColor skin(0xFF, 0xDD, 0xC6);
    painter.setBrush(skin.darker(106));
    painter.drawRoundedRect(QRectF(347, 578, 56, 64), 18, 18);
    // Hair behind the head, ears, face, then the side-swept fringe.
    painter.save();
    // The hair ellipse spans y 414 to 602; clipping at 545 keeps it from showing below the ears
    // and beside the jaw, since the face drawn later is narrower than the hair.
    painter.setClipRect(QRectF(frame.left(), frame.top(), frame.width(), 545 - frame.top()));
    painter.setBrush(navy);
    painter.drawEllipse(QPointF(375, 508), 90, 94);
    painter.restore();
    painter.setBrush(skin.darker(104));
    painter.drawEllipse(QPointF(298, 548), 15, 19);
    painter.drawEllipse(QPointF(452, 548), 15, 19);
    painter.setBrush(skin);
    painter.drawEllipse(QPointF(375, 536), 77, 84);
    painter.setBrush(navy);
    QPainterPath fringe;
    fringe.moveTo(297, 532);
    fringe.cubicTo(296, 456, 336, 420, 384, 420);
    fringe.cubicTo(432, 420, 458, 458, 454, 528);
    fringe.cubicTo(444, 492, 420, 472, 392, 470);
    fringe.cubicTo(350, 468, 318, 490, 297, 532);
    painter.drawPath(fringe);
    // Face
    painter.setBrush(navy);
    painter.drawEllipse(QPointF(346, 543), 8, 9);
    painter.drawEllipse(QPointF(404, 543), 8, 9);
    painter.setBrush(withAlpha(QColor(0xFF, 0x9E, 0x9E), 90));
    painter.drawEllipse(QPointF(327, 572), 14, 9);
    painter.drawEllipse(QPointF(423, 572), 14, 9);
    painter.setPen(QPen(navy, 6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree, counted anticlockwise from three o'clock, so 200 to
    // 340 degrees is the lower arc of the box, a smile.
    painter.drawArc(QRectF(352, 558, 46, 30), 200 * 16, 140 * 16);
    // The scan line of the recognition, a soft glow trailing above it.
    QLinearGradient glow(0, 0, 0, 1);
    // With ObjectMode the points (0,0) and (0,1) are relative to each filled rectangle, so the
    // glow fades from clear at its top to alpha 70 at its bottom whatever its position.
    glow.setCoordinateMode(QGradient::ObjectMode);
    glow.setColorAt(0, withAlpha(tint, 0));
    glow.setColorAt(1, withAlpha(tint, 70));
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(frame.left(), 634, frame.width(), 36), glow);
    // The glow covers y 634 to 670 and this line y 669 to 673, so they overlap by one pixel and
    // leave no gap between them.
    painter.fillRect(QRectF(frame.left(), 669, frame.width(), 4), withAlpha(Qt::white, 235));
    painter.restore();

    // Viewfinder corners
    painter.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const qreal arm = 66;
    // dx and dy are ±1 and turn the arms inward; at the top right corner (-1, 1) the path starts
    // 66 left, runs to 14 left, bends round the corner and runs down 66.
    const auto corner = [&](QPointF at, qreal dx, qreal dy) {
        QPainterPath path;
        path.moveTo(at.x() + dx * arm, at.y());
        path.lineTo(at.x() + dx * 14, at.y());
        path.quadTo(at, QPointF(at.x(), at.y() + dy * 14));
        path.lineTo(at.x(), at.y() + dy * arm);
        painter.drawPath(path);
    };
    corner(frame.topLeft(), 1, 1);
    corner(frame.topRight(), -1, 1);
    corner(frame.bottomLeft(), 1, -1);
    corner(frame.bottomRight(), -1, -1);

    // Calendar badge: certified this month.
    const QRectF badge(500, 282, 132, 132);
    // The badge is drawn after the frame corners and overlaps the top right one, so it sits in
    // front of it.
    drawShadowed(painter, roundedRect(badge, 24), Qt::white, {0, 12});
    painter.save();
    painter.setClipPath(roundedRect(badge, 24));
    painter.fillRect(QRectF(badge.left(), badge.top(), badge.width(), 38), accent);
    painter.restore();
    painter.setPen(QPen(navy, 8, Qt::SolidLine, Qt::RoundCap));
    // The ring hooks start 10 above the badge's top, so they stick out above it like binder rings.
    painter.drawLine(QPointF(badge.left() + 38, badge.top() - 10), QPointF(badge.left() + 38, badge.top() + 14));
    painter.drawLine(QPointF(badge.right() - 38, badge.top() - 10), QPointF(badge.right() - 38, badge.top() + 14));
    drawTick(painter, QPointF(badge.center().x(), badge.top() + 86), 58, accent, 12);

    drawSparkle(painter, QPointF(150, 420), 18);
    drawSparkle(painter, QPointF(610, 700), 14, 200);
    drawDot(painter, QPointF(640, 480), 8, withAlpha(Qt::white, 160));
    drawDot(painter, QPointF(130, 640), 6, withAlpha(Qt::white, 140));
}

// Page 3: the phone, ready.
void drawReady(QPainter& painter)
{
    const QPointF centre(375, 540);
    drawHalo(painter, centre);

    const QRectF phone(245, 300, 260, 480);
    drawShadowed(painter, roundedRect(phone, 44), Qt::white, {0, 20});
    // A 16-pixel bezel; the screen's smaller radius of 30 against the body's 44 keeps the bezel
    // roughly even around the corners.
    const QRectF screen = phone.adjusted(16, 16, -16, -16);
    QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
    glass.setColorAt(0, paleBlue);
    glass.setColorAt(1, softBlue.lighter(108));
    painter.setBrush(glass);
    // The pen is still NoPen from drawShadowed, so the screen has no outline.
    painter.drawPath(roundedRect(screen, 30));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(phone.center().x() - 44, screen.top() + 12, 88, 18), 9, 9);
    painter.setBrush(withAlpha(navy, 70));
    painter.drawRoundedRect(QRectF(phone.center().x() - 50, screen.bottom() - 22, 100, 8), 4, 4);

    const QPointF tickCentre(phone.center().x(), 488);
    painter.setBrush(withAlpha(tint, 50));
    // A translucent ring 22 pixels wide shows around the solid disc of radius 78 drawn over it.
    painter.drawEllipse(tickCentre, 100, 100);
    QLinearGradient disc(tickCentre - QPointF(0, 80), tickCentre + QPointF(0, 80));
    disc.setColorAt(0, tint);
    disc.setColorAt(1, accent);
    painter.setBrush(disc);
    painter.drawEllipse(tickCentre, 78, 78);
    drawTick(painter, tickCentre, 84, Qt::white, 16);

    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(accent, 70));
    painter.drawRoundedRect(QRectF(phone.center().x() - 80, 612, 160, 16), 8, 8);
    painter.setBrush(withAlpha(accent, 40));
    painter.drawRoundedRect(QRectF(phone.center().x() - 56, 642, 112, 16), 8, 8);
    // Both points have y 0, so the gradient runs only horizontally across the screen's width,
    // whatever the button's height.
    QLinearGradient button(QPointF(screen.left(), 0), QPointF(screen.right(), 0));
    button.setColorAt(0, accent);
    button.setColorAt(1, tint);
    painter.setBrush(button);
    painter.drawRoundedRect(QRectF(phone.center().x() - 86, 686, 172, 44), 22, 22);

    drawSparkle(painter, QPointF(190, 360), 22);
    drawSparkle(painter, QPointF(580, 330), 15, 210);
    drawSparkle(painter, QPointF(600, 700), 18, 220);
    drawDot(painter, QPointF(160, 640), 9, withAlpha(Qt::white, 170));
    drawDot(painter, QPointF(560, 460), 6, withAlpha(Qt::white, 150));
    drawDot(painter, QPointF(205, 760), 5, withAlpha(Qt::white, 130));
}

// The headline always sits in a 90-pixel band at y 880; the second line is either plain dimmed
// text or, when lineAsButton is set, text inside an outlined pill.
void drawTexts(QPainter& painter, const QString& headline, const QString& line, bool lineAsButton)
{
    painter.setPen(Qt::white);
    painter.setFont(font(58, QFont::Bold));
    painter.drawText(QRectF(0, 880, pageWidth, 90), Qt::AlignCenter, headline);

    if (!lineAsButton) {
        painter.setPen(withAlpha(Qt::white, 215));
        painter.setFont(font(30, QFont::Normal));
        painter.drawText(QRectF(0, 984, pageWidth, 50), Qt::AlignCenter, line);
        return;
    }
    // Centred on the page: 375 minus half of 260 puts the pill's left edge at 245.
    const QRectF pill(pageWidth / 2.0 - 130, 990, 260, 84);
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(withAlpha(Qt::white, 36));
    painter.drawRoundedRect(pill, 42, 42);
    painter.setPen(Qt::white);
    painter.setFont(font(34, QFont::Medium));
    painter.drawText(pill, Qt::AlignCenter, line);
}

void drawPageDots(QPainter& painter, int page, int count)
{
    const qreal gap = 20;
    const qreal dot = 14;
    const qreal active = 44;
    // For three dots: 44 + 2 × 14 + 2 × 20 = 112, so the row starts at (750 - 112) / 2 = 319.
    const qreal total = active + (count - 1) * dot + (count - 1) * gap;
    qreal x = (pageWidth - total) / 2;
    const qreal y = 1236;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // The current page's dot is drawn as a 44-pixel pill, the others as 14-pixel circles; x
        // advances by each one's own width plus the gap.
        const qreal width = i == page ? active : dot;
        painter.setBrush(i == page ? QColor(Qt::white) : withAlpha(Qt::white, 110));
        painter.drawRoundedRect(QRectF(x, y, width, dot), dot / 2, dot / 2);
        x += width + gap;
    }
}

struct Page {
    QString fileName;
    // Called with the painter after the background and before the texts, so each illustration
    // draws over the sky and under the headline.
    std::function<void(QPainter&)> illustration;
    QString headline;
    QString line;
    // Defaults to false, so only the entry that sets it gets the pill.
    bool lineAsButton = false;
};

} // namespace

bool drawWelcomeImages(const QDir& output)
{
    // Each page is written as soon as it is drawn, so a failure on a later page leaves the earlier
    // files in place.
    QTextStream err(stderr);
    const QList<Page> pages = {
        {QStringLiteral("ss_welcome_1.jpg"), drawPremiums, QStringLiteral("社保缴费 随时随地"),
         QStringLiteral("养老、医疗保险费 在手机上轻松缴纳")},
        {QStringLiteral("ss_welcome_2.jpg"), drawCertification, QStringLiteral("每月认证 足不出户"),
         QStringLiteral("对着镜头拍张照 待遇资格认证轻松完成")},
        {QStringLiteral("ss_welcome_3.jpg"), drawReady, QStringLiteral("一切就绪"), QStringLiteral("轻点进入"), true},
    };

    for (int i = 0; i < pages.size(); ++i) {
        const Page& page = pages.at(i);
        // RGB32 has no alpha channel, and the constructor leaves the pixels uninitialised;
        // drawBackground covers every pixel first.
        QImage image(pageWidth, pageHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        drawBackground(painter);
        page.illustration(painter);
        drawTexts(painter, page.headline, page.line, page.lineAsButton);
        // The loop index is the page number, so the list order decides which dot is highlighted
        // and the file order.
        drawPageDots(painter, i, int(pages.size()));
        // Ends painting before the save, so every drawing operation is finished and the painter no
        // longer holds the image.
        painter.end();

        const QString path = output.filePath(page.fileName);
        if (!image.save(path, "JPG", jpegQuality)) {
            err << "cannot write " << path << "\n";
            return false;
        }
    }
    return true;
}
