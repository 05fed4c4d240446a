#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QWidget;

// The drawing properties that a phone platform keeps on a view's layer: a border, rounded corners
// with optional clipping of the content, a background drawn inside the rounded bounds, and an
// opacity. They apply to any widget (a plain QWidget, a label, a button) and to its children.
// The layer is created on first use and lives as long as its widget. While a property is set it
// draws through the widget's graphics effect, so such a widget takes no other effect.
class ViewLayer : public QObject {
    Q_OBJECT
public:
    // The widget's layer, created when it has none.
    static ViewLayer* of(QWidget* widget);
    // The widget's layer, or null when none was ever asked for.
    static ViewLayer* find(const QWidget* widget);

    QWidget* widget() const;

    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);  // negative values read as 0
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    // Clips the widget and its children to the (rounded) bounds.
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);
    // Drawn under the widget's own painting, inside the rounded bounds.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

private:
    explicit ViewLayer(QWidget* widget);
    // Installs the drawing only while some property differs from a plain layer.
    void apply();
    bool isPlain() const;

    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    qreal m_cornerRadius = 0;
    bool m_masksToBounds = false;
    QColor m_backgroundColor = Qt::transparent;
    qreal m_opacity = 1;
    friend class ViewLayerEffect;
};
