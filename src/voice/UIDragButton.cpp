/*
 * A checkable push button that paints its own rounded image and turns mouse input into taps or
 * drags of its parent window. A press records where the touch began, each move recentres the
 * parent on the touch, and the release compares end with start: under one pixel is a tap for the
 * delegate, otherwise the window snaps to the nearest edge and keeps that place as its floatFrame.
 */
#include "voice/UIDragButton.h"

#include "platform/Surface.h"
#include "voice/FloatWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr int snapMilliseconds = 300;

} // namespace

UIDragButton::UIDragButton(QWidget* parent)
    : QPushButton(parent)
{
    // Checkable so that isSelected and setSelected can use the checked state.
    setCheckable(true);
    setFlat(true);
    // A tap must never take the keyboard from the field being typed in.
    setFocusPolicy(Qt::NoFocus);
}

void UIDragButton::setImage(const QString& name)
{
    m_imageName = name;
    m_image = QPixmap(QStringLiteral(":/images/%1.png").arg(name));
    if (m_image.isNull())
        qWarning("UIDragButton: no image %s", qPrintable(name));
    update();
}

void UIDragButton::setImageAlpha(qreal alpha)
{
    // Clamped so that an alpha of 1.5 paints fully opaque and -0.2 paints nothing.
    m_imageAlpha = std::clamp(alpha, 0.0, 1.0);
    update();
}

QSizeF UIDragButton::screenBounds() const
{
    // Tried in order: the surface the button sits in, the current surface, then the root view's
    // size.
    if (auto* surface = qobject_cast<Surface*>(window()))
        return surface->size();
    if (Surface* surface = Surface::current())
        return surface->size();
    return m_rootView ? QSizeF(m_rootView->size()) : QSizeF();
}

QPointF UIDragButton::ConvertDir(QPointF point) const
{
    switch (m_orientation) {
    case Orientation::UpsideDown:
        return UpsideDown(point);
    case Orientation::LandscapeRight:
        return LandscapeRight(point);
    case Orientation::LandscapeLeft:
        return LandscapeLeft(point);
    case Orientation::Portrait:
        break;
    }
    return point;
}

QPointF UIDragButton::UpsideDown(QPointF point) const
{
    const QSizeF bounds = screenBounds();
    // Half a turn mirrors both axes: on a 400 by 800 surface, (10, 20) becomes (390, 780).
    return {bounds.width() - point.x(), bounds.height() - point.y()};
}

QPointF UIDragButton::LandscapeLeft(QPointF point) const
{
    // A quarter turn swaps the axes: on a 400 by 800 surface, (10, 20) becomes (20, 390).
    return {point.y(), screenBounds().width() - point.x()};
}

QPointF UIDragButton::LandscapeRight(QPointF point) const
{
    return {screenBounds().height() - point.y(), point.x()};
}

QPointF UIDragButton::snappedCenter(QPointF point) const
{
    QSizeF bounds = screenBounds();
    if (m_orientation == Orientation::LandscapeLeft || m_orientation == Orientation::LandscapeRight)
        bounds.transpose();
    const qreal w = bounds.width();
    const qreal h = bounds.height();

    const QWidget* floating = parentWidget() ? parentWidget() : this;
    const QRectF frame = floating->geometry();
    const qreal halfWidth = frame.width() / 2;
    const qreal halfHeight = frame.height() / 2;
    // The kept coordinate is clamped too, so a release beyond the surface leaves the whole button
    // on screen.
    const qreal keptX = std::max(halfWidth, std::min(w - halfWidth, frame.center().x()));
    const qreal keptY = std::max(halfHeight, std::min(h - halfHeight, frame.center().y()));

    // The nearest edge wins, ties going to the earlier of left, right, top, bottom; on a 400 by
    // 800 area a release at (50, 700) is 50 from the left but 100 from the bottom, so it snaps
    // left.
    enum Edge { Left, Right, Top, Bottom } edge = Left;
    qreal best = point.x();
    if (w - point.x() < best) {
        best = w - point.x();
        edge = Right;
    }
    if (point.y() < best) {
        best = point.y();
        edge = Top;
    }
    if (h - point.y() < best)
        edge = Bottom;

    switch (edge) {
    case Left:
        return {halfWidth, keptY};
    case Right:
        return {w - halfWidth, keptY};
    case Top:
        return {keptX, halfHeight};
    case Bottom:
        break;
    }
    return {keptX, h - halfHeight};
}

