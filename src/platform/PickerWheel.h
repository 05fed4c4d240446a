#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class RepeatingTimer;

// One column of a picker: rows of text on a turning drum, the selected row centred between two
// hairlines, the neighbouring rows smaller and greyer. The user turns it by dragging (the content
// follows and snaps to the nearest row on release), by the mouse wheel (one row per notch), by the
// up and down keys, or picks a row by clicking it. Pickers with several columns put wheels side by
// side. The wheel paints no background: it shows its parent's.
class PickerWheel : public QWidget {
    Q_OBJECT
public:
    explicit PickerWheel(QWidget* parent = nullptr);

    // Replaces the rows; the selected row stays where it was, clamped to the new list. Each row shows
    // bounded (DisplayText), and rows() holds what is shown.
    void setRows(const QStringList& rows);
    QStringList rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }

    // The row under the hairlines once the wheel comes to rest; -1 for an empty wheel.
    int selectedRow() const { return m_selected; }
    // Turns to the row (clamped) without reporting it; animated or at once.
    void selectRow(int row, bool animated);

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);

    // The row drawn at a point of the wheel, or -1.
    int rowAt(QPoint point) const;

    QSize sizeHint() const override;

signals:
    // The user chose a row: a drag was released, the wheel turned a notch, a key or a click. Sent
    // once the row is decided (the content may still be gliding there), only when it changed.
    void rowSelected(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int row);
    void glideTo(qreal position);
    void stopGlide();
    void step();
    qreal radius() const;
    int clampRow(int row) const;

    QStringList m_rows;
    int m_selected = -1;
    int m_rowHeight = 32;
    qreal m_position = 0;  // the row index at the centre line, fractional while moving

    bool m_pressed = false;
    bool m_dragging = false;
    qreal m_pressY = 0;
    qreal m_pressPosition = 0;
    int m_wheelDelta = 0;

    QPointer<RepeatingTimer> m_glide;
    qreal m_glideFrom = 0;
    qreal m_glideTo = 0;
    qint64 m_glideStart = 0;
    int m_glideDuration = 0;
};
