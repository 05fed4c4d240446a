#pragma once

#include <QColor>

class QWidget;

// A widget's own background and text colours, set through its palette.
namespace ViewColor {

// Fills the widget with the colour, also where it lies inside a button or a scroll area, which
// would otherwise paint it with their own role.
void setBackground(QWidget* widget, const QColor& color);
// The colour of the widget's text: a label's, a field's or a button's title.
void setText(QWidget* widget, const QColor& color);

} // namespace ViewColor
