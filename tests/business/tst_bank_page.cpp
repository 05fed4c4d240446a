#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "business/payment/BankViewController.h"
#include "business/payment/PaymentConfirmationViewController.h"
#include "business/payment/PaymentOperationViewController.h"
#include "platform/NavigationController.h"
#include "platform/WebView.h"
#include "support/AppHarness.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <memory>
#include <unistd.h>

namespace {

const QString payPath = QStringLiteral("/userPayPension/payPension");

bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Under CI (the variable CI set, and not "0" or "false") the engine must run: a machine that cannot
// start it fails these tests. Elsewhere, say a desktop without the engine's needs, they are skipped.
bool engineRequired()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return !ci.isEmpty() && ci != "0" && ci != "false";
}

} // namespace

#define ENGINE_UNAVAILABLE(reason)                    \
    do {                                              \
        if (engineRequired())                         \
            QFAIL(reason " (required under CI)");     \
        QSKIP(reason);                                \
    } while (false)

// The road to the bank page with the real web engine: nothing of the engine is loaded before the
// page opens; the page's request reaches the local service as the service expects it.
class tst_BankPage : public QObject {
    Q_OBJECT

private slots:
    void engineLoadsWithTheBankPageOnly();
    void pagesStayOnTheWeb();
};

void tst_BankPage::engineLoadsWithTheBankPageOnly()
{
    AppHarness h;
    h.app()->setNetIsOk(true);
    h.logIn(DemoPerson::Role::Contributor);
    const DemoPerson contributor = h.service().data().person(DemoPerson::Role::Contributor);
    const QString year = QString::number(QDate::currentDate().year());

    PaymentContext context;
    context.type = QStringLiteral("0");
    PayOrderModel pom;
    pom.setYears(year);
    pom.setActualMoney(QStringLiteral("300"));
    context.pom = pom;
    AgentUserModel person;
    person.setIdNumber(contributor.idNumber);
    context.aum = person;
    h.push(ScreenFactory::paymentOperation(context));
    AppHarness::settle();
    h.topScreenAs<PaymentOperationViewController>()->confirmPremium();
    AppHarness::settle();
    auto* confirmation = h.topScreenAs<PaymentConfirmationViewController>();
    QVERIFY(confirmation);
    QVERIFY(!WebView::engineLoaded());
    QVERIFY(!engineMapped());

    h.clickWidget(confirmation->confirmButton());
    QTRY_VERIFY(h.topScreenAs<BankViewController>());
    BankViewController* bank = h.topScreenAs<BankViewController>();
    if (!bank->webView()->hasEngine())
        ENGINE_UNAVAILABLE("the web engine could not be started here");
    QVERIFY(engineMapped());
    if (!h.waitForRequest(payPath, 1, 60000))
        ENGINE_UNAVAILABLE("the web engine started but loaded nothing on this platform");

    const RecordedRequest sent = h.service().lastRequest(payPath);
    QCOMPARE(sent.method, QStringLiteral("POST"));
    QVERIFY(sent.headers.value("content-type").startsWith("application/json"));
    QCOMPARE(sent.json, (QJsonObject{{"token", h.app()->token()}, {"payType", "300"}, {"years", year},
                                     {"actualMoney", "300"}, {"insuranceType", "0"}, {"isDb", "1"},
                                     {"toIdNumber", contributor.idNumber}}));
    // The page opened an order for the bank's "pay" button.
    const auto paid = [&] {
        return h.service().data().person(DemoPerson::Role::Contributor).hasPaid(QStringLiteral("0"), year.toInt());
    };
    QVERIFY(!paid());
    QTest::qWait(1500);  // the engine paints on its own schedule
    h.screenshot(QStringLiteral("payment_bank_page"));

    // The bank's "pay" button completes the payment; leaving then finds it paid.
    QWidget* engineView = bank->webView()->findChild<QWidget*>();
    QVERIFY(engineView);
    QWidget* input = engineView->focusProxy() ? engineView->focusProxy() : engineView;
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(input->width() / 2, 337));
    QTRY_VERIFY_WITH_TIMEOUT(paid(), 10000);
    ViewController* root = h.currentNavigation()->viewControllers().value(0);
    h.click(QStringLiteral("backButton"));
    QTRY_COMPARE(h.topScreen(), root);
}

void tst_BankPage::pagesStayOnTheWeb()
{
    AppHarness h;
    // A page that tries a local file and a custom scheme, then opens a pop-up.
    const QByteArray page = "<html><body><script>"
                            "location.href = 'file:///etc/hostname';"
                            "setTimeout(function () { location.href = 'shebao-test://open'; }, 200);"
                            "setTimeout(function () { window.open('/api/after-popup'); }, 600);"
                            "</script></body></html>";
    h.service().setAnswer(payPath, ScriptedAnswer::raw(page, "text/html;charset=UTF-8"));
    auto* bank = new BankViewController(BankEntity());
    h.push(bank);
    AppHarness::settle();
    if (!bank->webView()->hasEngine())
        ENGINE_UNAVAILABLE("the web engine could not be started here");
    if (!h.waitForRequest(payPath, 1, 60000))
        ENGINE_UNAVAILABLE("the web engine started but loaded nothing on this platform");
    // The pop-up opens in the page's own view; neither the file nor the scheme was opened.
    QVERIFY(h.waitForRequest(QStringLiteral("/after-popup"), 1, 10000));
    QTRY_COMPARE(bank->webView()->url().path(), QStringLiteral("/api/after-popup"));
    QCOMPARE(bank->webView()->url().scheme(), QStringLiteral("http"));
}

int main(int argc, char* argv[])
{
    // The engine shares its GL contexts with the app; it must be said before the app starts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine refuses to run its sandbox as root, so a test run as root switches it off itself,
    // as scripts/run does, rather than leaving it to the app.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    tst_BankPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bank_page.moc"
