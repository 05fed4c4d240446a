/*
 * Drives the app as the demo agent through its real screens against the local service. It checks
 * that an accepted photo moves a person from the to-do tab to the under-review tab, that a reload
 * caused by adding a person or uploading a photo shows its waiting display on the list, and that
 * paying through the bank page moves a person to the paid tab. Each test gets a fresh harness
 * logged in as agent in init, with the web engine off, and loses it in cleanup. The helpers clear
 * the recorded requests before an action, so that waitForRequest counts only what that action
 * caused.
 */
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "app/SessionKeys.h"
#include "business/payment/BankViewController.h"
#include "business/payment/PaymentConfirmationViewController.h"
#include "business/payment/PaymentOperationViewController.h"
#include "business/reporting/AddDbUserViewController.h"
#include "business/reporting/DbrReportingViewController.h"
#include "business/reporting/ResidentsEndowmentInsuranceViewController.h"
#include "certification/CertificationImageViewController.h"
#include "platform/AlertView.h"
#include "platform/ImagePicker.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/WebView.h"
#include "support/AppHarness.h"
#include "support/ServiceClient.h"

#include <QJsonDocument>
#include <QTest>
#include <memory>

namespace {

const QString listPath = QStringLiteral("/dbUserInfo/getMyDbUserList");
const QString verifyPath = QStringLiteral("/userPayPension/verifyPay");

// Tabs of the reporting list ("待审报", "审核中") and of the payment list ("待缴费", "已缴费").
constexpr int toDo = 100;
constexpr int underReview = 101;
// Same value as underReview because both are the second tab, one on the reporting list and one on
// the payment list.
constexpr int paid = 101;

// Keeps dataArray's order, so indexOf on the result is the row index that tapRow selects.
QStringList numbers(const QList<AgentUserModel>& list)
{
    QStringList result;
    for (const AgentUserModel& person : list)
        result.append(person.idNumber());
    return result;
}

} // namespace

// The demo agent's road on the local service, through the screens: certifying and paying for the
// persons in his charge, and seeing them move on his lists.
class AgentRoadTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;

    AppHarness& harness() { return *m_harness; }

    // The tabs argument is how many list requests the screen sends on opening: 4 for the reporting
    // list and 2 for the payment list at the call sites.
    template<class T>
    T* openList(ViewController* screen, int tabs)
    {
        // Cleared first so that requests left over from earlier screens do not satisfy the wait
        // below.
        harness().service().clearRequests();
        harness().push(screen);
        harness().waitForRequest(listPath, tabs);
        // Null if the screen is not a T; every caller passes the factory screen that matches T.
        auto* list = qobject_cast<T*>(screen);
        (void)QTest::qWaitFor([&] { return !list->dataArray().isEmpty(); }, 3000);
        return list;
    }

    // Taps the person's row on the tab shown; false when the person is not there.
    bool tapRow(AgentListController* list, const QString& idNumber)
    {
        // Waits up to 3 seconds, because the rows may still be arriving from a reload.
        if (!QTest::qWaitFor([&] { return numbers(list->dataArray()).contains(idNumber); }, 3000))
            return false;
        // Section 0, row at the person's position: if the ID is third in dataArray, row {0, 2} is
        // selected.
        list->tableView()->selectRow({0, int(numbers(list->dataArray()).indexOf(idNumber))});
        return true;
    }

    // Adds the person on the add-person screen opened from the list and comes back to the list.
    void addPerson(AgentListController* list, const QString& idNumber, const QString& name, int tabs = 4)
    {
        harness().click(QStringLiteral("addUserButton"));
        auto* add = harness().topScreenAs<AddDbUserViewController>();
        QVERIFY(add);
        AppHarness::type(add->cardTF(), idNumber);
        AppHarness::commitText(add->nameTF(), name);
        // Cleared just before the query, so the reload counted on return below comes from the
        // addition alone.
        harness().service().clearRequests();
        harness().click(QStringLiteral("queryButton"));
        QTRY_VERIFY(harness().alert());
        QCOMPARE(harness().alert()->title(), QStringLiteral("添加成功"));
        // The success alert has to be dismissed before the back button can take the user back to
        // the list.
        harness().alert()->tapButton(0);
        harness().click(QStringLiteral("backButton"));
        QTRY_COMPARE(harness().topScreen(), static_cast<ViewController*>(list));
        QVERIFY(harness().waitForRequest(listPath, tabs));
    }

