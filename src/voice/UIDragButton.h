#pragma once

#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QSizeF>

class UIDragButton;

class UIDragButtonDelegate {
public:
    virtual ~UIDragButtonDelegate() = default;
    virtual void dragButtonClicked(UIDragButton* button) = 0;
};

// A button that tells taps from drags: a tap reaches the delegate, a drag moves its window, which
// then snaps to the nearest edge of the root view.
class UIDragButton : public QPushButton {
    Q_OBJECT
public:
    // How the interface is turned; a desktop surface stays upright.
    enum class Orientation { Portrait, UpsideDown, LandscapeLeft, LandscapeRight };
    Q_ENUM(Orientation)

    explicit UIDragButton(QWidget* parent = nullptr);

    QWidget* rootView() const { return m_rootView; }
    void setRootView(QWidget* rootView) { m_rootView = rootView; }
    UIDragButtonDelegate* btnDelegate() const { return m_btnDelegate; }
    void setBtnDelegate(UIDragButtonDelegate* delegate) { m_btnDelegate = delegate; }

    // The selected state; the floating holder shows guidance off with it.
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }

    // The image of the normal state, by resource name ("add_button" is images/add_button.png);
    // drawn scaled to fill the button, never dimmed while pressed.
    QString imageName() const { return m_imageName; }
    void setImage(const QString& name);
    qreal imageAlpha() const { return m_imageAlpha; }
    void setImageAlpha(qreal alpha);

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }

    // A point in the root view's coordinates, turned to the upright screen's.
    QPointF ConvertDir(QPointF point) const;
    QPointF UpsideDown(QPointF point) const;
    QPointF LandscapeLeft(QPointF point) const;
    QPointF LandscapeRight(QPointF point) const;

    // Where the window's centre settles when a drag is released at point (root view coordinates).
    QPointF snappedCenter(QPointF point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF screenBounds() const;
    QPointF touchLocation(const QMouseEvent* event) const;
    void moveWindowCenter(QPointF center);

    QPointer<QWidget> m_rootView;
    UIDragButtonDelegate* m_btnDelegate = nullptr;
    QPointF m_startPos;
    bool m_touching = false;
    bool m_moved = false;
    Orientation m_orientation = Orientation::Portrait;
    QString m_imageName;
    QPixmap m_image;
    qreal m_imageAlpha = 1.0;
};
