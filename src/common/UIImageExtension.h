#pragma once

#include <QColor>
#include <QPixmap>

// An image of 1 x 1 points at the screen's scale, not opaque, filled with the colour.
QPixmap imageWithColor(const QColor& color);
