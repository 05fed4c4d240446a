#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;

// The pieces the two pickers share: the dimmed overlay, the bar's text buttons and the way a picker
// goes over the current screen.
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

// A plain text button in the given colour, dimmed while held.
QPushButton* makeButton(const QString& title, const QColor& color, int pixelSize, QWidget* parent);

// Shows a picker: without a parent it becomes a layer over the whole current surface, above the
// screens and what they present, below the status banner; with one it stays where its parent put it.
void present(QWidget* picker);

} // namespace PickerSheet
