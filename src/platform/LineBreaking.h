#pragma once

#include <QStringList>

class QFont;

// Lines for a short centred text (a HUD's, an alert's): as few lines as a plain wrap needs, but
// broken where a reader expects it. In order of weight:
// 1. the last line of a paragraph is never one character alone;
// 2. a word too long for a line is the only thing cut anywhere;
// 3. breaks come after punctuation and at spaces rather than between two characters of a word
//    (two Chinese characters may be one);
// 4. the lines are as even as the breaks allow.
// Line breaks in the text are kept; trailing blanks of a line are dropped.
// Time and memory grow linearly with the text, however long.
namespace LineBreaking {

QStringList centredLines(const QString& text, const QFont& font, qreal width);

} // namespace LineBreaking
