#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QPushButton;

// The pieces the two pickers share: their base, the reference to their delegate, the dimmed
// overlay, the bar's text buttons and the way a picker goes over the current screen.
namespace PickerSheet {

// The dark, half-transparent cover of the screen under a picker. It swallows every click; with
// taps enabled a click on it (press and release inside) sends tapped().
class Overlay : public QWidget {
    Q_OBJECT
public:
    explicit Overlay(bool tapsEnabled, QWidget* parent);

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_tapsEnabled = false;
    bool m_pressed = false;
};

// The picker itself, under its overlay and controls: it takes every click and wheel turn that no
// child takes, so nothing reaches the screen below, and it closes once.
class Sheet : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    bool isClosed() const { return m_closed; }
    // Hides the picker and deletes it later; later calls do nothing.
    void removeFromSuperview();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_closed = false;
};

// A picker's non-owning reference to its delegate; a delegate that is a QObject is forgotten when
// it is destroyed.
template<class Delegate>
class WeakDelegate {
public:
    Delegate* get() const { return m_isObject && !m_object ? nullptr : m_delegate; }
    void set(Delegate* delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject*>(delegate);
        m_isObject = m_object != nullptr;
    }

private:
    Delegate* m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};

// A plain text button in the given colour, dimmed while held.
QPushButton* makeButton(const QString& title, const QColor& color, int pixelSize, QWidget* parent);

// Shows a picker: without a parent it becomes a layer over the whole current surface, above the
// screens and what they present, below the status banner; with one it stays where its parent put it.
// Tab stays inside while it is up, and it gives the focus back when it closes.
void present(QWidget* picker);

} // namespace PickerSheet
