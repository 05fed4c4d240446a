/*
 * A full-width black strip, Surface::statusBarHeight tall, holds a centred red label, and its
 * opacity runs through a QGraphicsOpacityEffect. Showing bumps a generation counter, cuts any
 * fade, and sets full opacity at once, but sets the text only after animationMilliseconds. Hiding
 * fades linearly every 16 ms over that same span and then hides the widget. The counter lets a
 * later show cancel the end step of a hide already scheduled.
 */
#include "service/NotificationStatusBar.h"

#include "platform/Scheduler.h"
#include "platform/Surface.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <algorithm>

namespace {

constexpr int fadeStepMilliseconds = 16;

} // namespace

NotificationStatusBar::NotificationStatusBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NotificationStatusBar"));
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, Qt::black);
    setPalette(windowPalette);

    // Width is 0 without a surface; attachToSurface sets the real width later.
    const int width = Surface::current() ? Surface::current()->width() : 0;
    setGeometry(0, 0, width, Surface::statusBarHeight);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setAutoFillBackground(true);
    QPalette labelPalette = m_messageLabel->palette();
    labelPalette.setColor(QPalette::Window, Qt::red);
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    m_messageLabel->setPalette(labelPalette);
    m_messageLabel->setGeometry(rect());

    m_opacity = new QGraphicsOpacityEffect(this);
    // Starts invisible as well as hidden until the first show.
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);

    if (!parent)
        attachToSurface();
    hide();
}

qreal NotificationStatusBar::opacity() const
{
    return m_opacity->opacity();
}

void NotificationStatusBar::setOpacity(qreal opacity)
{
    m_opacity->setOpacity(std::clamp(opacity, 0.0, 1.0));
}

void NotificationStatusBar::attachToSurface()
{
    Surface* surface = Surface::current();
    if (!surface)
        return;
    // The layer is added once, but the geometry is recomputed on every call, so the strip follows
    // the surface's current width.
    if (parentWidget() != surface)
        surface->addLayer(this, Surface::StatusBarLevel);
    setGeometry(0, 0, surface->width(), Surface::statusBarHeight);
    m_messageLabel->setGeometry(rect());
}

void NotificationStatusBar::stopFade()
{
    m_fading = false;
    if (m_fadeTimer) {
        m_fadeTimer->stop();
        m_fadeTimer->deleteLater();
    }
}

void NotificationStatusBar::showStatusMessage(const QString& text)
{
    // Bumping the counter before stopping the fade makes a pending hide's end step stale, so it
    // cannot hide this showing.
    ++m_generation;
    stopFade();
    m_shown = true;
    setOpacity(1);
    attachToSurface();
    // A parentless widget would open a window of its own: without a surface only the state changes.
    // Not raised: alerts, the HUD and the floating button stay above it, by level.
    if (parentWidget())
        show();
    Scheduler::after(animationMilliseconds, this, [this, text] { m_messageLabel->setText(text); });
}

void NotificationStatusBar::hideStatusMessage()
{
    // Only one hide runs at a time, and none runs for a banner that is not shown.
    if (m_fading || !m_shown)
        return;
    const quint64 generation = ++m_generation;
    m_fading = true;
    m_fadeStart = Scheduler::now();
    m_fadeFrom = opacity();
    m_fadeTimer = Scheduler::every(fadeStepMilliseconds, this, [this] {
        const qint64 elapsed = Scheduler::now() - m_fadeStart;
        // Starting from 1, half the span gone gives 0.5. Past the end the value turns negative,
        // and setOpacity clamps it to 0.
        setOpacity(m_fadeFrom * (1.0 - double(elapsed) / animationMilliseconds));
    });
    Scheduler::after(animationMilliseconds, this, [this, generation] {
        // A show during the fade took the banner back; this end step is stale.
        if (generation != m_generation)
            return;
        stopFade();
        setOpacity(0);
        m_shown = false;
        hide();
    });
}
