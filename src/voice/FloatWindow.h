#pragma once

#include "platform/Scheduler.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

// The small round window of the floating button, above every other layer including alerts.
class FloatWindow : public QWidget {
    Q_OBJECT
public:
    explicit FloatWindow(QWidget* parent = nullptr);

    QRectF floatFrame() const { return m_floatFrame; }
    // Also puts the window there at once.
    void setFloatFrame(const QRectF& frame);
    // Puts the window back at floatFrame.
    void layoutSubviews();

    // Moves the window's centre to center over the given time, easing in and out; the window ends
    // exactly there. A new move or a press cancels a running one.
    void animateCenter(QPointF center, int milliseconds);
    void stopAnimation();
    bool isAnimating() const { return m_animation != nullptr; }

    static constexpr int cornerRadius = 20;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRectF m_floatFrame;
    QPointer<RepeatingTimer> m_animation;
};
