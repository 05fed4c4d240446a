#include "platform/LineBreaking.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {

enum class BreakKind { Preferred, Between, Emergency };

// What a layout gives up, compared in order of weight: first as few lines as a plain wrap needs.
struct Cost {
    qsizetype lines = 0;
    qsizetype orphans = 0;
    qsizetype emergencies = 0;
    qsizetype betweens = 0;
    double unevenness = 0;  // the squares of the lines' free widths

    bool operator<(const Cost& other) const
    {
        return std::tie(lines, orphans, emergencies, betweens, unevenness)
               < std::tie(other.lines, other.orphans, other.emergencies, other.betweens, other.unevenness);
    }
    Cost operator+(const Cost& other) const
    {
        return {lines + other.lines, orphans + other.orphans, emergencies + other.emergencies,
                betweens + other.betweens, unevenness + other.unevenness};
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

qsizetype lettersIn(const QString& text)
{
    qsizetype letters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = codePointAt(text, i);
        if (QChar::requiresSurrogates(c))
            ++i;
        if (QChar::isLetterOrNumber(c))
            ++letters;
    }
    return letters;
}

// A text's lines are chosen among its break points by a dynamic programme that, for each point, looks
// back only over the points within a line's width of it. A line's width is the sum of the widths of
// its pieces (the text between neighbouring points), each piece measured once, so time and memory
// follow the length of the text.
class Paragraph {
public:
    Paragraph(const QString& text, const QFontMetricsF& metrics, qreal width)
        : m_text(text)
        , m_metrics(metrics)
        , m_width(width)
    {
        findBreaks();
    }

    QStringList lines() const;

private:
    struct Point {
        qsizetype position;
        BreakKind kind;
        qreal x;  // the advance of the text before it
        qreal inkX;  // the same up to the end of the last character before it that is not blank
        qsizetype letters;  // the letters and digits before it
    };

    void findBreaks();
    void addPoint(qsizetype position, BreakKind kind);
    qreal advance(const QString& piece);
    // The width of a line from point i to point j, its trailing blanks not counted.
    qreal lineWidth(size_t i, size_t j) const { return std::max<qreal>(0, m_points[j].inkX - m_points[i].x); }
    Cost lineCost(size_t i, size_t j) const;

    const QString& m_text;
    const QFontMetricsF& m_metrics;
    qreal m_width;
    std::vector<Point> m_points;  // the start, the breaks, the end
    QHash<QString, qreal> m_advances;  // pieces repeat (characters, words): each is shaped once
};

qreal Paragraph::advance(const QString& piece)
{
    auto known = m_advances.constFind(piece);
    if (known == m_advances.cend())
        known = m_advances.insert(piece, m_metrics.horizontalAdvance(piece));
    return known.value();
}

void Paragraph::findBreaks()
{
    m_points.push_back({0, BreakKind::Preferred, 0, 0, 0});
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, m_text);
    qsizetype atomStart = 0;
    auto addAtom = [&](qsizetype end) {
        // A word wider than a line is cut between its characters, and only such a word.
        if (advance(withoutTrailingBlanks(m_text.mid(atomStart, end - atomStart))) > m_width) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, QStringView(m_text).mid(atomStart, end - atomStart));
            for (qsizetype at = graphemes.toNextBoundary(); at > 0 && atomStart + at < end; at = graphemes.toNextBoundary())
                addPoint(atomStart + at, BreakKind::Emergency);
        }
        addPoint(end, end < m_text.size() ? kindAt(m_text, end) : BreakKind::Preferred);
        atomStart = end;
    };
    for (qsizetype at = lines.toNextBoundary(); at > 0 && at < m_text.size(); at = lines.toNextBoundary()) {
        if (lines.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
            addAtom(at);
    }
    addAtom(m_text.size());
}

void Paragraph::addPoint(qsizetype position, BreakKind kind)
{
    const Point& previous = m_points.back();
    const QString piece = m_text.mid(previous.position, position - previous.position);
    const QString ink = withoutTrailingBlanks(piece);
    const qreal inkWidth = advance(ink);
    const qreal width = ink.size() == piece.size() ? inkWidth : advance(piece);
    m_points.push_back({position, kind, previous.x + width, ink.isEmpty() ? previous.inkX : previous.x + inkWidth,
                        previous.letters + lettersIn(ink)});
}

Cost Paragraph::lineCost(size_t i, size_t j) const
{
    const size_t last = m_points.size() - 1;
    Cost cost;
    cost.lines = 1;
    const qreal free = m_width - lineWidth(i, j);
    cost.unevenness = free > 0 ? free * free : 0;
    if (j < last) {
        cost.emergencies = m_points[j].kind == BreakKind::Emergency;
        cost.betweens = m_points[j].kind == BreakKind::Between;
    } else if (m_points[last].letters > 1) {
        cost.orphans = m_points[last].letters - m_points[i].letters == 1;
    }
    return cost;
}

QStringList Paragraph::lines() const
{
    // best[j]: the cheapest lines that end at point j, and where the last of them starts.
    struct Entry {
        Cost cost;
        size_t from = 0;
    };
    // Pieces without width (zero-width spaces, soft hyphens) fit any line; as no visible character is
    // narrower than a point, a line holds at most as many pieces as it has points.
    const size_t mostPieces = size_t(m_width) + 1;
    std::vector<Entry> best(m_points.size());
    for (size_t j = 1; j < m_points.size(); ++j) {
        // A piece alone on a line may be too wide (a grapheme wider than the line); more may not.
        // Nearer starts come first; on a tie the farthest start wins.
        best[j] = {best[j - 1].cost + lineCost(j - 1, j), j - 1};
        for (size_t i = j - 1; i-- > 0 && j - i <= mostPieces && lineWidth(i, j) <= m_width;) {
            const Cost cost = best[i].cost + lineCost(i, j);
            if (!(best[j].cost < cost))
                best[j] = {cost, i};
        }
    }

    QStringList lines;
    for (size_t j = m_points.size() - 1; j > 0; j = best[j].from) {
        const size_t from = best[j].from;
        lines.prepend(withoutTrailingBlanks(m_text.mid(m_points[from].position, m_points[j].position - m_points[from].position)));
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
