// The fuzz target without libFuzzer: replays the seed corpus, a few generated hostile answers, and
// a fixed number of seeded mutations of each, so every test run covers the same ground.
#include "AnswerFuzzTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <random>

namespace {

// Each seed gets this many mutated copies. Together with kSeed, it fixes the exact set of inputs
// every run sees.
constexpr int kMutationsPerSeed = 200;
constexpr std::mt19937::result_type kSeed = 20240601;

// Inputs no corpus file carries: arrays and a data value nested 10000 deep, a 1 MiB message, and
// 2000 records whose ids exceed 2^53, so a double cannot hold them exactly. The final null tests a
// non-object row.
QList<QByteArray> generatedSeeds()
{
    const QByteArray deep = QByteArray(10000, '[') + QByteArray(10000, ']');
    const QByteArray deepObject = QByteArray("{\"resultCode\":0,\"data\":") + QByteArray(10000, '[') + "1"
        + QByteArray(10000, ']') + "}";
    const QByteArray huge = "{\"resultCode\":\"1\",\"message\":\"" + QByteArray(1 << 20, 'x') + "\"}";
    QByteArray manyRecords = "{\"resultCode\":0,\"data\":[";
    for (int i = 0; i < 2000; ++i)
        manyRecords += "{\"id\":" + QByteArray::number(9000000000000000000LL + i) + ",\"years\":\"2026\"},";
    manyRecords += "null]}";
    return {deep, deepObject, huge, manyRecords};
}

// Applies one to four edits at random positions, each edit measured on the input as left by the
// previous one. On an empty input the position is 0, and a bit flip does nothing.
QByteArray mutate(QByteArray input, std::mt19937& random)
{
    static const QList<QByteArray> tokens = {"{", "}", "[", "]", "\"", ":", ",", "null", "0", "-1",
                                             "1e309", "9223372036854775808", "\"resultCode\"", "\"data\"",
                                             "\"message\"", "\"token is error\"", "\\u0000", "\xff\xfe", "\n"};
    const int steps = 1 + int(random() % 4);
    for (int step = 0; step < steps; ++step) {
        const qsizetype size = input.size();
        const qsizetype at = size > 0 ? qsizetype(random() % size) : 0;
        switch (random() % 5) {
        case 0:  // flip a bit
            if (size > 0)
                input[at] = char(input[at] ^ (1 << (random() % 8)));
            break;
        case 1:  // cut off
            input.truncate(at);
            break;
        case 2:  // insert a JSON token
            input.insert(at, tokens[random() % tokens.size()]);
            break;
        case 3:  // drop a stretch
            // Removes 0 to 15 bytes; remove stops at the end of the input.
            input.remove(at, qsizetype(random() % 16));
            break;
        default:  // repeat a stretch
            // Copies up to 31 bytes starting at the position and inserts them in place, doubling
            // that stretch.
            input.insert(at, input.mid(at, qsizetype(random() % 32)));
            break;
        }
    }
    return input;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // Takes the corpus directory from the first argument, or else from the path built in at
    // compile time.
    const QString corpusPath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(SHEBAO_FUZZ_CORPUS);
    const QDir corpus(corpusPath);
    // Files are sorted by name, so seeds and random draws pair up the same way on every run.
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // An empty or missing corpus is an error rather than a pass that covered nothing.
    if (names.isEmpty()) {
        std::fprintf(stderr, "no seeds in %s\n", qPrintable(corpusPath));
        return 1;
    }

    QList<QByteArray> seeds;
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        seeds.append(file.readAll());
    }
    seeds += generatedSeeds();

    std::mt19937 random(kSeed);
    qsizetype runs = 0;
    for (const QByteArray& seed : std::as_const(seeds)) {
        fuzzServiceAnswer(seed);
        ++runs;
        // Every mutation starts from the original seed rather than from the previous mutation.
        // runs counts the seed itself plus its 200 copies.
        for (int i = 0; i < kMutationsPerSeed; ++i, ++runs)
            fuzzServiceAnswer(mutate(seed, random));
    }
    std::printf("%lld inputs from %lld seeds, no crash\n", qlonglong(runs), qlonglong(seeds.size()));
    return 0;
}
