#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "app/SessionKeys.h"
#include "business/enrolment/NewInsuranceViewController.h"
#include "business/payment/BankViewController.h"
#include "business/payment/PaymentConfirmationViewController.h"
#include "business/payment/PaymentOperationViewController.h"
#include "business/reporting/AddDbUserViewController.h"
#include "certification/CertificationImageViewController.h"
#include "platform/AlertView.h"
#include "platform/ImagePicker.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/WebView.h"
#include "support/AppHarness.h"
#include "support/EnrolmentFormDriver.h"

#include <QDate>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const QString verifyPath = QStringLiteral("/userPayPension/verifyPay");
const QString addPath = QStringLiteral("/dbUserInfo/addDbUser");
const QString enrolmentPath = QStringLiteral("/user/updateUserInfo");
const QString uploadPath = QStringLiteral("/userImage/upload");

const QString contributorNumber = QStringLiteral("370102198503121137");

// The guarded buttons that start a request or a payment.
enum class Button { Confirmation, Grades, AddPerson, Enrolment, Certification };

PaymentContext residentsPayment()
{
    PaymentContext context;
    context.type = QStringLiteral("0");
    PayOrderModel order;
    order.setYears(QString::number(QDate::currentDate().year()));
    order.setActualMoney(QStringLiteral("100"));
    context.pom = order;
    AgentUserModel payer;
    payer.setIdNumber(contributorNumber);
    context.aum = payer;
    return context;
}

} // namespace

Q_DECLARE_METATYPE(Button)

// A double click is one click, also when the first click's request has been answered before the
// second press: the screen's own "running" state has cleared by then, so only the button can tell
// the second press from a new click.
// Not here: the pay button of the screen without login pushes only while its screen is seen, and
// the list's delete button acts only on the row its tap has just closed; a second press starts
// nothing there, with or without the guard.
class tst_RequestButtons : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void doubleClickStartsOnce_data();
    void doubleClickStartsOnce();

private:
    int screensOf(const QByteArray& className) const;

    std::unique_ptr<AppHarness> h;
};

void tst_RequestButtons::init()
{
    WebView::setEngineEnabled(false);
    h = std::make_unique<AppHarness>();
    h->app()->setNetIsOk(true);
    ImagePicker::resetTestHooks();
}

void tst_RequestButtons::cleanup()
{
    ImagePicker::resetTestHooks();
    h.reset();
    WebView::setEngineEnabled(true);
}

int tst_RequestButtons::screensOf(const QByteArray& className) const
{
    int count = 0;
    for (ViewController* screen : h->currentNavigation()->viewControllers())
        count += screen->inherits(className.constData()) ? 1 : 0;
    return count;
}

void tst_RequestButtons::doubleClickStartsOnce_data()
{
    QTest::addColumn<Button>("button");
    QTest::addColumn<QString>("path");  // the request the click starts; empty for none
    QTest::addColumn<QByteArray>("pushed");  // the screen the click pushes, once; empty for none
    QTest::addColumn<int>("alertsLeft");  // alerts open after the double click

    QTest::newRow("payment confirmation") << Button::Confirmation << verifyPath << QByteArray("BankViewController")
                                          << 0;
    QTest::newRow("grade screen") << Button::Grades << QString()
                                  << QByteArray("PaymentConfirmationViewController") << 0;
    QTest::newRow("add person, refused") << Button::AddPerson << addPath << QByteArray() << 1;
    QTest::newRow("enrolment, refused") << Button::Enrolment << enrolmentPath << QByteArray() << 0;
    QTest::newRow("certification upload, refused") << Button::Certification << uploadPath << QByteArray() << 0;
}

