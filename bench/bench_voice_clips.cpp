// Plays voice clips in pairs, in many processes at once, as two screens shown in quick succession
// do on a busy machine, and counts, from what each run's sound-server sink carried, the clips that
// were not heard whole. A count, not a timing of the code.
//
//   bench_voice_clips [runs [at once]]      runs (default 100, short mode 8), 8 (short mode 4) at a time
//   bench_voice_clips --pair A B DELAY      one run: clip type A, DELAY ms later clip type B
//
// Each run has a sound server of its own with a null sink (scripts/with-sound-server), whose
// monitor it records. Of the second clip of each run it counts:
//   failed      the player said it cannot play a clip (either clip of the run);
//   stalled     the player did not say the clip ended within 30 s;
//   cut short   the sink carried less than 90 % of the clip's speech;
//   underrun    the clip's speech took more than 50 ms longer at the sink than in the clip: silence
//               came in between, as when the output ran dry;
//   first sound the time from the play to the clip's beginning at the sink. The sink's time comes from
//               its monitor, which renders a little ahead: at once reads as about 0, give or take 20 ms.
// A run that has not ended 90 s after its start is killed and counted as hung: its process no longer
// answers. Each run ends as the app does, so that its quit counts too: a run that ends without its
// counts is broken.
#include "BenchTiming.h"
#include "platform/AudioClipPlayer.h"
#include "platform/ProcessEnd.h"
#include "support/SinkRecording.h"
#include "voice/AudioPlayer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <list>
#include <unistd.h>

namespace {

int failures = 0;

void countReports(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1String("AudioClipPlayer: cannot play")))
        ++failures;
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

double nowMs()
{
    QElapsedTimer clock;
    clock.start();
    return double(clock.msecsSinceReference());
}

void runEventsFor(SinkRecording& recording, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        recording.collect();
    }
}

// Plays two clips as two screens shown one after the other do, and judges the second one by what
// the sink carried. Exit code 3: no sound server.
int playPair(int firstType, int secondType, int delayMs)
{
    qInstallMessageHandler(countReports);
    SinkRecording recording;
    QString whyNot;
    if (!recording.start(&whyNot)) {
        std::fprintf(stderr, "%s\n", qPrintable(whyNot));
        return 3;
    }
    AudioPlayer* voice = AudioPlayer::shareManager();
    voice->setMusicType(firstType);
    voice->play();
    runEventsFor(recording, delayMs);
    voice->setMusicType(secondType);
    const double playedAt = nowMs();
    voice->play();

    const int failuresBefore = failures;
    const QDeadlineTimer deadline(30000);
    while (AudioClipPlayer::isPlaying() && failures == failuresBefore && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        recording.collect();
    }
    const bool stalled = AudioClipPlayer::isPlaying();
    AudioClipPlayer::stop();
    recording.collectFor(500);  // what the sink carried by the end, on its way here
    recording.stop();

    const SoundEnvelope clip = SoundEnvelope::ofClip(QStringLiteral(":/voice/%1.mp3").arg(AudioPlayer::clipForType(secondType)));
    const SoundEnvelope heard = recording.envelope();
    // Only what the sink carried from the second play on belongs to the second clip.
    const int fromPlay = std::clamp(int((playedAt - recording.capturedAtMs(0)) / SoundEnvelope::kWindowMs), 0, heard.size());
    const SoundEnvelope sincePlay = heard.mid(fromPlay);
    const SoundEnvelope::Match match = SoundEnvelope::find(clip, sincePlay);
    const bool cutShort = !stalled && failures == failuresBefore && match.share < 0.9;
    // From the clip's first word where the sink carried it (the first clip's last sound may lie just
    // before) to the last sound at the sink.
    bool underrun = false;
    const int headAt = match.offset + clip.firstVoiced();
    const SoundEnvelope fromHead = sincePlay.mid(std::clamp(headAt - 3, 0, sincePlay.size()));
    if (match.share >= 0.5 && fromHead.firstVoiced() >= 0)
        underrun = fromHead.lastVoiced() - fromHead.firstVoiced() > clip.lastVoiced() - clip.firstVoiced() + 5;
    std::printf("failed %d\nstalled %d\ncut short %d\nunderrun %d\n", failures, stalled ? 1 : 0, cutShort ? 1 : 0,
                underrun ? 1 : 0);
    if (match.share >= 0.5) {
        const qint64 clipStartFrame = qint64(fromPlay + match.offset) * SoundEnvelope::kWindowMs * SinkRecording::kRate / 1000;
        std::printf("first sound %.0f\n", recording.capturedAtMs(clipStartFrame) - playedAt);
    }
    std::fflush(stdout);
    return 0;
}

