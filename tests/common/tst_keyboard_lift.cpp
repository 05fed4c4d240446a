#include "account/LoginViewController.h"
#include "account/PassWordViewController.h"
#include "app/AppDelegate.h"
#include "business/enrolment/NewInsuranceViewController.h"
#include "common/KeyboardLift.h"
#include "platform/SoftKeyboard.h"
#include "platform/Surface.h"
#include "platform/TextField.h"
#include "support/AppHarness.h"

#include <QAbstractButton>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {

const QString numberOfAContributor = QStringLiteral("370102198503121137");
const QRectF phoneKeyboard(0, 667 - 216, 375, 216);

bool moving(const QWidget* view)
{
    return view->findChild<QPropertyAnimation*>() != nullptr;
}

} // namespace

// The form follows the soft keyboard: lifted while one shows over the edited field, at rest on a
// desktop where none ever shows.
class KeyboardLiftTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        h = std::make_unique<AppHarness>();
        h->app()->setNetIsOk(true);
    }
    void cleanup()
    {
        h.reset();
        SoftKeyboard::shared().resetTestHooks();
    }

    void desktopKeepsTheFormStill()
    {
        LoginViewController* login = openLogin();
        QWidget* view = login->view();
        TextField* field = login->nameField();

        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        AppHarness::type(field, numberOfAContributor);
        QVERIFY(!moving(view));
        QCOMPARE(view->y(), 0);

        // A click on the button right after typing is taken.
        h->click(QStringLiteral("确 定"));
        QTRY_VERIFY(h->topScreenAs<PassWordViewController>());
        QCOMPARE(view->y(), 0);
    }

    void softKeyboardLiftsTheForm_data()
    {
        QTest::addColumn<bool>("passwordScreen");
        QTest::addColumn<bool>("keyboardFirst");
        QTest::newRow("number, keyboard after the focus") << false << false;
        QTest::newRow("number, keyboard already up") << false << true;
        QTest::newRow("password, keyboard after the focus") << true << false;
    }

    void softKeyboardLiftsTheForm()
    {
        QFETCH(bool, passwordScreen);
        QFETCH(bool, keyboardFirst);

        ViewController* screen = nullptr;
        TextField* field = nullptr;
        qreal keyboardHeight = 0;
        if (passwordScreen) {
            PassWordViewController* password = openPassword();
            QVERIFY(password);
            screen = password;
            field = password->passwordField();
            keyboardHeight = PassWordViewController::QVKeyBoardHeight;
        } else {
            LoginViewController* login = openLogin();
            screen = login;
            field = login->nameField();
            keyboardHeight = LoginViewController::QVKeyBoardHeight;
        }
        QWidget* view = screen->view();
        const std::optional<qreal> lifted =
            KeyboardLift::liftedY(667, KeyboardLift::measuredFieldY(view, field), keyboardHeight);
        QVERIFY(lifted && *lifted < 0);

        if (keyboardFirst)
            SoftKeyboard::shared().simulate(true, phoneKeyboard);
        field->becomeFirstResponder();
        SoftKeyboard::shared().simulate(true, phoneKeyboard);
        QTRY_COMPARE(view->y(), qRound(*lifted));

        // The keyboard put away while the field keeps the focus: the form drops, and comes back up.
        SoftKeyboard::shared().simulate(false);
        QTRY_COMPARE(view->y(), 0);
        SoftKeyboard::shared().simulate(true, phoneKeyboard);
        QTRY_COMPARE(view->y(), qRound(*lifted));

        // Editing ended: the form rests and no longer follows the keyboard.
        field->resignFirstResponder();
        QTRY_COMPARE(view->y(), 0);
        QTRY_VERIFY(!moving(view));
        SoftKeyboard::shared().simulate(false);
        SoftKeyboard::shared().simulate(true, phoneKeyboard);
        QVERIFY(!moving(view));
        QCOMPARE(view->y(), 0);
    }

    // The enrolment form keeps an edited field's top 50 points above the keyboard's top (451 on
    // this screen), from the field's true place: a field deep in an address block as well as one
    // of a plain row. A field already high enough, and any field on a desktop, leave it still.
    void enrolmentFieldSitsAboveTheKeyboard_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("restingTop");  // where the table is scrolled to put the field's top
        QTest::addColumn<bool>("softKeyboard");
        QTest::addColumn<int>("liftedTop");

        QTest::newRow("village of the household block") << int(EnrolmentForm::HouseholdCommunityTag) << 560 << true << 401;
        QTest::newRow("postcode row") << int(EnrolmentForm::ZipCodeTag) << 500 << true << 401;
        QTest::newRow("low, no room below") << int(EnrolmentForm::ResidenceTownTag) << 600 << true << 401;
        QTest::newRow("high enough") << int(EnrolmentForm::HouseholdTownTag) << 380 << true << 380;
        QTest::newRow("desktop") << int(EnrolmentForm::HouseholdCommunityTag) << 560 << false << 560;
    }

    void enrolmentFieldSitsAboveTheKeyboard()
    {
        QFETCH(int, tag);
        QFETCH(int, restingTop);
        QFETCH(bool, softKeyboard);
        QFETCH(int, liftedTop);

        h->push(new NewInsuranceViewController);
        h->surface()->activateWindow();
        AppHarness::settle();
        auto* form = h->topScreenAs<NewInsuranceViewController>();
        QVERIFY(form);
        TextField* field = form->fieldForTag(tag);
        QWidget* window = field->window();
        QScrollBar* scroll = form->tableView()->verticalScrollBar();
        scroll->setValue(scroll->value() + field->mapTo(window, QPoint(0, 0)).y() - restingTop);
        AppHarness::settle();
        QCOMPARE(field->mapTo(window, QPoint(0, 0)).y(), restingTop);

        field->becomeFirstResponder();
        if (softKeyboard)
            SoftKeyboard::shared().simulate(true, phoneKeyboard);
        QTRY_VERIFY(!moving(form->view()));
        QCOMPARE(field->mapTo(window, QPoint(0, 0)).y(), liftedTop);

        field->resignFirstResponder();
        QTRY_COMPARE(form->view()->y(), 0);
    }

private:
    LoginViewController* openLogin()
    {
        h->push(new LoginViewController);
        h->surface()->activateWindow();
        AppHarness::settle();
        return h->topScreenAs<LoginViewController>();
    }

    PassWordViewController* openPassword()
    {
        LoginViewController* login = openLogin();
        login->nameField()->setText(numberOfAContributor);
        h->click(QStringLiteral("确 定"));
        if (!QTest::qWaitFor([&] { return h->topScreenAs<PassWordViewController>() != nullptr; }, 5000))
            return nullptr;
        AppHarness::settle();
        return h->topScreenAs<PassWordViewController>();
    }

    std::unique_ptr<AppHarness> h;
};

QTEST_MAIN(KeyboardLiftTest)
#include "tst_keyboard_lift.moc"
