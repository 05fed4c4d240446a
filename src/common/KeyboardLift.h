#pragma once

#include <QtGlobal>
#include <optional>

class QWidget;

// Moves a screen's view up while one of its text fields is being edited and the soft keyboard is
// shown, so that the field stays clear of the keyboard, and back down when the editing ends or the
// keyboard goes. Each screen assumes its own keyboard height. Where no soft keyboard shows (a
// desktop), nothing moves.
namespace KeyboardLift {

constexpr int durationMs = 300;
// Room kept between the field and the keyboard.
constexpr qreal margin = 30;

// The view's new y for a field whose measured top is fieldY on a screen of that height, or nothing
// when the field already lies clear of the keyboard.
std::optional<qreal> liftedY(qreal screenHeight, qreal fieldY, qreal keyboardHeight);

// The field's top as the lift measures it, in screen points: its position inside its container
// counts twice, and the view is taken at rest.
qreal measuredFieldY(const QWidget* screenView, const QWidget* field);

// The field's true top in screen points, with the view at rest.
qreal restingFieldTop(const QWidget* screenView, const QWidget* field);

// The view's new y that brings a field whose top is fieldTop to `gap` points above a keyboard whose
// top is keyboardTop, moving up by no more than the keyboard's height; nothing when the field
// already lies that high.
std::optional<qreal> fittedY(qreal keyboardTop, qreal keyboardHeight, qreal fieldTop, qreal gap);

// The field began editing: from now until the editing ends, the view is lifted whenever the soft
// keyboard shows and the field would be covered, and drops back when the keyboard hides.
void fieldDidBeginEditing(QWidget* screenView, const QWidget* field, qreal keyboardHeight, bool animated = true);
// The same for a screen that keeps the field's top `gap` points above the keyboard the platform
// shows, measured from the field's true place.
void fieldDidBeginEditingAbove(QWidget* screenView, const QWidget* field, qreal gap, bool animated = true);
// The editing ended: the view goes back to y 0, keeping its x, and follows the keyboard no more.
void fieldDidEndEditing(QWidget* screenView, bool animated = true);

} // namespace KeyboardLift
