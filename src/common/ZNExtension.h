#pragma once

#include <QColor>
#include <QSizeF>

class QWidget;

// Geometry and border accessors on any widget. Each setter changes one value of the frame or the
// centre and keeps the others.
namespace ZNExtension {

qreal width(const QWidget* view);
void setWidth(QWidget* view, qreal width);
qreal height(const QWidget* view);
void setHeight(QWidget* view, qreal height);
QSizeF size(const QWidget* view);
void setSize(QWidget* view, const QSizeF& size);
void setX(QWidget* view, qreal x);
void setY(QWidget* view, qreal y);
qreal centerX(const QWidget* view);
void setCenterX(QWidget* view, qreal centerX);
void setCenterY(QWidget* view, qreal centerY);

// A negative width is ignored: the border keeps its width.
void setBorderWidth(QWidget* view, qreal borderWidth);
void setBorderColor(QWidget* view, const QColor& borderColor);
// Rounds the corners and clips the content to the rounded bounds.
void setCornerRadius(QWidget* view, qreal cornerRadius);

} // namespace ZNExtension
