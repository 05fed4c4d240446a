#pragma once

#include <QWidget>
#include <functional>

// A view whose children sit at frames worked out from its size: the layout function runs on
// every resize, so a screen written in fixed frames follows the screen's width and height.
class LaidOutView : public QWidget {
    Q_OBJECT
public:
    using Layout = std::function<void(const QSize& size)>;

    explicit LaidOutView(QWidget* parent = nullptr);
    // A new view that fills the parent whatever its size.
    static LaidOutView* filling(QWidget* parent);

    // Runs at once when the view already has a size.
    void setLayoutFunction(Layout layout);
    void setBackgroundColor(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Layout m_layout;
};