QPointF UIDragButton::touchLocation(const QMouseEvent* event) const
{
    // Without a root view, touches are measured in the coordinates the window is placed in.
    const QWidget* reference = m_rootView.data();
    if (!reference && parentWidget())
        reference = parentWidget()->parentWidget() ? parentWidget()->parentWidget() : parentWidget();
    const QPointF location = reference ? reference->mapFromGlobal(event->globalPosition()) : event->position();
    return ConvertDir(location);
}

void UIDragButton::moveWindowCenter(QPointF center)
{
    QWidget* floating = parentWidget();
    if (!floating)
        return;
    const QPointF topLeft = center - QPointF(floating->width() / 2.0, floating->height() / 2.0);
    floating->move(topLeft.toPoint());
}

// The button handles touches itself: no clicked(), pressed() or toggled() from the base class.
void UIDragButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_touching = true;
    // Cleared on every press so the first move of each touch is noticed.
    m_moved = false;
    m_startPos = touchLocation(event);
    event->accept();
}

void UIDragButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_touching) {
        event->ignore();
        return;
    }
    // Only the first move of a touch stops the window's animation, so a drag takes over from a
    // running snap.
    if (!m_moved) {
        m_moved = true;
        if (auto* floating = qobject_cast<FloatWindow*>(parentWidget()))
            floating->stopAnimation();
    }
    moveWindowCenter(touchLocation(event));
    event->accept();
}

void UIDragButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_touching) {
        event->ignore();
        return;
    }
    m_touching = false;
    event->accept();
    const QPointF point = touchLocation(event);
    const QPointF delta = point - m_startPos;
    auto* floating = qobject_cast<FloatWindow*>(parentWidget());

    // The squared distance is compared with one, so a release 0.6 across and 0.6 down from the
    // start (0.72) is still a tap.
    if (delta.x() * delta.x() + delta.y() * delta.y() < 1.0) {
        // A tap, even after moving about: the window stays where the moves left it, also through
        // later layout passes.
        if (m_moved && floating)
            floating->setFloatFrame(floating->geometry());
        if (m_btnDelegate)
            m_btnDelegate->dragButtonClicked(this);
        return;
    }

    const QPointF center = snappedCenter(point);
    // Without a FloatWindow parent there is no frame to keep and no animation to run, so the
    // parent jumps straight to the snapped centre.
    if (!floating) {
        moveWindowCenter(center);
        return;
    }
    // The snapped place is the window's place from now on, so a layout pass keeps it.
    QRectF frame = floating->geometry();
    frame.moveCenter(center);
    floating->setFloatFrame(frame);
    floating->animateCenter(center, snapMilliseconds);
}

void UIDragButton::paintEvent(QPaintEvent*)
{
    if (m_image.isNull() || m_image.width() <= 0 || m_image.height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_imageAlpha);
    // Scaled to fill, and cut to the round window it sits in.
    QBrush brush(m_image);
    // Scaling the brush spreads the whole image over the button: a 120 by 120 image on a 40 by 40
    // button is scaled by a third each way.
    brush.setTransform(QTransform::fromScale(qreal(width()) / m_image.width(), qreal(height()) / m_image.height()));
    // Rounded only inside a FloatWindow; elsewhere a radius of 0 draws a plain rectangle.
    const qreal radius = qobject_cast<FloatWindow*>(parentWidget()) ? FloatWindow::cornerRadius : 0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
