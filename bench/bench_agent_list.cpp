// The agent reporting list with 10,000 persons against the same list with 10: opening it (the
// load and the first rows on screen), a search by name and scrolling, each printed as the ratio
// of the long list to the short one. Within each opening the client's own work is timed too: from
// the moment the first tab's answer has arrived to the end of the first frame that shows its rows.
// The local service runs in a thread of its own, as a remote service would on its own machine, so
// its handling and its writing of the answer overlap the client's work instead of adding to it.
#include "DevService.h"
#include "app/AppConfig.h"
#include "business/reporting/DbrReportingViewController.h"
#include "platform/AudioClipPlayer.h"
#include "platform/NavigationController.h"
#include "platform/Surface.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "service/GetApiHelper.h"
#include "service/HttpService.h"

#include "BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollBar>
#include <QThread>
#include <cstdio>
#include <future>

namespace {

const QString listPath = QStringLiteral("/dbUserInfo/getMyDbUserList");
const QStringList familyNames{"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
const QStringList givenNames{"桂兰", "建华", "玉梅", "国强", "秀英", "志刚", "淑珍", "海燕"};
const int rounds = benchRounds(15);
// Marks the answer of the first tab's whole list, so the client's side can tell its reply apart.
const QByteArray firstTabHeader = "X-Bench-List";

// The persons of a list: a tenth of them share the family name searched for.
QJsonArray personsList(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{{"id", i + 1},
                                {"idNumber", QStringLiteral("3701021950%1").arg(i, 8, 10, QLatin1Char('0'))},
                                {"userName", familyNames.at(i % familyNames.size()) + givenNames.at(i % givenNames.size())},
                                {"status", "代办"}});
    }
    return list;
}

// Answers the list's requests as the service would for an agent with that many pending persons:
// the pending tab holds them all, a search filters them by name.
class ScriptedAgent : public QObject {
public:
    ScriptedAgent(DevService& service, int count)
        : m_service(service)
        , m_all(personsList(count))
    {
        connect(&service, &DevService::requestReceived, this, [this](const QString& path) {
            if (path != listPath)
                return;
            const RecordedRequest request = m_service.lastRequest(listPath);
            m_service.clearRequests();
            const QString status = request.json.value(QStringLiteral("status")).toString();
            const QString name = request.json.value(QStringLiteral("userName")).toString();
            m_service.enqueue(listPath, answer(status, name));
        });
    }

private:
    // Built once per question, so the timings measure the client rather than the stand-in.
    ScriptedAnswer answer(const QString& status, const QString& name)
    {
        const QString key = status + QLatin1Char('/') + name;
        if (!m_answers.contains(key)) {
            QJsonArray persons;
            if (status == QStringLiteral("代办")) {
                for (const QJsonValue& person : std::as_const(m_all)) {
                    if (person.toObject().value(QStringLiteral("userName")).toString().contains(name))
                        persons.append(person);
                }
            }
            ScriptedAnswer scripted = ScriptedAnswer::result("0", QString(), persons);
            if (status == QStringLiteral("代办") && name.isEmpty())
                scripted.headers.append({firstTabHeader, "first-tab"});
            m_answers.insert(key, scripted);
        }
        return m_answers.value(key);
    }

    DevService& m_service;
    QJsonArray m_all;
    QHash<QString, ScriptedAnswer> m_answers;
};

// The local service with the agent's scripting, on a thread of its own. Both are made, used and
// destroyed in that thread; the app's side learns only where the service listens.
class AgentServiceThread : public QThread {
public:
    explicit AgentServiceThread(int count)
        : m_count(count)
    {
    }

    ~AgentServiceThread() override
    {
        quit();
        wait();
    }

    // Starts the thread and waits until its service listens: the service's API base, or an empty
    // text when it could not listen.
    QString startService()
    {
        std::future<QString> apiBase = m_apiBase.get_future();
        start();
        return apiBase.get();
    }

protected:
    void run() override
    {
        DevService service;
        const bool listening = service.listen();
        // Made here, so that it answers each request in the service's thread before the answer is due.
        ScriptedAgent agent(service, m_count);
        m_apiBase.set_value(listening ? service.apiBase() : QString());
        exec();
    }

private:
    const int m_count;
    std::promise<QString> m_apiBase;
};

