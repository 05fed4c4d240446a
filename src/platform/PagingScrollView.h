#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// A horizontal scroll view: the content is dragged with the mouse and, with paging on, settles on
// whole pages; the arrow keys turn the pages. No bouncing: the offset stays inside the content.
class PagingScrollView : public QWidget {
    Q_OBJECT
public:
    explicit PagingScrollView(QWidget* parent = nullptr);

    // Children added here scroll with the content.
    QWidget* contentView() const { return m_content; }
    void setContentSize(const QSize& size);
    QSize contentSize() const;

    void setPagingEnabled(bool enabled) { m_paging = enabled; }
    QPoint contentOffset() const { return m_offset; }
    void setContentOffset(const QPoint& offset);
    int currentPage() const;

    // Starts a drag as a user's finger would: willBeginDragging first, then the move.
    void dragBy(int dx);

signals:
    void willBeginDragging();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void watch(QObject* object);
    void settle(int direction);
    void scrollToPage(int page);
    // The page shown, or being scrolled to.
    int targetPage() const;
    QPoint clamped(const QPoint& offset) const;

    QWidget* m_content;
    QVariantAnimation* m_animation;
    QPoint m_offset;
    QPoint m_pressPosition;
    QPoint m_pressOffset;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_paging = false;
};
