/*
 * Overlay paints a half-transparent black cover and accepts every press. It emits tapped() only
 * when taps are enabled and a left press is followed by a left release inside it. Sheet accepts
 * stray mouse and wheel events and closes once. present() layers a parentless picker on the
 * current Surface, or raises one that has some other parent, then hands it to SurfaceFocus before
 * showing it.
 */
#include "common/PickerSheet.h"

#include "platform/Surface.h"
#include "platform/SurfaceFocus.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>

namespace PickerSheet {

namespace {

// Above presented screens (RootLevel + 1), below the status banner.
constexpr int pickerLevel = Surface::RootLevel + 2;

} // namespace

Overlay::Overlay(bool tapsEnabled, QWidget* parent)
    : QWidget(parent)
    , m_tapsEnabled(tapsEnabled)
{
    setObjectName(QStringLiteral("overlay"));
}

void Overlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

void Overlay::mousePressEvent(QMouseEvent* event)
{
    // A press with any other button clears the flag, so a tap needs the left button both down and
    // up.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void Overlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Releasing after dragging off the overlay fails contains(), so nothing is emitted.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap && m_tapsEnabled)
        emit tapped();
}

void Sheet::removeFromSuperview()
{
    if (m_closed)
        return;
    // The flag is set first, so a later call, or an isClosed() check in a button handler, sees the
    // sheet as closed at once.
    m_closed = true;
    hide();
    deleteLater();
}

void Sheet::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void Sheet::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void Sheet::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

QPushButton* makeButton(const QString& title, const QColor& color, int pixelSize, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPixelSize(pixelSize);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                         "QPushButton:pressed { color: rgba(%2, %3, %4, 35%); }")
                              .arg(color.name(QColor::HexRgb))
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue()));
    return button;
}

void present(QWidget* picker)
{
    if (!picker->parentWidget()) {
        // When there is no current Surface, the picker is shown without being layered.
        if (Surface* surface = Surface::current())
            surface->addFillingLayer(picker, pickerLevel);
    } else if (!qobject_cast<Surface*>(picker->parentWidget())) {
        picker->raise();
    }
    SurfaceFocus::makeOverlay(picker);
    picker->show();
}

} // namespace PickerSheet
