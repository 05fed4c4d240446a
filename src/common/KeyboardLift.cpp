#include "common/KeyboardLift.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>
#include <algorithm>

namespace KeyboardLift {

namespace {

const char* const animationName = "keyboardLift";

void moveTo(QWidget* view, qreal y, bool animated)
{
    if (!view)
        return;
    // A newer movement replaces one still running.
    if (auto* running = view->findChild<QPropertyAnimation*>(QString::fromLatin1(animationName),
                                                             Qt::FindDirectChildrenOnly)) {
        running->stop();
        delete running;
    }
    const QPoint target(view->x(), qRound(y));
    if (!animated || view->pos() == target) {
        view->move(target);
        return;
    }
    auto* animation = new QPropertyAnimation(view, "pos", view);
    animation->setObjectName(QString::fromLatin1(animationName));
    animation->setDuration(durationMs);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

std::optional<qreal> liftedY(qreal screenHeight, qreal fieldY, qreal keyboardHeight)
{
    const qreal gap = screenHeight - fieldY - margin;
    if (gap >= keyboardHeight)
        return std::nullopt;
    return std::max<qreal>(gap, 0) - keyboardHeight;
}

qreal measuredFieldY(const QWidget* screenView, const QWidget* field)
{
    if (!screenView || !field)
        return 0;
    // The field's frame is read in the field's own coordinates, so its offset in its parent is
    // added once more on top of its place in the view.
    const qreal inView = field->mapTo(screenView, QPoint(0, 0)).y() + field->y();
    // The view starts below the bars; the measure is taken from the top of the screen, as if
    // the view were at rest.
    const QWidget* holder = screenView->parentWidget();
    const qreal viewTop = holder ? holder->mapTo(screenView->window(), QPoint(0, 0)).y() : 0;
    return viewTop + inView;
}

void fieldDidBeginEditing(QWidget* screenView, const QWidget* field, qreal keyboardHeight, bool animated)
{
    if (!screenView || !field)
        return;
    const QWidget* screen = screenView->window();
    const qreal screenHeight = std::max(screen->width(), screen->height());
    if (const std::optional<qreal> y = liftedY(screenHeight, measuredFieldY(screenView, field), keyboardHeight))
        moveTo(screenView, *y, animated);
}

void fieldDidEndEditing(QWidget* screenView, bool animated)
{
    moveTo(screenView, 0, animated);
}

} // namespace KeyboardLift
