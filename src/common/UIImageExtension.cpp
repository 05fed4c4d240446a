/*
 * Builds a one-point swatch. Example: a scale of 1.5 rounds up to 2 x 2 pixels, marked with pixel
 * ratio 2.
 */
#include "common/UIImageExtension.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

QPixmap imageWithColor(const QColor& color)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
    const int side = std::max(1, int(std::ceil(scale)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(side);
    return pixmap;
}
