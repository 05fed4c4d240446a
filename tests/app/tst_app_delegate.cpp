/*
 * Tests the app delegate's start-up and session handling. Each test slot gets a fresh
 * TestEnvironment in init, and cleanup tears it down again. Tests put settings in UserDefaults and
 * session records in the KeyValueStore, usually call the environment's restart, and then launch a
 * delegate. They then check the root view controller, the restored session values, or what
 * signout, clearSession and the 403 expiry notification leave in both stores. Helpers build a demo
 * user and account archives, and overwrite the store file with filler bytes to make it damaged.
 */
#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "app/WelcomeViewController.h"
#include "app/ZNTabBarController.h"
#include "platform/AlertView.h"
#include "platform/KeyValueStore.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "platform/UserDefaults.h"
#include "service/HttpService.h"
#include "support/ScreenShot.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <memory>

namespace {

// The id number and name here are checked again later: restore compares the restored userName, and
// signout checks that the idNumber default survives.
UserEntity demoUser()
{
    UserEntity user;
    user.setIdNumber(QStringLiteral("110101195001011234"));
    user.setUserName(QStringLiteral("王秀英"));
    user.setIsDbr(QStringLiteral("1"));
    return user;
}

// The balance is fixed and only the level varies. writeSession stores level "0" as accountInfo and
// "1" as medicalAccountInfo; restore expects level "1" for accountInfo.
AccountInfo account(const QString& level)
{
    AccountInfo info;
    info.setUserLevel(level);
    info.setAccountBalance(QStringLiteral("1200.50"));
    return info;
}

// Closes every open store before truncating, then fills the file with 4096 copies of one byte. A
// failed QVERIFY here returns only from this helper and records the failure, so the calling test
// goes on.
void corruptStoreFile()
{
    KeyValueStore::closeAll();
    QFile file(KeyValueStore::filePath(SessionKeys::storeName));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, '\x5a'));
}

