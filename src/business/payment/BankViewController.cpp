/*
 * Shows the payment page in a web view. The page is loaded by a POST whose JSON body carries the
 * grade, the year, the insurance type and, when one is set, the person paid for. Leaving runs a
 * payment check through GetApiHelper and, depending on its outcome, goes back one screen or to the
 * root. A SessionWait keeps one check in flight at a time.
 */
#include "business/payment/BankViewController.h"

#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "business/payment/PaymentVerification.h"
#include "platform/NavigationController.h"
#include "platform/WebView.h"
#include "service/GetApiHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString screenTitle = QStringLiteral("银联在钱支付");
const QString paymentPath = QStringLiteral("%1/userPayPension/payPension");
constexpr int paymentTimeoutMs = 20000;

// Drops the last character, the unit: "200元" gives "200".
QString withoutUnit(const QString& value)
{
    return value.left(value.size() - 1);
}

// A JSON object's pretty-printed text with its members in the order given.
QByteArray prettyObject(const QList<std::pair<QString, QString>>& members)
{
    // Lets QJsonDocument escape the text by wrapping it in a one-element array and cutting off the
    // brackets: a"b becomes ["a\"b"], then "a\"b".
    const auto quoted = [](const QString& text) {
        const QByteArray wrapped = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    };
    QByteArray body = "{\n";
    for (qsizetype i = 0; i < members.size(); ++i) {
        body += "    " + quoted(members.at(i).first) + ": " + quoted(members.at(i).second);
        // The last member gets no comma, so the body stays valid JSON.
        body += i + 1 < members.size() ? ",\n" : "\n";
    }
    body += "}\n";
    return body;
}

} // namespace

BankViewController::BankViewController(const BankEntity& entity, QObject* parent)
    : QVBasisViewController(parent)
    , m_entity(entity)
{
}

void BankViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    setTitleText(screenTitle);
    addScrolviewContent();
}

void BankViewController::viewWillAppear(bool)
{
}

WebRequest BankViewController::paymentRequest(const BankEntity& entity, const QString& type,
                                              const std::optional<AgentUserModel>& person, const QString& token,
                                              const QString& apiBase)
{
    QList<std::pair<QString, QString>> members;
    // A null token, as addScrolviewContent passes when there is no application delegate, leaves
    // the member out.
    if (!token.isNull())
        members.append({QStringLiteral("token"), token});
    const QString grade = withoutUnit(entity.payType());
    members.append({QStringLiteral("payType"), grade});
    members.append({QStringLiteral("years"), withoutUnit(entity.years())});
    // actualMoney carries the same unit-less grade as payType.
    members.append({QStringLiteral("actualMoney"), grade});
    members.append({QStringLiteral("insuranceType"), type});
    // The isDb mark and the id number are added only when the opener has set a person.
    if (person) {
        members.append({QStringLiteral("isDb"), QStringLiteral("1")});
        members.append({QStringLiteral("toIdNumber"), person->idNumber()});
    }

    WebRequest request;
    request.url = QUrl(paymentPath.arg(apiBase));
    request.method = "POST";
    request.body = prettyObject(members);
    request.headers = {{"Content-Type", "application/json"}};
    request.timeoutMs = paymentTimeoutMs;
    return request;
}

void BankViewController::addScrolviewContent()
{
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    // Without an application delegate the token is null, so the request goes out with no token
    // member.
    const QString token = app ? app->token() : QString();
    QWidget* page = view();
    m_webView = new WebView(page);
    m_webView->setObjectName(QStringLiteral("bankWebView"));
    // With zero margins the web view fills the whole page.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    m_webView->load(paymentRequest(m_entity, m_type, m_daibanModelInfo, token, AppConfig::instance().apiBase()));
}

void BankViewController::popView()
{
    // One question at a time; the page leaves when the answer is in.
    if (m_leaving.isWaiting())
        return;
    m_leaving.begin();
    const QString idNumber = m_daibanModelInfo ? m_daibanModelInfo->idNumber() : QString();
    GetApiHelper::getInsurancePaymentWithIdNumber(
        idNumber, m_type, this, [this, session = requestSession()](const QJsonValue& answer,
                                                                   const std::optional<NetError>& error) {
            // Ends the wait on every answer, errors included, so a later attempt to leave can ask
            // again.
            m_leaving.end();
            using PaymentVerification::Outcome;
            // The outcome decides the way back. Unpaid or a bad status goes back one screen; paid,
            // failed or refused goes to the root. The session captured when the question went out
            // is handed to either pop.
            switch (PaymentVerification::read(answer, error).outcome) {
            case Outcome::Unpaid:
            case Outcome::BadStatus:
                popInAnswer(session);
                break;
            case Outcome::Paid:
            case Outcome::Failed:
            case Outcome::Refused:
                popToRootInAnswer(session);
                break;
            }
        });
}
