#include "common/KeyboardLift.h"

#include "platform/SoftKeyboard.h"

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

// How a screen keeps its field clear: with a keyboard height of its own, or a gap kept above the
// keyboard the platform shows.
struct Placement {
    enum Kind { AssumedKeyboard, GapAboveKeyboard } kind = AssumedKeyboard;
    qreal value = 0;
};

void liftIfCovered(QWidget* screenView, const QWidget* field, const Placement& placement, bool animated)
{
    std::optional<qreal> y;
    if (placement.kind == Placement::GapAboveKeyboard) {
        const QRectF keyboard = SoftKeyboard::shared().keyboardRectangle();
        y = fittedY(keyboard.top(), keyboard.height(), restingFieldTop(screenView, field), placement.value);
    } else {
        const QWidget* screen = screenView->window();
        const qreal screenHeight = std::max(screen->width(), screen->height());
        y = liftedY(screenHeight, measuredFieldY(screenView, field), placement.value);
    }
    if (y)
        moveTo(screenView, *y, animated);
}

// Lives on the screen's view while one of its fields is being edited and lifts or drops the view
// as the soft keyboard shows or hides.
class KeyboardFollower : public QObject {
public:
    static constexpr const char* name = "keyboardLiftFollower";

    explicit KeyboardFollower(QWidget* screenView)
        : QObject(screenView)
        , m_view(screenView)
    {
        setObjectName(QString::fromLatin1(name));
        connect(&SoftKeyboard::shared(), &SoftKeyboard::visibilityChanged, this, &KeyboardFollower::follow);
    }

    static KeyboardFollower* of(QWidget* screenView)
    {
        return screenView->findChild<KeyboardFollower*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }

    void track(const QWidget* field, const Placement& placement, bool animated)
    {
        m_field = field;
        m_placement = placement;
        m_animated = animated;
        follow(SoftKeyboard::shared().isVisible());
    }

private:
    void follow(bool keyboardShown)
    {
        if (!keyboardShown)
            moveTo(m_view, 0, m_animated);
        else if (m_field)
            liftIfCovered(m_view, m_field, m_placement, m_animated);
    }

    QWidget* m_view;
    QPointer<const QWidget> m_field;
    Placement m_placement;
    bool m_animated = true;
};

void beginTracking(QWidget* screenView, const QWidget* field, const Placement& placement, bool animated)
{
    if (!screenView || !field)
        return;
    KeyboardFollower* follower = KeyboardFollower::of(screenView);
    if (!follower)
        follower = new KeyboardFollower(screenView);
    follower->track(field, placement, animated);
}

} // namespace

std::optional<qreal> liftedY(qreal screenHeight, qreal fieldY, qreal keyboardHeight)
{
    const qreal gap = screenHeight - fieldY - margin;
    if (gap >= keyboardHeight)
        return std::nullopt;
    return std::max<qreal>(gap, 0) - keyboardHeight;
}

std::optional<qreal> fittedY(qreal keyboardTop, qreal keyboardHeight, qreal fieldTop, qreal gap)
{
    const qreal lift = keyboardTop - gap - fieldTop;
    if (lift >= 0)
        return std::nullopt;
    return std::max(lift, -keyboardHeight);
}

qreal restingFieldTop(const QWidget* screenView, const QWidget* field)
{
    if (!screenView || !field)
        return 0;
    // The view starts below the bars; the measure is taken from the top of the screen, as if
    // the view were at rest.
    const QWidget* holder = screenView->parentWidget();
    const qreal viewTop = holder ? holder->mapTo(screenView->window(), QPoint(0, 0)).y() : 0;
    return viewTop + field->mapTo(screenView, QPoint(0, 0)).y();
}

qreal measuredFieldY(const QWidget* screenView, const QWidget* field)
{
    if (!screenView || !field)
        return 0;
    // The field's frame is read in the field's own coordinates, so its offset in its parent is
    // added once more on top of its place in the view.
    return restingFieldTop(screenView, field) + field->y();
}

void fieldDidBeginEditing(QWidget* screenView, const QWidget* field, qreal keyboardHeight, bool animated)
{
    beginTracking(screenView, field, {Placement::AssumedKeyboard, keyboardHeight}, animated);
}

void fieldDidBeginEditingAbove(QWidget* screenView, const QWidget* field, qreal gap, bool animated)
{
    beginTracking(screenView, field, {Placement::GapAboveKeyboard, gap}, animated);
}

void fieldDidEndEditing(QWidget* screenView, bool animated)
{
    if (!screenView)
        return;
    delete KeyboardFollower::of(screenView);
    moveTo(screenView, 0, animated);
}

} // namespace KeyboardLift