private slots:
    void init()
    {
        // With the engine off, the bank page does not start a real browser; paysForAPersonInCharge
        // posts the page's recorded request itself.
        WebView::setEngineEnabled(false);
        m_harness = std::make_unique<AppHarness>();
        harness().app()->setNetIsOk(true);
        harness().logIn(DemoPerson::Role::Agent);
        // The upload reads the token where the login leaves it.
        UserDefaults::standard().setValue(SessionKeys::token, harness().app()->token());
        // Cleared so that display checks see only what this test raised.
        ProgressHud::resetHistory();
    }

    void cleanup()
    {
        // Hooks are reset before the harness goes, so that a picker answer does not carry into the
        // next test.
        ImagePicker::resetTestHooks();
        m_harness.reset();
        WebView::setEngineEnabled(true);
        ProgressHud::resetHistory();
    }

    void certifiesAPersonInCharge_data()
    {
        QTest::addColumn<QString>("idNumber");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("addFirst");
        // One person is already on the demo agent's list; the other must be added before
        // certifying.
        QTest::newRow("on the list") << "370102194803150021" << "王桂兰" << false;
        QTest::newRow("added on the add-person screen") << "370102194409210053" << "马秀珍" << true;
    }

    void certifiesAPersonInCharge()
    {
        QFETCH(QString, idNumber);
        QFETCH(QString, name);
        QFETCH(bool, addFirst);

        auto* list = openList<DbrReportingViewController>(ScreenFactory::agentReportingList(QStringLiteral("0")), 4);
        if (addFirst)
            addPerson(list, idNumber, name);
        // Checked before the upload, so that the later presence under review is known to come from
        // it.
        QVERIFY(!numbers(list->storedList(underReview)).contains(idNumber));

        // An 8×8 image stands in for the picker's answer, so the upload has a photo without user
        // input.
        ImagePicker::setTestAnswer({QImage(8, 8, QImage::Format_RGB32), ImageOrientation::Up});
        QVERIFY(tapRow(list, idNumber));
        QTRY_VERIFY(harness().topScreenAs<CertificationImageViewController>());
        harness().service().clearRequests();
        harness().click(QStringLiteral("uploadButton"));
        QVERIFY(harness().waitForHud(QStringLiteral("验证通过")));

        // The accepted photo reloads the list underneath; the person now waits for review.
        QVERIFY(harness().waitForRequest(listPath, 4));
        // Moves the harness clock on so that the certification screen's delayed return back to the
        // list takes place.
        harness().advance(1000);
        QTRY_COMPARE(harness().topScreen(), static_cast<ViewController*>(list));
        QTRY_VERIFY(numbers(list->storedList(underReview)).contains(idNumber));
        QVERIFY(!numbers(list->storedList(toDo)).contains(idNumber));
    }

    // A list reloads while the screen that caused it still covers it; its waiting display comes up
    // with the list, and goes when the reload has answered.
    void reloadShowsItsDisplayOnReturn_data()
    {
        QTest::addColumn<bool>("paymentList");
        QTest::addColumn<bool>("byUpload");
        QTest::newRow("reporting list, person added") << false << false;
        QTest::newRow("payment list, person added") << true << false;
        QTest::newRow("reporting list, photo accepted") << false << true;
    }

    void reloadShowsItsDisplayOnReturn()
    {
        QFETCH(bool, paymentList);
        QFETCH(bool, byUpload);

        AgentListController* list = paymentList
            ? static_cast<AgentListController*>(openList<ResidentsEndowmentInsuranceViewController>(
                  ScreenFactory::agentPaymentList(QStringLiteral("0")), 2))
            : openList<DbrReportingViewController>(ScreenFactory::agentReportingList(QStringLiteral("0")), 4);
        // The opening load is allowed to finish and its display to pass, so the display checked
        // below belongs to the reload.
        QVERIFY(harness().waitForIdle());
        harness().advance(1000);
        // Each list answer is held for 1.5 seconds, so the reload is still pending when the list
        // comes back on top.
        harness().service().setDelay(listPath, 1500);
        if (byUpload) {
            ImagePicker::setTestAnswer({QImage(8, 8, QImage::Format_RGB32), ImageOrientation::Up});
            QVERIFY(tapRow(list, QStringLiteral("370102194803150021")));
            QTRY_VERIFY(harness().topScreenAs<CertificationImageViewController>());
            harness().service().clearRequests();
            harness().click(QStringLiteral("uploadButton"));
            QVERIFY(harness().waitForRequest(listPath, 4));
            harness().advance(1000);
            QCOMPARE(harness().topScreen(), static_cast<ViewController*>(list));
        } else {
            addPerson(list, QStringLiteral("370102194409210053"), QStringLiteral("马秀珍"), paymentList ? 2 : 4);
        }
        // A status-style display carrying the waiting text must be showing at that moment.
        QCOMPARE(ProgressHud::style(), ProgressHud::Style::Status);
        QCOMPARE(ProgressHud::text(), QStringLiteral("请求数据中，请等待！"));
        QVERIFY(harness().waitForIdle());
        // After the delayed answer, one more second lets the display go.
        harness().advance(1000);
        QVERIFY(!ProgressHud::isVisible());
    }

    void paysForAPersonInCharge()
    {
        const QString idNumber = QStringLiteral("370102196503150017");  // 王志强, premium due
        // The navigation's first screen is where leaving the bank page must end.
        ViewController* root = harness().currentNavigation()->viewControllers().value(0);
        auto* list = openList<ResidentsEndowmentInsuranceViewController>(
            ScreenFactory::agentPaymentList(QStringLiteral("0")), 2);
        QVERIFY(tapRow(list, idNumber));
        QTRY_VERIFY(harness().topScreenAs<PaymentOperationViewController>());
        AppHarness::clickWidget(harness().topScreenAs<PaymentOperationViewController>()->button());
        auto* confirmation = harness().topScreenAs<PaymentConfirmationViewController>();
        QVERIFY(confirmation);
        AppHarness::clickWidget(confirmation->confirmButton());
        QTRY_VERIFY(harness().topScreenAs<BankViewController>());
        BankViewController* bank = harness().topScreenAs<BankViewController>();

        // What the web engine would do: post the page's request, then press the bank's button.
        const std::optional<WebRequest> request = bank->webView()->lastRequest();
        QVERIFY(request);
        ServiceClient client(harness().service());
        const QString apiBase = harness().service().apiBase();
        // The part of the URL after the service's API base is what send takes as its path; the
        // body and JSON type are resent as recorded.
        const QString page = client.send(request->url.toString().mid(apiBase.size()), request->body,
                                         "application/json");
        // The page must name the person and carry the element with id "pay", which pressPay acts
        // on.
        QVERIFY2(page.contains(QStringLiteral("王志强")) && page.contains(QStringLiteral("id=\"pay\"")),
                 qPrintable(page));
        const QString receipt = client.pressPay(page);
        QVERIFY2(receipt.contains(QStringLiteral("支付成功")), qPrintable(receipt));

        // Leaving the bank page finds the premium paid and returns to the start.
        harness().service().clearRequests();
        harness().click(QStringLiteral("backButton"));
        // Leaving the bank page asks the service to verify the payment before returning.
        QVERIFY(harness().waitForRequest(verifyPath));
        QTRY_COMPARE(harness().topScreen(), root);

        // A newly opened list fetches fresh data, so the paid tab shows the service's current
        // state.
        list = openList<ResidentsEndowmentInsuranceViewController>(ScreenFactory::agentPaymentList(QStringLiteral("0")),
                                                                   2);
        QTRY_VERIFY(numbers(list->storedList(paid)).contains(idNumber));
        QVERIFY(!numbers(list->storedList(toDo)).contains(idNumber));
    }
};

// Generates main and runs every private slot, with init before each test and cleanup after it.
QTEST_MAIN(AgentRoadTest)
#include "tst_agent_road.moc"
