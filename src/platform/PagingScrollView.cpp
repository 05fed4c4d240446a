/*
 * Scrolls a content widget by moving it to the negative of a clamped offset, driven by mouse
 * drags, arrow keys, focus changes and a 250 ms animation of the x offset. The view installs
 * itself as event filter on the content and, recursively, on every widget added under it, so a
 * drag begun on any control inside the pages scrolls. A press records the pointer and offset, a
 * move past the drag distance turns into a drag, and the release calls settle(), which with paging
 * on picks a page and animates to it. Every offset change goes through setContentOffset, which
 * keeps it within the content.
 */
#include "platform/PagingScrollView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <cmath>

PagingScrollView::PagingScrollView(QWidget* parent)
    : QWidget(parent)
    , m_content(new QWidget(this))
    , m_animation(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::StrongFocus);
    m_animation->setDuration(250);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // The animation carries only x; y is kept from the current offset.
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setContentOffset(QPoint(value.toInt(), m_offset.y())); });
    watch(m_content);
}

void PagingScrollView::setContentSize(const QSize& size)
{
    m_content->resize(size);
    // Re-applying the offset clamps it to the new size: content shrunk from 960 to 640 wide in a
    // 320-wide view moves an offset of 640 back to 320.
    setContentOffset(m_offset);
}

QSize PagingScrollView::contentSize() const
{
    return m_content->size();
}

void PagingScrollView::setContentOffset(const QPoint& offset)
{
    m_offset = clamped(offset);
    m_content->move(-m_offset);
}

int PagingScrollView::currentPage() const
{
    // Nearest page: offset 500 at width 320 is 1.56, page 2.
    return width() > 0 ? int(std::lround(double(m_offset.x()) / width())) : 0;
}

void PagingScrollView::dragBy(int dx)
{
    m_animation->stop();
    emit willBeginDragging();
    m_pressOffset = m_offset;
    // A positive dx moves the content right, lowering the offset, so it counts as going back.
    setContentOffset(m_offset - QPoint(dx, 0));
    settle(dx < 0 ? 1 : (dx > 0 ? -1 : 0));
}

QPoint PagingScrollView::clamped(const QPoint& offset) const
{
    // Content narrower than the view gives a maximum of 0, so it cannot scroll.
    const int maxX = std::max(0, m_content->width() - width());
    const int maxY = std::max(0, m_content->height() - height());
    return {std::clamp(offset.x(), 0, maxX), std::clamp(offset.y(), 0, maxY)};
}

void PagingScrollView::settle(int direction)
{
    if (!m_paging || width() <= 0)
        return;
    // A deliberate drag of a fifth of a page turns the page; a shorter one springs back.
    const double exact = double(m_offset.x()) / width();
    const double start = double(m_pressOffset.x()) / width();
    int page = int(std::lround(exact));
    if (direction > 0 && exact - start > 0.2)
        page = int(std::ceil(exact));
    else if (direction < 0 && start - exact > 0.2)
        page = int(std::floor(exact));
    scrollToPage(page);
}

void PagingScrollView::scrollToPage(int page)
{
    // Clamping stops pages past either end at the first or last reachable offset; page -1 becomes
    // 0.
    const int target = clamped(QPoint(page * width(), m_offset.y())).x();
    m_animation->stop();
    // Already there: no animation is started.
    if (target == m_offset.x())
        return;
    m_animation->setStartValue(m_offset.x());
    m_animation->setEndValue(target);
    m_animation->start();
}

void PagingScrollView::watch(QObject* object)
{
    // Children added later are caught through ChildAdded below.
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

bool PagingScrollView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The arrows turn the pages whichever control of theirs holds the keys.
        auto* key = static_cast<QKeyEvent*>(event);
        // Consuming the arrows keeps the focused control from acting on them too.
        if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left) {
            keyPressEvent(key);
            return true;
        }
        break;
    }
    // The page is the control's x in the content divided by the width: x 700 at width 320 goes to
    // page 2.
    case QEvent::FocusIn:
        // A control reached with Tab shows its page.
        if (m_paging && width() > 0 && watched != m_content)
            scrollToPage(static_cast<QWidget*>(watched)->mapTo(m_content, QPoint(0, 0)).x() / width());
        break;
    // Any watched widget reports new children, so descendants made after construction also come
    // under the filter.
    case QEvent::ChildAdded: {
        auto* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_animation->stop();
        m_pressed = true;
        m_dragging = false;
        // Global positions stay comparable when later events arrive for a different watched
        // widget.
        m_pressPosition = mouse->globalPosition().toPoint();
        m_pressOffset = m_offset;
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint delta = mouse->globalPosition().toPoint() - m_pressPosition;
        // Below the threshold the events pass on, so a click on a control still works.
        if (!m_dragging && delta.manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            // A button under the pointer is drawn up again.
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                button->setDown(false);
            emit willBeginDragging();
            // The handler may have moved the content (or replaced this view altogether).
            m_pressOffset = m_offset;
            m_pressPosition = mouse->globalPosition().toPoint();
            // This first move past the threshold is consumed and does not scroll; the drag is
            // measured from here.
            return true;
        }
        if (m_dragging) {
            // Only x follows the pointer; dragging right lowers the offset.
            setContentOffset(m_pressOffset - QPoint(delta.x(), 0));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            break;
        m_pressed = false;
        if (m_dragging) {
            m_dragging = false;
            // A positive move means the content went forward, direction 1.
            const int moved = m_offset.x() - m_pressOffset.x();
            settle(moved > 0 ? 1 : (moved < 0 ? -1 : 0));
            return true;  // a drag is not a click
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PagingScrollView::keyPressEvent(QKeyEvent* event)
{
    // The arrows turn pages. They are no drag: whoever acts on the start of a drag never sees them.
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) {
        // A control of the page left behind gives the keys back to the pages.
        if (m_content->isAncestorOf(QApplication::focusWidget()))
            setFocus(Qt::OtherFocusReason);
        // Counting from targetPage lets two quick presses of Right during an animation advance two
        // pages.
        scrollToPage(targetPage() + (event->key() == Qt::Key_Right ? 1 : -1));
        return;
    }
    QWidget::keyPressEvent(event);
}

int PagingScrollView::targetPage() const
{
    if (m_animation->state() == QAbstractAnimation::Running && width() > 0)
        return int(std::lround(m_animation->endValue().toDouble() / width()));
    return currentPage();
}
