/*
 * Drives the records screens through a scripted local service and checks what their lists show:
 * the rows, the totals header and the empty-state text. Each test gets a fresh AppHarness logged
 * in as a contributor, and some tests switch roles. Answers are either set per path or enqueued
 * per request by insurance type through answerByType, whose connections live on m_scripts and end
 * with the test. MoneyText::fenOf and PaymentTotals::of are checked from data tables. Screen tests
 * wait with loaded() and then read the list through shown().
 */
#include "app/AppDelegate.h"
#include "business/records/EndowmentInsurancePayListViewController.h"
#include "business/records/EndowmentInsuranceViewController.h"
#include "business/records/MoneyText.h"
#include "business/records/PaymentEndowmentViewController.h"
#include "business/records/RecordsListView.h"
#include "business/records/RecordsPage.h"
#include "common/IconEntryRow.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "support/AppHarness.h"

#include <QDate>
#include <QJsonArray>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <optional>

namespace {

using Role = DemoPerson::Role;

// Request paths the scripted service answers. The payments path serves both tabs of the records
// screen and the isPay list; the two tabs are told apart by the insuranceType field of the
// request.
const QString paymentsPath = QStringLiteral("/userPayPension/getPayPensionList");
const QString grantsPath = QStringLiteral("/grant/getGrantList");
const QString historyPath = QStringLiteral("/user/getUserMonthPhoto");
// Text expected wherever a failure brings no usable message of its own, such as a blank message, a
// missing message or a body that is not JSON.
const QString networkText = QStringLiteral("网络不好，请检查网络！");

// Builds one payment entry in the shape the service sends. The fields are QJsonValue so that
// years, months and amounts can go out as strings or as numbers. Status "1" is the default; rows
// with status "0" are expected with a different label and are left out of the paid total.
QJsonObject payment(const QJsonValue& years, const QJsonValue& months, const QJsonValue& money,
                    const QString& status = QStringLiteral("1"))
{
    return QJsonObject{{"years", years}, {"months", months}, {"actualMoney", money}, {"status", status}};
}

// Builds a PayOrderModel directly, without JSON, for the PaymentTotals rows; only year, amount and
// status are set.
PayOrderModel model(const QString& years, const QString& money, const QString& status = QStringLiteral("1"))
{
    PayOrderModel record;
    record.setYears(years);
    record.setActualMoney(money);
    record.setStatus(status);
    return record;
}

// A success answer with result code "0". delayMs holds it back, which the tab test uses to make
// one answer arrive after another.
ScriptedAnswer accepted(const QJsonValue& data, int delayMs = 0)
{
    return ScriptedAnswer::result("0", QStringLiteral("成功"), data).delayed(delayMs);
}

// Gives no lines while the header view is hidden, so a hidden header compares equal to an empty
// expected list.
QStringList headerTexts(RecordsListView* list)
{
    QStringList texts;
    if (list->headerView()->isHidden())
        return texts;
    for (Label* label : list->headerLabels())
        texts.append(label->text());
    return texts;
}

// What a list shows: its rows, its header lines (none while hidden), and its empty-state text when
// the empty state shows.
struct Shown {
    QStringList rows;
    QStringList header;
    QString empty;
};

// The empty-state label is read only while the no-data view is visible. Otherwise empty is a null
// QString, which matches the QString() the tests expect for a filled list.
Shown shown(RecordsListView* list)
{
    const bool empty = !list->noDataView()->isHidden();
    return {list->page().rows, headerTexts(list), empty ? list->emptyLabel()->text() : QString()};
}

} // namespace

// Registers ScriptedAnswer with the meta-type system so it can serve as a QTest data column and be
// read with QFETCH.
Q_DECLARE_METATYPE(ScriptedAnswer)

class RecordsTest : public QObject {
    Q_OBJECT

private:
    // Created in init and destroyed in cleanup, so the service's queues and counts never carry
    // over from one test to the next.
    std::unique_ptr<AppHarness> m_harness;
    std::unique_ptr<QObject> m_scripts;  // the scripting of one test, dropped with it

    AppHarness& harness() { return *m_harness; }

