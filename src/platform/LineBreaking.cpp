#include "platform/LineBreaking.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <limits>
#include <tuple>
#include <vector>

namespace {

enum class BreakKind { Preferred, Between, Emergency };

struct Break {
    qsizetype position;
    BreakKind kind;
};

// What a layout gives up, compared in order of weight.
struct Cost {
    int orphans = 0;
    int emergencies = 0;
    int betweens = 0;
    double unevenness = 0;  // the squares of the lines' free widths

    bool operator<(const Cost& other) const
    {
        return std::tie(orphans, emergencies, betweens, unevenness)
               < std::tie(other.orphans, other.emergencies, other.betweens, other.unevenness);
    }
};

char32_t codePointAt(const QString& text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(at + 1));
    return c.unicode();
}

char32_t codePointBefore(const QString& text, qsizetype at)
{
    const QChar c = text.at(at - 1);
    if (c.isLowSurrogate() && at >= 2 && text.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(at - 2), c);
    return c.unicode();
}

// After a blank or punctuation a line may end freely; elsewhere (between Chinese characters, or
// where a number meets its measure word) the break may split a word.
BreakKind kindAt(const QString& text, qsizetype at)
{
    const char32_t before = codePointBefore(text, at);
    return QChar::isSpace(before) || QChar::isPunct(before) || QChar::isSymbol(before) ? BreakKind::Preferred
                                                                                        : BreakKind::Between;
}

QString withoutTrailingBlanks(QString line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    line.truncate(end);
    return line;
}

int lettersIn(const QString& text)
{
    int letters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = codePointAt(text, i);
        if (QChar::requiresSurrogates(c))
            ++i;
        if (QChar::isLetterOrNumber(c))
            ++letters;
    }
    return letters;
}

class Paragraph {
public:
    Paragraph(const QString& text, const QFontMetricsF& metrics, qreal width)
        : m_text(text)
        , m_metrics(metrics)
        , m_width(width)
    {
        findBreaks();
        measure();
    }

    QStringList lines() const;

private:
    void findBreaks();
    void measure();
    qreal advance(qsizetype from, qsizetype to) const
    {
        return m_metrics.horizontalAdvance(withoutTrailingBlanks(m_text.mid(from, to - from)));
    }
    // Lines between break points i and j (indexes into m_points) that fit, or the single atom.
    bool fits(size_t i, size_t j) const { return j - i - 1 < m_widths[i].size() && m_widths[i][j - i - 1] <= m_width; }
    size_t fewestLines() const;

    const QString& m_text;
    const QFontMetricsF& m_metrics;
    qreal m_width;
    std::vector<Break> m_points;  // the start, the breaks, the end
    std::vector<std::vector<qreal>> m_widths;  // from each point, the widths up to the points after it
};

void Paragraph::findBreaks()
{
    m_points.push_back({0, BreakKind::Preferred});
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, m_text);
    qsizetype atomStart = 0;
    auto addAtom = [&](qsizetype end) {
        // A word wider than a line is cut between its characters, and only such a word.
        if (advance(atomStart, end) > m_width) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, m_text);
            graphemes.setPosition(atomStart);
            for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at < end; at = graphemes.toNextBoundary())
                m_points.push_back({at, BreakKind::Emergency});
        }
        m_points.push_back({end, end < m_text.size() ? kindAt(m_text, end) : BreakKind::Preferred});
        atomStart = end;
    };
    for (qsizetype at = lines.toNextBoundary(); at > 0 && at < m_text.size(); at = lines.toNextBoundary()) {
        if (lines.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
            addAtom(at);
    }
    addAtom(m_text.size());
}

void Paragraph::measure()
{
    m_widths.resize(m_points.size());
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        for (size_t j = i + 1; j < m_points.size(); ++j) {
            const qreal width = advance(m_points[i].position, m_points[j].position);
            m_widths[i].push_back(width);
            if (width > m_width)
                break;
        }
    }
}

size_t Paragraph::fewestLines() const
{
    const size_t last = m_points.size() - 1;
    size_t lines = 0;
    for (size_t i = 0; i < last; ++lines) {
        size_t j = i + 1;
        while (j < last && fits(i, j + 1))
            ++j;
        i = j;
    }
    return lines;
}

QStringList Paragraph::lines() const
{
    const size_t last = m_points.size() - 1;
    const size_t count = fewestLines();
    const int letters = lettersIn(m_text);
    constexpr size_t none = std::numeric_limits<size_t>::max();

    // best[k][j]: the cheapest k lines that end at point j, and where the last of them starts.
    struct Entry {
        Cost cost;
        size_t from = none;
        bool reached = false;
    };
    std::vector<std::vector<Entry>> best(count + 1, std::vector<Entry>(m_points.size()));
    best[0][0].reached = true;
    for (size_t k = 0; k < count; ++k) {
        for (size_t i = 0; i < last; ++i) {
            if (!best[k][i].reached)
                continue;
            for (size_t j = i + 1; j <= last; ++j) {
                const bool alone = j == i + 1;
                if (!fits(i, j) && !alone)
                    break;
                Cost cost = best[k][i].cost;
                const qreal free = m_width - m_widths[i][j - i - 1];
                cost.unevenness += free > 0 ? free * free : 0;
                if (j < last) {
                    cost.emergencies += m_points[j].kind == BreakKind::Emergency;
                    cost.betweens += m_points[j].kind == BreakKind::Between;
                } else if (letters > 1) {
                    cost.orphans += lettersIn(m_text.mid(m_points[i].position)) == 1;
                }
                Entry& entry = best[k + 1][j];
                if (!entry.reached || cost < entry.cost)
                    entry = {cost, i, true};
                if (!fits(i, j))
                    break;
            }
        }
    }

    QStringList lines;
    for (size_t k = count, j = last; k > 0; --k) {
        const size_t from = best[k][j].from;
        lines.prepend(withoutTrailingBlanks(m_text.mid(m_points[from].position, m_points[j].position - m_points[from].position)));
        j = from;
    }
    return lines;
}

} // namespace

namespace LineBreaking {

QStringList centredLines(const QString& text, const QFont& font, qreal width)
{
    static const QRegularExpression paragraphEnd(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
    const QFontMetricsF metrics(font);
    QStringList lines;
    for (const QString& paragraph : text.split(paragraphEnd)) {
        if (withoutTrailingBlanks(paragraph).isEmpty() || width <= 0)
            lines.append(withoutTrailingBlanks(paragraph));
        else
            lines.append(Paragraph(paragraph, metrics, width).lines());
    }
    return lines;
}

} // namespace LineBreaking
