/*
 * Qt Test suite that drives the logged-out pension and medical payment screen through an
 * AppHarness, which hosts the app, its navigation stacks and a local scripted service. Each test
 * gets a fresh harness and a demo payer in init, and the static ProgressHud history is cleared
 * around it so hud checks only see the current test. Helpers open the screen or reach it from the
 * home tile, hand a payer over directly or through the add-person screen, read the rows back, pick
 * a grade in the picker and walk the login from the pay button. The tests cover the empty screen,
 * accepted and refused hand-overs, grade choice, the pay button's routing and context, focus, and
 * the full road through the login, including the race between the account lookup and the card
 * lookup.
 */
#include "account/LoginViewController.h"
#include "account/PassWordViewController.h"
#include "app/AppDelegate.h"
#include "business/home/MainViewController.h"
#include "business/payment/NoLoginPayViewController.h"
#include "business/payment/PaymentOperationViewController.h"
#include "business/reporting/AddDbUserViewController.h"
#include "common/ClickCell.h"
#include "common/MySelectPickerView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/PickerWheel.h"
#include "platform/ProgressHud.h"
#include "support/AppHarness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Service paths whose requests are inspected or whose answers are scripted: the first three are
// checked for a missing token, and the last two are scripted in the pension-account test.
const QString findPath = QStringLiteral("/dbUserInfo/findUser");
const QString verifyPath = QStringLiteral("/userPayPension/verifyPay");
const QString gradePath = QStringLiteral("/userPayPension/getPayCateGory");
const QString oldAccountPath = QStringLiteral("/userAccountDetails/getAccountInfo");
const QString cardPath = QStringLiteral("/user/getUserAllAccountInfo");

// Expected texts: the value of every row but the year before a payer exists, the Info hud for a
// grade row or pay button tapped too early, and the Error hud for a refused hand-over.
const QString placeholder = QStringLiteral("请添加缴费人员");
const QString addPayerFirst = QStringLiteral("请先添加缴费人员");
const QString unusableGrades = QStringLiteral("获取缴费档次出错，请稍后再试！");
// Marker that lets a QString or QStringList data column express an absent optional value.
const QString none = QStringLiteral("-");  // no amount, or no grade list, handed over

// Built from today's date so the expected year row matches whichever year the suite runs in.
QString yearRow()
{
    return QStringLiteral("%1(只能缴纳本年度)").arg(QDate::currentDate().year());
}

AccountInfo person(const QString& idNumber, const QString& name)
{
    AccountInfo info;
    info.setIdNumber(idNumber);
    info.setUserName(name);
    return info;
}

// Only the exact marker text becomes nullopt, so "元" or any other string is still handed over as a
// present amount.
std::optional<QString> amountOf(const QString& text)
{
    return text == none ? std::nullopt : std::optional<QString>(text);
}

// Only a list holding the single marker becomes nullopt; an empty QStringList stays a present,
// empty list, which the "flexible, empty grades" row relies on to differ from "no grades".
std::optional<QStringList> listOf(const QStringList& list)
{
    return list == QStringList{none} ? std::nullopt : std::optional<QStringList>(list);
}

} // namespace

class tst_NoLoginPay : public QObject {
    Q_OBJECT

    std::unique_ptr<AppHarness> m_harness;
    // Filled in init from the service's demo data for the Contributor role; its name, idNumber and
    // password drive the lookups and the login.
    DemoPerson m_payer;

    AppHarness& harness() { return *m_harness; }

    // The type is set before the push so the screen builds its rows for that type; the return is
    // null if the pushed screen did not end up on top.
    NoLoginPayViewController* open(int type)
    {
        auto* screen = new NoLoginPayViewController;
        screen->setType(type);
        harness().push(screen);
        return harness().topScreenAs<NoLoginPayViewController>();
    }

