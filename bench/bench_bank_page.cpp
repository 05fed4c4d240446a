// What the first bank page costs: the web engine loads only when that page opens, so the app
// pays its time and memory there and not at start-up. Time is measured from the push to the
// engine's request reaching the local service, against a bare Qt window's first painted frame;
// memory is the resident size of the app and the engine's helper processes, against the app
// before the page.
#include "app/AppConfig.h"
#include "business/payment/BankViewController.h"
#include "platform/NavigationController.h"
#include "platform/Surface.h"
#include "platform/WebView.h"

#include "BenchTiming.h"
#include "DevService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <cstdio>

namespace {

const QString payPath = QStringLiteral("/userPayPension/payPension");

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The process and every process below it.
qint64 treeResidentKiB(qint64 pid)
{
    qint64 total = residentKiB(pid);
    const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : children.readAll().split(' ')) {
            if (!child.trimmed().isEmpty())
                total += treeResidentKiB(child.trimmed().toLongLong());
        }
    }
    return total;
}

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void idle(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}

// Notes the first paint of the widget it watches.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// A bare top-level window from show() to its first painted frame.
double bareWindowMilliseconds()
{
    QWidget window;
    window.resize(375, 667);
    PaintWatch watch;
    window.installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    window.show();
    waitFor([&watch] { return watch.painted; }, 10000);
    return double(timer.nsecsElapsed()) / 1e6;
}

double pushMilliseconds(NavigationController* navigation, ViewController* screen, const std::function<bool()>& shown)
{
    QElapsedTimer timer;
    timer.start();
    navigation->pushViewController(screen, false);
    waitFor(shown, 60000);
    return double(timer.nsecsElapsed()) / 1e6;
}

BankEntity payment()
{
    BankEntity entity;
    entity.setPayType(QStringLiteral("300元"));
    entity.setYears(QStringLiteral("%1年").arg(QDate::currentDate().year()));
    return entity;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    DevService service;
    if (!service.listen()) {
        std::fprintf(stderr, "bench_bank_page: the local service could not start\n");
        return 1;
    }
    AppConfig::instance().setApiBase(service.apiBase());

    Surface surface;
    auto* navigation = new NavigationController(new ViewController);
    surface.setRootViewController(navigation);
    surface.show();
    idle(300);

    const double plain = medianMicroseconds(benchRounds(5), [] { bareWindowMilliseconds(); }) / 1000.0;
    idle(500);
    const qint64 before = treeResidentKiB(QCoreApplication::applicationPid());

    const auto requested = [&](int count) { return [&service, count] { return service.requestCount(payPath) >= count; }; };
    const double first = pushMilliseconds(navigation, new BankViewController(payment()), requested(1));
    idle(2000);
    const qint64 withPage = treeResidentKiB(QCoreApplication::applicationPid());
    navigation->popViewController(false);
    idle(200);
    const double second = pushMilliseconds(navigation, new BankViewController(payment()), requested(2));

    if (!WebView::engineLoaded() || service.requestCount(payPath) < 2) {
        std::fprintf(stderr, "bench_bank_page: the web engine did not load the page here\n");
        return 1;
    }
    std::printf("bare window first frame:  %8.1f ms\n", plain);
    std::printf("first bank page:          %8.1f ms  (%.1fx a bare window)\n", first, first / plain);
    std::printf("second bank page:         %8.1f ms  (%.1fx a bare window)\n", second, second / plain);
    std::printf("memory before the page:   %8.1f MiB (app and helper processes)\n", before / 1024.0);
    std::printf("memory with the page:     %8.1f MiB (%.2fx before)\n", withPage / 1024.0, double(withPage) / before);
    return 0;
}
