/*
 * Geometry setters that round to whole points and change one value, plus border and corner
 * settings forwarded to the widget's ViewLayer.
 */
#include "common/ZNExtension.h"

#include "platform/ViewLayer.h"

#include <QWidget>
#include <cmath>

namespace ZNExtension {

namespace {

// Frames are kept in whole points; a half point rounds away from zero.
int points(qreal value)
{
    // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(value));
}

} // namespace

qreal width(const QWidget* view)
{
    return view->width();
}

void setWidth(QWidget* view, qreal width)
{
    view->resize(points(width), view->height());
}

qreal height(const QWidget* view)
{
    return view->height();
}

void setHeight(QWidget* view, qreal height)
{
    view->resize(view->width(), points(height));
}

QSizeF size(const QWidget* view)
{
    return view->size();
}

void setSize(QWidget* view, const QSizeF& size)
{
    view->resize(points(size.width()), points(size.height()));
}

void setX(QWidget* view, qreal x)
{
    view->move(points(x), view->y());
}

void setY(QWidget* view, qreal y)
{
    view->move(view->x(), points(y));
}

qreal centerX(const QWidget* view)
{
    // Can be fractional: x 10 and width 5 give 12.5.
    return view->x() + view->width() / 2.0;
}

void setCenterX(QWidget* view, qreal centerX)
{
    // The centre is converted back to an x and rounded, so centre 12.5 with width 5 lands at x 10.
    setX(view, centerX - view->width() / 2.0);
}

void setCenterY(QWidget* view, qreal centerY)
{
    setY(view, centerY - view->height() / 2.0);
}

void setBorderWidth(QWidget* view, qreal borderWidth)
{
    // A negative width leaves the layer untouched.
    if (borderWidth < 0)
        return;
    ViewLayer::of(view)->setBorderWidth(borderWidth);
}

void setBorderColor(QWidget* view, const QColor& borderColor)
{
    ViewLayer::of(view)->setBorderColor(borderColor);
}

void setCornerRadius(QWidget* view, qreal cornerRadius)
{
    ViewLayer* layer = ViewLayer::of(view);
    layer->setCornerRadius(cornerRadius);
    // Clipping is turned on too, so content outside the rounded corners is hidden.
    layer->setMasksToBounds(true);
}

} // namespace ZNExtension
