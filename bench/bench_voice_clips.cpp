// Plays voice clips in pairs, in many processes at once, as two screens shown in quick succession
// do on a busy machine, and counts the clips that did not play. A count, not a timing.
//
//   bench_voice_clips [runs [at once]]      runs (default 100, short mode 8), 8 (short mode 4) at a time
//   bench_voice_clips --pair A B DELAY DIR  one run: clip type A, DELAY ms later clip type B, with the
//                                           app's folders in DIR
//
// A clip failed when the player said it cannot play it. The second clip of a run also counts as
// stalled when it neither failed nor reached its end within 30 s, and as cut short when it reached
// its end before its position got past half its length. A run that has not ended 90 s after its
// start is killed and counted as hung: its process no longer answers. All runs share one data folder,
// so they also write and read the same copies of the clips at the same time. Each run ends as the app
// does, so that its quit counts too: a run that ends without its counts is broken.
#include "BenchTiming.h"
#include "platform/ProcessEnd.h"
#include "platform/StorageLocation.h"
#include "voice/AudioPlayer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>

namespace {

int failures = 0;
int restarts = 0;  // clips the player started again after they ended as they began

void countReports(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1String("AudioClipPlayer: cannot play")))
        ++failures;
    else if (message.startsWith(QLatin1String("AudioClipPlayer:"))
             && message.contains(QLatin1String("playing it again")))
        ++restarts;
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void waitFor(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(deadline.remainingTime()));
}

// Plays two clips as two screens shown one after the other do. Exit code 3: no usable backend.
int playPair(int firstType, int secondType, int delayMs)
{
    qInstallMessageHandler(countReports);
    AudioPlayer* voice = AudioPlayer::shareManager();
    voice->setMusicType(firstType);
    voice->play();
    waitFor(delayMs);
    const int failuresBefore = failures;
    voice->setMusicType(secondType);
    voice->play();
    const auto* player = qApp->findChild<QMediaPlayer*>();
    if (!player)
        return 3;
    qint64 reached = 0;
    QObject::connect(player, &QMediaPlayer::positionChanged, [&reached](qint64 position) {
        reached = std::max(reached, position);
    });
    // The second clip has ended when the player stays at its end for a moment (the player may start
    // it again); it played when its position got past half its length. A failure ends the wait too.
    const auto hasEnded = [&] {
        if (player->mediaStatus() != QMediaPlayer::EndOfMedia)
            return false;
        waitFor(500);
        return player->mediaStatus() == QMediaPlayer::EndOfMedia;
    };
    const QDeadlineTimer deadline(30000);
    bool ended = false;
    while (failures == failuresBefore && !(ended = hasEnded()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ended = ended && failures == failuresBefore;
    const bool stalled = failures == failuresBefore && !ended;
    const bool cutShort = ended && reached < player->duration() / 2;
    std::printf("failed %d\nstalled %d\ncut short %d\nrestarted %d\n", failures, stalled ? 1 : 0, cutShort ? 1 : 0,
                restarts);
    std::fflush(stdout);
    return 0;
}

struct Totals {
    int runs = 0;
    int failed = 0;
    int stalled = 0;
    int cutShort = 0;
    int restarted = 0;
    int broken = 0;  // runs that ended without their counts
    int hung = 0;    // runs killed after the time limit
    bool noBackend = false;
};

constexpr int kRunTimeLimitMs = 90000;

struct Run {
    QProcess process;
    QElapsedTimer clock;
};

void readRun(QProcess& run, Totals& totals)
{
    ++totals.runs;
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 3) {
        totals.noBackend = true;
        return;
    }
    const auto count = [&output](const char* name) {
        const auto match = QRegularExpression(QStringLiteral("%1 (\\d+)").arg(QLatin1String(name))).match(output);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    const int failed = count("failed");
    const int stalled = count("stalled");
    const int cutShort = count("cut short");
    const int restarted = std::max(0, count("restarted"));
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0 || failed < 0 || stalled < 0 || cutShort < 0) {
        ++totals.broken;
        std::fprintf(stderr, "%s", run.readAllStandardError().constData());
        return;
    }
    totals.failed += failed;
    totals.stalled += stalled;
    totals.cutShort += cutShort;
    totals.restarted += restarted;
}

// A clip type that plays something (18 is the silent one).
int randomClipType(QRandomGenerator& random)
{
    const int type = int(random.bounded(26));
    return type >= 18 ? type + 1 : type;
}

int runAll(int runs, int atOnce)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    QRandomGenerator random(20261215);
    Totals totals;
    std::list<Run> running;
    QElapsedTimer clock;
    clock.start();
    int started = 0;
    while (started < runs || !running.empty()) {
        while (started < runs && int(running.size()) < atOnce) {
            Run& run = running.emplace_back();
            run.clock.start();
            run.process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--pair"), QString::number(randomClipType(random)),
                       QString::number(randomClipType(random)), QString::number(random.bounded(401)), folder.path()});
            ++started;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (auto it = running.begin(); it != running.end();) {
            QProcess& process = it->process;
            if (process.state() != QProcess::NotRunning && it->clock.hasExpired(kRunTimeLimitMs)) {
                process.kill();
                process.waitForFinished();
                ++totals.runs;
                ++totals.hung;
                std::fprintf(stderr, "a run hung: %s\n", qPrintable(process.arguments().join(u' ')));
                it = running.erase(it);
            } else if (process.state() == QProcess::NotRunning || process.waitForFinished(10)) {
                readRun(process, totals);
                it = running.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (totals.noBackend) {
        std::printf("voice clips: no usable multimedia backend here; 0 plays\n");
        return 0;
    }
    std::printf("voice clips: %d runs, %d at a time, %d plays in %.0f s: %d failed, %d stalled, %d cut short, "
                "%d runs broken, %d hung; %d started again by the player\n",
                totals.runs, atOnce, 2 * totals.runs, clock.elapsed() / 1000.0, totals.failed, totals.stalled,
                totals.cutShort, totals.broken, totals.hung, totals.restarted);
    return totals.broken > 0 ? 1 : 0;
}

int runPair(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    StorageLocation::setRoot(arguments.at(5));
    return playPair(arguments.at(2).toInt(), arguments.at(3).toInt(), arguments.at(4).toInt());
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 6 && std::strcmp(argv[1], "--pair") == 0)
        endProcess(runPair(argc, argv));
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool isShort = benchShortMode();
    const int runs = arguments.size() > 1 ? arguments.at(1).toInt() : (isShort ? 8 : 100);
    const int atOnce = arguments.size() > 2 ? arguments.at(2).toInt() : (isShort ? 4 : 8);
    return runAll(qMax(1, runs), qMax(1, atOnce));
}