    // The rows as the user reads them: the value of each, in order.
    static QStringList shownValues(NoLoginPayViewController* screen)
    {
        QStringList values;
        for (int row = 0; row < screen->tableView()->numberOfRows(0); ++row) {
            // A row that is not a TitleValueCell makes the whole result empty, so any comparison
            // against expected values fails instead of skipping the row.
            auto* cell = qobject_cast<TitleValueCell*>(screen->tableView()->cellForRow({0, row}));
            if (!cell)
                return {};
            // Laying the cell out first makes sure the label holds the text for the current data
            // before it is read.
            cell->layoutIfNeeded();
            values << cell->dataLabel()->text();
        }
        return values;
    }

    void handOver(NoLoginPayViewController* screen, const AccountInfo& info, const QString& amount,
                  const QStringList& grades)
    {
        // No calling controller is passed; amount and grades go through amountOf and listOf so the
        // marker becomes an absent value, and settle lets queued updates land before the caller
        // reads the rows.
        screen->AddPayUserWithController(nullptr, info, amountOf(amount), listOf(grades));
        AppHarness::settle();
    }

    // Opens the screen (a pension type) from the home screen's tile, logged out, and adds the payer through the
    // add-person screen against the local service.
    NoLoginPayViewController* addPayerOnTheRoad(int type)
    {
        // Type 0 uses tile2 and every other type uses tile4, so addPayerOnTheRoad(1) taps "tile4".
        const QString tile = QStringLiteral("tile%1").arg(type == 0 ? 2 : 4);
        AppHarness::clickWidget(harness().button(tile));
        auto* screen = harness().topScreenAs<NoLoginPayViewController>();
        if (!screen)
            return nullptr;
        harness().click(QStringLiteral("addButton"));
        auto* add = harness().topScreenAs<AddDbUserViewController>();
        if (!add)
            return nullptr;
        // Only the residents road fills the name field; the others submit the card number alone.
        if (type == 0)
            AppHarness::commitText(add->nameTF(), m_payer.name);
        AppHarness::commitText(add->cardTF(), m_payer.idNumber);
        harness().click(QStringLiteral("查询并添加"));
        // Waits up to 5000 ms for the add-person screen to close back onto this screen; a timeout
        // returns null so the caller's QVERIFY fails.
        if (!QTest::qWaitFor([&] { return harness().topScreen() == screen; }, 5000)) {
            return nullptr;
        }
        AppHarness::settle();
        return screen;
    }

    // From the pay button through the login: the password screen, its password typed and sent.
    PassWordViewController* logInFromThePayButton()
    {
        // Starts with a payer already on the screen, since without one the pay button only shows
        // the Info hud and opens no login.
        harness().click(QStringLiteral("payBtn"));
        auto* login = harness().topScreenAs<LoginViewController>();
        if (!login)
            return nullptr;
        AppHarness::type(login->nameField(), m_payer.idNumber);
        harness().click(QStringLiteral("确 定"));
        if (!QTest::qWaitFor([&] { return harness().topScreenAs<PassWordViewController>() != nullptr; }, 5000))
            return nullptr;
        auto* password = harness().topScreenAs<PassWordViewController>();
        AppHarness::type(password->passwordField(), m_payer.password);
        harness().click(QStringLiteral("登 录"));
        // Returns as soon as the login is sent; callers wait for the session's card info
        // themselves.
        return password;
    }

    // Class names of the current navigation stack, root first, so the order screens were pushed in
    // can be compared as plain strings.
    QStringList screenNames()
    {
        QStringList names;
        for (ViewController* screen : harness().currentNavigation()->viewControllers())
            names << QString::fromLatin1(screen->metaObject()->className());
        return names;
    }

