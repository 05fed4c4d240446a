#pragma once

#include <QList>

class QWidget;

// The keyboard focus on the surface, as a desktop user expects it of a phone-shaped window:
// - Tab and Backtab follow the layout, top to bottom and then left to right, whatever order the
//   widgets were made or re-parented in, and scroll the new holder into view;
// - an overlay (an alert, a picker) keeps Tab inside while it is up and, when it closes, gives
//   the focus back to the widget that held it before;
// - a focus whose holder goes away in any other way (a screen pushed, popped or dismissed) goes
//   nowhere: it never wanders to a neighbour, which would select a field's text or leave a
//   button looking focused after the user left it.
namespace SurfaceFocus {

// The widgets of `scope` that Tab visits, in reading order (the scope itself first when it
// takes the focus).
QList<QWidget*> tabOrder(QWidget* scope);

// Moves the focus from `holder` (none: from the start or the end) to the next or previous
// widget of `scope`. Answers false when the scope has nothing to focus.
bool moveFocus(QWidget* scope, QWidget* holder, bool next);

// Marks `overlay` as one: the widget that holds the focus now takes it back when the overlay
// hides.
void makeOverlay(QWidget* overlay);

// The overlay that encloses `widget` (itself included), or null.
QWidget* enclosingOverlay(QWidget* widget);

// The focus leaves `holder`, which is going away: back to where the enclosing overlay took it
// from, or nowhere.
void release(QWidget* holder);

// Releases the focus when it lies inside `view` (a screen about to be covered or removed).
void leave(QWidget* view);

} // namespace SurfaceFocus
