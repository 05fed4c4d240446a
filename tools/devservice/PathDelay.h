#pragma once

#include <QString>
#include <optional>

// "--delay PATH=SECONDS": every answer to PATH (as the service's log names it, "/grant/getGrantList")
// is held that long, so a slow road can be tried by hand.
struct PathDelay {
    QString path;
    int milliseconds = 0;

    static constexpr int maxSeconds = 3600;

    // A path starting with "/" and a number of seconds from 0 to maxSeconds (fractions allowed);
    // nothing for any other text.
    static std::optional<PathDelay> parse(const QString& text);
};
