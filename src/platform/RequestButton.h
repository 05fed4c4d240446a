#pragma once

class QAbstractButton;

// A button that starts a request or a payment. The screen keeps the road it starts from being
// started again while it runs; this keeps a double click to one click. A desktop delivers a double
// click as a click and then a second press, and an answer that comes at once can end the road
// between the two: the second press is no click, so it never starts the road again.
namespace RequestButton {

void guard(QAbstractButton* button);

} // namespace RequestButton
