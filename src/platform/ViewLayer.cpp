/*
 * Gives a widget layer-style drawing by installing a QGraphicsEffect that paints it. Each
 * ViewLayer is a QObject child of its widget, reached through of or find. Every setter stores a
 * clamped value and calls apply, which installs a ViewLayerEffect while any property differs from
 * a plain layer and removes it once all are plain again. The effect reads the layer's private
 * fields at draw time through a guarded pointer, so a changed property needs only a repaint, not a
 * new effect.
 */
#include "platform/ViewLayer.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>

// Draws the widget (with its children, as one picture) through the layer: background, clipped
// content, then the border on top, as a layer composites.
class ViewLayerEffect : public QGraphicsEffect {
public:
    ViewLayerEffect(ViewLayer* layer, QObject* parent)
        : QGraphicsEffect(parent)
        , m_layer(layer)
    {
    }

protected:
    void draw(QPainter* painter) override
    {
        // The layer can be destroyed while the effect is still installed; the widget is then drawn
        // as if no effect were set.
        if (!m_layer) {
            drawSource(painter);
            return;
        }
        const ViewLayer& layer = *m_layer;
        const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
        // The radius is capped at half the shorter side: radius 30 on a 100 by 40 widget becomes
        // 20, which gives a capsule.
        const qreal radius = std::clamp(layer.m_cornerRadius, 0.0, std::min(bounds.width(), bounds.height()) / 2);
        QPainterPath shape;
        shape.addRoundedRect(bounds, radius, radius);

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Multiplies whatever opacity the painter already carries, so it compounds with a parent's
        // opacity.
        painter->setOpacity(painter->opacity() * layer.m_opacity);
        if (layer.m_backgroundColor.alpha() > 0)
            painter->fillPath(shape, layer.m_backgroundColor);

        QPoint offset;
        const QPixmap content = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (layer.m_masksToBounds && !content.isNull()) {
            // The shape is in widget coordinates while the pixmap starts at offset, so the shape
            // is moved back by offset before masking.
            painter->drawImage(offset, clipped(content, shape.translated(-offset)));
        } else if (!content.isNull()) {
            painter->drawPixmap(offset, content);
        }

        if (layer.m_borderWidth > 0 && layer.m_borderColor.alpha() > 0) {
            // The border lies inside the bounds, like a layer's.
            const qreal half = layer.m_borderWidth / 2;
            // The pen is centred on the path, so the rect is inset by half the width: width 2 on a
            // 100 by 40 rect strokes from 1,1 to 99,39 and radius 8 becomes 7, so the outer edge
            // meets the bounds.
            const QRectF inner = bounds.adjusted(half, half, -half, -half);
            const qreal innerRadius = std::max(0.0, radius - half);
            QPen pen(layer.m_borderColor, layer.m_borderWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(inner, innerRadius, innerRadius);
        }
        painter->restore();
    }

private:
    // The content with everything outside the shape made transparent, with smooth edges.
    static QImage clipped(const QPixmap& content, const QPainterPath& shape)
    {
        // The mask copies the pixmap's device pixel ratio so that the logical-coordinate path
        // lands on the right device pixels; SourceIn then keeps the content only where the path
        // left coverage, with partial alpha at antialiased edges.
        const qreal ratio = content.devicePixelRatio();
        QImage image(content.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter mask(&image);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.fillPath(shape, Qt::black);
        mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mask.drawPixmap(0, 0, content);
        mask.end();
        return image;
    }

    QPointer<ViewLayer> m_layer;
};

ViewLayer::ViewLayer(QWidget* widget)
    : QObject(widget)
{
    setObjectName(QStringLiteral("viewLayer"));
}

ViewLayer* ViewLayer::of(QWidget* widget)
{
    if (!widget)
        return nullptr;
    // Repeated calls return the same layer, and only a direct child counts.
    if (ViewLayer* existing = find(widget))
        return existing;
    return new ViewLayer(widget);
}

ViewLayer* ViewLayer::find(const QWidget* widget)
{
    return widget ? widget->findChild<ViewLayer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* ViewLayer::widget() const
{
    // The constructor makes the widget the parent, so this cast holds.
    return static_cast<QWidget*>(parent());
}

void ViewLayer::setBorderWidth(qreal width)
{
    m_borderWidth = std::max(0.0, width);
    apply();
}

void ViewLayer::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    apply();
}

void ViewLayer::setCornerRadius(qreal radius)
{
    m_cornerRadius = std::max(0.0, radius);
    apply();
}

void ViewLayer::setMasksToBounds(bool masks)
{
    m_masksToBounds = masks;
    apply();
}

void ViewLayer::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    apply();
}

void ViewLayer::setOpacity(qreal opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    apply();
}

bool ViewLayer::isPlain() const
{
    // Border colour is not checked, so a border of width 0 stays plain whatever its colour.
    return m_borderWidth <= 0 && m_cornerRadius <= 0 && !m_masksToBounds && m_backgroundColor.alpha() == 0
           && m_opacity >= 1;
}

void ViewLayer::apply()
{
    QWidget* view = widget();
    // A graphics effect of another kind fails this cast and is replaced below when the layer is
    // not plain, because a widget holds only one effect.
    auto* current = dynamic_cast<ViewLayerEffect*>(view->graphicsEffect());
    if (isPlain()) {
        if (current)
            view->setGraphicsEffect(nullptr);
        return;
    }
    // An installed effect keeps reading this same layer, so a repaint is enough.
    if (!current)
        view->setGraphicsEffect(new ViewLayerEffect(this, view));
    else
        current->update();
}
