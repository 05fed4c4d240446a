#include "platform/NumericCompare.h"

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The run of digits at `at`, without its leading zeros; `at` moves past it.
QStringView digitRun(const QString& text, qsizetype& at)
{
    while (at < text.size() && text.at(at) == u'0' && at + 1 < text.size() && isDigit(text.at(at + 1)))
        ++at;
    const qsizetype start = at;
    while (at < text.size() && isDigit(text.at(at)))
        ++at;
    return QStringView(text).mid(start, at - start);
}

} // namespace

int compareNumerically(const QString& left, const QString& right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left.at(i)) && isDigit(right.at(j))) {
            const QStringView a = digitRun(left, i);
            const QStringView b = digitRun(right, j);
            // Without leading zeros the longer run is the larger number; any length works.
            if (a.size() != b.size())
                return a.size() < b.size() ? -1 : 1;
            if (const int order = a.compare(b))
                return sign(order);
            continue;
        }
        if (left.at(i) != right.at(j))
            return left.at(i) < right.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < left.size())
        return 1;
    if (j < right.size())
        return -1;
    return 0;
}
