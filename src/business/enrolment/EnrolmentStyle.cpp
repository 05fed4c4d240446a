#include "business/enrolment/EnrolmentStyle.h"

#include <QPalette>
#include <QWidget>

namespace EnrolmentStyle {

void setBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Inside a button or a scroll area a widget would otherwise fill with its parent's role.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QFont systemFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

QString imagePath(const QString& name)
{
    return QStringLiteral(":/images/") + name;
}

} // namespace EnrolmentStyle
