/*
 * A child widget that holds the floating button and keeps its target rectangle, floatFrame, apart
 * from its live geometry. Showing, a layout request or a resize of the parent each cancel any
 * animation and put the window back at floatFrame, so a move survives only once floatFrame has
 * been updated. animateCenter drives a repeating timer that eases the window from its position to
 * a new centre.
 */
#include "voice/FloatWindow.h"

#include "platform/Scheduler.h"

#include <QEasingCurve>
#include <QEvent>

namespace {

// One step every 15 ms, about 66 a second; a 300 ms move takes about 20 steps.
constexpr int frameMilliseconds = 15;

} // namespace

FloatWindow::FloatWindow(QWidget* parent)
    : QWidget(parent)
{
    // Clear: only the round button inside shows.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (parent)
        parent->installEventFilter(this);
}

void FloatWindow::setFloatFrame(const QRectF& frame)
{
    m_floatFrame = frame;
}

void FloatWindow::layoutSubviews()
{
    stopAnimation();
    setGeometry(m_floatFrame.toRect());
}

void FloatWindow::animateCenter(QPointF center, int milliseconds)
{
    stopAnimation();
    const QPoint start = pos();
    // The target is a top-left corner: a 40 by 40 window centred at (100, 100) goes to (80, 80).
    const QPoint end = (center - QPointF(width() / 2.0, height() / 2.0)).toPoint();
    if (milliseconds <= 0 || start == end) {
        move(end);
        return;
    }
    const qint64 begin = Scheduler::now();
    m_animation = Scheduler::every(frameMilliseconds, this, [this, start, end, begin, milliseconds] {
        // Progress comes from elapsed time, not from counted steps, so a late timer skips ahead
        // instead of lengthening the move.
        const qreal progress = qreal(Scheduler::now() - begin) / milliseconds;
        if (progress >= 1.0) {
            stopAnimation();
            move(end);
            return;
        }
        const qreal eased = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(progress);
        move(start + (QPointF(end - start) * eased).toPoint());
    });
}

void FloatWindow::stopAnimation()
{
    if (!m_animation)
        return;
    m_animation->stop();
    m_animation->deleteLater();
    m_animation = nullptr;
}

bool FloatWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentAboutToChange:
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        break;
    case QEvent::ParentChange:
        if (parentWidget())
            parentWidget()->installEventFilter(this);
        break;
    case QEvent::Show:
    case QEvent::LayoutRequest:
        layoutSubviews();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool FloatWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A resize of the surface lays its windows out again.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        layoutSubviews();
    return QWidget::eventFilter(watched, event);
}
