#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The look shared by the enrolment screens.
namespace EnrolmentStyle {

inline const QColor pageBackground{QRgb(0xE1EBF0)};
inline const QColor accent{QRgb(0x2B7DDA)};
inline const QColor headerBackground{QRgb(0xF0F6FA)};
inline const QColor bodyText{QRgb(0x9E9E9E)};
inline const QColor footerBackground{240, 240, 242};
inline const QColor tileBackground{75, 172, 251};
inline const QColor separator{128, 128, 128, 128};  // grey at alpha 0.5

QFont systemFont(int pixelSize);
// An image of the application's resources by its file name.
QString imagePath(const QString& name);

} // namespace EnrolmentStyle