void tst_RequestButtons::doubleClickStartsOnce()
{
    QFETCH(Button, button);
    QFETCH(QString, path);
    QFETCH(QByteArray, pushed);
    QFETCH(int, alertsLeft);

    QAbstractButton* target = nullptr;
    // Runs between the two presses: the first click's request is answered and handled.
    std::function<void()> answered = [&] {
        QVERIFY(h->waitForRequest(path));
        QVERIFY(h->waitForIdle());
    };
    switch (button) {
    case Button::Confirmation: {
        h->logIn(DemoPerson::Role::Contributor);
        h->push(ScreenFactory::paymentOperation(residentsPayment()));
        auto* grades = h->topScreenAs<PaymentOperationViewController>();
        QVERIFY(grades);
        grades->confirmPremium();
        AppHarness::settle();
        auto* confirmation = h->topScreenAs<PaymentConfirmationViewController>();
        QVERIFY(confirmation);
        target = confirmation->confirmButton();
        answered = [&] {
            QVERIFY(h->waitForRequest(path));
            QVERIFY(h->waitForIdle());
            QVERIFY(h->topScreenAs<BankViewController>());
        };
        break;
    }
    case Button::Grades: {
        h->logIn(DemoPerson::Role::Contributor);
        h->push(ScreenFactory::paymentOperation(residentsPayment()));
        auto* grades = h->topScreenAs<PaymentOperationViewController>();
        QVERIFY(grades);
        target = grades->button();
        answered = [&] { QVERIFY(h->topScreenAs<PaymentConfirmationViewController>()); };
        break;
    }
    case Button::AddPerson: {
        h->logIn(DemoPerson::Role::Agent);
        auto* add = new AddDbUserViewController;
        add->setType(QStringLiteral("0"));
        add->setInsuranceType(QStringLiteral("0"));
        h->push(add);
        QCOMPARE(h->topScreen(), add);
        AppHarness::commitText(add->nameTF(), QStringLiteral("李明"));
        AppHarness::commitText(add->cardTF(), contributorNumber);
        h->service().setAnswer(addPath, ScriptedAnswer::result("1", QStringLiteral("该人员已存在")));
        target = h->button(QStringLiteral("查询并添加"));
        break;
    }
    case Button::Enrolment: {
        h->push(new NewInsuranceViewController);
        h->surface()->activateWindow();
        AppHarness::settle();
        auto* form = h->topScreenAs<NewInsuranceViewController>();
        QVERIFY(form);
        EnrolmentFormDriver(*h, form).fill();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!form->form().firstFailure());
        // A refusal leaves the form able to submit again, as an accepted enrolment would not.
        h->service().setAnswer(enrolmentPath, ScriptedAnswer::result("1", QStringLiteral("参保信息有误")));
        target = form->submitButton();
        answered = [&, form] {
            AlertView* disclaimer = h->alert();
            QVERIFY(disclaimer);
            QCOMPARE(disclaimer->title(), QStringLiteral("用户免责申明"));
            disclaimer->tapButton(1);
            QVERIFY(h->waitForRequest(path));
            QVERIFY(h->waitForIdle());
            QVERIFY(form->submitButton()->isEnabled());
        };
        break;
    }
    case Button::Certification: {
        h->logIn(DemoPerson::Role::PensionRecipient);
        UserDefaults::standard().setValue(SessionKeys::token, h->app()->token());
        auto* upload = new CertificationImageViewController;
        QImage photo(240, 320, QImage::Format_RGB32);
        photo.fill(QColor(0xC0, 0x90, 0x70));
        upload->setImage(photo);
        upload->setIdNumber(h->app()->userInfo()->idNumber());
        h->push(upload);
        QCOMPARE(h->topScreen(), upload);
        h->service().setAnswer(uploadPath, ScriptedAnswer::result("1", QStringLiteral("认证失败")));
        target = h->button(QStringLiteral("uploadButton"));
        break;
    }
    }
    QVERIFY(target);
    h->service().clearRequests();

    AppHarness::doubleClickWidget(target, answered);
    QVERIFY(h->waitForIdle());
    if (!path.isEmpty())
        QCOMPARE(h->service().requestCount(path), 1);
    QCOMPARE(AlertView::visibleAlerts().size(), alertsLeft);
    if (!pushed.isEmpty())
        QCOMPARE(screensOf(pushed), 1);
}

QTEST_MAIN(tst_RequestButtons)
#include "tst_request_buttons.moc"
