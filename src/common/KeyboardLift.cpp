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

void liftIfCovered(QWidget* screenView, const QWidget* field, qreal keyboardHeight, bool animated)
{
    const QWidget* screen = screenView->window();
    const qreal screenHeight = std::max(screen->width(), screen->height());
    if (const std::optional<qreal> y = liftedY(screenHeight, measuredFieldY(screenView, field), keyboardHeight))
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

    void track(const QWidget* field, qreal keyboardHeight, bool animated)
    {
        m_field = field;
        m_keyboardHeight = keyboardHeight;
        m_animated = animated;
        follow(SoftKeyboard::shared().isVisible());
    }

private:
    void follow(bool keyboardShown)
    {
        if (!keyboardShown)
            moveTo(m_view, 0, m_animated);
        else if (m_field)
            liftIfCovered(m_view, m_field, m_keyboardHeight, m_animated);
    }

    QWidget* m_view;
    QPointer<const QWidget> m_field;
    qreal m_keyboardHeight = 0;
    bool m_animated = true;
};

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
    KeyboardFollower* follower = KeyboardFollower::of(screenView);
    if (!follower)
        follower = new KeyboardFollower(screenView);
    follower->track(field, keyboardHeight, animated);
}

void fieldDidEndEditing(QWidget* screenView, bool animated)
{
    if (!screenView)
        return;
    delete KeyboardFollower::of(screenView);
    moveTo(screenView, 0, animated);
}

} // namespace KeyboardLift
