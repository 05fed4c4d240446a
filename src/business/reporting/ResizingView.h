#pragma once

#include <QWidget>
#include <functional>

// A plain filled view that lays its children out whenever its size changes and reports a tap on
// its bare area.
class ResizingView : public QWidget {
    Q_OBJECT
public:
    using Layout = std::function<void(const QSize&)>;

    explicit ResizingView(const QColor& background, QWidget* parent = nullptr);

    void setLayout(Layout layout) { m_layout = std::move(layout); }
    void setTapped(std::function<void()> tapped) { m_tapped = std::move(tapped); }

    // Makes the view follow its parent's size from now on.
    void fillParent();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Layout m_layout;
    std::function<void()> m_tapped;
};