// What moving a damaged file aside left beside it.
QStringList damagedCopies(const QString& path)
{
    // Matches the file's own name plus ".damaged-" and any suffix, hidden and system entries
    // included, and excludes "." and "..". The result is empty when nothing was moved aside.
    const QFileInfo file(path);
    return file.absoluteDir().entryList({file.fileName() + QStringLiteral(".damaged-*")},
                                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Every slot starts from a new TestEnvironment, and cleanup destroys the delegate before the
// environment it was launched in.
class AppDelegateTest : public QObject {
    Q_OBJECT

private:
    // Recreated in init and released in cleanup, so no settings or store state carries from one
    // test slot to the next.
    std::unique_ptr<TestEnvironment> m_environment;
    // Owned here so that cleanup and the relaunching tests can destroy the delegate at a chosen
    // moment.
    std::unique_ptr<AppDelegate> m_delegate;

    // Assigning builds the new delegate while any old one still exists. That is why the tests that
    // relaunch reset m_delegate first, so the old one is gone before the next start.
    AppDelegate* launch()
    {
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->application();
        return m_delegate.get();
    }

    // Valid only after launch; with no delegate this dereferences null.
    ViewController* root() const { return m_delegate->window()->rootViewController(); }

    // Writes a complete logged-in session to both the store and the defaults. It sets welcomeShown
    // to "1" so a launch goes straight to the tab bar, and sets voiceGuidance to "0" so signout
    // can be checked to keep it.
    void writeSession()
    {
        const auto store = KeyValueStore::open(SessionKeys::storeName);
        QVERIFY(store);
        store->setObject(QStringLiteral("tok-123"), SessionKeys::token);
        store->setObject(demoUser().toArchive(), SessionKeys::userInfo);
        store->setObject(account(QStringLiteral("0")).toArchive(), SessionKeys::accountInfo);
        store->setObject(account(QStringLiteral("1")).toArchive(), SessionKeys::medicalAccountInfo);
        SScardInfo card;
        card.setBasicMoney(QStringLiteral("88"));
        store->setObject(card.toArchive(), SessionKeys::cardInfo);
        auto& defaults = UserDefaults::standard();
        defaults.setValue(SessionKeys::token, QStringLiteral("tok-123"));
        defaults.setValue(SessionKeys::userPassword, QStringLiteral("secret"));
        defaults.setValue(SessionKeys::idNumber, QStringLiteral("110101195001011234"));
        defaults.setValue(SessionKeys::welcomeShown, QStringLiteral("1"));
        defaults.setValue(SessionKeys::voiceGuidance, QStringLiteral("0"));
    }

private slots:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
    }

    // Takes the alert list before deleting, so the loop walks a copy and not a list that changes
    // as alerts go away.
    void cleanup()
    {
        const auto alerts = AlertView::visibleAlerts();
        for (auto* alert : alerts)
            delete alert;
        m_delegate.reset();
        m_environment.reset();
    }

    // The welcome pages show when the flag is absent, "0", empty or only whitespace. Any other
    // text, such as "1" or "yes", counts as already seen.
    void rootChoice_data()
    {
        QTest::addColumn<QVariant>("visibled");
        QTest::addColumn<bool>("welcome");
        QTest::newRow("first start") << QVariant() << true;
        QTest::newRow("zero") << QVariant(QStringLiteral("0")) << true;
        QTest::newRow("empty") << QVariant(QString()) << true;
        QTest::newRow("blanks and tabs") << QVariant(QStringLiteral(" \t ")) << true;
        QTest::newRow("seen") << QVariant(QStringLiteral("1")) << false;
        QTest::newRow("any other text") << QVariant(QStringLiteral("yes")) << false;
    }

    // An invalid QVariant row leaves the key unset, which is the first-start case.
    void rootChoice()
    {
        QFETCH(QVariant, visibled);
        QFETCH(bool, welcome);
        if (visibled.isValid())
            UserDefaults::standard().setValue(SessionKeys::welcomeShown, visibled);

        launch();

        QCOMPARE(qobject_cast<WelcomeViewController*>(root()) != nullptr, welcome);
        QCOMPARE(qobject_cast<ZNTabBarController*>(root()) != nullptr, !welcome);
        // Showing the welcome pages must itself record the flag as "1", so they do not appear
        // again.
        if (welcome)
            QCOMPARE(UserDefaults::standard().stringForKey(SessionKeys::welcomeShown), QStringLiteral("1"));
    }

    // Page n is shown by offsetting by n widths; with a width of 375 the offsets are 0, 375 and
    // 750.
    void welcomePagesScreenshots()
    {
        launch();
        auto* welcome = qobject_cast<WelcomeViewController*>(root());
        QVERIFY(welcome);
        auto* scroll = welcome->view()->findChild<PagingScrollView*>();
        for (int page = 0; page < 3; ++page) {
            scroll->setContentOffset(QPoint(page * scroll->width(), 0));
            QVERIFY(saveScreenshot(m_delegate->window(), QStringLiteral("welcome_%1").arg(page + 1)));
        }
    }

    // The second row puts a directory where the settings file belongs, and the welcome flag must
    // still persist across a restart.
    void welcomePagesShowOnFirstStartOnly_data()
    {
        QTest::addColumn<bool>("settingsFolder");
        QTest::newRow("no settings yet") << false;
        QTest::newRow("a folder in place of the settings file") << true;
    }

    void welcomePagesShowOnFirstStartOnly()
    {
        QFETCH(bool, settingsFolder);
        if (settingsFolder) {
            QVERIFY(QDir().mkpath(UserDefaults::standard().filePath()));
            m_environment->restart();
        }
        launch();
        QVERIFY(qobject_cast<WelcomeViewController*>(root()));
        m_delegate.reset();  // killed on page 1
        // The second launch must find the flag written during the first, even though the first
        // delegate was destroyed while still on a welcome page.
        m_environment->restart();

        launch();
        QVERIFY(qobject_cast<ZNTabBarController*>(root()));
    }

    void welcomeLastPageOpensTheApp_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("tap") << "tap";
        QTest::newRow("drag onwards") << "drag left";
        QTest::newRow("drag back") << "drag right";
    }

    // On the last page, a tap on the enter button or a short drag in either direction must replace
    // the welcome controller with the tab bar.
    void welcomeLastPageOpensTheApp()
    {
        QFETCH(QString, gesture);
        launch();
        auto* welcome = qobject_cast<WelcomeViewController*>(root());
        QVERIFY(welcome);
        auto* scroll = welcome->view()->findChild<PagingScrollView*>();
        QVERIFY(scroll);

        scroll->dragBy(-scroll->width() / 2);  // a drag on the first page turns it, nothing more
        QCOMPARE(root(), welcome);

        // Jumps straight to the third page, index 2. The drags are only 40 pixels, much shorter
        // than the half-width drag above.
        scroll->setContentOffset(QPoint(2 * scroll->width(), 0));
        if (gesture == QLatin1String("tap"))
            QTest::mouseClick(welcome->view()->findChild<QPushButton*>(QStringLiteral("welcomeEnterButton")), Qt::LeftButton);
        else
            scroll->dragBy(gesture == QLatin1String("drag left") ? -40 : 40);

        QVERIFY(qobject_cast<ZNTabBarController*>(root()));
    }

    // The arrows turn pages both ways and stop at the ends; only the last page's own control
    // enters, reached there with Tab.
    void welcomeArrowsTurnPages()
    {
        launch();
        auto* welcome = qobject_cast<WelcomeViewController*>(root());
        QVERIFY(welcome);
        auto* scroll = welcome->view()->findChild<PagingScrollView*>();
        auto* enter = welcome->view()->findChild<QPushButton*>(QStringLiteral("welcomeEnterButton"));
        // Key clicks go to QApplication::focusWidget, so the window has to be active before any
        // key is sent.
        m_delegate->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_delegate->window()));
        const int width = scroll->width();
        // QTRY_COMPARE polls until the offset reaches page times width, because the page turn may
        // be animated.
        auto press = [&](Qt::Key key, int page) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QTRY_COMPARE(scroll->contentOffset().x(), page * width);
        };

        press(Qt::Key_Right, 1);
        press(Qt::Key_Right, 2);
        // A third Right on the last page keeps the offset at 2 widths and must not enter the app.
        press(Qt::Key_Right, 2);
        press(Qt::Key_Left, 1);
        QCOMPARE(root(), welcome);
        press(Qt::Key_Right, 2);
        press(Qt::Key_Left, 1);
        press(Qt::Key_Left, 0);
        // A Left on the first page likewise stays at offset 0.
        press(Qt::Key_Left, 0);
        QCOMPARE(root(), welcome);

        // Tab reaches the control and shows its page; an arrow takes the keys back to the pages.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), enter);
        QTRY_COMPARE(scroll->contentOffset().x(), 2 * width);
        press(Qt::Key_Left, 1);
        // With focus back on the pages, Space does nothing; only the enter button itself enters.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(root(), welcome);
        press(Qt::Key_Right, 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), enter);
        QTest::keyClick(enter, Qt::Key_Space);
        QVERIFY(qobject_cast<ZNTabBarController*>(root()));
    }

    // The map keys are the store's raw key strings, written as they are into the store by restore.
    void restore_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("account");
        QTest::addColumn<bool>("card");

        const QVariantMap user = demoUser().toArchive();
        const QVariantMap pension = account(QStringLiteral("1")).toArchive();
        SScardInfo cardInfo;
        cardInfo.setBasicMoney(QStringLiteral("88"));
        const QVariantMap card = cardInfo.toArchive();

        QTest::newRow("empty store") << QVariantMap{} << QString() << false << false << false;
        QTest::newRow("whole session")
            << QVariantMap{{"token", "tok-1"}, {"userInfo", user}, {"accountInfo", pension}, {"sscardinfo", card}}
            << "tok-1" << true << true << true;
        // The expected text has exactly the stored number's digits, so the integer has to become
        // text without losing precision. No user, account or card is stored in this row.
        QTest::newRow("token stored as a number") << QVariantMap{{"token", qlonglong(9007199254740993)}}
                                                  << "9007199254740993" << false << false << false;
        // Records without a token are no session: the user starts logged out.
        QTest::newRow("user without token") << QVariantMap{{"userInfo", user}, {"sscardinfo", card}} << QString()
                                            << false << false << false;
        QTest::newRow("token of the wrong kind")
            << QVariantMap{{"token", QVariantMap{}}, {"userInfo", user}, {"sscardinfo", card}} << QString() << false
            << false << false;
        QTest::newRow("blank token") << QVariantMap{{"token", " "}, {"userInfo", user}} << QString() << false << false
                                     << false;
        // A record of the wrong type is treated as absent while the others still load: the card
        // here comes back, but the user and account do not.
        QTest::newRow("values of the wrong kind are missing")
            << QVariantMap{{"token", "tok-2"}, {"userInfo", "not a user"}, {"accountInfo", 5}, {"sscardinfo", card}}
            << "tok-2" << false << false << true;
    }

    // The inner scope ends the store handle's lifetime before the environment restarts and the
    // delegate launches.
    void restore()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, token);
        QFETCH(bool, user);
        QFETCH(bool, account);
        QFETCH(bool, card);
        {
            const auto store = KeyValueStore::open(SessionKeys::storeName);
            QVERIFY(store);
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                store->setObject(it.value(), it.key());
        }
        m_environment->restart();

        auto* delegate = launch();

        // Maps any empty token to a null string, the form the data rows use for "no token".
        QCOMPARE(delegate->token().isEmpty() ? QString() : delegate->token(), token);
        QCOMPARE(delegate->userInfo().has_value(), user);
        if (user)
            QCOMPARE(delegate->userInfo()->userName(), QStringLiteral("王秀英"));
        QCOMPARE(delegate->accountInfo().has_value(), account);
        if (account)
            QCOMPARE(delegate->accountInfo()->userLevel(), QStringLiteral("1"));
        QCOMPARE(delegate->cardInfo().has_value(), card);
        // No row stores an employment account, so it must be absent in every case.
        QVERIFY(!delegate->employmentAccountInfo());
        // Nothing of a session without a token stays behind to come back later.
        if (token.isEmpty()) {
            const auto store = KeyValueStore::open(SessionKeys::storeName);
            for (const QString& key : stored.keys())
                QVERIFY2(!store->containsKey(key), qPrintable(key));
        }
    }

    // After the damaged file, the app must start logged out with a root controller, and the store
    // must accept and keep a new session.
    void corruptStoreStartsLoggedOutAndIsRepaired()
    {
        corruptStoreFile();
        auto* delegate = launch();
        QVERIFY(!delegate->userInfo());
        QVERIFY(delegate->token().isEmpty());
        QVERIFY(root());

        // A login after the damaged start is still there at the next one.
        writeSession();
        m_delegate.reset();
        m_environment->restart();
        delegate = launch();
        QVERIFY(delegate->userInfo());
        QCOMPARE(delegate->token(), QStringLiteral("tok-123"));
    }

    // Signout must empty every session field in memory, post signedOutElsewhere exactly once, and
    // install a new tab bar in place of the old root.
    void signoutClearsTheSession()
    {
        writeSession();
        m_environment->restart();
        auto* delegate = launch();
        QVERIFY(delegate->userInfo());
        ViewController* oldRoot = root();
        int posted = 0;
        QObject observer;
        NotificationCenter::defaultCenter().observe(SessionKeys::signedOutElsewhere, &observer, [&] { ++posted; });

        delegate->signout();

        QVERIFY(!delegate->userInfo() && !delegate->accountInfo() && !delegate->employmentAccountInfo()
                && !delegate->medicalAccountInfo() && !delegate->cardInfo());
        QVERIFY(delegate->token().isEmpty());
        QCOMPARE(posted, 1);
        QVERIFY(qobject_cast<ZNTabBarController*>(root()));
        QVERIFY(root() != oldRoot);

        // After a restart, only the token and password are gone from the defaults. The id number,
        // welcome flag and voice setting stay, and none of the five session keys stays in the
        // store.
        m_environment->restart();
        auto& defaults = UserDefaults::standard();
        QVERIFY(!defaults.contains(SessionKeys::token));
        QVERIFY(!defaults.contains(SessionKeys::userPassword));
        QCOMPARE(defaults.stringForKey(SessionKeys::idNumber), QStringLiteral("110101195001011234"));
        QCOMPARE(defaults.stringForKey(SessionKeys::welcomeShown), QStringLiteral("1"));
        QCOMPARE(defaults.stringForKey(SessionKeys::voiceGuidance), QStringLiteral("0"));
        const auto store = KeyValueStore::open(SessionKeys::storeName);
        QVERIFY(store);
        for (const QString& key : {SessionKeys::token, SessionKeys::userInfo, SessionKeys::accountInfo,
                                   SessionKeys::medicalAccountInfo, SessionKeys::cardInfo})
            QVERIFY2(!store->containsKey(key), qPrintable(key));
    }

    // The store is damaged after launch and after a user was set. Signout must still leave a store
    // that opens without userInfo, and the next launch must start with no user.
    void signoutWithDamagedStoreLeavesItEmpty()
    {
        UserDefaults::standard().setValue(SessionKeys::welcomeShown, QStringLiteral("1"));
        auto* delegate = launch();
        delegate->setUserInfo(demoUser());
        corruptStoreFile();

        delegate->signout();

        const auto store = KeyValueStore::open(SessionKeys::storeName);
        QVERIFY(store && !store->containsKey(SessionKeys::userInfo));
        m_delegate.reset();
        m_environment->restart();
        QVERIFY(!launch()->userInfo());
    }

    void damagedCopiesGoWithTheSession_data()
    {
        QTest::addColumn<bool>("signout");  // false: the user logs out
        QTest::newRow("logout") << false;
        QTest::newRow("sign-out") << true;
    }

    // The copies of a damaged settings file and store may hold the session's data: they go with it.
    void damagedCopiesGoWithTheSession()
    {
        QFETCH(bool, signout);
        const QString settings = UserDefaults::standard().filePath();
        const QString store = KeyValueStore::filePath(SessionKeys::storeName);
        // Making a subfolder inside the settings path turns that path into a directory. Together
        // with the damaged store and the restart, this leads to exactly one damaged copy of each
        // file being checked for before the session is written.
        QVERIFY(QDir().mkpath(settings + QStringLiteral("/inside")));
        corruptStoreFile();
        m_environment->restart();
        writeSession();
        QCOMPARE(damagedCopies(settings).size(), 1);
        QCOMPARE(damagedCopies(store).size(), 1);
        auto* delegate = launch();
        QVERIFY(delegate->hasSession());

        if (signout)
            delegate->signout();
        else
            delegate->clearSession();  // what the personal page's logout does

        QCOMPARE(damagedCopies(settings), QStringList());
        QCOMPARE(damagedCopies(store), QStringList());
        QCOMPARE(UserDefaults::standard().stringForKey(SessionKeys::welcomeShown), QStringLiteral("1"));
    }

    void expiryShowsOneAlertThenSignsOut_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("button") << false;
        QTest::newRow("escape") << true;
    }

    // Two 403 notices must raise a single alert. Its message and one "确认" button are checked, and
    // it must have no title.
    void expiryShowsOneAlertThenSignsOut()
    {
        QFETCH(bool, escape);
        UserDefaults::standard().setValue(SessionKeys::welcomeShown, QStringLiteral("1"));
        auto* delegate = launch();
        delegate->setUserInfo(demoUser());
        delegate->setToken(QStringLiteral("tok"));
        ProgressHud::showWithStatus(QStringLiteral("登录中..."), nullptr);
        int signouts = 0;
        QObject observer;
        NotificationCenter::defaultCenter().observe(SessionKeys::signedOutElsewhere, &observer, [&] { ++signouts; });

        NotificationCenter::defaultCenter().post(HttpService::notification403Error);
        NotificationCenter::defaultCenter().post(HttpService::notification403Error);

        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView* alert = AlertView::visibleAlerts().constFirst();
        QCOMPARE(alert->message(), QStringLiteral("您的账户登录已过期，您需要重新登录！"));
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确认")});
        QVERIFY(alert->title().isEmpty());
        // The HUD shown before the notices must be hidden once the scheduler has moved past its
        // minimum display time.
        Scheduler::advance(1500);  // past the HUD's minimum display time
        QVERIFY(!ProgressHud::isVisible());

        // The alert is answered twice, by Escape or by its button, and together the answers must
        // sign out only once.
        if (escape) {
            QTest::keyClick(alert, Qt::Key_Escape);
            QTest::keyClick(alert, Qt::Key_Escape);
        } else {
            alert->tapButton(0);
            alert->tapButton(0);
        }
        QCOMPARE(signouts, 1);
        QVERIFY(!delegate->userInfo());
        QVERIFY(delegate->token().isEmpty());

        QTRY_VERIFY(AlertView::visibleAlerts().isEmpty());
        // Signed out, there is nothing to expire; the next session can expire again.
        NotificationCenter::defaultCenter().post(HttpService::notification403Error);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        delegate->setUserInfo(demoUser());
        delegate->setToken(QStringLiteral("tok-2"));
        NotificationCenter::defaultCenter().post(HttpService::notification403Error);
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
    }

    // Each row lacks a user, a token, or both; only a user together with a token counts as a
    // session.
    void expiryNeedsASession_data()
    {
        QTest::addColumn<bool>("user");
        QTest::addColumn<QString>("token");
        QTest::newRow("nobody") << false << QString();
        QTest::newRow("user without token") << true << QString();
        QTest::newRow("token without user") << false << QStringLiteral("tok");
    }

    // Before or during a login there is no session: an expiry notice shows nothing and ends nothing.
    void expiryNeedsASession()
    {
        QFETCH(bool, user);
        QFETCH(QString, token);
        UserDefaults::standard().setValue(SessionKeys::welcomeShown, QStringLiteral("1"));
        auto* delegate = launch();
        if (user)
            delegate->setUserInfo(demoUser());
        delegate->setToken(token);
        ViewController* shell = root();

        NotificationCenter::defaultCenter().post(HttpService::notification403Error);

        QVERIFY(AlertView::visibleAlerts().isEmpty());
        // The root controller must be the same one as before, so the notice replaced nothing.
        QCOMPARE(root(), shell);
    }

};

QTEST_MAIN(AppDelegateTest)
#include "tst_app_delegate.moc"
