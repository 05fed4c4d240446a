/*
 * Sets colours through a widget's palette.
 */
#include "common/ViewColor.h"

#include <QPalette>
#include <QWidget>

namespace ViewColor {

void setBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without this role and auto-fill, the widget would not paint the Window colour itself.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

void setText(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    // Field and button text use these roles, not WindowText.
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace ViewColor
