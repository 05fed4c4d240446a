#pragma once

#include <QColor>
#include <QDir>
#include <QPainter>
#include <QPen>
#include <QSizeF>
#include <functional>

// What every family of drawn images shares: the accent colour, round-capped strokes, and writing
// a drawing in points to a PNG at a given number of pixels per point.
namespace DrawingKit {

using Drawing = std::function<void(QPainter&)>;

inline const QColor accent(0x2B, 0x7D, 0xDA);

// False, with a line on the error output, when the file cannot be written.
bool save(const QDir& output, const QString& name, QSizeF points, int scale, const Drawing& draw);

QPen stroke(const QColor& colour, qreal width);

} // namespace DrawingKit
