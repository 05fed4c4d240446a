/*
 * Drives the card page, which is the root of the shell's second tab, through a fresh AppHarness
 * built for each test. enter writes the app delegate's records for one Session state and posts the
 * login or logout notification. The tests then read the pension, medical and applications cells
 * through linesOf and compare their titles, labels and values. Taps on the cards and on the right
 * item are judged by the HUD history, the alert shown, or the class and properties of the screen
 * pushed on top. setNetwork drives the shared Reachability, and cleanup clears HUDs and runs the
 * clock before the harness goes, so nothing carries into the next test.
 */
#include "account/LoginViewController.h"
#include "account/SSCardCell.h"
#include "account/SSCardViewController.h"
#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "app/ZNTabBarController.h"
#include "models/ModelMapper.h"
#include "platform/AlertView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/Reachability.h"
#include "platform/TableView.h"
#include "support/AppHarness.h"

#include <QPointer>
#include <QTest>
#include <memory>

namespace {

using Role = DemoPerson::Role;

// The session states the page draws from.
enum class Session {
    LoggedOut,
    Contributor,
    Recipient,
    // From here on each state logs a person in and then removes or blanks one or two records, so
    // the page draws with a record absent; enter shows which.
    NoResidentsAccount,
    NoMedicalAccount,
    NoSummary,
    RecipientNoSummary,
    MissingMiddle,
};

// Where a card tap ends: an error or info HUD, a pushed screen, or the login offer answered with
// its go or its cancel button.
enum class Outcome { HudError, HudInfo, Pushed, OfferGo, OfferCancel };

// The error HUD text every card tap gives while the network is down, whether logged in or out.
const QString networkText = QStringLiteral("当前网络状态不佳，请检查网络设置！");
// The message of the alert that a logged-out tap on a card raises with the network up.
const QString offerMessage = QStringLiteral("只有登录后才能查看详情！");

// The labels the pension card shows when logged out; they differ from yearLabels only in the third
// label.
const QStringList outLabels{QStringLiteral("账户余额"), QStringLiteral("累计缴费年限"), QStringLiteral("本月待遇缴纳状态")};
const QStringList yearLabels{QStringLiteral("账户余额"), QStringLiteral("累计缴费年限"), QStringLiteral("本年缴纳状态")};
// A pension recipient's pension card has the year labels plus a fourth line.
const QStringList recipientLabels = yearLabels + QStringList{QStringLiteral("本月申报状态")};
// Values of a card that draws no data: one empty string per line, three or four lines.
const QStringList blank3{QString(), QString(), QString()};
const QStringList blank4 = blank3 + QStringList{QString()};

// What one card shows: its title, its labels in line order, and for each line its value ("" when
// the line has none). A value on a line past the labels lengthens the value list.
struct CardLines {
    QString title;
    QStringList labels;
    QStringList values;
};

// Groups the direct Label children of the cell's view2 by their "line" property, taking
// "projectLabel" as a line's label and "dataLabel" as its value. A null cell gives an empty
// CardLines, so the comparisons fail instead of crashing.
CardLines linesOf(SSCardCell* cell)
{
    CardLines lines;
    if (!cell)
        return lines;
    // The cell is laid out before any text is read.
    cell->layoutIfNeeded();
    lines.title = cell->titleLabel()->text();
    // Only direct children count; labels nested deeper in view2 are not read.
    const auto labels = cell->view2()->findChildren<Label*>(Qt::FindDirectChildrenOnly);
    QMap<int, QString> names;
    QMap<int, QString> values;
    for (Label* label : labels) {
        // A label without a "line" property reads as 0, because toInt on an invalid QVariant gives
        // 0.
        const int line = label->property("line").toInt();
        if (label->objectName() == QLatin1String("projectLabel"))
            names.insert(line, label->text());
        else if (label->objectName() == QLatin1String("dataLabel"))
            values.insert(line, label->text());
    }
    // QMap keeps its keys sorted, so the labels come out in line order; two labels on one line
    // keep only the last one inserted.
    lines.labels = names.values();
    const int count = std::max(int(names.size()), values.isEmpty() ? 0 : values.lastKey() + 1);
    for (int i = 0; i < count; ++i)
        lines.values.append(values.value(i));
    return lines;
}

} // namespace

