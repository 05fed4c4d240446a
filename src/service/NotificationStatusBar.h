#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class RepeatingTimer;
class Surface;

// The red banner over the status bar: a layer of the current surface at the status-bar level.
// It keeps its state while there is no surface and shows itself on the next one.
class NotificationStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit NotificationStatusBar(QWidget* parent = nullptr);

    QLabel* messageLabel() const { return m_messageLabel; }

    // Visible at once; the text follows half a second later.
    void showStatusMessage(const QString& text);
    // Fades out over half a second, then hides.
    void hideStatusMessage();

    // Shown from the last show until the end of a fade; true even when no surface can display it.
    bool isShown() const { return m_shown; }
    qreal opacity() const;

    static constexpr int animationMilliseconds = 500;

private:
    void attachToSurface();
    void setOpacity(qreal opacity);
    void stopFade();

    QLabel* m_messageLabel = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPointer<RepeatingTimer> m_fadeTimer;
    bool m_shown = false;
    bool m_fading = false;
    qint64 m_fadeStart = 0;
    qreal m_fadeFrom = 0;
    // Each show or fade bumps it, so the end step of an overtaken fade does nothing.
    quint64 m_generation = 0;
};
