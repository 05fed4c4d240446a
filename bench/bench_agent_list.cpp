// The agent reporting list with 10,000 persons against the same list with 10: opening it (the
// load and the first rows on screen), a search by name and scrolling, each printed as the ratio
// of the long list to the short one. With cell reuse and linear mapping the long list must open
// and search within twice the time of the short one.
#include "DevService.h"
#include "app/AppConfig.h"
#include "business/reporting/DbrReportingViewController.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "service/GetApiHelper.h"

#include "BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QScrollBar>
#include <cstdio>

namespace {

const QString listPath = QStringLiteral("/dbUserInfo/getMyDbUserList");
const QStringList familyNames{"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
const QStringList givenNames{"桂兰", "建华", "玉梅", "国强", "秀英", "志刚", "淑珍", "海燕"};
constexpr int rounds = 15;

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
            m_answers.insert(key, ScriptedAnswer::result("0", QString(), persons));
        }
        return m_answers.value(key);
    }

    DevService& m_service;
    QJsonArray m_all;
    QHash<QString, ScriptedAnswer> m_answers;
};

bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Timings {
    double open = 0;
    double answer = 0;  // the service, the transfer and the parse of the first tab's answer
    double parse = 0;   // the parse alone
    double search = 0;
    double searchAnswer = 0;  // the service, the transfer and the parse of a search's answer
    double scroll = 0;
    bool ok = true;
};

// Scrolled over the same distances in both lists: the short list must be able to scroll too,
// or the long one would be timed moving rows against the short one repainting a still list.
constexpr int scrollReach = 160;
constexpr int scrollWindowHeight = 460;

Timings measure(int count)
{
    DevService service;
    service.listen();
    AppConfig::instance().setApiBase(service.apiBase());
    ScriptedAgent agent(service, count);
    const int matches = (count + familyNames.size() - 1) / familyNames.size();

    Timings timings;
    auto* root = new ViewController;
    NavigationController navigation(root);
    navigation.view()->resize(375, 667);
    navigation.view()->show();
    QPointer<DbrReportingViewController> list;

    // The answer without the list: what the service, the loopback and the parse cost by themselves.
    QObject context;
    timings.answer = medianMicroseconds(rounds, [&] {
        bool answered = false;
        GetApiHelper::getMyDbUserListWithTyep(QStringLiteral("1"), QStringLiteral("代办"), QStringLiteral("0"), &context,
            [&](const QJsonValue& answer, const std::optional<NetError>& error) {
                answered = true;
                timings.ok &= !error && answer.toObject().value(QStringLiteral("data")).toArray().size() == count;
            });
        timings.ok &= waitUntil([&] { return answered; });
    });
    timings.searchAnswer = medianMicroseconds(rounds, [&] {
        bool answered = false;
        GetApiHelper::searchUserWithTyep(QStringLiteral("1"), QStringLiteral("代办"), familyNames.first(), QStringLiteral("0"),
            &context, [&](const QJsonValue& answer, const std::optional<NetError>& error) {
                answered = true;
                timings.ok &= !error && answer.toObject().value(QStringLiteral("data")).toArray().size() == matches;
            });
        timings.ok &= waitUntil([&] { return answered; });
    });
    const QByteArray body = ScriptedAnswer::result("0", QString(), personsList(count)).body;
    timings.parse = medianMicroseconds(rounds, [&] { timings.ok &= QJsonDocument::fromJson(body).isObject(); });

    timings.open = medianMicroseconds(rounds,
        [&] {
            // The last round's list goes before the clock starts: its teardown is not the opening.
            if (list) {
                navigation.popViewController(false);
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        },
        [&] {
            list = new DbrReportingViewController;
            list->setType(QStringLiteral("0"));
            navigation.pushViewController(list, false);
            timings.ok &= waitUntil([&] { return list->dataArray().size() == count; });
            list->tableView()->repaint();
        });

    // Two names with as many persons each, in turns, so every round waits for its own answer.
    int searches = 0;
    timings.search = medianMicroseconds(rounds, [&] {
        const QString name = familyNames.at(searches++ % 2);
        // As a typed character: the field's text changes and the list searches.
        list->searchTextField()->setText(name);
        list->textFieldEditChanged(list->searchTextField());
        timings.ok &= waitUntil([&] {
            const QList<AgentUserModel>& shown = list->dataArray();
            return shown.size() == matches && shown.first().userName().startsWith(name);
        });
        list->tableView()->repaint();
    });

    // The whole list again (an empty search), in a window short enough for ten rows to scroll.
    list->searchTextField()->setText(QString());
    list->textFieldEditChanged(list->searchTextField());
    timings.ok &= waitUntil([&] { return list->dataArray().size() == count; });
    navigation.view()->resize(375, scrollWindowHeight);
    QCoreApplication::processEvents();
    QScrollBar* bar = list->tableView()->verticalScrollBar();
    timings.ok &= bar->maximum() >= scrollReach;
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

    // A warm-up, so neither size pays for the first load of fonts and images.
    measure(10);
    const Timings small = measure(10);
    const Timings large = measure(10000);
    if (!small.ok || !large.ok) {
        std::fprintf(stderr, "the list did not show its persons\n");
        return 1;
    }
    std::printf("agent list, 10,000 persons against 10 (median of %d rounds)\n", rounds);
    std::printf("open:   %.2fx  (%.0f us against %.0f us)\n", large.open / small.open, large.open, small.open);
    // The opening split: the answer (service, loopback, parse) and what the list itself does.
    std::printf("  answer:  %.0f us against %.0f us (of which parse %.0f us against %.0f us)\n", large.answer,
                small.answer, large.parse, small.parse);
    const double largeClient = std::max(0.0, large.open - large.answer);
    const double smallClient = std::max(0.0, small.open - small.answer);
    std::printf("  list:    %.0f us against %.0f us (%.2fx)\n", largeClient, smallClient, largeClient / smallClient);
    std::printf("search: %.2fx  (%.0f us against %.0f us)\n", large.search / small.search, large.search, small.search);
    std::printf("  answer:  %.0f us against %.0f us\n", large.searchAnswer, small.searchAnswer);
    const double largeSearchClient = std::max(0.0, large.search - large.searchAnswer);
    const double smallSearchClient = std::max(0.0, small.search - small.searchAnswer);
    std::printf("  list:    %.0f us against %.0f us (%.2fx)\n", largeSearchClient, smallSearchClient,
                largeSearchClient / smallSearchClient);
    std::printf("scroll: %.2fx  (%.0f us against %.0f us)\n", large.scroll / small.scroll, large.scroll, small.scroll);
    const bool within = large.open <= 2 * small.open && large.search <= 2 * small.search;
    std::printf("%s\n", within ? "open and search within 2x" : "open or search NOT within 2x");
    return within ? 0 : 2;
}
