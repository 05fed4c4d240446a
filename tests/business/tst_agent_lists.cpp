/*
 * Exercises the agent's reporting and payment lists, made by ScreenFactory and pushed on a fresh
 * harness logged in as an agent, against a local service whose answers tests set per path or queue
 * per request. open() clears recorded requests and waits until every tab's list request is
 * answered, so each test starts from a loaded list: openReporting expects four tabs and
 * openPayment two. Tests then drive tabs, searches, swipe-to-delete, row taps and bar buttons.
 * They check shown versus stored rows, empty-state texts, progress texts, the requests sent and
 * which screen ends on top, with pushedAfter and openedPayment reading the resulting screen.
 * Several tests bound the display of huge service strings to 200 characters plus an ellipsis.
 */
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "business/enrolment/InsuranceToldViewController.h"
#include "business/enrolment/NewInsuranceViewController.h"
#include "business/reporting/AddDbUserViewController.h"
#include "business/reporting/DbrReportingViewController.h"
#include "business/reporting/ReivcTableViewCell.h"
#include "business/reporting/ResidentsEndowmentInsuranceViewController.h"
#include "business/payment/PaymentOperationViewController.h"
#include "certification/CertificationImageViewController.h"
#include "certification/CertificationResultsViewController.h"
#include "common/MySelectPickerView.h"
#include "platform/AlertView.h"
#include "platform/Label.h"
#include "platform/ImagePicker.h"
#include "platform/NavigationController.h"
#include "platform/PickerWheel.h"
#include "platform/ProgressHud.h"
#include "platform/TableView.h"
#include "support/AppHarness.h"

#include <QAbstractButton>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QApplication>
#include <QTest>
#include <memory>

namespace {

// Paths of the local service: the per-tab list, deletion, the two steps of the payment road, and
// the user's image state, which the reporting list's second bar button asks for.
const QString listPath = QStringLiteral("/dbUserInfo/getMyDbUserList");
const QString deletePath = QStringLiteral("/dbUserInfo/deleteDbUser");
const QString verifyPath = QStringLiteral("/userPayPension/verifyPay");
const QString gradePath = QStringLiteral("/userPayPension/getPayCateGory");
const QString statePath = QStringLiteral("/userImage/getUserImage");

// The demo agent's residents' pension reporting list, by tab.
const QMap<int, int> demoCounts{{100, 4}, {101, 3}, {102, 3}, {103, 2}};

// Scripts a successful list answer with one row per pair. Each row's idNumber is a fixed prefix
// plus the id padded to two digits, so {5, "王五"} gets an idNumber ending in "05" and 5 as its id.
ScriptedAnswer persons(std::initializer_list<std::pair<int, const char*>> people)
{
    QJsonArray list;
    for (const auto& [id, name] : people) {
        list.append(QJsonObject{{"id", id},
                                {"idNumber", QStringLiteral("3701021950010100%1").arg(id, 2, 10, QLatin1Char('0'))},
                                {"userName", QString::fromUtf8(name)}});
    }
    return ScriptedAnswer::result("0", QString(), list);
}

// Same mapping as in the add-person tests. An empty body is served as an empty reply, which
// emptyAndFailedLists and ownReporting expect to be handled like a network failure.
ScriptedAnswer answerFrom(const QByteArray& body)
{
    if (body == "HTTP500")
        return ScriptedAnswer::httpStatus(500);
    if (body == "CLOSED")
        return ScriptedAnswer::droppedConnection();
    return ScriptedAnswer::raw(body, "application/json;charset=UTF-8");
}

// Names in display order, so comparisons also catch reordering.
QStringList names(const QList<AgentUserModel>& list)
{
    QStringList result;
    for (const AgentUserModel& person : list)
        result.append(person.userName());
    return result;
}

// What the payment grade screen was opened with; empty when the screen is another one.
struct OpenedPayment {
    // Every field stays empty when the screen is not the payment grade screen. Amount and years
    // are also empty without pom, and the payer's number is empty without aum.
    QString type;
    QString actualMoney;
    QString years;
    QString payerIdNumber;
    QStringList gradeArray;
};

// qobject_cast gives null for any other screen, which yields a default-constructed result. Each
// access to pom and aum is guarded because either may be null.
OpenedPayment openedPayment(ViewController* screen)
{
    auto* grade = qobject_cast<PaymentOperationViewController*>(screen);
    if (!grade)
        return {};
    const PaymentContext& context = grade->paymentContext();
    return {context.type, context.pom ? context.pom->actualMoney() : QString(),
            context.pom ? context.pom->years() : QString(), context.aum ? context.aum->idNumber() : QString(),
            context.gradeArray};
}

} // namespace

class AgentListsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;

    AppHarness& harness() { return *m_harness; }
    // The AppDelegate whose account infos tests replace to change the logged-in session.
    AppDelegate* app() { return m_harness->app(); }

    // Recorded requests are cleared first, so waitForRequest counts only this screen's list
    // requests; answers is the number of tabs it loads at once. A timeout records a failure
    // through qFail, and the returned pointer is null when the screen is not a T.
    template<class T>
    T* open(ViewController* screen, int answers)
    {
        harness().service().clearRequests();
        harness().push(screen);
        // Every tab's answer has arrived and been shown.
        if (!harness().waitForRequest(listPath, answers) || !harness().waitForIdle())
            QTest::qFail("the list's requests were not all answered", __FILE__, __LINE__);
        return qobject_cast<T*>(screen);
    }

    DbrReportingViewController* openReporting(const QString& type = QStringLiteral("0"))
    {
        // Reporting lists load four tabs, 100 to 103.
        return open<DbrReportingViewController>(ScreenFactory::agentReportingList(type), 4);
    }

    ResidentsEndowmentInsuranceViewController* openPayment(const QString& type)
    {
        // Payment lists load two tabs, 100 and 101.
        return open<ResidentsEndowmentInsuranceViewController>(ScreenFactory::agentPaymentList(type), 2);
    }

    // Committing text triggers a search request for the current tab. The text is added to what the
    // field holds: latestSearchWins commits 王 and then 二 and expects the request to carry 王二.
    void search(AgentListController* list, const QString& text)
    {
        AppHarness::commitText(list->searchTextField(), text);
    }

    // A tap on the tab, after a tap that closes the keyboard if it is up.
    void switchTo(AgentListController* list, int tag)
    {
        list->tapAction();
        AppHarness::clickWidget(list->tabButton(tag));
    }

    // The screen on top of the list once every answer has been handled; null when it is the list.
    ViewController* pushedAfter(AgentListController* list)
    {
        // Also returns null when the harness never becomes idle, so a QTRY_VERIFY around it keeps
        // polling until the answers are handled.
        if (!harness().waitForIdle())
            return nullptr;
        ViewController* top = harness().topScreen();
        return top == list ? nullptr : top;
    }