// A step that fails ends the run at once and says which: timing rounds that only wait out their
// time measure nothing.
void require(bool done, const char* step)
{
    if (!done) {
        std::fprintf(stderr, "bench_agent_list: %s\n", step);
        std::exit(1);
    }
}

void waitUntil(const std::function<bool()>& done, const char* step)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        require(timer.elapsed() <= 20000, step);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// One opening on one clock: when the first tab's answer has arrived at the client (its reply has
// finished and none of its bytes is read yet) and when the first frame with the list's rows is
// drawn. The frame is the window's update: the watch draws it itself, so that its end is on the clock.
class OpeningWatch : public QObject {
public:
    explicit OpeningWatch(QWidget* window)
    {
        auto* manager = HttpService::sharedService()->findChild<QNetworkAccessManager*>();
        require(manager != nullptr, "the transport has no network access manager");
        // The manager hears of a finished reply before the reply's own handlers read it.
        connect(manager, &QNetworkAccessManager::finished, this, [this](QNetworkReply* reply) {
            if (!m_rowsShown || m_arrived >= 0 || !reply->hasRawHeader(firstTabHeader))
                return;
            m_arrived = m_clock.nsecsElapsed();
            require(reply->bytesAvailable() > 0, "the first tab's answer was read before its arrival was noted");
        });
        window->installEventFilter(this);
    }

    // Starts the clock for an opening whose rows are on screen once rowsShown says so.
    void start(std::function<bool()> rowsShown)
    {
        m_rowsShown = std::move(rowsShown);
        m_arrived = -1;
        m_painted = -1;
        m_clock.start();
    }

    bool painted() const { return m_painted >= 0; }
    double paintedMicroseconds() const { return double(m_painted) / 1000.0; }
    double clientMicroseconds() const { return double(m_painted - m_arrived) / 1000.0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest || m_inFrame || !m_rowsShown || m_painted >= 0 || !m_rowsShown())
            return false;
        require(m_arrived >= 0, "the list showed its rows before their answer arrived");
        m_inFrame = true;
        QCoreApplication::sendEvent(watched, event);
        m_inFrame = false;
        m_painted = m_clock.nsecsElapsed();
        return true;  // drawn already
    }

private:
    QElapsedTimer m_clock;
    std::function<bool()> m_rowsShown;
    qint64 m_arrived = -1;
    qint64 m_painted = -1;
    bool m_inFrame = false;
};

struct Timings {
    double open = 0;
    double client = 0;  // from the first tab's answer arriving to the first frame with its rows
    double answer = 0;  // the service, the transfer and the parse of the first tab's answer
    double parse = 0;   // the parse alone
    double search = 0;
    double searchAnswer = 0;  // the service, the transfer and the parse of a search's answer
    double scroll = 0;
};

// Scrolled over the same distances in both lists: the short list must be able to scroll too,
// or the long one would be timed moving rows against the short one repainting a still list.
constexpr int scrollReach = 160;
constexpr int scrollWindowHeight = 460;

