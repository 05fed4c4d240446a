/*
 * Builds the enrolment fonts by pixel size and resource paths under the application's images
 * prefix.
 */
#include "business/enrolment/EnrolmentStyle.h"

namespace EnrolmentStyle {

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
