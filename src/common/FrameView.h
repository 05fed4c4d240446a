#pragma once

#include <QWidget>
#include <functional>

// A screen's view whose children sit at fixed frames computed from its size: the layout runs
// whenever the view is resized, so the frames follow the surface the view ends up in.
class FrameView : public QWidget {
    Q_OBJECT
public:
    using Layout = std::function<void(const QSize& size)>;

    explicit FrameView(QWidget* parent = nullptr);
    // A new view that fills the parent whatever its size.
    static FrameView* filling(QWidget* parent);

    // Runs at once when the view already has a size.
    void setLayoutFunction(Layout layout);
    void setBackgroundColor(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Layout m_layout;
};
