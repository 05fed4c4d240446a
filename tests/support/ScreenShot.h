#pragma once

#include <QString>

class QWidget;

// Renders a widget (normally the surface) into $SHEBAO_SCREENS_DIR/<name>.png, creating the folder.
// Without the variable it does nothing. Returns false only when the picture could not be written.
bool saveScreenshot(QWidget* surface, const QString& name);