// Declared as metatypes so QTest::addColumn and QFETCH can carry the two enums.
Q_DECLARE_METATYPE(Session)
Q_DECLARE_METATYPE(Outcome)

class CardPageTest : public QObject {
    Q_OBJECT

private:
    // Built in init and destroyed in cleanup, so each test function and each data row starts from
    // a fresh app.
    std::unique_ptr<AppHarness> m_harness;

    AppHarness& harness() { return *m_harness; }
    AppDelegate* app() { return m_harness->app(); }

    SSCardViewController* page()
    {
        ZNTabBarController* shell = harness().shell();
        // QList::value returns null when the shell has no second tab, and qobject_cast returns
        // null when it holds something else, so page() is null rather than wrong.
        auto* navigation = shell ? qobject_cast<NavigationController*>(shell->viewControllers().value(1)) : nullptr;
        return navigation ? qobject_cast<SSCardViewController*>(navigation->viewControllers().value(0)) : nullptr;
    }

    SSCardCell* card(int row)
    {
        // Row 0 is the pension card, row 1 the medical card and row 2 the applications card, as
        // the cards test checks by title.
        return qobject_cast<SSCardCell*>(page()->tableView()->cellForRow({0, row}));
    }

    void setNetwork(bool up)
    {
        // A second app in one process missed the first report, so every change is told afresh.
        Reachability& reachability = Reachability::shared();
        // The opposite status is reported first, so the wanted one is always a change. For up ==
        // true the sequence is NotReachable, then ReachableViaWiFi.
        reachability.simulateStatus(up ? Reachability::Status::NotReachable : Reachability::Status::ReachableViaWiFi);
        reachability.simulateStatus(up ? Reachability::Status::ReachableViaWiFi : Reachability::Status::NotReachable);
        harness().advance(5000);  // the banner's show and fade
    }

    void clearSession()
    {
        // Empties every record and the token without posting anything; enter posts the logout
        // after calling this.
        app()->setUserInfo(std::nullopt);
        app()->setAccountInfo(std::nullopt);
        app()->setEmploymentAccountInfo(std::nullopt);
        app()->setMedicalAccountInfo(std::nullopt);
        app()->setCardInfo(std::nullopt);
        app()->setToken(QString());
    }