    // Answers each request of the path by the insurance type it asks for, whatever order the
    // requests arrive in.
    void answerByType(const QString& path, const QHash<QString, ScriptedAnswer>& answers)
    {
        // The lambda captures the service pointer and a copy of the answer table. Because
        // m_scripts is the context object, the connection is cut when cleanup resets m_scripts,
        // before the harness and its service go.
        DevService* service = &harness().service();
        connect(service, &DevService::requestReceived, m_scripts.get(), [service, path, answers](const QString& received) {
            if (received != path)
                return;
            // The request that was just received is the last one on its path, so its insuranceType
            // selects the answer. A type missing from the table gets nothing enqueued.
            const QString type = service->lastRequest(path).json.value(QStringLiteral("insuranceType")).toString();
            if (answers.contains(type))
                service->enqueue(path, answers.value(type));
        });
    }

    // Pushes the screen and returns it only as the top screen of the expected type. A null result
    // means the push did not leave it on top.
    template<class Screen>
    Screen* open(Screen* screen)
    {
        harness().push(screen);
        return harness().topScreenAs<Screen>();
    }

    // getType "0" opens the payment records with the residents and flexible-employment tabs; "1"
    // opens the grant records, which load from grantsPath, as the emptyAndFilled rows show.
    PaymentEndowmentViewController* openRecords(const QString& getType)
    {
        auto* screen = new PaymentEndowmentViewController;
        screen->setGetType(getType);
        return open(screen);
    }

    // The list type is always "2". isPay true loads payments from paymentsPath, and false loads
    // the monthly report history from historyPath.
    EndowmentInsurancePayListViewController* openList(bool isPay)
    {
        auto* screen = new EndowmentInsurancePayListViewController;
        screen->setType(QStringLiteral("2"));
        screen->setIsPay(isPay);
        return open(screen);
    }