private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        harness().logIn(DemoPerson::Role::Agent);
        ProgressHud::resetHistory();
    }

    void cleanup()
    {
        // The image picker's test answer is cleared before the harness goes, so an answer set by
        // one test cannot reach the next.
        ImagePicker::resetTestHooks();
        m_harness.reset();
        ProgressHud::resetHistory();
    }

    void titleFits_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::newRow("residents") << "0" << "养老保险待遇审报";
        QTest::newRow("flexible employment") << "1" << "灵活就业保险待遇审报";
    }

    // On a screen 375 points wide the whole title shows beside the bar's two buttons.
    void titleFits()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);

        // The title view must hold a label named titleLabel with the expected text. textFits()
        // must hold, and on failure the message gives the text's advance and the label's width.
        auto* list = openReporting(type);
        QVERIFY(list);
        QWidget* titleView = list->navigationItem()->titleView();
        QVERIFY(titleView);
        auto* label = titleView->findChild<Label*>(QStringLiteral("titleLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), title);
        QVERIFY2(label->textFits(), qPrintable(QStringLiteral("%1 points of text in a label %2 wide")
                                                   .arg(label->fontMetrics().horizontalAdvance(title))
                                                   .arg(label->width())));
        const QWidget* buttons = list->navigationItem()->rightItem();
        QVERIFY(buttons);
        // The title must end strictly left of the right-hand buttons.
        QVERIFY(titleView->geometry().right() < buttons->geometry().left());
    }

    void loadsEveryTabAndShowsTheFirst()
    {
        auto* list = openReporting();
        QVERIFY(harness().waitForHud(QStringLiteral("请求数据中，请等待！"), 0));
        QStringList statuses;
        // One request per tab in tab order, each with its own status; type is "1" and
        // insuranceType is "0" for the default list.
        for (const RecordedRequest& request : harness().service().requests(listPath)) {
            statuses.append(request.json.value(QStringLiteral("status")).toString());
            QCOMPARE(request.json.value(QStringLiteral("type")).toString(), QStringLiteral("1"));
            QCOMPARE(request.json.value(QStringLiteral("insuranceType")).toString(), QStringLiteral("0"));
        }
        QCOMPARE(statuses, (QStringList{"代办", "待审", "通过", "未通过"}));
        // Tab 100 is shown first with its four rows and isDsb() set. The search field is not
        // focused and the no-data picture is hidden.
        QCOMPARE(list->tag(), 100);
        QVERIFY(list->isDsb());
        QVERIFY(!list->searchTextField()->hasFocus());
        QCOMPARE(list->dataArray().size(), 4);
        QVERIFY(list->noDataImageView()->isHidden());
        // Once the harness clock moves by 1000, the progress display must be gone.
        harness().advance(1000);
        QVERIFY(!ProgressHud::isVisible());

        // Rows alternate in colour, also for cells reused after scrolling.
        TableView* table = list->tableView();
        // For the first two rows, cellTag is row % 2, and the pixel 5 in from the right and 5 down
        // is white for row 0 and 0xE1EBF0 for row 1.
        for (int row = 0; row < 2; ++row) {
            auto* cell = qobject_cast<ReivcTableViewCell*>(table->cellForRow({0, row}));
            cell->layoutIfNeeded();
            QCOMPARE(cell->cellTag(), row % 2);
            QCOMPARE(cell->nameLabel()->text(), list->dataArray().at(row).userName());
            QCOMPARE(cell->cardLabel()->text(), list->dataArray().at(row).idNumber());
            const QImage drawn = cell->grab().toImage();
            QCOMPARE(QColor(drawn.pixel(drawn.width() - 5, 5)), row % 2 ? QColor(QRgb(0xE1EBF0)) : QColor(Qt::white));
        }
    }

    // Each tab tag with the sound clip it plays. Tag 100 is the tab already shown, so tapping it
    // again must still switch the rows and play a clip.
    void tabSwitch_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("clip");
        QTest::newRow("审核中") << 101 << "processing";
        QTest::newRow("已通过") << 102 << "passed";
        QTest::newRow("未通过") << 103 << "unpass";
        QTest::newRow("待审报") << 100 << "agency_auth";
    }

    void tabSwitch()
    {
        QFETCH(int, tag);
        QFETCH(QString, clip);
        auto* list = openReporting();
        // The search answer leaves a filtered list on screen; it is the fifth list request after
        // the four of open().
        search(list, QStringLiteral("王"));
        QTRY_COMPARE(harness().service().requestCount(listPath), 5);
        harness().advance(100);
        const int clipsBefore = int(harness().playedClips().size());
        switchTo(list, tag);

        // The tab's whole list, unfiltered, whatever the field holds.
        QCOMPARE(list->tag(), tag);
        QCOMPARE(list->isDsb(), tag == 100);
        // The tab shows its stored list in full (demoCounts) even though the search text stays in
        // the field.
        QCOMPARE(list->dataArray().size(), demoCounts.value(tag));
        QCOMPARE(list->searchTextField()->text(), QStringLiteral("王"));
        // The underline moves under the tapped button, which gets the highlight colour while the
        // other three keep the grey one.
        QCOMPARE(list->lineView()->x(), list->tabButton(tag)->x());
        QVERIFY(list->tabButton(tag)->styleSheet().contains(QStringLiteral("#2B7DDA")));
        for (int other : demoCounts.keys()) {
            if (other != tag)
                QVERIFY(list->tabButton(other)->styleSheet().contains(QStringLiteral("#808A87")));
        }
        // Exactly one clip per switch, and it is the tab's own.
        QCOMPARE(harness().playedClips().size(), clipsBefore + 1);
        QCOMPARE(harness().playedClips().constLast(), clip);
    }

    // What the empty state says, on the first tab and on the other one, after each kind of load.
    void emptyAndFailedLists_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("pictureShown");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("otherText");

        const QString noPending = QStringLiteral("您没有代缴人员，点右上方的“＋”去添加吧！");
        const QString noPaid = QStringLiteral("您的代缴人员中没有已缴费人员！");
        const QString network = QStringLiteral("网络不好，请检查网络！");
        // An empty list and a data value that is not a list both show the picture and the first
        // tab's no-persons text.
        QTest::newRow("no persons") << QByteArray(R"({"resultCode":"0","data":[]})") << true << noPending << noPaid;
        QTest::newRow("data not a list") << QByteArray(R"({"resultCode":0,"data":{"id":1}})") << true << noPending
                                         << noPaid;
        // A refusal hides the picture on the first tab but keeps the no-persons text and shows no
        // error.
        QTest::newRow("refused: silent") << QByteArray(R"({"resultCode":"1","message":"x"})") << false << noPending
                                         << noPaid;
        // Without an answer nobody knows whom the user pays for.
        QTest::newRow("network") << QByteArray("HTTP500") << true << network << network;
        QTest::newRow("closed connection") << QByteArray("CLOSED") << true << network << network;
        // An empty body gets the network text, as a transport failure does.
        QTest::newRow("empty answer") << QByteArray("") << true << network << network;
    }

    void emptyAndFailedLists()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, pictureShown);
        QFETCH(QString, firstText);
        QFETCH(QString, otherText);
        harness().service().setAnswer(listPath, answerFrom(body));
        auto* list = open<ResidentsEndowmentInsuranceViewController>(ScreenFactory::agentPaymentList("0"), 2);
        harness().advance(1000);
        QVERIFY(!ProgressHud::isVisible());
        QVERIFY(list->dataArray().isEmpty());
        // Whatever the failure, no entry in the progress history may be an error; errors appear
        // only as the empty state's text.
        QCOMPARE(!list->noDataImageView()->isHidden(), pictureShown);
        QCOMPARE(list->noDataText(), firstText);
        const auto shown = ProgressHud::history();
        QVERIFY(std::none_of(shown.begin(), shown.end(),
                             [](const auto& entry) { return entry.first == ProgressHud::Style::Error; }));

        // Tab 101 has no rows either and always shows its picture, with its own text or the
        // network text.
        switchTo(list, 101);
        QVERIFY(list->dataArray().isEmpty());
        QVERIFY(!list->noDataImageView()->isHidden());
        QCOMPARE(list->noDataText(), otherText);
    }

    // A row that names no identity number is not a person to pay for: it is not listed, and no
    // request ever goes out for an empty number.
    void rowsWithoutAnIdentityNumberAreLeftOut()
    {
        // Rows with no idNumber, a blank one or a null one are dropped; only the fourth row is
        // listed.
        QJsonArray rows{QJsonObject{{"id", 1}, {"userName", QStringLiteral("无号")}},
                        QJsonObject{{"id", 2}, {"idNumber", "  "}, {"userName", QStringLiteral("空号")}},
                        QJsonObject{{"id", 3}, {"idNumber", QJsonValue::Null}, {"userName", QStringLiteral("空值")}},
                        QJsonObject{{"id", 4}, {"idNumber", "370102195001010004"}, {"userName", QStringLiteral("李四")}}};
        harness().service().setAnswer(listPath, ScriptedAnswer::result("0", QString(), rows));
        // Verification plus an empty grade list is enough for a residents' payment screen to open,
        // so the tap leads to a push and one verification request for the kept row's number.
        harness().service().setAnswer(verifyPath, answerFrom(R"({"resultCode":"0"})"));
        harness().service().setAnswer(gradePath, answerFrom(R"({"resultCode":"0","data":[]})"));
        auto* list = openPayment("0");
        QCOMPARE(names(list->dataArray()), QStringList{QStringLiteral("李四")});
        list->tableView()->selectRow({0, 0});
        QTRY_VERIFY(pushedAfter(list));
        QCOMPARE(harness().service().requestCount(verifyPath), 1);
        QCOMPARE(harness().service().lastRequest(verifyPath).json.value(QStringLiteral("toIdNumber")).toString(),
                 QStringLiteral("370102195001010004"));
    }

    // A name of megabytes shows its start in the row, and the list stays usable.
    void longNamesAreShownBounded()
    {
        // 600,000 repetitions of three characters, 1.8 million in all.
        const QString name = QStringLiteral("王小明").repeated(600000);
        QJsonArray rows{QJsonObject{{"id", 1}, {"idNumber", "370102195001010001"}, {"userName", name}}};
        harness().service().setAnswer(listPath, ScriptedAnswer::result("0", QString(), rows));
        auto* list = openPayment("0");
        auto* cell = qobject_cast<ReivcTableViewCell*>(list->tableView()->cellForRow({0, 0}));
        QVERIFY(cell);
        cell->layoutIfNeeded();
        // The row shows 66 repetitions and two more characters, 200 in all, then an ellipsis,
        // while the number shows in full.
        QCOMPARE(cell->nameLabel()->text(), QStringLiteral("王小明").repeated(66) + QStringLiteral("王小") + QChar(0x2026));
        QCOMPARE(cell->cardLabel()->text(), QStringLiteral("370102195001010001"));
        QVERIFY(!cell->grab().isNull());
    }

    void latestSearchWins()
    {
        auto* list = openReporting();
        DevService& service = harness().service();
        // Queued answers are used by requests in order. The first search's answer is delayed and
        // the second's is not, so the answers arrive in reverse order.
        service.enqueue(listPath, persons({{1, "王一"}}).delayed(300));
        service.enqueue(listPath, persons({{2, "王二"}}));
        search(list, QStringLiteral("王"));
        search(list, QStringLiteral("二"));
        // The later search's answer must be shown and stay shown after the delayed one arrives.
        // The request went out with tab 100's status, and tab 100's stored list keeps its four
        // rows.
        QTRY_COMPARE(names(list->dataArray()), QStringList{QStringLiteral("王二")});
        QCOMPARE(service.lastRequest(listPath).json.value(QStringLiteral("userName")).toString(), QStringLiteral("王二"));
        QCOMPARE(service.lastRequest(listPath).json.value(QStringLiteral("status")).toString(), QStringLiteral("代办"));
        QVERIFY(harness().waitForIdle());
        QCOMPARE(names(list->dataArray()), QStringList{QStringLiteral("王二")});
        QCOMPARE(list->storedList(100).size(), 4);

        // Clearing the field sends an empty name, whose answer is shown.
        list->searchTextField()->selectAll();
        // Deleting the whole text sends a request with an empty userName, and its four-row answer
        // is shown.
        QTest::keyClick(list->searchTextField(), Qt::Key_Backspace);
        QTRY_COMPARE(service.lastRequest(listPath).json.value(QStringLiteral("userName")).toString(), QString());
        QTRY_COMPARE(list->dataArray().size(), 4);
    }

    void noSearchLandsAfterASwitchOrALoad_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("tab switch") << false;
        QTest::newRow("reload") << true;
    }

    void noSearchLandsAfterASwitchOrALoad()
    {
        QFETCH(bool, reload);
        auto* list = openReporting();
        switchTo(list, 102);
        // A search on tab 102 gets a delayed answer. The tab is then switched or the list reloaded
        // before it arrives, and the late answer must not replace the rows.
        harness().service().enqueue(listPath, persons({{1, "王一"}}).delayed(300));
        search(list, QStringLiteral("王"));
        // Five requests: the four of open() and the search.
        QVERIFY(harness().waitForRequest(listPath, 5));
        if (reload)
            list->AddDbUserRefreshDataWithDbrReportingViewController(nullptr);
        else
            switchTo(list, 101);
        QVERIFY(harness().waitForIdle());
        // A reload goes back to tab 100 and a switch lands on 101; both show that tab's stored
        // rows and keep the field text.
        QCOMPARE(list->tag(), reload ? 100 : 101);
        QCOMPARE(list->dataArray().size(), demoCounts.value(list->tag()));
        QCOMPARE(list->searchTextField()->text(), QStringLiteral("王"));
    }

    void searchResultEmptyState_data()
    {
        QTest::addColumn<bool>("payment");
        QTest::addColumn<QString>("text");
        QTest::newRow("reporting") << false << "未搜索到人员信息，快去添加吧！";
        QTest::newRow("payment") << true << "未搜索到相关人员信息，快去添加吧！";
    }

    void searchResultEmptyState()
    {
        QFETCH(bool, payment);
        QFETCH(QString, text);
        AgentListController* list = payment ? static_cast<AgentListController*>(openPayment("0")) : openReporting();
        // The tab's own empty-state text, taken before any search.
        const QString tabText = list->noDataText();
        harness().service().enqueue(listPath, persons({{7, "王七"}}));
        search(list, QStringLiteral("七"));
        QTRY_COMPARE(list->dataArray().size(), 1);
        // Only the payment list names the search in its empty state while rows are shown.
        QCOMPARE(list->noDataText(), payment ? text : tabText);
        // An empty result then shows the picture and the search text in both lists.
        harness().service().enqueue(listPath, persons({}));
        search(list, QStringLiteral("八"));
        QTRY_VERIFY(list->dataArray().isEmpty());
        QVERIFY(!list->noDataImageView()->isHidden());
        QCOMPARE(list->noDataText(), text);
    }

    void deleteActsOnTheRecordTapped()
    {
        auto* list = openReporting();
        // The record behind row 1 when the delete starts.
        const AgentUserModel tapped = list->dataArray().at(1);

        // The rows change under the open question: a search answer in another order arrives.
        QJsonArray reordered;
        // The delayed answer reverses the stored list. With rows A, B, C, D and B tapped, C sits
        // at row 1 once it arrives, yet the confirm must still delete B.
        for (auto it = list->storedList(100).crbegin(); it != list->storedList(100).crend(); ++it)
            reordered.append(QJsonObject{
                {"id", it->identifi().toInt()}, {"idNumber", it->idNumber()}, {"userName", it->userName()}});
        // textFieldEditChanged is called directly, so the reordered answer is pending while the
        // confirm alert is open.
        harness().service().enqueue(listPath, ScriptedAnswer::result("0", QString(), reordered).delayed(300));
        list->textFieldEditChanged(list->searchTextField());

        list->tableView()->deleteRow({0, 1});
        AppHarness::settle();
        QVERIFY(harness().alert());
        QCOMPARE(harness().alert()->message(), QStringLiteral("确认删除该用户？"));
        // Waits until the reversed answer is shown: its first row is the stored list's last.
        QTRY_COMPARE(list->dataArray().constFirst().userName(), list->storedList(100).constLast().userName());

        // Button 1 confirms. The delete request must carry the tapped record's id, and that record
        // must leave both the shown rows and tab 100's stored list, which leaves three in each.
        harness().alert()->tapButton(1);
        QVERIFY(harness().waitForHud(QStringLiteral("删除成功!")));
        QCOMPARE(harness().service().lastRequest(deletePath).json.value(QStringLiteral("id")).toString(),
                 tapped.identifi());
        QVERIFY(!names(list->dataArray()).contains(tapped.userName()));
        QVERIFY(!names(list->storedList(100)).contains(tapped.userName()));
        QCOMPARE(list->dataArray().size(), 3);
        QCOMPARE(list->storedList(100).size(), 3);
    }

    // Tab 103 starts with two rows. Button 0 cancels and sends nothing, refusals and transport
    // failures keep both rows, and only acceptance removes one, from the shown rows and the stored
    // list alike.
    void deleteOutcomes_data()
    {
        QTest::addColumn<QByteArray>("body");  // empty: the local service's own answer
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("hud");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("cancel") << QByteArray() << 0 << "" << 2;
        QTest::newRow("refused") << QByteArray(R"({"resultCode":"1"})") << 1 << "删除失败!" << 2;
        QTest::newRow("network") << QByteArray("HTTP500") << 1 << "网络不好，请检查网络！" << 2;
        QTest::newRow("closed connection") << QByteArray("CLOSED") << 1 << "网络不好，请检查网络！" << 2;
        QTest::newRow("accepted") << QByteArray() << 1 << "删除成功!" << 1;
    }

    void deleteOutcomes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, button);
        QFETCH(QString, hud);
        QFETCH(int, rowsLeft);
        // An empty body leaves deletion to the local service, which the accepted row expects to
        // succeed.
        if (!body.isEmpty())
            harness().service().setAnswer(deletePath, answerFrom(body));
        auto* list = openReporting();
        switchTo(list, 103);
        list->tableView()->deleteRow({0, 0});
        AppHarness::settle();
        harness().alert()->tapButton(button);
        // With no progress text expected, the check is that no delete request went out.
        if (hud.isEmpty()) {
            QVERIFY(harness().waitForIdle());
            QCOMPARE(harness().service().requestCount(deletePath), 0);
        } else {
            QVERIFY(harness().waitForHud(hud));
        }
        QCOMPARE(list->dataArray().size(), rowsLeft);
        QCOMPARE(list->storedList(103).size(), rowsLeft);
    }

    // A row that came without its record key cannot be deleted: no request goes out for an empty key.
    void deletingARowWithoutItsKey_data()
    {
        // Undefined stands for a row with no id field; null and a blank string are inserted as
        // given.
        QTest::addColumn<QJsonValue>("identifi");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("blank") << QJsonValue(QStringLiteral(" "));
    }

    void deletingARowWithoutItsKey()
    {
        QFETCH(QJsonValue, identifi);
        QJsonObject row{{"idNumber", "370102195001010004"}, {"userName", QStringLiteral("李四")}};
        // insert is skipped for Undefined, so the key is missing from the row.
        if (!identifi.isUndefined())
            row.insert("id", identifi);
        harness().service().setAnswer(listPath, ScriptedAnswer::result("0", QString(), QJsonArray{row}));
        auto* list = openPayment("0");
        // The confirm is accepted, yet the failure text is expected without any request, and the
        // row stays.
        list->tableView()->deleteRow({0, 0});
        AppHarness::settle();
        QVERIFY(harness().alert());
        harness().alert()->tapButton(1);
        QVERIFY(harness().waitForHud(QStringLiteral("删除失败!")));
        QVERIFY(harness().waitForIdle());
        QCOMPARE(harness().service().requestCount(deletePath), 0);
        QCOMPARE(names(list->dataArray()), QStringList{QStringLiteral("李四")});
    }

    void deletingTheLastRowShowsTheEmptyState()
    {
        auto* list = openReporting();
        switchTo(list, 103);
        // Each round deletes the first row, leaving 1 - i rows after round i, so two rounds empty
        // tab 103 and show its own empty text.
        for (int i = 0; i < 2; ++i) {
            list->tableView()->deleteRow({0, 0});
            AppHarness::settle();
            harness().alert()->tapButton(1);
            QTRY_COMPARE(list->dataArray().size(), 1 - i);
        }
        QVERIFY(!list->noDataImageView()->isHidden());
        QCOMPARE(list->noDataText(), QStringLiteral("您当前代审报人员中没有“未通过”状态人员！"));
    }

    void deleteFromASearchKeepsTheStoredList()
    {
        auto* list = openReporting();
        // A person from tab 101's stored list, returned by the next search while tab 100 is
        // current.
        const AgentUserModel person = list->storedList(101).constFirst();
        harness().service().enqueue(
            listPath, ScriptedAnswer::result("0", QString(),
                                             QJsonArray{QJsonObject{{"id", person.identifi().toInt()},
                                                                    {"idNumber", person.idNumber()},
                                                                    {"userName", person.userName()}}}));
        search(list, person.userName());
        QTRY_COMPARE(list->dataArray().size(), 1);
        list->tableView()->deleteRow({0, 0});
        AppHarness::settle();
        harness().alert()->tapButton(1);
        QTRY_VERIFY(list->dataArray().isEmpty());
        // After the deletion empties the search result, tab 101 is still expected to list the
        // person.
        switchTo(list, 101);
        QVERIFY(names(list->dataArray()).contains(person.userName()));
    }

    void reloadsReturnToTheFirstTab()
    {
        auto* list = openReporting();
        switchTo(list, 102);
        // A search that matches nobody on tab 102, so the reload must change both the tab and the
        // rows.
        AppHarness::commitText(list->searchTextField(), QStringLiteral("zz"));
        QTRY_VERIFY(list->dataArray().isEmpty());
        harness().service().clearRequests();
        // The reporting reload sends four requests and returns to tab 100 with its four rows, and
        // the field keeps its text.
        list->AddDbUserRefreshDataWithDbrReportingViewController(nullptr);
        QVERIFY(harness().waitForRequest(listPath, 4));
        QTRY_COMPARE(list->tag(), 100);
        QTRY_COMPARE(list->dataArray().size(), 4);
        QCOMPARE(list->searchTextField()->text(), QStringLiteral("zz"));
        // The other list's reload and the payer hand-over do nothing here.
        harness().service().clearRequests();
        list->AddDbUserRefreshResidentsDataWithEndowmentInsuranceViewController(nullptr);
        QVERIFY(harness().waitForIdle());
        QCOMPARE(harness().service().requestCount(listPath), 0);
    }

    // listKind is the add screen's expected type: "1" from the reporting list and "0" from the
    // payment list, the kinds the add-person tests tie to each reload.
    void addButtonOpensTheAddPersonScreen_data()
    {
        QTest::addColumn<bool>("payment");
        QTest::addColumn<QString>("listKind");
        QTest::newRow("reporting") << false << "1";
        QTest::newRow("payment") << true << "0";
    }

    void addButtonOpensTheAddPersonScreen()
    {
        QFETCH(bool, payment);
        QFETCH(QString, listKind);
        // The payment list is opened with type "2", so the add screen's insuranceType, expected to
        // equal the list's type, differs from listKind.
        AgentListController* list = payment ? static_cast<AgentListController*>(openPayment("2")) : openReporting("1");
        harness().click(QStringLiteral("addUserButton"));
        auto* add = harness().topScreenAs<AddDbUserViewController>();
        QVERIFY(add);
        QCOMPARE(add->type(), listKind);
        QCOMPARE(add->insuranceType(), list->type());
        QVERIFY(!add->ispay());
        // The add screen is in list mode and reports back to the list that opened it.
        QCOMPARE(add->delegate(), static_cast<AddDbUserViewControllerDelegate*>(list));
    }

    void keyboardTapOnlyClosesTheKeyboard()
    {
        // A picker answer is set so that a camera opened by the tap would show up in
        // visiblePickers.
        ImagePicker::setTestAnswer({QImage(4, 4, QImage::Format_RGB32), ImageOrientation::Up});
        auto* list = openReporting();
        list->searchTextField()->setFocus();
        QVERIFY(list->searchTextField()->isFirstResponder());
        TableViewCell* cell = list->tableView()->cellForRow({0, 0});
        // A tap on a row while the search field has focus only takes the focus away: no picker and
        // no push.
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        AppHarness::settle();
        QVERIFY(!list->searchTextField()->isFirstResponder());
        QVERIFY(ImagePicker::visiblePickers().isEmpty());
        QCOMPARE(harness().topScreen(), list);
    }

    // camera says whether a row tap on the tab is expected to open the camera; only tabs 100 and
    // 103 do.
    void reportingRowTaps_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("camera");
        QTest::newRow("待审报") << 100 << true;
        QTest::newRow("审核中") << 101 << false;
        QTest::newRow("已通过") << 102 << false;
        QTest::newRow("未通过") << 103 << true;
    }

    void reportingRowTaps()
    {
        QFETCH(int, tag);
        QFETCH(bool, camera);
        ImagePicker::setTestAnswer({QImage(4, 4, QImage::Format_RGB32), ImageOrientation::Up});
        auto* list = openReporting();
        switchTo(list, tag);
        const AgentUserModel person = list->dataArray().constFirst();
        list->tableView()->selectRow({0, 0});
        // On tabs 101 and 102 the tap leaves markCamera() unset and pushes nothing.
        if (!camera) {
            QVERIFY(harness().waitForIdle());
            QVERIFY(!list->markCamera());
            QCOMPARE(pushedAfter(list), nullptr);
            return;
        }
        // markCamera() is set on the tap. Once the picker answers, the upload screen is pushed
        // with the row's person and the picked image.
        QVERIFY(list->markCamera());
        QTRY_VERIFY(pushedAfter(list));
        auto* upload = qobject_cast<CertificationImageViewController*>(pushedAfter(list));
        QVERIFY(upload);
        QVERIFY(upload->aum());
        QCOMPARE(upload->aum()->idNumber(), person.idNumber());
        QVERIFY(!upload->image().isNull());
    }

    // A first load that was refused or got no answer has not shown the first tab.
    void rowTapBeforeTheFirstTabWasShownDoesNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("refused") << QByteArray(R"({"resultCode":"1","message":"x"})");
        QTest::newRow("network") << QByteArray("HTTP500");
        QTest::newRow("closed connection") << QByteArray("CLOSED");
    }

    void rowTapBeforeTheFirstTabWasShownDoesNothing()
    {
        QFETCH(QByteArray, body);
        ImagePicker::setTestAnswer({QImage(4, 4, QImage::Format_RGB32), ImageOrientation::Up});
        // enqueue affects only the next list request, the first tab's, so isDsb() stays false
        // while the other tabs load normally.
        harness().service().enqueue(listPath, answerFrom(body));
        auto* list = openReporting();
        QVERIFY(!list->isDsb());
        // A successful search then puts a row on screen, yet tapping it must not open the camera.
        harness().service().enqueue(listPath, persons({{5, "王五"}}));
        search(list, QStringLiteral("王"));
        QTRY_COMPARE(list->dataArray().size(), 1);
        list->tableView()->selectRow({0, 0});
        QVERIFY(!list->markCamera());
    }

    // A reload whose first tab got no answer leaves the user where they were: on their tab, or
    // on their search result, with taps doing what they did.
    void failedReloadKeepsTheTabAndTheRows_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("searching");
        QTest::newRow("another tab, network") << QByteArray("HTTP500") << 102 << false;
        QTest::newRow("another tab, closed connection") << QByteArray("CLOSED") << 102 << false;
        QTest::newRow("search result, network") << QByteArray("HTTP500") << 102 << true;
        QTest::newRow("search result, closed connection") << QByteArray("CLOSED") << 102 << true;
        QTest::newRow("search result on the first tab") << QByteArray("HTTP500") << 100 << true;
    }

    void failedReloadKeepsTheTabAndTheRows()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, tag);
        QFETCH(bool, searching);
        auto* list = openReporting();
        switchTo(list, tag);
        // With searching, the rows on screen are a one-row search result; otherwise they are the
        // tab's own rows.
        if (searching) {
            harness().service().enqueue(listPath, persons({{5, "王五"}}));
            search(list, QStringLiteral("王"));
            QTRY_COMPARE(names(list->dataArray()), QStringList{QStringLiteral("王五")});
        }
        // What the user sees before the reload, compared afterwards.
        const QStringList shown = names(list->dataArray());
        const QString emptyText = list->noDataText();
        QVERIFY(!shown.isEmpty());

        harness().service().clearRequests();
        // Only the reload's first request, the first tab's, fails; the other three get the local
        // service's answers.
        harness().service().enqueue(listPath, answerFrom(body));
        list->AddDbUserRefreshDataWithDbrReportingViewController(nullptr);
        QVERIFY(harness().waitForRequest(listPath, 4));
        QVERIFY(harness().waitForIdle());
        // Tab, isDsb(), rows, empty text, hidden picture and underline position are all unchanged.
        QCOMPARE(list->tag(), tag);
        QCOMPARE(list->isDsb(), tag == 100);
        QCOMPARE(names(list->dataArray()), shown);
        QCOMPARE(list->noDataText(), emptyText);
        QVERIFY(list->noDataImageView()->isHidden());
        QCOMPARE(list->lineView()->x(), list->tabButton(tag)->x());

        // The first tab keeps its earlier rows.
        switchTo(list, 100);
        QCOMPARE(list->dataArray().size(), demoCounts.value(100));
    }

    // A tab tapped after a search shows that tab's own list: a reload that then gets no answer tells
    // it there instead of leaving the text that says it has nobody.
    void failedReloadAfterASearchTellsTheTappedTab()
    {
        auto* list = openReporting();
        harness().service().enqueue(listPath, persons({{5, "王五"}}));
        search(list, QStringLiteral("王"));
        QTRY_COMPARE(names(list->dataArray()), QStringList{QStringLiteral("王五")});
        // Switching after a search shows tab 102's own list, whose empty text is not yet the
        // network text.
        switchTo(list, 102);
        QVERIFY(list->noDataText() != QStringLiteral("网络不好，请检查网络！"));

        harness().service().clearRequests();
        // setAnswer makes every list request fail, unlike the single enqueue of
        // failedReloadKeepsTheTabAndTheRows. The tab stays 102 and now shows the network text.
        harness().service().setAnswer(listPath, ScriptedAnswer::httpStatus(500));
        list->AddDbUserRefreshDataWithDbrReportingViewController(nullptr);
        QVERIFY(harness().waitForRequest(listPath, 4));
        QVERIFY(harness().waitForIdle());
        QCOMPARE(list->tag(), 102);
        QCOMPARE(list->noDataText(), QStringLiteral("网络不好，请检查网络！"));
    }

    // The upload callback reloads all four tabs and returns from tab 101 to tab 100.
    void acceptedUploadReloads()
    {
        auto* list = openReporting();
        switchTo(list, 101);
        harness().service().clearRequests();
        list->ReportingRefreshDataWithDbrReportingViewController(nullptr);
        QVERIFY(harness().waitForRequest(listPath, 4));
        QTRY_COMPARE(list->tag(), 100);
    }

    void ownReporting_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("change");  // what differs from the agent's session
        QTest::addColumn<QByteArray>("stateBody");
        QTest::addColumn<QString>("outcome");  // a HUD text, "alert", or "results"

        // A successful state answer used by most rows.
        const QByteArray photo = R"({"resultCode":"0","data":{"status":"待审核","imageurl":""}})";
        QTest::newRow("residents: results") << "0" << "" << photo << "results";
        // Without a residents' account an alert appears, and its button 1 leads to
        // NewInsuranceViewController.
        QTest::newRow("residents: no account") << "0" << "noResidents" << photo << "alert";
        // A residents' account with userLevel "0" is refused with a progress text.
        QTest::newRow("residents: not a recipient")
            << "0" << "contributorLevel" << photo << "您不是居民待遇审报人员，不能使用此功能！";
        QTest::newRow("flexible: results") << "1" << "" << photo << "results";
        // The flexible list is expected to need both the employment and the residents' account;
        // each missing one gives its own text.
        QTest::newRow("flexible: no flexible account")
            << "1" << "noFlexible" << photo << "您当前账户没有灵活就业养老保险信息，请与相关单位核实！";
        QTest::newRow("flexible: no residents account")
            << "1" << "noResidents" << photo << "您不是灵活就业待遇审报人员，不能使用此功能！";
        QTest::newRow("network") << "0" << "" << QByteArray("HTTP500") << "网络不好，请检查网络！";
        QTest::newRow("empty answer") << "0" << "" << QByteArray("") << "网络不好，请检查网络！";
        // A refusal that still carries a state opens the results. One whose data is an empty array
        // shows the service's message.
        QTest::newRow("refused with a state") << "0" << "" << QByteArray(R"({"resultCode":"1","data":{"status":"x"}})")
                                              << "results";
        QTest::newRow("refused without a state")
            << "0" << "" << QByteArray(R"({"resultCode":"1","message":"查询失败","data":[]})") << "查询失败";
    }

    void ownReporting()
    {
        QFETCH(QString, type);
        QFETCH(QString, change);
        QFETCH(QByteArray, stateBody);
        QFETCH(QString, outcome);

        // Rewrites the session before the list opens: it clears the residents' or the employment
        // account, or stores a copy of the residents' account with userLevel "0".
        if (change == QLatin1String("noResidents")) {
            app()->setAccountInfo(std::nullopt);
        } else if (change == QLatin1String("noFlexible")) {
            app()->setEmploymentAccountInfo(std::nullopt);
        } else if (change == QLatin1String("contributorLevel")) {
            AccountInfo account = *app()->accountInfo();
            account.setUserLevel(QStringLiteral("0"));
            app()->setAccountInfo(account);
        }
        harness().service().setAnswer(statePath, answerFrom(stateBody));
        auto* list = openReporting(type);
        // The second bar button asks for the logged-in user's own image state.
        harness().click(QStringLiteral("secondBarButton"));

        if (outcome == QLatin1String("alert")) {
            QVERIFY(harness().alert());
            QCOMPARE(harness().alert()->message(), QStringLiteral("您是新参保用户，您需要完善个人信息！"));
            harness().alert()->tapButton(1);
            QVERIFY(qobject_cast<NewInsuranceViewController*>(pushedAfter(list)));
        } else if (outcome == QLatin1String("results")) {
            QTRY_VERIFY(pushedAfter(list));
            QVERIFY(qobject_cast<CertificationResultsViewController*>(pushedAfter(list)));
            // The state request carries the user's identity number as a query parameter, not in a
            // JSON body.
            QCOMPARE(harness().service().lastRequest(statePath).queryValue(QStringLiteral("toIdNumber")),
                     app()->userInfo()->idNumber());
        } else {
            QVERIFY(harness().waitForHud(outcome));
            QCOMPARE(pushedAfter(list), nullptr);
        }
    }

    void paymentRowRoad_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("verifyBody");
        QTest::addColumn<QByteArray>("gradeBody");
        QTest::addColumn<QString>("hud");  // empty: the grade screen opens
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("grades");

        // Most rows answer verification with paid, and the road is still expected to open the
        // grade screen.
        const QByteArray paid = R"({"resultCode":"0","data":{"status":"1"}})";
        const QByteArray two = R"({"resultCode":"0","data":[{"money":300},{"money":"500"}]})";
        const QByteArray one = R"({"resultCode":"0","data":[{"money":180,"cateGory":"一档"}]})";
        // Residents always get amount "100" and no grade list, whether data is a list, null,
        // missing or an object; only a refused grade answer stops them.
        QTest::newRow("residents: 100 even when paid") << "0" << paid << two << "" << "100" << QStringList();
        QTest::newRow("residents: 100 with data null") << "0" << paid << QByteArray(R"({"resultCode":"0","data":null})")
                                                      << "" << "100" << QStringList();
        QTest::newRow("residents: 100 without data") << "0" << paid << QByteArray(R"({"resultCode":0})") << ""
                                                    << "100" << QStringList();
        QTest::newRow("residents: 100 with data an object")
            << "0" << paid << QByteArray(R"({"resultCode":"0","data":{"money":300}})") << "" << "100" << QStringList();
        QTest::newRow("residents: grades refused") << "0" << paid << QByteArray(R"({"resultCode":"1","data":[]})")
                                                  << "获取该用户缴费档次出错，请稍后再试！" << "" << QStringList();
        // Medical needs data to be a list with exactly one grade; none or two end with the grade
        // error.
        QTest::newRow("medical: data not a list") << "2" << paid
                                                  << QByteArray(R"({"resultCode":"0","data":{"money":180}})")
                                                  << "获取该用户缴费档次出错，请稍后再试！" << "" << QStringList();
        // Flexible takes the first grade in service order as a bare amount, "300" without 元, and
        // lists every grade with 元 appended.
        QTest::newRow("flexible: first grade, service order") << "1" << paid << two << "" << "300"
                                                               << QStringList{"300元", "500元"};
        // A grade without money would send a payment without an amount: it is not offered.
        QTest::newRow("flexible: grades without money")
            << "1" << paid << QByteArray(R"({"resultCode":"0","data":[{"money":300},{},{"money":null},{"money":" "},{"money":"500"}]})")
            << "" << "300" << QStringList{"300元", "500元"};
        QTest::newRow("medical: one grade") << "2" << paid << one << "" << "180" << QStringList();
        QTest::newRow("medical: two grades") << "2" << paid << two << "获取该用户缴费档次出错，请稍后再试！" << ""
                                             << QStringList();
        QTest::newRow("medical: none") << "2" << paid << QByteArray(R"({"resultCode":"0","data":[]})")
                                       << "获取该用户缴费档次出错，请稍后再试！" << "" << QStringList();
        QTest::newRow("flexible: empty grade list") << "1" << paid << QByteArray(R"({"resultCode":"0","data":[]})")
                                                    << "获取该用户缴费档次出错，请稍后再试！" << "" << QStringList();
        // A refused or failed verification ends the road with a progress text whatever the grade
        // answer holds.
        QTest::newRow("verification refused") << "0" << QByteArray(R"({"resultCode":"1"})") << two
                                               << "该用户当前不能缴费！" << "" << QStringList();
        QTest::newRow("verification network") << "0" << QByteArray("HTTP500") << two << "网络不好，请检查网络！" << ""
                                               << QStringList();
        QTest::newRow("verification closed") << "0" << QByteArray("CLOSED") << two << "网络不好，请检查网络！" << ""
                                              << QStringList();
        QTest::newRow("grades refused") << "1" << paid << QByteArray(R"({"resultCode":"1"})")
                                        << "获取该用户缴费档次出错，请稍后再试！" << "" << QStringList();
    }

    void paymentRowRoad()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, verifyBody);
        QFETCH(QByteArray, gradeBody);
        QFETCH(QString, hud);
        QFETCH(QString, amount);
        QFETCH(QStringList, grades);

        DevService& service = harness().service();
        service.setAnswer(verifyPath, answerFrom(verifyBody));
        service.setAnswer(gradePath, answerFrom(gradeBody));
        auto* list = openPayment(type);
        QVERIFY(!list->dataArray().isEmpty());
        const AgentUserModel person = list->dataArray().constFirst();
        // Tapping tab 100's first row starts verification and grades. When a progress text is
        // expected, nothing may be pushed.
        list->tableView()->selectRow({0, 0});
        if (!hud.isEmpty()) {
            QVERIFY(harness().waitForHud(hud));
            QCOMPARE(pushedAfter(list), nullptr);
            return;
        }
        QTRY_VERIFY(pushedAfter(list));
        ViewController* grade = pushedAfter(list);
        // The grade screen's context: type, amount, the current year, the tapped row's number as
        // payer, and the grade list.
        QCOMPARE(openedPayment(grade).type, type);
        QCOMPARE(openedPayment(grade).actualMoney, amount);
        QCOMPARE(openedPayment(grade).years, QString::number(QDate::currentDate().year()));
        QCOMPARE(openedPayment(grade).payerIdNumber, person.idNumber());
        QCOMPARE(openedPayment(grade).gradeArray, grades);
        // Verification carries the tapped row's number, and the list's type as insuranceType.
        QCOMPARE(service.lastRequest(verifyPath).json.value(QStringLiteral("toIdNumber")).toString(), person.idNumber());
        QCOMPARE(service.lastRequest(verifyPath).json.value(QStringLiteral("insuranceType")).toString(), type);
    }

    // A grade of megabytes reaches the grade screen: its button and its picker show the start.
    void longGradesAreShownBounded()
    {
        // 5 << 20 gives 5,242,880 nines.
        const QString money(5 << 20, '9');
        DevService& service = harness().service();
        service.setAnswer(verifyPath, answerFrom(R"({"resultCode":"0","data":{"status":"0"}})"));
        service.setAnswer(gradePath, ScriptedAnswer::result("0", QString(),
                                                            QJsonArray{QJsonObject{{"money", money}},
                                                                       QJsonObject{{"money", 300}}}));
        auto* list = openPayment("1");
        list->tableView()->selectRow({0, 0});
        QTRY_VERIFY(qobject_cast<PaymentOperationViewController*>(pushedAfter(list)));
        auto* grade = qobject_cast<PaymentOperationViewController*>(pushedAfter(list));
        // The button shows a six-character prefix plus 194 nines, 200 characters in all, then an
        // ellipsis.
        QCOMPARE(grade->button()->text(), QStringLiteral("保费缴纳:（") + QString(194, '9') + QChar(0x2026));

        // Selecting row 1 of the grade screen's table opens a picker. Its rows show the huge grade
        // cut to 200 nines plus an ellipsis, and the second grade as "300元".
        grade->tableView()->selectRow({0, 1});
        AppHarness::settle();
        auto* picker = grade->view()->findChild<MySelectPickerView*>();
        QVERIFY(picker);
        QCOMPARE(picker->pickerView()->rows(), (QStringList{QString(200, '9') + QChar(0x2026), QStringLiteral("300元")}));
        QVERIFY(!grade->view()->grab().isNull());
    }

    void paymentRoadIgnoresTapsWhileItRuns()
    {
        // The delayed verification keeps the road running while a second row and the bar button
        // are tapped; only one verification request may go out.
        harness().service().setAnswer(verifyPath, answerFrom(R"({"resultCode":"0"})").delayed(200));
        harness().service().setAnswer(gradePath, answerFrom(R"({"resultCode":"0","data":[]})"));
        auto* list = openPayment("0");
        list->tableView()->selectRow({0, 0});
        list->tableView()->selectRow({0, 1});
        harness().click(QStringLiteral("secondBarButton"));
        QTRY_VERIFY(pushedAfter(list));
        QCOMPARE(harness().service().requestCount(verifyPath), 1);
    }

    // Rows of tab 101 on a payment list send neither request and open nothing.
    void paidTabRowsDoNothing()
    {
        auto* list = openPayment("0");
        switchTo(list, 101);
        QVERIFY(!list->dataArray().isEmpty());
        list->tableView()->selectRow({0, 0});
        QCOMPARE(pushedAfter(list), nullptr);
        QCOMPARE(harness().service().requestCount(verifyPath), 0);
        QCOMPARE(harness().service().requestCount(gradePath), 0);
    }

    void payingForOneself_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("verifyBody");
        QTest::addColumn<QByteArray>("gradeBody");
        QTest::addColumn<QString>("outcome");  // a HUD text, "alert", or the amount of the grade screen

        // open is a verification record with status "0" and an amount of 120, and noRecord has
        // null data.
        const QByteArray open = R"({"resultCode":"0","data":{"status":"0","actualMoney":"120","years":"2025"}})";
        const QByteArray noRecord = R"({"resultCode":"0","data":null})";
        const QByteArray paid = R"({"resultCode":"0","data":{"status":"1"}})";
        const QByteArray two = R"({"resultCode":"0","data":[{"money":300},{"money":500}]})";
        const QByteArray one = R"({"resultCode":"0","data":[{"money":180}]})";
        const QString paidText = QStringLiteral("本月保费已缴纳，请下个月再来！");
        const QString gradeText = QStringLiteral("获取缴费档次出错，请稍后再试！");
        const QString recipientText = QStringLiteral("您是待遇申报人员，不能使用此功能！");

        // Residents use the record's actualMoney when there is one and 100 otherwise. A record
        // with a blank year and no amount also gets 100 and still a non-blank year.
        QTest::newRow("residents: the record") << "0" << "contributor" << open << two << "120";
        QTest::newRow("residents: no record") << "0" << "contributor" << noRecord << two << "100";
        // A payment never goes out without a year or an amount.
        QTest::newRow("residents: a record without year or amount")
            << "0" << "contributor" << QByteArray(R"({"resultCode":"0","data":{"status":"0","years":" "}})") << two
            << "100";
        // Paid and the transport failures end with progress texts; a refusal shows its message or
        // the fixed fallback.
        QTest::newRow("residents: paid") << "0" << "contributor" << paid << two << paidText;
        QTest::newRow("residents: network") << "0" << "contributor" << QByteArray("HTTP500") << two
                                            << "网络不好，请检查网络！";
        QTest::newRow("residents: refused") << "0" << "contributor" << QByteArray(R"({"resultCode":"1","message":"暂停"})")
                                            << two << "暂停";
        QTest::newRow("residents: refused, no message")
            << "0" << "contributor" << QByteArray(R"({"resultCode":"1"})") << two << "该用户当前不能缴费！";
        // Without the contributor change the session's own levels are kept, and these are expected
        // to be refused as a recipient for residents and flexible.
        QTest::newRow("residents: recipient") << "0" << "" << open << two << recipientText;
        // No residents' account gives an alert, and its button 1 leads to
        // InsuranceToldViewController.
        QTest::newRow("residents: no account") << "0" << "noResidents" << open << two << "alert";
        // Flexible with no record takes the first grade, 300.
        QTest::newRow("flexible: first grade") << "1" << "contributor" << noRecord << two << "300";
        QTest::newRow("flexible: recipient") << "1" << "" << noRecord << two << recipientText;
        QTest::newRow("flexible: no account") << "1" << "noFlexible" << noRecord << two
                                              << "您当前账户没有灵活就业养老保险信息，请与相关单位核实！";
        QTest::newRow("flexible: network is not paid") << "1" << "contributor" << QByteArray("HTTP500") << two
                                                       << "网络不好，请检查网络！";
        QTest::newRow("flexible: paid") << "1" << "contributor" << paid << two << paidText;
        QTest::newRow("flexible: grades refused") << "1" << "contributor" << noRecord
                                                  << QByteArray(R"({"resultCode":"1"})") << gradeText;
        // Medical ignores the user level: one grade becomes the amount, and two give the grade
        // error.
        QTest::newRow("medical: any level, one grade") << "2" << "" << noRecord << one << "180";
        QTest::newRow("medical: two grades") << "2" << "" << noRecord << two << gradeText;
        QTest::newRow("medical: no account") << "2" << "noMedical" << noRecord << one
                                             << "您当前账户没有医疗保险信息，请与相关单位核实！";
    }

    void payingForOneself()
    {
        QFETCH(QString, type);
        QFETCH(QString, change);
        QFETCH(QByteArray, verifyBody);
        QFETCH(QByteArray, gradeBody);
        QFETCH(QString, outcome);

        // contributor sets userLevel "0" on both the residents' and the employment account. Pairs
        // of member-function pointers let one loop read and write each account.
        if (change == QLatin1String("contributor")) {
            for (auto [get, set] : {std::pair{&AppDelegate::accountInfo, &AppDelegate::setAccountInfo},
                                    std::pair{&AppDelegate::employmentAccountInfo, &AppDelegate::setEmploymentAccountInfo}}) {
                AccountInfo account = *(app()->*get)();
                account.setUserLevel(QStringLiteral("0"));
                (app()->*set)(account);
            }
        } else if (change == QLatin1String("noResidents")) {
            app()->setAccountInfo(std::nullopt);
        } else if (change == QLatin1String("noFlexible")) {
            app()->setEmploymentAccountInfo(std::nullopt);
        } else if (change == QLatin1String("noMedical")) {
            app()->setMedicalAccountInfo(std::nullopt);
        }
        harness().service().setAnswer(verifyPath, answerFrom(verifyBody));
        harness().service().setAnswer(gradePath, answerFrom(gradeBody));
        auto* list = openPayment(type);
        // The second bar button starts paying for the logged-in user instead of a listed person.
        harness().click(QStringLiteral("secondBarButton"));

        // An outcome that parses as an integer is an amount, "alert" is the alert case, and
        // anything else is a progress text: "120" parses, while the expected texts never do.
        bool isAmount = false;
        outcome.toInt(&isAmount);
        if (outcome == QLatin1String("alert")) {
            QVERIFY(harness().alert());
            harness().alert()->tapButton(1);
            QVERIFY(qobject_cast<InsuranceToldViewController*>(pushedAfter(list)));
        } else if (isAmount) {
            QTRY_VERIFY(pushedAfter(list));
            ViewController* grade = pushedAfter(list);
            QCOMPARE(openedPayment(grade).actualMoney, outcome);
            // The year must not be blank even when the record's years is a single space, and the
            // payer is the logged-in user.
            QVERIFY(!openedPayment(grade).years.trimmed().isEmpty());
            QCOMPARE(openedPayment(grade).payerIdNumber, app()->userInfo()->idNumber());
            QCOMPARE(openedPayment(grade).type, type);
        } else {
            QVERIFY(harness().waitForHud(outcome));
            QCOMPARE(pushedAfter(list), nullptr);
        }
    }

    void screenshots()
    {
        auto* list = openReporting();
        harness().advance(1000);
        QVERIFY(harness().screenshot(QStringLiteral("agent_reporting_tab100")));
        // One screenshot for each of the other three tabs.
        for (int tag : {101, 102, 103}) {
            switchTo(list, tag);
            QVERIFY(harness().screenshot(QStringLiteral("agent_reporting_tab%1").arg(tag)));
        }
        switchTo(list, 100);
        search(list, QStringLiteral("王"));
        QTRY_COMPARE(list->dataArray().size(), 2);
        QVERIFY(harness().screenshot(QStringLiteral("agent_reporting_search")));
        search(list, QStringLiteral("无"));
        QTRY_VERIFY(list->dataArray().isEmpty());
        // Focus is cleared before the empty state is captured.
        list->searchTextField()->clearFocus();
        QVERIFY(harness().screenshot(QStringLiteral("agent_reporting_empty")));
        // Clearing the field and tapping tab 100 brings back its full list before the swipe.
        list->searchTextField()->clear();
        switchTo(list, 100);

        // A swipe to the left on the second row.
        TableViewCell* cell = list->tableView()->cellForRow({0, 1});
        QWidget* target = cell;
        // The swipe starts 20 points inside the right edge at mid-height and moves left in twelve
        // 10-point steps of synthetic mouse moves, 120 in all, before the release.
        const QPoint start(cell->width() - 20, cell->height() / 2);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, start);
        for (int dx = 10; dx <= 120; dx += 10) {
            QMouseEvent move(QEvent::MouseMove, start - QPoint(dx, 0), target->mapToGlobal(start - QPoint(dx, 0)),
                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &move);
        }
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, start - QPoint(120, 0));
        AppHarness::settle();
        QVERIFY(harness().screenshot(QStringLiteral("agent_reporting_swiped")));

        // After a plain pop, the payment list is opened for its own screenshot.
        harness().currentNavigation()->popViewController(false);
        AppHarness::settle();
        openPayment("0");
        harness().advance(1000);
        QVERIFY(harness().screenshot(QStringLiteral("agent_payment_list")));
    }
};

// AgentListsTest is declared in this .cpp with Q_OBJECT, so the moc output is included here and
// QTEST_MAIN builds main() around the class.
QTEST_MAIN(AgentListsTest)
#include "tst_agent_lists.moc"
