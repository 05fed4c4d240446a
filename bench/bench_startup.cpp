// Start-up cost of the app against a bare Qt Widgets window with one CJK label, both started as
// child processes in the same run: peak resident memory a few seconds after start (the idle peak)
// and the time from launch to the first painted frame, printed as ratios. The app starts as on a
// new device (the welcome pages) with a home of its own and no service to talk to.
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int settleMs = 4000;
// Qt logs this line when a top-level window's first frame goes to the screen.
const QByteArray firstFrameMarker = "qt.widgets.painting: Flushing ";

struct Sample {
    double peakMiB = 0;
    double firstFrameMs = 0;
};

std::optional<double> peakResidentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return std::nullopt;
}

std::optional<Sample> measure(const QString& program)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QString::fromLatin1(name), folder);
    }
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting.info=true"));
    // Nothing listens there: the app's requests fail at once instead of reaching a real service.
    environment.insert(QStringLiteral("SHEBAO_API_BASE"), QStringLiteral("http://127.0.0.1:9/api"));
    environment.insert(QStringLiteral("SHEBAO_IMAGE_ENDPOINT"), QStringLiteral("http://127.0.0.1:9/api/images"));
    environment.insert(QStringLiteral("SHEBAO_LOOKUP_URL"), QStringLiteral("http://127.0.0.1:9/lookup"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    child.start(program, {});
    if (!child.waitForStarted(10000)) {
        std::fprintf(stderr, "bench_startup: cannot start %s\n", qPrintable(program));
        return std::nullopt;
    }

    Sample sample;
    QByteArray log;
    while (sample.firstFrameMs == 0 && clock.elapsed() < settleMs && child.state() == QProcess::Running) {
        child.waitForReadyRead(20);
        log += child.readAllStandardError();
        if (log.contains(firstFrameMarker))
            sample.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
    }
    while (clock.elapsed() < settleMs && child.state() == QProcess::Running) {
        child.waitForReadyRead(50);
        child.readAllStandardError();  // keeps the pipe drained
    }
    const std::optional<double> peak = peakResidentMiB(child.processId());
    child.kill();
    child.waitForFinished(5000);
    if (!peak || sample.firstFrameMs == 0) {
        std::fprintf(stderr, "bench_startup: %s showed no frame or ended early\n", qPrintable(program));
        return std::nullopt;
    }
    sample.peakMiB = *peak;
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QString app = QStringLiteral(SHEBAO_APP_PATH);
    const QString bare = QStringLiteral(SHEBAO_BARE_WINDOW_PATH);
    const int rounds = benchRounds(3);

    std::vector<double> appPeak, barePeak, appFrame, bareFrame;
    for (int round = 0; round < rounds; ++round) {
        // Alternated, so that a busy moment of the machine weighs on both.
        const std::optional<Sample> a = measure(app);
        const std::optional<Sample> b = measure(bare);
        if (!a || !b)
            return 1;
        appPeak.push_back(a->peakMiB);
        barePeak.push_back(b->peakMiB);
        appFrame.push_back(a->firstFrameMs);
        bareFrame.push_back(b->firstFrameMs);
    }

    const double peakRatio = median(appPeak) / median(barePeak);
    const double frameRatio = median(appFrame) / median(bareFrame);
    std::printf("startup (median of %d runs, platform %s)\n", rounds,
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))));
    std::printf("  idle peak memory after %d s: app %.1f MiB, bare window %.1f MiB, ratio %.2fx (goal <= 1.30x)\n",
                settleMs / 1000, median(appPeak), median(barePeak), peakRatio);
    std::printf("  first painted frame: app %.0f ms, bare window %.0f ms, ratio %.2fx\n", median(appFrame),
                median(bareFrame), frameRatio);
    return 0;
}