    // Taps the grade row and confirms the entry that many notches below the first.
    static void pickGrade(NoLoginPayViewController* screen, int notches)
    {
        // Row 1 is the grade row for the types that have one; selecting it opens a
        // MySelectPickerView inside the screen's view.
        screen->tableView()->selectRow({0, 1});
        auto* picker = screen->view()->findChild<MySelectPickerView*>();
        QVERIFY(picker);
        // The picker must offer exactly the screen's current grade list, so the notch count
        // indexes into payTypeArray.
        QCOMPARE(picker->selectarray(), screen->payTypeArray());
        for (int notch = 0; notch < notches; ++notch)
            QTest::keyClick(picker->pickerView(), Qt::Key_Down);
        // Button 1 confirms the highlighted entry.
        picker->buttonClick(1);
        AppHarness::settle();
    }

private slots:
    void init()
    {
        // A fresh harness per test keeps screens, sessions and scripted answers from leaking
        // between tests.
        m_harness = std::make_unique<AppHarness>();
        m_payer = harness().service().data().person(DemoPerson::Role::Contributor);
        // The hud history is static, so it is cleared here and again in cleanup.
        ProgressHud::resetHistory();
    }

    void cleanup()
    {
        m_harness.reset();
        ProgressHud::resetHistory();
    }

