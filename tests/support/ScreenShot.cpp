/*
 * Saves a PNG of the widget's grab into the folder named by SHEBAO_SCREENS_DIR; with the variable
 * unset it writes nothing and reports success.
 */
#include "support/ScreenShot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

bool saveScreenshot(QWidget* surface, const QString& name)
{
    const QString directory = qEnvironmentVariable("SHEBAO_SCREENS_DIR");
    if (directory.isEmpty())
        return true;
    if (!surface || name.isEmpty() || !QDir().mkpath(directory))
        return false;
    return surface->grab().save(QDir(directory).filePath(name + QStringLiteral(".png")), "PNG");
}
