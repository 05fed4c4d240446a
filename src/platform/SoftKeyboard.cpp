/*
 * Keeps one shared copy of the input method's keyboard visibility and frame. It is refreshed from
 * the input method's signals or set by simulate(), and a signal is emitted only for what actually
 * changed.
 */
#include "platform/SoftKeyboard.h"

#include <QGuiApplication>
#include <QInputMethod>

SoftKeyboard& SoftKeyboard::shared()
{
    // Never destroyed: listeners may still hold connections while the process shuts down.
    static SoftKeyboard* instance = new SoftKeyboard;
    return *instance;
}

SoftKeyboard::SoftKeyboard()
{
    // Without an input method the keyboard stays hidden.
    if (QInputMethod* inputMethod = QGuiApplication::inputMethod()) {
        connect(inputMethod, &QInputMethod::visibleChanged, this, &SoftKeyboard::readInputMethod);
        connect(inputMethod, &QInputMethod::keyboardRectangleChanged, this, &SoftKeyboard::readInputMethod);
    }
    readInputMethod();
}

bool SoftKeyboard::isVisible() const
{
    return m_visible;
}

QRectF SoftKeyboard::keyboardRectangle() const
{
    return m_visible ? m_rectangle : QRectF();
}

void SoftKeyboard::simulate(bool visible, const QRectF& rectangle)
{
    m_fake = true;
    update(visible, rectangle);
}

void SoftKeyboard::resetTestHooks()
{
    m_fake = false;
    readInputMethod();
}

void SoftKeyboard::readInputMethod()
{
    if (m_fake)
        return;
    const QInputMethod* inputMethod = QGuiApplication::inputMethod();
    if (inputMethod)
        update(inputMethod->isVisible(), inputMethod->keyboardRectangle());
}

void SoftKeyboard::update(bool visible, const QRectF& rectangle)
{
    const QRectF shown = visible ? rectangle : QRectF();
    const bool visibilityChanges = visible != m_visible;
    // Compared with the old frame, which is empty while hidden, before the fields change. A frame
    // that moves while the keyboard is hidden emits nothing.
    const bool rectangleChanges = shown != keyboardRectangle();
    m_visible = visible;
    m_rectangle = shown;
    // The frame signal goes first: showing with (0,400,375,267) emits that frame, then
    // visibilityChanged(true).
    if (rectangleChanges)
        emit keyboardRectangleChanged(shown);
    if (visibilityChanges)
        emit visibilityChanged(visible);
}