    void startsWithoutAPayer_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rowTitles");
        // Residents get four rows including the government subsidy; flexible and medical get
        // three.
        QTest::newRow("residents") << 0 << "城乡居民养老保险缴纳"
                                   << QStringList{"年份", "请选择缴费档次", "政府补贴", "总入账金额"};
        QTest::newRow("flexible") << 1 << "灵活就业养老保费缴纳" << QStringList{"年份", "请选择缴费档次", "总入账金额"};
        QTest::newRow("medical") << 2 << "医疗保险缴纳" << QStringList{"年份", "人员分类", "缴费金额"};
    }

    void startsWithoutAPayer()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QStringList, rowTitles);

        NoLoginPayViewController* screen = open(type);
        QVERIFY(screen);
        QCOMPARE(screen->navigationItem()->titleView()->findChild<Label*>(QStringLiteral("titleLabel"))->text(), title);
        QCOMPARE(screen->categoryArray(), rowTitles);
        // Before a payer every row shows the placeholder except row 0, which always shows the
        // current year.
        QStringList values(rowTitles.size(), placeholder);
        values[0] = yearRow();
        QCOMPARE(shownValues(screen), values);
        // Each row takes 50 points less 6 overall: four rows give 194, three give 144.
        QCOMPARE(screen->tableView()->height(), 50 * int(rowTitles.size()) - 6);
        // With no amount yet the pay button shows zero.
        QCOMPARE(screen->payBtn()->text(), QStringLiteral("保费缴纳:0.00元"));
        QVERIFY(harness().playedClips().contains(QStringLiteral("adduser_pay")));

        // Only the add button leads anywhere: the grade row and the pay button ask for a payer first.
        for (int row = 0; row < rowTitles.size(); ++row) {
            ProgressHud::resetHistory();
            screen->tableView()->selectRow({0, row});
            AppHarness::settle();
            QVERIFY(!screen->view()->findChild<MySelectPickerView*>());
            // Only row 1 of the two pension types is a grade row; medical has none, so every one
            // of its rows is a plain grey cell.
            const bool gradeRow = type != 2 && row == 1;
            auto* cell = qobject_cast<TitleValueCell*>(screen->tableView()->cellForRow({0, row}));
            QCOMPARE(qobject_cast<ClickCell*>(cell) != nullptr, gradeRow);
            // The value is drawn in the row's colour inside the table: red on the grade row, else grey.
            const Label* value = cell->dataLabel();
            QCOMPARE(value->palette().color(value->foregroundRole()), gradeRow ? QColor(Qt::red) : QColor(128, 128, 128));
            // History value(0) on an empty history yields a default pair, so a non-grade row must
            // leave no hud at all.
            QCOMPARE(ProgressHud::history().value(0),
                     gradeRow ? qMakePair(ProgressHud::Style::Info, addPayerFirst) : qMakePair(ProgressHud::Style{}, QString()));
        }
        ProgressHud::resetHistory();
        harness().click(QStringLiteral("payBtn"));
        QCOMPARE(ProgressHud::history().value(0), qMakePair(ProgressHud::Style::Info, addPayerFirst));
        // A tap on the pay button without a payer stays on this screen.
        QCOMPARE(harness().topScreen(), screen);
    }

    // Every hand-over lands on a screen that already holds a payer: a refused one leaves that payer
    // and every value of theirs in place.
    void handOvers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("grades");
        QTest::addColumn<bool>("accepted");
        // Expected rows after the year: residents show amount, subsidy and total, e.g. 300元, 40元,
        // 340元; flexible shows the grade and total, both the amount; medical shows category then
        // amount.
        QTest::addColumn<QStringList>("values");  // after the year row

        // noList stands for no grade list at all; for residents the grade choices come from the
        // screen, not from the hand-over.
        const QStringList noList{none};
        QTest::newRow("residents") << 0 << "300元" << noList << true << QStringList{"300元", "40元", "340元"};
        QTest::newRow("residents, amount not a grade") << 0 << "150元" << noList << false << QStringList();
        QTest::newRow("residents, no amount") << 0 << none << noList << false << QStringList();
        QTest::newRow("flexible") << 1 << "4800元" << QStringList{"4800元", "6000元"} << true
                                  << QStringList{"4800元", "4800元"};
        QTest::newRow("flexible, no grades") << 1 << "4800元" << noList << false << QStringList();
        QTest::newRow("flexible, empty grades") << 1 << "4800元" << QStringList() << false << QStringList();
        QTest::newRow("medical") << 2 << "180元" << QStringList{"一档"} << true << QStringList{"一档", "180元"};
        QTest::newRow("medical, neither amount nor category") << 2 << none << noList << false << QStringList();
        QTest::newRow("medical, category without amount") << 2 << none << QStringList{"一档"} << false
                                                          << QStringList();
        // A bare unit, an empty category, no amount or a missing or empty list all count as
        // unusable, as does a residents amount such as 150元 that is not a grade.
        QTest::newRow("medical, the unit without money") << 2 << "元" << QStringList{"一档"} << false << QStringList();
        QTest::newRow("medical, an empty category") << 2 << "180元" << QStringList{""} << false << QStringList();
        QTest::newRow("flexible, the unit without money") << 1 << "元" << QStringList{"元", "6000元"} << false
                                                          << QStringList();
        QTest::newRow("residents, the unit without money") << 0 << "元" << noList << false << QStringList();
    }

    void handOvers()
    {
        QFETCH(int, type);
        QFETCH(QString, amount);
        QFETCH(QStringList, grades);
        QFETCH(bool, accepted);
        QFETCH(QStringList, values);

        NoLoginPayViewController* screen = open(type);
        QVERIFY(screen);
        // The first hand-over sets up a valid payer per type, so a refused second one has prior
        // values to preserve.
        const QString firstAmount = type == 1 ? QStringLiteral("3600元") : QStringLiteral("100元");
        const QStringList firstGrades = type == 0 ? QStringList{none}
                                      : type == 1 ? QStringList{"3600元", "4800元"}
                                                  : QStringList{"二档"};
        handOver(screen, person(m_payer.idNumber, m_payer.name), firstAmount, firstGrades);
        const QStringList firstValues = shownValues(screen);
        // The offered grades are captured too, so a refusal is also shown to leave the picker's
        // list unchanged.
        const QStringList firstOffer = screen->payTypeArray();
        ProgressHud::resetHistory();

        // A different id and name make it visible whether the second hand-over replaced the first
        // payer.
        handOver(screen, person(QStringLiteral("370102199001010014"), QStringLiteral("周新")), amount, grades);
        if (accepted) {
            QCOMPARE(shownValues(screen), QStringList{yearRow()} + values);
            QCOMPARE(screen->nameLabel()->text(), QStringLiteral("周新"));
            QCOMPARE(screen->usercode(), QStringLiteral("370102199001010014"));
            // An accepted hand-over shows its own amount on the pay button and raises no hud.
            QCOMPARE(screen->payBtn()->text(), QStringLiteral("保费缴纳:%1").arg(amount));
            QVERIFY(ProgressHud::history().isEmpty());
        } else {
            // A refusal raises the Error hud and leaves the first payer's rows, offer, name, code
            // and pay amount in place.
            QCOMPARE(ProgressHud::history().value(0), qMakePair(ProgressHud::Style::Error, unusableGrades));
            QCOMPARE(shownValues(screen), firstValues);
            QCOMPARE(screen->payTypeArray(), firstOffer);
            QCOMPARE(screen->nameLabel()->text(), m_payer.name);
            QCOMPARE(screen->usercode(), m_payer.idNumber);
            QCOMPARE(screen->payBtn()->text(), QStringLiteral("保费缴纳:%1").arg(firstAmount));
        }
    }

    void gradeChoice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("grades");
        QTest::addColumn<int>("notches");
        QTest::addColumn<QStringList>("values");  // after the year row
        // Residents start at 100元; two notches down give 300元 with 40元 subsidy and 340元 in total,
        // eleven give 2000元, 80元 and 2080元.
        QTest::newRow("residents") << 0 << QStringList{none} << 2 << QStringList{"300元", "40元", "340元"};
        QTest::newRow("residents, last grade") << 0 << QStringList{none} << 11
                                               << QStringList{"2000元", "80元", "2080元"};
        // Flexible grades come from the hand-over; one notch below 300元 selects 500元, shown in
        // both the grade and total rows.
        QTest::newRow("flexible") << 1 << QStringList{"300元", "500元"} << 1 << QStringList{"500元", "500元"};
    }

    void gradeChoice()
    {
        QFETCH(int, type);
        QFETCH(QStringList, grades);
        QFETCH(int, notches);
        QFETCH(QStringList, values);

        NoLoginPayViewController* screen = open(type);
        QVERIFY(screen);
        handOver(screen, person(m_payer.idNumber, m_payer.name), type == 0 ? "100元" : "300元", grades);
        pickGrade(screen, notches);
        QCOMPARE(shownValues(screen), QStringList{yearRow()} + values);
        // The pay button follows the chosen grade, i.e. the first value after the year row.
        QCOMPARE(screen->payBtn()->text(), QStringLiteral("保费缴纳:%1").arg(values.first()));

        // A text that is not on offer changes no row.
        screen->ReturnSelectString(QStringLiteral("150元"), 1);
        QCOMPARE(shownValues(screen), QStringList{yearRow()} + values);
    }

    void payButton_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("grades");
        QTest::addColumn<bool>("loggedIn");
        // The amount without its unit, e.g. "200元" arrives as "200".
        QTest::addColumn<QString>("digits");  // the amount as the grade screen receives it

        const QStringList flexible{"3600元", "4800元"};
        QTest::newRow("residents, logged out: the login") << 0 << "200元" << QStringList{none} << false << "200";
        QTest::newRow("flexible, logged out: the login with the grades") << 1 << "3600元" << flexible << false
                                                                         << "3600";
        QTest::newRow("medical, logged out: the login") << 2 << "280元" << QStringList{"城乡居民医疗保险"} << false
                                                        << "280";
        QTest::newRow("logged in meanwhile: the grade screen") << 1 << "3600元" << flexible << true << "3600";
    }

    void payButton()
    {
        QFETCH(int, type);
        QFETCH(QString, amount);
        QFETCH(QStringList, grades);
        QFETCH(bool, loggedIn);
        QFETCH(QString, digits);

        NoLoginPayViewController* screen = open(type);
        QVERIFY(screen);
        handOver(screen, person(m_payer.idNumber, m_payer.name), amount, grades);
        // Logging in an Agent after the hand-over checks that the button reads the session at tap
        // time, not when the screen opened.
        if (loggedIn)
            harness().logIn(DemoPerson::Role::Agent);

        // A double tap opens one screen.
        QPushButton* pay = screen->payBtn();
        // Two quick taps before settling must still leave exactly three screens: the root, this
        // screen and one pushed screen.
        AppHarness::clickWidget(pay);
        AppHarness::clickWidget(pay);
        AppHarness::settle();
        QCOMPARE(harness().currentNavigation()->viewControllers().size(), 3);

        PaymentContext context;
        if (loggedIn) {
            auto* gradeScreen = harness().topScreenAs<PaymentOperationViewController>();
            QVERIFY(gradeScreen);
            context = gradeScreen->paymentContext();
        } else {
            auto* login = harness().topScreenAs<LoginViewController>();
            QVERIFY(login);
            context = login->paymentContext();
        }
        // After a login the grade screen goes back to the root; opened from here it comes back here.
        QCOMPARE(context.isPay, !loggedIn);
        QCOMPARE(context.type, QString::number(type));
        QCOMPARE(context.pom->years(), QString::number(QDate::currentDate().year()));
        QCOMPARE(context.pom->actualMoney(), digits);
        QCOMPARE(context.aum->idNumber(), m_payer.idNumber);
        QCOMPARE(context.userName, m_payer.name);
        // Only the flexible type passes its grade list on; the others pass an empty list.
        QCOMPARE(context.gradeArray, type == 1 ? grades : QStringList());
    }

    // The add-payer form takes Tab in its order, and coming back from it leaves nothing focused:
    // the button that opened it does not keep a focused look.
    void addPayerScreenFocus()
    {
        NoLoginPayViewController* screen = open(0);
        // The window is activated so focus changes and Tab really move keyboard focus.
        harness().surface()->activateWindow();
        AppHarness::settle();
        harness().click(QStringLiteral("addButton"));
        auto* add = harness().topScreenAs<AddDbUserViewController>();
        QVERIFY(add);
        QTest::mouseClick(add->cardTF(), Qt::LeftButton);
        // From the card field, three Tabs cycle through name, query button and back to card; two
        // back-Tabs retrace the cycle.
        QCOMPARE(AppHarness::tabWalk(3), (QStringList{"nameTF", "queryButton", "cardTF"}));
        QCOMPARE(AppHarness::tabWalk(2, true), (QStringList{"queryButton", "nameTF"}));

        harness().click(QStringLiteral("backButton"));
        QCOMPARE(harness().topScreen(), screen);
        AppHarness::settle();
        // After returning, no widget holds focus, so the add button that opened the form shows no
        // focus frame.
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    // The whole road from the home screen, logged out, against the local service.
    void preparedPaymentThroughTheLogin()
    {
        QVERIFY(!harness().app()->hasSession());
        // tile2 opens the residents screen as type 0, and the add-person screen gets that type as
        // the string "0" with the pay flag set.
        AppHarness::clickWidget(harness().button(QStringLiteral("tile2")));
        auto* screen = harness().topScreenAs<NoLoginPayViewController>();
        QVERIFY(screen);
        QCOMPARE(screen->type(), 0);

        harness().click(QStringLiteral("addButton"));
        auto* add = harness().topScreenAs<AddDbUserViewController>();
        QVERIFY(add);
        QVERIFY(add->ispay());
        QCOMPARE(add->type(), QStringLiteral("0"));
        AppHarness::commitText(add->nameTF(), m_payer.name);
        AppHarness::commitText(add->cardTF(), m_payer.idNumber);
        harness().click(QStringLiteral("查询并添加"));
        // The lookup is asynchronous, so the comparison is retried until the add-person screen
        // closes.
        QTRY_COMPARE(harness().topScreen(), screen);
        // The lookups of a visitor carry no token.
        for (const QString& path : {findPath, verifyPath, gradePath})
            QVERIFY(!harness().service().lastRequest(path).json.contains(QStringLiteral("token")));
        QCOMPARE(screen->nameLabel()->text(), m_payer.name);
        // The first residents grade is handed over: 100元 with 30元 subsidy, 130元 in total.
        QCOMPARE(shownValues(screen), (QStringList{yearRow(), "100元", "30元", "130元"}));

        // Two notches select 300元, which must reach the grade screen after the login together with
        // its 40元 subsidy and 340元 total.
        pickGrade(screen, 2);
        harness().click(QStringLiteral("payBtn"));
        auto* login = harness().topScreenAs<LoginViewController>();
        QVERIFY(login);
        AppHarness::type(login->nameField(), m_payer.idNumber);
        harness().click(QStringLiteral("确 定"));
        QTRY_VERIFY(harness().topScreenAs<PassWordViewController>());
        auto* password = harness().topScreenAs<PassWordViewController>();
        AppHarness::type(password->passwordField(), m_payer.password);
        harness().click(QStringLiteral("登 录"));
        // The session counts as ready once the card info arrives; the following 1000 ms on the
        // harness let the later navigation to the grade screen take place.
        QTRY_VERIFY(harness().app()->cardInfo());
        AppHarness::settle();
        harness().advance(1000);
        QVERIFY(harness().app()->hasSession());

        auto* grades = harness().topScreenAs<PaymentOperationViewController>();
        QVERIFY(grades);
        QVERIFY(grades->ispay());
        QCOMPARE(grades->type(), QStringLiteral("0"));
        QCOMPARE(grades->aum()->idNumber(), m_payer.idNumber);
        QCOMPARE(grades->bankE().payType(), QStringLiteral("300元"));
        QCOMPARE(grades->bankE().subsidiesMoney(), QStringLiteral("40元"));
        QCOMPARE(grades->bankE().actualMoney(), QStringLiteral("340元"));
        // The grade screen receives the year with a 年 suffix, unlike the bare year in the pay
        // context.
        QCOMPARE(grades->bankE().years(), QStringLiteral("%1年").arg(QDate::currentDate().year()));
    }

    // The payment after the login is the road's own: a missing pension account opens the
    // enrolment notice on that road, and neither drops the other.
    void preparedPaymentWithoutAPensionAccount_data()
    {
        QTest::addColumn<bool>("accountAnswersFirst");
        QTest::addColumn<QStringList>("stackAfterLogin");

        const QStringList road{"MainViewController", "NoLoginPayViewController", "LoginViewController",
                               "PassWordViewController"};
        // The order of the two answers decides the order of the two pushes: when the account
        // lookup answers first the enrolment notice sits below the grade screen, otherwise above
        // it; both must be present.
        QTest::newRow("refused before the way on")
            << true << road + QStringList{"InsuranceToldViewController", "PaymentOperationViewController"};
        QTest::newRow("refused after the way on")
            << false << road + QStringList{"PaymentOperationViewController", "InsuranceToldViewController"};
    }

    void preparedPaymentWithoutAPensionAccount()
    {
        QFETCH(bool, accountAnswersFirst);
        QFETCH(QStringList, stackAfterLogin);

        NoLoginPayViewController* screen = addPayerOnTheRoad(0);
        QVERIFY(screen);
        // The account answer comes at once or after 1800 ms, while the card lookup is held 500 ms
        // or not at all, forcing one order or the other.
        const int accountDelay = accountAnswersFirst ? 0 : 1800;
        harness().service().setAnswer(oldAccountPath,
                                      ScriptedAnswer::result("1", QStringLiteral("暂无账户信息")).delayed(accountDelay));
        harness().service().setDelay(cardPath, accountAnswersFirst ? 500 : 0);
        QVERIFY(logInFromThePayButton());
        QTRY_VERIFY(harness().app()->cardInfo());
        // When the account answers first, its notice is allowed to finish before time advances, so
        // it is pushed ahead of the grade screen.
        if (accountAnswersFirst)
            QVERIFY(harness().waitForIdle());
        AppHarness::settle();
        harness().advance(1000);
        QVERIFY(harness().waitForIdle());
        AppHarness::settle();

        QCOMPARE(screenNames(), stackAfterLogin);
        // The grade screen is looked up at its expected index, so the check confirms it kept the
        // payer although another screen was pushed around it.
        auto* grades = qobject_cast<PaymentOperationViewController*>(
            harness().currentNavigation()->viewControllers().value(stackAfterLogin.indexOf("PaymentOperationViewController")));
        QVERIFY(grades);
        QVERIFY(grades->ispay());
        QCOMPARE(grades->aum()->idNumber(), m_payer.idNumber);
    }

    // A payer whose grades make no payment is refused on the screen that the add-person screen
    // returns to, where the user reads it.
    void unusableGradesOnTheRoad()
    {
        // The verification succeeds with status "0", so the failure comes only from the grade
        // list.
        harness().service().setAnswer(verifyPath, ScriptedAnswer::result("0", QString(), QJsonObject{{"status", "0"}}));
        // A grade without money: the add-person screen hands it over and closes.
        harness().service().setAnswer(gradePath, ScriptedAnswer::result("0", QString(), QJsonArray{
            QJsonObject{{"money", QString()}}}));
        // The flexible road is taken because it hands over the service's grade list, here a single
        // entry with empty money.
        NoLoginPayViewController* screen = addPayerOnTheRoad(1);
        QVERIFY(screen);
        QCOMPARE(ProgressHud::style(), ProgressHud::Style::Error);
        QCOMPARE(ProgressHud::text(), unusableGrades);
        // With no earlier payer the name label stays empty after the refusal, and the Error hud is
        // the one still showing.
        QCOMPARE(screen->nameLabel()->text(), QString());
    }

    // A grade of megabytes shows its start on the pay button.
    void longGradeOnTheRoad()
    {
        harness().service().setAnswer(verifyPath, ScriptedAnswer::result("0", QString(), QJsonObject{{"status", "0"}}));
        // The money text is 5 << 20, i.e. 5,242,880 nines, to check that the screen copes with a
        // huge value.
        harness().service().setAnswer(gradePath, ScriptedAnswer::result("0", QString(), QJsonArray{
            QJsonObject{{"money", QString(5 << 20, '9')}}}));
        NoLoginPayViewController* screen = addPayerOnTheRoad(1);
        QVERIFY(screen);
        QCOMPARE(screen->nameLabel()->text(), m_payer.name);
        // The pay button keeps 195 nines after its prefix and ends in an ellipsis; the grab shows
        // the view still renders.
        QCOMPARE(screen->payBtn()->text(), QStringLiteral("保费缴纳:") + QString(195, '9') + QChar(0x2026));
        QVERIFY(!screen->view()->grab().isNull());
    }

    void screenshots()
    {
        NoLoginPayViewController* screen = open(0);
        QVERIFY(screen);
        // 3000 ms pass on the harness before each capture; the second capture shows a residents
        // payer with the 300元 grade chosen.
        harness().advance(3000);
        QVERIFY(harness().screenshot(QStringLiteral("no_login_pay_empty")));
        handOver(screen, person(m_payer.idNumber, m_payer.name), "100元", {none});
        pickGrade(screen, 2);
        harness().advance(3000);
        QVERIFY(harness().screenshot(QStringLiteral("no_login_pay_payer")));
    }
};

// QTEST_MAIN provides main with the QApplication and runs every private slot; the moc include is
// needed because Q_OBJECT sits in this .cpp file.
QTEST_MAIN(tst_NoLoginPay)
#include "tst_no_login_pay.moc"
