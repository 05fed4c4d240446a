/*
 * Cuts a text to maximumCharacters code points plus an ellipsis.
 */
#include "platform/DisplayText.h"

namespace DisplayText {

QString bounded(const QString& text)
{
    qsizetype end = 0;
    for (qsizetype characters = 0; end < text.size(); ++characters) {
        // A text of exactly 200 code points ends the loop first and comes back whole.
        if (characters == maximumCharacters)
            return text.left(end) + QChar(0x2026);
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text;
}

} // namespace DisplayText
