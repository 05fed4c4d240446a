// The floating voice button, 120 x 120 (three times its 40 x 40 points): guidance on in the accent
// blue with a sounding speaker, guidance off in grey with the speaker struck through.

#include "Drawings.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

constexpr int side = 120;

const QColor accent(0x2B, 0x7D, 0xDA);
const QColor tint(29, 165, 212);
const QColor slate(0x7F, 0x8A, 0x98);
const QColor lightSlate(0xA9, 0xB2, 0xBD);

QLinearGradient discFill(const QColor& top, const QColor& bottom)
{
    QLinearGradient fill(QPointF(2, 2), QPointF(side - 2, side - 2));
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    return fill;
}

// The disc, lit from the top left, with a thin lighter rim.
void drawDisc(QPainter& painter, const QLinearGradient& fill)
{
    painter.setPen(QPen(QColor(255, 255, 255, 70), 3));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(3.5, 3.5, side - 7, side - 7));
}

// The speaker's box and cone, pointing right, centred a little left of the disc's centre.
QPainterPath speaker()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(30, 48, 16, 24), 3, 3);
    QPainterPath cone;
    cone.moveTo(44, 49);
    cone.lineTo(62, 34);
    cone.quadTo(66, 31, 66, 36);
    cone.lineTo(66, 84);
    cone.quadTo(66, 89, 62, 86);
    cone.lineTo(44, 71);
    cone.closeSubpath();
    return path.united(cone);
}

QImage guidanceOn()
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawDisc(painter, discFill(tint, accent));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The glyph sits a little left of centre so the outer wave keeps clear of the rim.
    painter.drawPath(speaker().translated(-6, 0));

    QPen wave(Qt::white, 6, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(wave);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(50, 46, 28, 28), -50 * 16, 100 * 16);
    painter.drawArc(QRectF(48, 36, 48, 48), -50 * 16, 100 * 16);
    return image;
}

QImage guidanceOff()
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QLinearGradient fill = discFill(lightSlate, slate);
    drawDisc(painter, fill);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(speaker().translated(6, 0));

    // The stroke, cut out of the speaker by a border of the disc's own colour.
    const QLineF stroke(QPointF(34, 32), QPointF(88, 88));
    painter.setPen(QPen(QBrush(fill), 14, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(stroke);
    painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(stroke);
    return image;
}

bool save(const QImage& image, const QDir& output, const QString& name)
{
    const QString path = output.filePath(name);
    if (image.save(path, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << path << "\n";
    return false;
}

} // namespace

bool drawVoiceImages(const QDir& output)
{
    return save(guidanceOn(), output, QStringLiteral("add_button.png"))
           && save(guidanceOff(), output, QStringLiteral("add_rotate.png"));
}
