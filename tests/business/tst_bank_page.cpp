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
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

const QString payPath = QStringLiteral("/userPayPension/payPension");

bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// A page server on loopback that answers the first request it reads in one of two ways: not at
// all, or with the head and the first half of the page at once and the rest later; the rest
// names the page "whole". It notes when the client hangs up before the page is complete.
class PageServer : public QObject {
public:
    enum class Answer { Never, SlowRest };

    PageServer(Answer answer, int restAfterMs)
        : m_answer(answer)
        , m_restAfterMs(restAfterMs)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/pay").arg(m_server.serverPort())); }
    bool requested() const { return m_requested; }
    bool hungUpEarly() const { return m_hungUpEarly; }

private:
    void serve(QTcpSocket* socket)
    {
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            if (m_requested && !m_complete)
                m_hungUpEarly = true;
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            socket->readAll();
            if (m_requested)
                return;
            m_requested = true;
            if (m_answer == Answer::Never)
                return;
            const QByteArray first = "<html><head><title>half</title></head><body>" + QByteArray(4096, ' ') + "\n";
            const QByteArray rest = "<script>document.title = 'whole';</script></body></html>";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                          + QByteArray::number(first.size() + rest.size()) + "\r\n\r\n" + first);
            QTimer::singleShot(m_restAfterMs, socket, [this, socket, rest] {
                m_complete = true;
                socket->write(rest);
            });
        });
    }

    QTcpServer m_server;
    Answer m_answer;
    int m_restAfterMs;
    bool m_requested = false;
    bool m_complete = false;
    bool m_hungUpEarly = false;
};

QString pageTitle(const WebView& view)
{
    const auto children = view.findChildren<QWidget*>();
    for (const QWidget* child : children) {
        if (child->inherits("QWebEngineView"))
            return child->property("title").toString();
    }
    return {};
}

// Qt's sandbox option as a test wants it (unset, or set to a value), as it was again afterwards.
class SandboxOption {
public:
    explicit SandboxOption(const std::optional<QByteArray>& value)
        : m_previous(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt)
    {
        apply(value);
    }
    ~SandboxOption() { apply(m_previous); }

private:
    static constexpr const char* name = "QTWEBENGINE_DISABLE_SANDBOX";
    static void apply(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    std::optional<QByteArray> m_previous;
};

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
    void asRootWithoutTheOptionThePageDoesNotOpen();
    void engineLoadsWithTheBankPageOnly();
    void asRootTheOptionCountsWhateverItsValue_data();
    void asRootTheOptionCountsWhateverItsValue();
    void pagesStayOnTheWeb();
    void sessionEndEmptiesTheWebProfile();
    void timeOutWaitsForTheAnswerOnly();

private:
    // Opens a bank page and waits for its request; false when the engine cannot run here.
    bool openBankPage(AppHarness& h, int expectedRequests);
};

void tst_BankPage::asRootWithoutTheOptionThePageDoesNotOpen()
{
    if (geteuid() != 0)
        QSKIP("the engine has its sandbox when not run as root");
    AppHarness h;
    auto* bank = new BankViewController(BankEntity());
    {
        const SandboxOption unset(std::nullopt);
        h.push(bank);
        AppHarness::settle();
    }

    QVERIFY(!bank->webView()->hasEngine());
    QVERIFY(!WebView::engineLoaded());
    QVERIFY2(bank->webView()->notice().contains(QLatin1String("QTWEBENGINE_DISABLE_SANDBOX=1")),
             qPrintable(bank->webView()->notice()));
    h.screenshot(QStringLiteral("payment_bank_page_as_root"));
}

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

void tst_BankPage::asRootTheOptionCountsWhateverItsValue_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("0") << QByteArray("0");
    QTest::newRow("empty") << QByteArray("");
}

// Set at all, the option switches the engine's sandbox off, whatever its value ("1" is tested
// above): the page opens, as the engine would run anyway.
void tst_BankPage::asRootTheOptionCountsWhateverItsValue()
{
    QFETCH(QByteArray, value);
    if (geteuid() != 0)
        QSKIP("the engine has its sandbox when not run as root");
    AppHarness h;
    auto* bank = new BankViewController(BankEntity());
    {
        const SandboxOption given(value);
        h.push(bank);
        AppHarness::settle();
    }

    QVERIFY2(bank->webView()->notice().isEmpty(), qPrintable(bank->webView()->notice()));
    if (!bank->webView()->hasEngine())
        ENGINE_UNAVAILABLE("the web engine could not be started here");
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

bool tst_BankPage::openBankPage(AppHarness& h, int expectedRequests)
{
    auto* bank = new BankViewController(BankEntity());
    h.push(bank);
    AppHarness::settle();
    return bank->webView()->hasEngine() && h.waitForRequest(payPath, expectedRequests, 60000);
}

// A cookie a page set for one person is gone once the session ends.
void tst_BankPage::sessionEndEmptiesTheWebProfile()
{
    AppHarness h;
    h.logIn(DemoPerson::Role::Contributor);
    h.service().setAnswer(payPath, ScriptedAnswer::raw("<html><body>bank</body></html>", "text/html;charset=UTF-8")
                                       .withHeader("Set-Cookie", "bank=person-one; Path=/"));
    if (!openBankPage(h, 1))
        ENGINE_UNAVAILABLE("the web engine could not load pages here");
    QVERIFY(openBankPage(h, 2));
    QCOMPARE(h.service().lastRequest(payPath).headers.value("cookie"), QByteArray("bank=person-one"));

    h.app()->signout();
    h.logIn(DemoPerson::Role::Agent);
    QVERIFY(openBankPage(h, 3));
    QVERIFY2(!h.service().lastRequest(payPath).headers.contains("cookie"),
             h.service().lastRequest(payPath).headers.value("cookie").constData());
}

// The time-out stops a request that has no answer yet; a page that has begun to arrive is left to
// finish, however long it takes.
void tst_BankPage::timeOutWaitsForTheAnswerOnly()
{
    WebRequest request;
    request.method = "POST";
    request.body = "{}";
    request.headers = {{"Content-Type", "application/json"}};
    request.timeoutMs = 2000;

    PageServer silent(PageServer::Answer::Never, 0);
    WebView waiting;
    waiting.resize(375, 600);
    request.url = silent.url();
    waiting.load(request);
    if (!waiting.hasEngine())
        ENGINE_UNAVAILABLE("the web engine could not be started here");
    if (!QTest::qWaitFor([&] { return silent.requested(); }, 60000))
        ENGINE_UNAVAILABLE("the web engine started but loaded nothing on this platform");
    QTRY_VERIFY_WITH_TIMEOUT(silent.hungUpEarly(), 10000);

    PageServer slow(PageServer::Answer::SlowRest, 3000);
    WebView loading;
    loading.resize(375, 600);
    request.url = slow.url();
    loading.load(request);
    QTRY_VERIFY_WITH_TIMEOUT(slow.requested(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(loading), QStringLiteral("whole"), 15000);
    QVERIFY(!slow.hungUpEarly());
}

int main(int argc, char* argv[])
{
    // The engine cannot have its sandbox as root; this run says so explicitly, as scripts/run does.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine shares its GL contexts with the app; it must be said before the app starts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_BankPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bank_page.moc"
