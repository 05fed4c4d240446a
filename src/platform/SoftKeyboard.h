#pragma once

#include <QObject>
#include <QRectF>

// Whether an on-screen keyboard covers part of the surface, and where, as the platform's input
// method reports it. A desktop with a physical keyboard never shows one, so nothing that follows
// it moves there. Tests replace the input method with a fake keyboard.
class SoftKeyboard : public QObject {
    Q_OBJECT
public:
    static SoftKeyboard& shared();

    bool isVisible() const;
    // The keyboard's frame in the window's coordinates; empty while it is hidden.
    QRectF keyboardRectangle() const;

    // Tests: a fake keyboard that shows with that frame, or hides; the input method is no longer
    // heard until resetTestHooks().
    void simulate(bool visible, const QRectF& rectangle = {});
    void resetTestHooks();

signals:
    void visibilityChanged(bool visible);
    void keyboardRectangleChanged(const QRectF& rectangle);

private:
    SoftKeyboard();
    void update(bool visible, const QRectF& rectangle);
    void readInputMethod();

    bool m_fake = false;
    bool m_visible = false;
    QRectF m_rectangle;
};