struct Totals {
    int runs = 0;
    int failed = 0;
    int stalled = 0;
    int cutShort = 0;
    int underruns = 0;
    int broken = 0;  // runs that ended without their counts
    int hung = 0;    // runs killed after the time limit
    int noServer = 0;
    std::vector<double> firstSounds;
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
    const QByteArray errors = run.readAllStandardError();
    // 77: the script found no sound server to start; 3: the run found none.
    if (run.exitStatus() == QProcess::NormalExit && (run.exitCode() == 77 || run.exitCode() == 3)) {
        ++totals.noServer;
        return;
    }
    const auto count = [&output](const char* name) {
        const auto match = QRegularExpression(QStringLiteral("^%1 (-?\\d+)$").arg(QLatin1String(name)),
                                              QRegularExpression::MultilineOption).match(output);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    const int failed = count("failed");
    const int stalled = count("stalled");
    const int cutShort = count("cut short");
    const int underrun = count("underrun");
    const auto firstSound = QRegularExpression(QStringLiteral("^first sound (-?\\d+)$"), QRegularExpression::MultilineOption)
                                .match(output);
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0 || failed < 0 || stalled < 0 || cutShort < 0
        || underrun < 0) {
        ++totals.broken;
        std::fprintf(stderr, "a run broke (%s, exit %d): %s\n", qPrintable(run.arguments().join(u' ')),
                     run.exitCode(), errors.constData());
        return;
    }
    totals.failed += failed;
    totals.stalled += stalled;
    totals.cutShort += cutShort;
    totals.underruns += underrun;
    if (firstSound.hasMatch())
        totals.firstSounds.push_back(firstSound.captured(1).toDouble());
}

// A clip type that plays something (18 is the silent one).
int randomClipType(QRandomGenerator& random)
{
    const int type = int(random.bounded(26));
    return type >= 18 ? type + 1 : type;
}

// A run whose time is up goes with its sound server: all of them are in its own process group.
void killRun(QProcess& process)
{
    if (process.processId() > 0)
        ::kill(-pid_t(process.processId()), SIGKILL);
    process.waitForFinished();
}

int runAll(int runs, int atOnce)
{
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
            run.process.setChildProcessModifier([] { ::setpgid(0, 0); });
            run.process.start(QStringLiteral(SHEBAO_WITH_SOUND_SERVER),
                              {QCoreApplication::applicationFilePath(), QStringLiteral("--pair"),
                               QString::number(randomClipType(random)), QString::number(randomClipType(random)),
                               QString::number(random.bounded(401))});
            ++started;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (auto it = running.begin(); it != running.end();) {
            QProcess& process = it->process;
            if (process.state() != QProcess::NotRunning && it->clock.hasExpired(kRunTimeLimitMs)) {
                killRun(process);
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
    if (totals.noServer == totals.runs) {
        std::printf("voice clips: no sound server could start here; 0 plays\n");
        return 0;
    }
    std::printf("voice clips: %d runs, %d at a time, %d plays in %.0f s: %d failed, %d stalled, %d cut short, "
                "%d underruns, %d runs broken, %d hung, %d without a sound server",
                totals.runs, atOnce, 2 * totals.runs, clock.elapsed() / 1000.0, totals.failed, totals.stalled,
                totals.cutShort, totals.underruns, totals.broken, totals.hung, totals.noServer);
    if (!totals.firstSounds.empty())
        std::printf("; first sound %.0f ms after the play (median), %.0f ms at worst",
                    medianOf(totals.firstSounds), *std::max_element(totals.firstSounds.cbegin(), totals.firstSounds.cend()));
    std::printf("\n");
    return totals.broken > 0 ? 1 : 0;
}

int runPair(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    return playPair(arguments.at(2).toInt(), arguments.at(3).toInt(), arguments.at(4).toInt());
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 5 && std::strcmp(argv[1], "--pair") == 0)
        endProcess(runPair(argc, argv));
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool isShort = benchShortMode();
    const int runs = arguments.size() > 1 ? arguments.at(1).toInt() : (isShort ? 8 : 100);
    const int atOnce = arguments.size() > 2 ? arguments.at(2).toInt() : (isShort ? 4 : 8);
    return runAll(qMax(1, runs), qMax(1, atOnce));
}
