/*
 * Parses a PATH=SECONDS option at its last '=', so "/a=b=1.5" gives the path "/a=b" and 1500
 * milliseconds.
 */
#include "PathDelay.h"

#include <QtMath>

std::optional<PathDelay> PathDelay::parse(const QString& text)
{
    const qsizetype separator = text.lastIndexOf('=');
    // A result of 0 means an empty path, and -1 means there is no '='.
    if (separator <= 0)
        return std::nullopt;
    const QString path = text.left(separator).trimmed();
    if (!path.startsWith('/'))
        return std::nullopt;
    bool ok = false;
    const double seconds = text.mid(separator + 1).trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(seconds) || seconds < 0 || seconds > maxSeconds)
        return std::nullopt;
    return PathDelay{path, qRound(seconds * 1000)};
}