    // Waits until the waiting text has gone: every answer of the screen is in.
    bool loaded()
    {
        harness().advance(1000);  // the display's minimum time
        // After the minimum display time, waitForIdle lets outstanding answers land. The HUD then
        // has up to 5 s to leave the Status style. A false result fails the caller's QVERIFY.
        return harness().waitForIdle()
               && QTest::qWaitFor([] { return ProgressHud::style() != ProgressHud::Style::Status; }, 5000);
    }

private slots:
    // Each test starts logged in as a contributor on tab 1 with an empty HUD history, so
    // history().size() and last() see only this test's displays.
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        m_scripts = std::make_unique<QObject>();
        harness().logIn(Role::Contributor);
        harness().selectTab(1);
        ProgressHud::resetHistory();
    }

    void cleanup()
    {
        // m_scripts goes first, so the scripted connections end before the harness and its service
        // are destroyed.
        m_scripts.reset();
        m_harness.reset();
        ProgressHud::resetHistory();
    }

    void money_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("fen");  // -1: not an amount

        // Amounts are counted in fen, hundredths of a yuan: 12345.67 becomes 1234567.
        QTest::newRow("two decimals") << "12345.67" << qint64(1234567);
        QTest::newRow("whole yuan") << "100" << qint64(10000);
        QTest::newRow("one decimal") << "0.5" << qint64(50);
        QTest::newRow("no whole part") << ".25" << qint64(25);
        // The third decimal decides the rounding: 1.005 gives 101 fen and 1.004 gives 100.
        QTest::newRow("third decimal rounds up") << "1.005" << qint64(101);
        QTest::newRow("third decimal rounds down") << "1.004" << qint64(100);
        QTest::newRow("blanks around") << " 12.30 " << qint64(1230);
        QTest::newRow("negative") << "-3.20" << qint64(-320);
        // Anything other than a plain decimal is rejected: words, an empty string, a lone dot,
        // exponent form, digit grouping and a 17-digit whole part.
        QTest::newRow("words") << "暂停" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("dot alone") << "." << qint64(-1);
        QTest::newRow("exponent") << "1e3" << qint64(-1);
        QTest::newRow("grouping") << "1,200.00" << qint64(-1);
        QTest::newRow("too large") << "12345678901234567" << qint64(-1);
    }

    void money()
    {
        QFETCH(QString, text);
        QFETCH(qint64, fen);
        const std::optional<qint64> parsed = MoneyText::fenOf(text);
        QCOMPARE(parsed.value_or(-1), fen);
    }

    void totals_data()
    {
        QTest::addColumn<QList<PayOrderModel>>("records");
        QTest::addColumn<qint64>("paidFen");
        QTest::addColumn<int>("years");

        // Seven payments of 1234567 fen add up to exactly 8641969 fen, which is 86419.69 yuan. All
        // fall in 2016, so the span is one year.
        const QList<PayOrderModel> seven(7, model("2016", "12345.67"));
        QTest::newRow("seven payments stay exact") << seven << qint64(8641969) << 1;
        // The record with status "0" stays out of the sum, so 100 yuan gives 10000 fen; both
        // records are in 2016, so the span is 1.
        QTest::newRow("only paid records count")
            << QList<PayOrderModel>{model("2016", "100"), model("2016", "200", "0")} << qint64(10000) << 1;
        // The span runs from the lowest year to the highest, inclusive: 2013 to 2016 counts 4 even
        // though 2014 is absent.
        QTest::newRow("span of years, gaps included")
            << QList<PayOrderModel>{model("2015", "1"), model("2013", "1"), model("2016", "1")} << qint64(300) << 4;
        // 999 to 1000 must give a span of 2. Compared as text, "1000" would sort before "999".
        QTest::newRow("years compare as numbers")
            << QList<PayOrderModel>{model("999", "1"), model("1000", "1")} << qint64(200) << 2;
        // Only "10.10" parses, giving 1010 fen. The null, word and grouped amounts add nothing and
        // do not stop the sum.
        QTest::newRow("missing and malformed amounts add nothing")
            << QList<PayOrderModel>{model("2016", QString()), model("2016", "abc"), model("2016", "1,000"),
                                    model("2016", "10.10")}
            << qint64(1010) << 1;
        // All three amounts still count, giving 1500 fen, but only 2014 reads as a year, so the
        // span is 1.
        QTest::newRow("a record without a year adds no span")
            << QList<PayOrderModel>{model(QString(), "5"), model("2014", "5"), model("x", "5")} << qint64(1500) << 1;
        // With no records, both the fen total and the year span are zero.
        QTest::newRow("none") << QList<PayOrderModel>{} << qint64(0) << 0;
    }

    void totals()
    {
        QFETCH(QList<PayOrderModel>, records);
        QFETCH(qint64, paidFen);
        QFETCH(int, years);
        const PaymentTotals totals = PaymentTotals::of(records);
        QCOMPARE(totals.paidFen, paidFen);
        QCOMPARE(totals.years, years);
    }

    // The list of one tab is drawn only from that tab's answer, whichever answer comes first and
    // whichever tab is chosen when it comes; the progress display stays until the last is in.
    void tabsKeepTheirOwnAnswers_data()
    {
        QTest::addColumn<bool>("chooseFlexibleFirst");
        QTest::newRow("residents chosen, their answer last") << false;
        QTest::newRow("flexible chosen before the answers") << true;
    }

    void tabsKeepTheirOwnAnswers()
    {
        QFETCH(bool, chooseFlexibleFirst);

        // Seven residents' payments, with months and amount sent as JSON numbers. 7 × 1234567 fen
        // gives the 86419.69 total expected in the header below.
        QJsonArray residents;
        for (int i = 0; i < 7; ++i)
            residents.append(payment("2016", i + 1, 12345.67));
        // Flexible employment has 4320.00 paid in 2020 and 4500.00 unpaid in 2021. The total
        // counts only the paid record, but the span from 2020 to 2021 gives 2, so an unpaid record
        // still counts toward years.
        const QJsonArray flexible{payment("2020", "6", "4320.00"), payment("2021", "6", "4500.00", "0")};
        // The residents' answer is held back, so the flexible-employment one comes in first.
        answerByType(paymentsPath, {{"0", accepted(residents, 400)}, {"1", accepted(flexible)}});

        PaymentEndowmentViewController* screen = openRecords(QStringLiteral("0"));
        QVERIFY(screen);
        RecordsListView* list = screen->listView();
        Shown residentsShown{{},
                             {QStringLiteral("累计缴费总额：86419.69元"), QStringLiteral("累计缴费年限：1年")},
                             QString()};
        for (int i = 0; i < 7; ++i)
            residentsShown.rows.append(QStringLiteral("2016年%1月    已缴费:12345.67元").arg(i + 1));
        const Shown flexibleShown{{QStringLiteral("2020年6月    已缴费:4320.00元"), QStringLiteral("2021年6月    待缴费:4500.00元")},
                                  {QStringLiteral("累计缴费总额：4320.00元"), QStringLiteral("累计缴费年限：2年")},
                                  QString()};

        // With the flexible tab chosen first, its rows show while the residents' answer is still
        // held back, and the waiting HUD stays up.
        if (chooseFlexibleFirst) {
            harness().click(QStringLiteral("灵活就业"));
            QTRY_COMPARE(shown(list).rows, flexibleShown.rows);
            harness().advance(1000);
            // One answer is still out.
            QCOMPARE(ProgressHud::style(), ProgressHud::Style::Status);
            QCOMPARE(ProgressHud::text(), QStringLiteral("请求数据中，请等待！"));
        }
        QVERIFY(loaded());
        // Both tabs are requested when the screen opens, whichever tab is shown, so there are
        // exactly two payment requests.
        QCOMPARE(harness().service().requestCount(paymentsPath), 2);

        Shown first = shown(list);
        // The tab shown first is the one chosen. After the click, the other tab's rows and header
        // appear, each built from that tab's own answer.
        const Shown& firstExpected = chooseFlexibleFirst ? flexibleShown : residentsShown;
        QCOMPARE(first.rows, firstExpected.rows);
        QCOMPARE(first.header, firstExpected.header);
        QCOMPARE(first.empty, QString());

        harness().click(chooseFlexibleFirst ? QStringLiteral("城乡居民") : QStringLiteral("灵活就业"));
        const Shown second = shown(list);
        const Shown& secondExpected = chooseFlexibleFirst ? residentsShown : flexibleShown;
        QCOMPARE(second.rows, secondExpected.rows);
        QCOMPARE(second.header, secondExpected.header);
        QVERIFY(ProgressHud::history().size() == 1);  // the waiting text alone: no error
    }

    // A switched tab shows its own list from the first line, not at the other list's place.
    void switchedTabShowsItsTop()
    {
        QJsonArray residents;
        QJsonArray flexible;
        // Forty rows per tab, with years 1990 to 2029, make the list long enough to scroll. The
        // check on maximum() confirms this before the test relies on it.
        for (int i = 0; i < 40; ++i) {
            residents.append(payment(QString::number(1990 + i), "1", "100.00"));
            flexible.append(payment(QString::number(1990 + i), "6", "200.00"));
        }
        answerByType(paymentsPath, {{"0", accepted(residents)}, {"1", accepted(flexible)}});
        PaymentEndowmentViewController* screen = openRecords(QStringLiteral("0"));
        QVERIFY(screen);
        QVERIFY(loaded());
        QScrollBar* bar = screen->listView()->tableView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);

        // Scrolled to the bottom of one tab and then switched, the other tab starts at position 0,
        // and its first row is the first entry sent, the one for 1990.
        bar->setValue(bar->maximum());
        harness().click(QStringLiteral("灵活就业"));
        QCOMPARE(shown(screen->listView()).rows.value(0), QStringLiteral("1990年6月    已缴费:200.00元"));
        QCOMPARE(bar->value(), 0);
        // A middle position is reset as well, not only the bottom one.
        bar->setValue(bar->maximum() / 2);
        harness().click(QStringLiteral("城乡居民"));
        QCOMPARE(bar->value(), 0);
    }

    void failures_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("text");

        // A non-blank service message is shown as it is. A blank one, sent with the code as the
        // number 2, falls back to networkText.
        QTest::newRow("refusal with message") << ScriptedAnswer::result("1", QStringLiteral("查询失败，请稍后再试")) << QStringLiteral("查询失败，请稍后再试");
        QTest::newRow("numeric refusal, blank message") << ScriptedAnswer::result(2, QStringLiteral("  ")) << networkText;
        // A refusal with no message, an HTTP 500, an HTML body and a JSON array all fall back to
        // networkText as well.
        QTest::newRow("refusal without message")
            << ScriptedAnswer::json(QJsonObject{{"resultCode", "1"}, {"data", QJsonValue::Null}}) << networkText;
        QTest::newRow("server error") << ScriptedAnswer::httpStatus(500) << networkText;
        QTest::newRow("not JSON") << ScriptedAnswer::raw("<html>busy</html>", "text/html") << networkText;
        QTest::newRow("not an object") << ScriptedAnswer::json(QJsonArray{1, 2}) << networkText;
    }

    // A failed load says why instead of claiming that nothing was ever paid.
    void failures()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, text);

        // openList(true) loads from paymentsPath, so this answer is the one its single load
        // receives.
        harness().service().setAnswer(paymentsPath, answer);
        EndowmentInsurancePayListViewController* screen = openList(true);
        QVERIFY(screen);
        QVERIFY(loaded());

        // A failure leaves no rows and hides the totals header. The empty-state label carries the
        // failure text in place of the no-payments message, and the last HUD entry shows the same
        // text in the Error style.
        const Shown list = shown(screen->listView());
        QCOMPARE(list.rows, QStringList());
        QCOMPARE(list.header, QStringList());
        QCOMPARE(list.empty, text);
        QCOMPARE(ProgressHud::history().last(), qMakePair(ProgressHud::Style::Error, text));
    }

    void emptyAndFilled_data()
    {
        QTest::addColumn<QString>("screen");  // "payments", "grants", "medical" or "history"
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QString>("empty");

        // History rows carry the current year, so their expected texts are built from today's
        // date.
        const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));
        // In the grant rows, the entry without money is dropped, so there is no row for month 2.
        // The number 1200 and the text "1235.6" both get two decimals, and a non-numeric money
        // text is shown as it stands. Grants have no header.
        QTest::newRow("grants")
            << "grants"
            << QJsonValue(QJsonArray{QJsonObject{{"grantYear", "2024"}, {"grantMonth", "1"}, {"money", 1200}},
                                     QJsonObject{{"grantYear", "2024"}, {"grantMonth", "2"}},
                                     QJsonObject{{"grantYear", "2024"}, {"grantMonth", "3"}, {"money", "暂停发放"}},
                                     QJsonObject{{"grantYear", "2024"}, {"grantMonth", "4"}, {"money", "1235.6"}}})
            << QStringList{"2024年1月   发放 1200.00元", "2024年3月   发放 暂停发放元", "2024年4月   发放 1235.60元"}
            << QStringList{} << QString();
        // Each list has its own empty-state text; the grants, two-tab payments, isPay list and
        // report history texts all differ.
        QTest::newRow("no grants") << "grants" << QJsonValue(QJsonArray{}) << QStringList{} << QStringList{}
                                   << QStringLiteral("您此账号此类保险还未有待遇发放记录！");
        QTest::newRow("no payments") << "payments" << QJsonValue(QJsonArray{}) << QStringList{} << QStringList{}
                                     << QStringLiteral("您此账号此类保险还未进行过缴费！");
        // Years and months may arrive as numbers (2013, 11). The paid total is 300 + 320.50 =
        // 620.50, and the unpaid 2016 record still stretches the span from 2013 to 2016, giving 4
        // years.
        QTest::newRow("medical payments")
            << "medical" << QJsonValue(QJsonArray{payment(2013, 11, "300"), payment("2015", "11", "320.50"),
                                                  payment("2016", "11", "340", "0")})
            << QStringList{"2013年11月    已缴费:300.00元", "2015年11月    已缴费:320.50元", "2016年11月    待缴费:340.00元"}
            << QStringList{"累计缴费总额：620.50元", "累计缴费年限：4年"} << QString();
        // A null data value means no records and shows the empty state, not a failure.
        QTest::newRow("no medical payments, data null")
            << "medical" << QJsonValue() << QStringList{} << QStringList{} << QStringLiteral("您此账号还未进行过缴费！");
        // History data is an object keyed by month. Rows run from the highest month down, compared
        // as numbers: 10, 9, 2, 1. The header shows the state of the highest month, 10 here,
        // whatever the current month is.
        QTest::newRow("history, months as numbers")
            << "history" << QJsonValue(QJsonObject{{"1", "通过"}, {"2", "未通过"}, {"9", "通过"}, {"10", "待审"}})
            << QStringList{" " + year + "年-10月   待审", " " + year + "年-9月   通过", " " + year + "年-2月   未通过",
                           " " + year + "年-1月   通过"}
            << QStringList{"本月审核状态：待审"} << QString();
        QTest::newRow("no history") << "history" << QJsonValue(QJsonObject{}) << QStringList{} << QStringList{}
                                    << QStringLiteral("您此账号还未进行过待遇审报！");
        // An array in place of a month-keyed object is read as no history at all.
        QTest::newRow("history not keyed by month")
            << "history" << QJsonValue(QJsonArray{"通过"}) << QStringList{} << QStringList{}
            << QStringLiteral("您此账号还未进行过待遇审报！");
    }

    void emptyAndFilled()
    {
        QFETCH(QString, screen);
        QFETCH(QJsonValue, data);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, header);
        QFETCH(QString, empty);

        RecordsListView* list = nullptr;
        // payments and grants come from the two-tab records screen with getType "0" or "1";
        // medical and history come from the list screen with isPay true or false.
        if (screen == QLatin1String("payments") || screen == QLatin1String("grants")) {
            const bool payments = screen == QLatin1String("payments");
            harness().service().setAnswer(payments ? paymentsPath : grantsPath, accepted(data));
            list = openRecords(payments ? QStringLiteral("0") : QStringLiteral("1"))->listView();
        } else {
            const bool medical = screen == QLatin1String("medical");
            harness().service().setAnswer(medical ? paymentsPath : historyPath, accepted(data));
            list = openList(medical)->listView();
        }
        QVERIFY(loaded());
        const Shown result = shown(list);
        QCOMPARE(result.rows, rows);
        QCOMPARE(result.header, header);
        QCOMPARE(result.empty, empty);
        // Screenshot names are built from the data tag, with spaces turned into underscores and
        // commas dropped: "no medical payments, data null" becomes
        // records_no_medical_payments_data_null.
        QVERIFY(harness().screenshot(QStringLiteral("records_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u','))));
    }

    // Without a flexible-employment account only the residents' records are asked for; that tab
    // stays empty, without totals.
    void noFlexibleAccount()
    {
        // Without a flexible-employment account, only one request of type "0" is sent. The
        // flexible tab then shows the plain no-payments state with no header, rather than a
        // failure.
        harness().app()->setEmploymentAccountInfo(std::nullopt);
        PaymentEndowmentViewController* screen = openRecords(QStringLiteral("0"));
        QVERIFY(loaded());
        QCOMPARE(harness().service().requestCount(paymentsPath), 1);
        QCOMPARE(harness().service().lastRequest(paymentsPath).json.value("insuranceType").toString(), QStringLiteral("0"));
        QVERIFY(!shown(screen->listView()).rows.isEmpty());

        harness().click(QStringLiteral("灵活就业"));
        const Shown flexible = shown(screen->listView());
        QCOMPARE(flexible.rows, QStringList());
        QCOMPARE(flexible.header, QStringList());
        QCOMPARE(flexible.empty, QStringLiteral("您此账号此类保险还未进行过缴费！"));
    }

    // The demo people's histories, with a payment made at run time listed among them.
    void demoHistories()
    {
        DemoData& data = harness().service().data();
        const DemoPerson& person = data.person(Role::Contributor);
        // A residents' payment for the current month is recorded in the demo data before the
        // screen opens, so it must appear as the first row.
        PaymentRecord made;
        made.insuranceType = QStringLiteral("0");
        made.year = QDate::currentDate().year();
        made.month = QDate::currentDate().month();
        made.amount = QStringLiteral("2000.00");
        made.payType = QStringLiteral("2000元");
        QVERIFY(data.recordPayment(person.idNumber, made));

        // person refers into the demo data, so this loop already sees the recorded payment.
        // Amounts that do not parse add 0, as in the totals rows.
        qint64 paidFen = 0;
        int count = 0;
        for (const PaymentRecord& record : person.payments) {
            if (record.insuranceType != QLatin1String("0"))
                continue;
            ++count;
            paidFen += MoneyText::fenOf(record.amount).value_or(0);
        }
        // The demo contributor holds at least eight residents' payments, and the header below
        // expects a span of 8 years.
        QVERIFY(count >= 8);

        PaymentEndowmentViewController* screen = openRecords(QStringLiteral("0"));
        QVERIFY(loaded());
        const Shown residents = shown(screen->listView());
        QCOMPARE(residents.rows.size(), count);
        QCOMPARE(residents.rows.first(),
                 QStringLiteral("%1年%2月    已缴费:2000.00元").arg(made.year).arg(made.month));
        // yuanText turns the summed fen back into the amount text used in the header.
        QCOMPARE(residents.header.value(0), QStringLiteral("累计缴费总额：%1元").arg(MoneyText::yuanText(paidFen)));
        QCOMPARE(residents.header.value(1), QStringLiteral("累计缴费年限：8年"));
        QVERIFY(harness().screenshot(QStringLiteral("records_payments")));
        harness().click(QStringLiteral("灵活就业"));
        QVERIFY(!shown(screen->listView()).rows.isEmpty());
        QVERIFY(harness().screenshot(QStringLiteral("records_payments_flexible")));
    }

    void demoGrantsAndReports()
    {
        // As a pension recipient, the grant records hold at least 24 rows, and the report history
        // has one row per month of the current year so far.
        harness().logIn(Role::PensionRecipient);
        PaymentEndowmentViewController* grants = openRecords(QStringLiteral("1"));
        QVERIFY(loaded());
        QVERIFY(shown(grants->listView()).rows.size() >= 24);
        QVERIFY(harness().screenshot(QStringLiteral("records_grants")));

        EndowmentInsurancePayListViewController* history = openList(false);
        QVERIFY(loaded());
        const Shown reports = shown(history->listView());
        // One header line holds this month's review state.
        QCOMPARE(reports.rows.size(), QDate::currentDate().month());
        QCOMPARE(reports.header, QStringList{QStringLiteral("本月审核状态：未认证")});
        QVERIFY(harness().screenshot(QStringLiteral("records_history")));
    }

    void menu_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");

        // Each menu entry must push the given screen class with one property set. property() reads
        // through Qt's property system, so a bool false compares as the text "false".
        QTest::newRow("payments") << "养老缴费记录" << "PaymentEndowmentViewController" << "getType" << "0";
        QTest::newRow("reporting") << "待遇审报户录" << "EndowmentInsurancePayListViewController" << "isPay" << "false";
        QTest::newRow("grants") << "待遇发放户录" << "PaymentEndowmentViewController" << "getType" << "1";
    }

    void menu()
    {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        QFETCH(QString, property);
        QFETCH(QString, value);

        harness().logIn(Role::PensionRecipient);
        EndowmentInsuranceViewController* menu = open(new EndowmentInsuranceViewController);
        QVERIFY(menu);
        QVERIFY(harness().screenshot(QStringLiteral("records_menu")));
        harness().click(entry);
        ViewController* top = harness().topScreen();
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), screen);
        QCOMPARE(top->property(property.toLatin1().constData()).toString(), value);
        // The list reached from the menu must also have type "2", the same value openList sets.
        if (auto* list = qobject_cast<EndowmentInsurancePayListViewController*>(top))
            QCOMPARE(list->type(), QStringLiteral("2"));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because RecordsTest declares Q_OBJECT in
// this source file.
QTEST_MAIN(RecordsTest)
#include "tst_records.moc"
