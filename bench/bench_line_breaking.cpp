// Line breaking of a megabyte of text, as a service might send where a sentence was expected, against
// one measure of the same text (the least that any layout of it does). Time follows the length of
// the text: the megabyte costs about sixteen times the sixteenth of it.
#include "platform/LineBreaking.h"

#include "BenchTiming.h"

#include <QApplication>
#include <QFontMetricsF>
#include <cstdio>

namespace {

constexpr qsizetype megabyte = 1 << 20;
constexpr qsizetype sixteenth = megabyte / 16;
constexpr qreal alertTextWidth = 237;

// Chinese with its punctuation, and words with blanks: both kinds of break points.
QString serviceText(qsizetype characters)
{
    const QString sentence = QStringLiteral("该人员信息有误，请核对后再试。Refused: code 1207, see the notice. ");
    return sentence.repeated(characters / sentence.size() + 1).left(characters);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Fewer rounds for a quick run: bench_line_breaking 1
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : benchRounds(3);
    QFont font = QApplication::font();
    font.setPixelSize(13);
    const QString large = serviceText(megabyte);
    const QString small = serviceText(sixteenth);

    qsizetype sink = 0;
    // Unmeasured, so that fonts are loaded before timing.
    sink += LineBreaking::centredLines(small.left(1000), font, alertTextWidth).size();

    const double measureTime = medianMicroseconds(rounds, [&] { sink += qsizetype(QFontMetricsF(font).horizontalAdvance(large)); });
    const double smallTime = medianMicroseconds(rounds, [&] { sink += LineBreaking::centredLines(small, font, alertTextWidth).size(); });
    const double largeTime = medianMicroseconds(rounds, [&] { sink += LineBreaking::centredLines(large, font, alertTextWidth).size(); });

    std::printf("line breaking at %.0f points, median of %d rounds\n", alertTextWidth, rounds);
    std::printf("  one measure of %7lld characters : %10.0f us\n", qlonglong(megabyte), measureTime);
    std::printf("  lines of %7lld characters       : %10.0f us\n", qlonglong(sixteenth), smallTime);
    std::printf("  lines of %7lld characters       : %10.0f us\n", qlonglong(megabyte), largeTime);
    std::printf("  ratio lines / one measure        : %10.2f\n", largeTime / measureTime);
    std::printf("  ratio %7lld / %5lld characters : %10.2f (linear: 16)\n", qlonglong(megabyte), qlonglong(sixteenth),
                largeTime / smallTime);
    return sink > 0 ? 0 : 1;
}