    // Puts the session in that state and announces it as the login or the logout would.
    void enter(Session session)
    {
        switch (session) {
        case Session::LoggedOut:
            clearSession();
            break;
        case Session::Contributor:
            harness().logIn(Role::Contributor);
            break;
        case Session::Recipient:
            harness().logIn(Role::PensionRecipient);
            break;
        case Session::NoResidentsAccount:
            harness().logIn(Role::Contributor);
            app()->setAccountInfo(std::nullopt);
            break;
        case Session::NoMedicalAccount:
            harness().logIn(Role::Contributor);
            app()->setMedicalAccountInfo(std::nullopt);
            break;
        case Session::NoSummary:
            harness().logIn(Role::Contributor);
            app()->setCardInfo(std::nullopt);
            break;
        case Session::RecipientNoSummary:
            harness().logIn(Role::PensionRecipient);
            app()->setCardInfo(std::nullopt);
            break;
        case Session::MissingMiddle: {
            harness().logIn(Role::PensionRecipient);
            // Takes a copy of the summary the recipient's login stored, which this state needs to
            // exist, blanks two fields and writes the copy back.
            SScardInfo summary = *app()->cardInfo();
            summary.setBasicPayYear(QString());
            summary.setMedicalPayYear(QString());
            app()->setCardInfo(summary);
            break;
        }
        }
        // Every state other than LoggedOut is announced as a login change, including those where a
        // record was removed after the login.
        NotificationCenter::defaultCenter().post(session == Session::LoggedOut ? SessionKeys::loggedOut
                                                                               : SessionKeys::loginChanged);
        // Lets the page redraw before the caller reads its cells.
        harness().settle();
    }

private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        // The network is set up before the tab is chosen, so the page first appears with a working
        // network.
        setNetwork(true);
        harness().selectTab(1);
        // Clears HUDs raised while the harness started, so each test sees only its own.
        ProgressHud::resetHistory();
        QVERIFY(page());
        QCOMPARE(harness().topScreen(), page());
    }

    void cleanup()
    {
        // HUD texts go by the clock; none is left over the next test's screens.
        ProgressHud::dismissAll();
        harness().advance(10000);
        // The harness goes before the history is cleared, so HUDs raised while it shuts down do
        // not reach the next test.
        m_harness.reset();
        ProgressHud::resetHistory();
    }

    void cards_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QStringList>("pensionLabels");
        QTest::addColumn<QStringList>("pensionValues");
        QTest::addColumn<QStringList>("medicalValues");

        QTest::newRow("logged out") << Session::LoggedOut << outLabels << blank3 << blank3;
        // Without the residents' account the pension card keeps the logged-out labels and shows
        // dashes, while the medical card still shows its data.
        QTest::newRow("no residents' account")
            << Session::NoResidentsAccount << outLabels
            << QStringList{QStringLiteral("----"), QStringLiteral("----"), QStringLiteral("----")}
            << QStringList{QStringLiteral("3260.80"), QStringLiteral("7"), QStringLiteral("未缴费")};
        QTest::newRow("contributor")
            << Session::Contributor << yearLabels
            << QStringList{QStringLiteral("12580.50"), QStringLiteral("7"), QStringLiteral("未缴费")}
            << QStringList{QStringLiteral("3260.80"), QStringLiteral("7"), QStringLiteral("未缴费")};
        QTest::newRow("pension recipient")
            << Session::Recipient << recipientLabels
            << QStringList{QStringLiteral("21346.20元"), QStringLiteral("15"), QStringLiteral("已缴费"),
                           QStringLiteral("未认证")}
            << QStringList{QStringLiteral("1875.40"), QStringLiteral("12"), QStringLiteral("已缴费")};
        // Without the card summary the labels still follow the person's role, but every value is
        // blank.
        QTest::newRow("no card summary") << Session::NoSummary << yearLabels << blank3 << blank3;
        QTest::newRow("recipient, no card summary") << Session::RecipientNoSummary << recipientLabels << blank4 << blank3;
        // With two summary fields blanked, only each card's first value stays; the other lines are
        // empty strings, not dashes.
        QTest::newRow("missing middle field")
            << Session::MissingMiddle << recipientLabels
            << QStringList{QStringLiteral("21346.20元"), QString(), QString(), QString()}
            << QStringList{QStringLiteral("1875.40"), QString(), QString()};
    }

    // Every case starts from a fully drawn contributor, so the reload hands out cells that showed
    // other values, often of another row.
    void cards()
    {
        QFETCH(Session, session);
        QFETCH(QStringList, pensionLabels);
        QFETCH(QStringList, pensionValues);
        QFETCH(QStringList, medicalValues);

        // A filled contributor page comes first, and three values confirm it was drawn before the
        // switch to the row's state.
        enter(Session::Contributor);
        QCOMPARE(linesOf(card(0)).values.size(), 3);
        enter(session);

        const CardLines pension = linesOf(card(0));
        QCOMPARE(pension.title, QStringLiteral("养老保险信息查询"));
        QCOMPARE(pension.labels, pensionLabels);
        QCOMPARE(pension.values, pensionValues);

        const CardLines medical = linesOf(card(1));
        QCOMPARE(medical.title, QStringLiteral("医疗保险信息查询"));
        QCOMPARE(medical.labels, yearLabels);
        QCOMPARE(medical.values, medicalValues);

        const CardLines applications = linesOf(card(2));
        QCOMPARE(applications.title, QStringLiteral("申办进度查询"));
        // The applications card shows one label and one blank value in every state.
        QCOMPARE(applications.labels, QStringList{QStringLiteral("暂无申办业务")});
        QCOMPARE(applications.values, QStringList{QString()});
    }

    void rightLabel_data()
    {
        QTest::addColumn<QString>("notification");
        // true: the row starts logged out and logs in; false: it starts logged in and logs out.
        // expected is the label's text after the change.
        QTest::addColumn<bool>("logsIn");
        QTest::addColumn<QString>("expected");

        QTest::newRow("login") << SessionKeys::loginChanged << true << QStringLiteral("李明");
        QTest::newRow("registration") << SessionKeys::registrationChanged << true << QStringLiteral("李明");
        QTest::newRow("logout") << SessionKeys::loggedOut << false << QStringLiteral("登录");
        QTest::newRow("forced sign-out") << SessionKeys::signedOutElsewhere << false << QStringLiteral("登录");
    }

    // The label follows the session as soon as it changes, and again on each notification.
    void rightLabel()
    {
        QFETCH(QString, notification);
        QFETCH(bool, logsIn);
        QFETCH(QString, expected);

        Label* label = page()->rightLabel();
        QVERIFY(label);
        // Logout rows need a logged-in start, so the label first shows the contributor's name.
        if (!logsIn)
            enter(Session::Contributor);
        QCOMPARE(label->text(), logsIn ? QStringLiteral("登录") : QStringLiteral("李明"));

        // The session changes here without any notification, and the label is checked before one
        // is posted.
        if (logsIn)
            harness().logIn(Role::Contributor);
        else
            clearSession();
        QCOMPARE(label->text(), expected);

        // Posting the row's notification afterwards must leave the label as it is, with the
        // pension card's labels matching the session.
        NotificationCenter::defaultCenter().post(notification);
        QCOMPARE(label->text(), expected);
        QCOMPARE(linesOf(card(0)).labels, logsIn ? yearLabels : outLabels);
    }

    void lateRecords_data()
    {
        QTest::addColumn<Session>("before");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("values");

        // Each row leaves out one record that the contributor's row in cards_data shows, then
        // writes it; the expected values are that row's values.
        QTest::newRow("pension account after the announcement")
            << Session::NoResidentsAccount << 0
            << QStringList{QStringLiteral("12580.50"), QStringLiteral("7"), QStringLiteral("未缴费")};
        // The medical card, row 1, is filled from the card summary, so a late summary must redraw
        // it.
        QTest::newRow("card summary after the announcement")
            << Session::NoSummary << 1 << QStringList{QStringLiteral("3260.80"), QStringLiteral("7"), QStringLiteral("未缴费")};
    }

    // The login announces itself once, but its records arrive in any order: one that comes after
    // the announcement shows without another.
    void lateRecords()
    {
        QFETCH(Session, before);
        QFETCH(int, row);
        QFETCH(QStringList, values);

        enter(before);
        // The card must differ first, so the equal comparison at the end proves the late record
        // redrew it.
        QVERIFY(linesOf(card(row)).values != values);
        // The records come from the demo data the service holds and are mapped into the app's
        // models as a login would store them.
        const DemoPerson contributor = harness().service().data().person(Role::Contributor);
        if (row == 0)
            app()->setAccountInfo(ModelMapper::map<AccountInfo>(contributor.accounts.value(DemoPerson::Account::Residents)));
        else
            app()->setCardInfo(ModelMapper::map<SScardInfo>(DemoData::cardSummary(contributor)));
        // No notification is posted between the write and this check.
        QCOMPARE(linesOf(card(row)).values, values);
    }

    void taps_data()
    {
        QTest::addColumn<bool>("netUp");
        QTest::addColumn<Session>("session");
        QTest::addColumn<int>("row");
        QTest::addColumn<Outcome>("outcome");
        // The HUD text, or the pushed screen's class followed by the properties it was opened with.
        QTest::addColumn<QString>("expected");

        // With the network down, any card tap gives the network error HUD, logged in or out, and
        // nothing else happens.
        QTest::newRow("net down") << false << Session::Contributor << 0 << Outcome::HudError << networkText;
        QTest::newRow("net down, logged out") << false << Session::LoggedOut << 1 << Outcome::HudError << networkText;
        QTest::newRow("logged out, go to login") << true << Session::LoggedOut << 0 << Outcome::OfferGo << QString();
        QTest::newRow("logged out, cancel") << true << Session::LoggedOut << 2 << Outcome::OfferCancel << QString();
        QTest::newRow("contributor pension") << true << Session::Contributor << 0 << Outcome::Pushed
                                             << QStringLiteral("PaymentEndowmentViewController getType=0");
        QTest::newRow("recipient pension") << true << Session::Recipient << 0 << Outcome::Pushed
                                           << QStringLiteral("EndowmentInsuranceViewController");
        // A contributor without the residents' account opens the same screen as a pension
        // recipient, not the contributor's payment screen.
        QTest::newRow("no residents' account pension") << true << Session::NoResidentsAccount << 0 << Outcome::Pushed
                                                       << QStringLiteral("EndowmentInsuranceViewController");
        QTest::newRow("medical without account") << true << Session::NoMedicalAccount << 1 << Outcome::HudInfo
                                                 << QStringLiteral("您当前账户未开通医疗保险，请与相关单位核实！");
        QTest::newRow("medical") << true << Session::Contributor << 1 << Outcome::Pushed
                                 << QStringLiteral("EndowmentInsurancePayListViewController type=2 isPay=true");
        // The applications card gives an info HUD and no screen, even for a logged-in recipient.
        QTest::newRow("applications") << true << Session::Recipient << 2 << Outcome::HudInfo
                                      << QStringLiteral("暂无申办业务");
    }

    void taps()
    {
        QFETCH(bool, netUp);
        QFETCH(Session, session);
        QFETCH(int, row);
        QFETCH(Outcome, outcome);
        QFETCH(QString, expected);

        enter(session);
        // The network is set after the session, and the app must agree with it before the tap.
        setNetwork(netUp);
        QCOMPARE(app()->netIsOk(), netUp);
        // Drops the HUDs raised by enter and by the banner, so only the tap's HUD is compared.
        ProgressHud::resetHistory();

        AppHarness::clickWidget(card(row));

        const auto hud = ProgressHud::history();
        switch (outcome) {
        case Outcome::HudError:
        case Outcome::HudInfo: {
            const auto style = outcome == Outcome::HudError ? ProgressHud::Style::Error : ProgressHud::Style::Info;
            // Exactly one HUD entry, in the row's style and text; the page stays on top and no
            // alert shows.
            QCOMPARE(hud, (QList<QPair<ProgressHud::Style, QString>>{{style, expected}}));
            QCOMPARE(harness().topScreen(), page());
            QVERIFY(!harness().alert());
            break;
        }
        case Outcome::Pushed: {
            ViewController* top = harness().topScreen();
            QVERIFY(top != page());
            // The first word is the expected class name, and each further word is a property name
            // and its string value. For example, "PaymentEndowmentViewController getType=0" needs
            // that class with getType reading "0".
            QStringList opened = expected.split(u' ');
            QCOMPARE(QString::fromLatin1(top->metaObject()->className()), opened.takeFirst());
            for (const QString& input : opened) {
                const QStringList pair = input.split(u'=');
                QCOMPARE(top->property(pair.at(0).toLatin1().constData()).toString(), pair.at(1));
            }
            break;
        }
        case Outcome::OfferGo:
        case Outcome::OfferCancel: {
            QVERIFY(hud.isEmpty());
            AlertView* offer = harness().alert();
            QVERIFY(offer);
            QCOMPARE(offer->title(), QString());
            QCOMPARE(offer->message(), offerMessage);
            QCOMPARE(offer->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("去登录")}));
            QCOMPARE(harness().topScreen(), page());
            // Button 1 is the go-to-login button and button 0 is cancel, in the order buttonTitles
            // was checked.
            offer->tapButton(outcome == Outcome::OfferGo ? 1 : 0);
            harness().settle();
            QVERIFY(!harness().alert());
            if (outcome == Outcome::OfferGo)
                QVERIFY(harness().topScreenAs<LoginViewController>());
            else
                QCOMPARE(harness().topScreen(), page());
            break;
        }
        }
    }

    void rightItem_data()
    {
        QTest::addColumn<bool>("netUp");
        QTest::addColumn<Session>("session");
        // Empty: the tap must push nothing, show no HUD and raise no alert.
        QTest::addColumn<QString>("expected");  // the pushed screen; empty: nothing happens

        QTest::newRow("net down") << false << Session::Contributor << QString();
        QTest::newRow("logged in") << true << Session::Contributor << QStringLiteral("PersonalViewController");
        QTest::newRow("logged out") << true << Session::LoggedOut << QStringLiteral("LoginViewController");
    }

    void rightItem()
    {
        QFETCH(bool, netUp);
        QFETCH(Session, session);
        QFETCH(QString, expected);

        enter(session);
        setNetwork(netUp);
        ProgressHud::resetHistory();
        // The button is found by its object name.
        harness().click(QStringLiteral("rightButton"));

        ViewController* top = harness().topScreen();
        if (expected.isEmpty()) {
            QCOMPARE(top, page());
            QVERIFY(ProgressHud::history().isEmpty());
            QVERIFY(!harness().alert());
        } else if (expected == QLatin1String("LoginViewController")) {
            // The login screen is accepted through qobject_cast, so a subclass passes; other
            // screens must match the class name exactly.
            QVERIFY(qobject_cast<LoginViewController*>(top));
        } else {
            QCOMPARE(QString::fromLatin1(top->metaObject()->className()), expected);
        }
    }

    // The old shell's page goes with a forced sign-out; later announcements reach only the new one.
    void discardedPage()
    {
        enter(Session::Contributor);
        // A QPointer turns null when the page it tracks is deleted, which is what the sign-out is
        // expected to do.
        QPointer<SSCardViewController> old = page();
        QCOMPARE(old->rightLabel()->text(), QStringLiteral("李明"));

        app()->signout();
        harness().settle();
        QVERIFY(old.isNull());

        // The sign-out leaves a new shell, so the card tab is chosen again before the new page is
        // read.
        harness().selectTab(1);
        SSCardViewController* fresh = page();
        QVERIFY(fresh);
        QCOMPARE(fresh->rightLabel()->text(), QStringLiteral("登录"));

        harness().logIn(Role::PensionRecipient);
        // After the recipient's login, all four session notifications are posted, logouts
        // included; the page must still end showing the recipient.
        for (const QString& name : {SessionKeys::loginChanged, SessionKeys::registrationChanged,
                                    SessionKeys::loggedOut, SessionKeys::signedOutElsewhere})
            NotificationCenter::defaultCenter().post(name);
        QCOMPARE(fresh->rightLabel()->text(), QStringLiteral("王秀英"));
        QCOMPARE(linesOf(card(0)).labels, recipientLabels);
    }

    void appearance()
    {
        // Showing the page plays no guidance and keeps the tab bar.
        harness().selectTab(0);
        // Counts the clips played so far, so any guidance clip played on entering the tab shows as
        // a change.
        const qsizetype played = harness().playedClips().size();
        harness().selectTab(1);
        QCOMPARE(harness().playedClips().size(), played);
        QVERIFY(!harness().shell()->isTabBarHidden());
        QCOMPARE(page()->navigationItem()->title(), QStringLiteral("社保卡"));

        // The screenshots are taken logged out, then as a contributor, then as a recipient, on the
        // same page.
        QVERIFY(harness().screenshot(QStringLiteral("card_logged_out")));
        enter(Session::Contributor);
        QVERIFY(harness().screenshot(QStringLiteral("card_contributor")));
        enter(Session::Recipient);
        QVERIFY(harness().screenshot(QStringLiteral("card_pension_recipient")));
    }
};

QTEST_MAIN(CardPageTest)
#include "tst_card_page.moc"