Timings measure(int count)
{
    AgentServiceThread service(count);
    const QString apiBase = service.startService();
    require(!apiBase.isEmpty(), "the service could not listen");
    AppConfig::instance().setApiBase(apiBase);
    const int matches = (count + familyNames.size() - 1) / familyNames.size();

    Timings timings;
    // The list starts its requests only inside the window surface, so the navigation is its root,
    // as in the app.
    Surface surface(QSize(375, 667));
    auto* navigation = new NavigationController(new ViewController);
    surface.setRootViewController(navigation);
    surface.show();
    QPointer<DbrReportingViewController> list;

    // The answer without the list: what the service, the loopback and the parse cost by themselves.
    QObject context;
    timings.answer = medianMicroseconds(rounds, [&] {
        bool answered = false;
        GetApiHelper::getMyDbUserListWithTyep(QStringLiteral("1"), QStringLiteral("代办"), QStringLiteral("0"), &context,
            [&](const QJsonValue& answer, const std::optional<NetError>& error) {
                answered = true;
                require(!error && answer.toObject().value(QStringLiteral("data")).toArray().size() == count,
                        "the service did not answer with the whole list");
            });
        waitUntil([&] { return answered; }, "the service did not answer the list");
    });
    timings.searchAnswer = medianMicroseconds(rounds, [&] {
        bool answered = false;
        GetApiHelper::searchUserWithTyep(QStringLiteral("1"), QStringLiteral("代办"), familyNames.first(), QStringLiteral("0"),
            &context, [&](const QJsonValue& answer, const std::optional<NetError>& error) {
                answered = true;
                require(!error && answer.toObject().value(QStringLiteral("data")).toArray().size() == matches,
                        "the service did not answer with the persons searched for");
            });
        waitUntil([&] { return answered; }, "the service did not answer the search");
    });
    const QByteArray body = ScriptedAnswer::result("0", QString(), personsList(count)).body;
    timings.parse = medianMicroseconds(rounds, [&] {
        require(QJsonDocument::fromJson(body).isObject(), "the answer did not parse");
    });

    OpeningWatch watch(&surface);
    std::vector<double> opens;
    std::vector<double> clients;
    for (int round = 0; round < rounds; ++round) {
        // The last round's list goes before the clock starts: its teardown is not the opening.
        if (list) {
            navigation->popViewController(false);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        watch.start([&] {
            return list && list->dataArray().size() == count && !list->tableView()->visibleCells().isEmpty();
        });
        list = new DbrReportingViewController;
        list->setType(QStringLiteral("0"));
        navigation->pushViewController(list, false);
        waitUntil([&] { return watch.painted(); }, "the list did not show its persons");
        opens.push_back(watch.paintedMicroseconds());
        clients.push_back(watch.clientMicroseconds());
    }
    timings.open = medianOf(opens);
    timings.client = medianOf(clients);

    // Two names with as many persons each, in turns, so every round waits for its own answer.
    int searches = 0;
    timings.search = medianMicroseconds(rounds, [&] {
        const QString name = familyNames.at(searches++ % 2);
        // As a typed character: the field's text changes and the list searches.
        list->searchTextField()->setText(name);
        list->textFieldEditChanged(list->searchTextField());
        waitUntil(
            [&] {
                const QList<AgentUserModel>& shown = list->dataArray();
                return shown.size() == matches && shown.first().userName().startsWith(name);
            },
            "the list did not show the persons searched for");
        list->tableView()->repaint();
    });

    // The whole list again (an empty search), in a window short enough for ten rows to scroll.
    list->searchTextField()->setText(QString());
    list->textFieldEditChanged(list->searchTextField());
    waitUntil([&] { return list->dataArray().size() == count; }, "an empty search did not show all persons");
    surface.setFixedSize(375, scrollWindowHeight);
    QCoreApplication::processEvents();
    QScrollBar* bar = list->tableView()->verticalScrollBar();
    require(bar->maximum() >= scrollReach, "the list cannot scroll far enough");
    timings.scroll = medianMicroseconds(rounds, [&] {
        for (int step = 0; step <= 40; ++step) {
            bar->setValue(step % 2 ? 0 : step * scrollReach / 40);
            list->tableView()->repaint();
        }
    });
    return timings;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("shebao.*=false"));
    AudioClipPlayer::setRecorder([](const AudioClipPlayer::Event&) {});

    // A warm-up, so neither size pays for the first load of fonts and images.
    measure(10);
    const Timings small = measure(10);
    const Timings large = measure(10000);
    std::printf("agent list, 10,000 persons against 10 (median of %d rounds)\n", rounds);
    std::printf("open:   %.2fx  (%.0f us against %.0f us)\n", large.open / small.open, large.open, small.open);
    // Timed in the same rounds as the opening: the client's work once the answer is in.
    std::printf("  from the answer's arrival to the first rows painted: %.2fx  (%.0f us against %.0f us)\n",
                large.client / small.client, large.client, small.client);
    // Timed apart, without the list: the service, the loopback and the parse.
    std::printf("  answer alone:  %.0f us against %.0f us (of which parse %.0f us against %.0f us)\n", large.answer,
                small.answer, large.parse, small.parse);
    std::printf("search: %.2fx  (%.0f us against %.0f us)\n", large.search / small.search, large.search, small.search);
    // Timed apart, without the list; the search is not split further, as a difference of two
    // medians from other rounds is no measure of the list's own part.
    std::printf("  answer alone:  %.0f us against %.0f us\n", large.searchAnswer, small.searchAnswer);
    std::printf("scroll: %.2fx  (%.0f us against %.0f us)\n", large.scroll / small.scroll, large.scroll, small.scroll);
    return 0;
}
