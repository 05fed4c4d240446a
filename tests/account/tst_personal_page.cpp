/*
 * Tests for the personal page, the about page and the logout they start, each run against a fresh
 * harness logged in as a contributor with the card page on top. Helpers open the personal page,
 * read its table rows and write the saved session to disk the way a login does. Tests that pass a
 * role's time forward do so with the harness's `advance`, so the page's one-second delay after
 * logout is checked to the millisecond. A `zbar` decoder reads the about page's QR code back, and
 * `StorePageSetting` points the store page at a configuration for a single test and restores it
 * afterwards.
 */
#include "account/AboutViewController.h"
#include "account/PersonalViewController.h"
#include "account/SSCardViewController.h"
#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "common/TitleValueCell.h"
#include "platform/KeyValueStore.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "platform/WebView.h"
#include "service/NetUserApiHelper.h"
#include "support/AppHarness.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <memory>
#include <zbar.h>

namespace {

using Role = DemoPerson::Role;
using namespace zbar;

// Every QR code the picture holds, read by an independent decoder.
QStringList decodeQrCodes(const QImage& picture)
{
    // `zbar` expects one byte per pixel, so every picture is first converted to 8-bit grey.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    // QImage scanlines may be padded to a 32-bit boundary, so only `width()` bytes of each row are
    // copied, giving `zbar` a tightly packed buffer.
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // Every symbology is switched off first and QR alone switched back on, so barcodes of other
    // kinds in the picture are never reported.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    // `Y800` is `zbar`'s name for a plain 8-bit greyscale layout, matching the converted buffer.
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
    // The null cleanup handler leaves `pixels` owned by this function, and it outlives the scan
    // and the image.
    zbar_image_set_data(image, pixels.constData(), unsigned(pixels.size()), nullptr);
    zbar_scan_image(scanner, image);
    QStringList texts;
    // Symbols are walked in the order `zbar` keeps them, one string per decoded code; a picture
    // with no code gives an empty list.
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol; symbol = zbar_symbol_next(symbol))
        texts.append(QString::fromUtf8(zbar_symbol_get_data(symbol)));
    // The image is destroyed before the scanner, and the symbol data is already copied into
    // `texts` by then.
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return texts;
}

// Configures the store page through the environment, as a user would; an empty value keeps the
// current one. The previous configuration and environment come back on destruction.
class StorePageSetting {
public:
    // The current configuration and both environment variables are captured before `apply` changes
    // them, so the destructor can put back exactly what was there.
    StorePageSetting(const QByteArray& storeId, const QByteArray& storeHost)
        : m_storeId(AppConfig::instance().storeId().toUtf8())
        , m_storeHost(AppConfig::instance().storeHost().toUtf8())
        , m_environmentId(qgetenv("SHEBAO_STORE_ID"))
        , m_environmentHost(qgetenv("SHEBAO_STORE_HOST"))
    {
        apply(storeId, storeHost);
    }
    ~StorePageSetting()
    {
        // The configuration is reloaded from the saved values first, and only then are the
        // original environment variables put back, unset where they had been absent.
        apply(m_storeId, m_storeHost);
        setEnvironment("SHEBAO_STORE_ID", m_environmentId);
        setEnvironment("SHEBAO_STORE_HOST", m_environmentHost);
    }

private:
    static void setEnvironment(const char* name, const QByteArray& value)
    {
        // An empty value unsets the variable rather than setting it to an empty string.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    static void apply(const QByteArray& storeId, const QByteArray& storeHost)
    {
        setEnvironment("SHEBAO_STORE_ID", storeId);
        setEnvironment("SHEBAO_STORE_HOST", storeHost);
        // `load` runs after both variables are set, so the configuration sees the store id and
        // host together.
        AppConfig::instance().load();
    }

    QByteArray m_storeId;
    QByteArray m_storeHost;
    QByteArray m_environmentId;
    QByteArray m_environmentHost;
};

} // namespace

class PersonalPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;

    AppHarness& harness() { return *m_harness; }
    AppDelegate* app() { return m_harness->app(); }

    // The page is pushed onto the current navigation; the returned pointer is null if something
    // else ended up on top.
    PersonalViewController* openPage()
    {
        harness().push(new PersonalViewController);
        return harness().topScreenAs<PersonalViewController>();
    }

    TitleValueCell* row(PersonalViewController* page, int index)
    {
        // Rows live in section 0, and the cell may be null if the table produced none for that
        // index.
        auto* cell = qobject_cast<TitleValueCell*>(page->tableView()->cellForRow({0, index}));
        // Laying the cell out first makes sure its labels hold their text before the tests read
        // them.
        if (cell)
            cell->layoutIfNeeded();
        return cell;
    }

    // The session as a login leaves it on disk.
    void storeSession()
    {
        // Token, password and id number go to the user defaults, and the token and archived
        // records go to the key-value store; `logout` checks afterwards which of these survive.
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setValue(SessionKeys::token, app()->token());
        defaults.setValue(SessionKeys::userPassword, QStringLiteral("123456"));
        defaults.setValue(SessionKeys::idNumber, app()->userInfo()->idNumber());
        const auto store = KeyValueStore::open(SessionKeys::storeName);
        QVERIFY(store);
        store->setObject(app()->token(), SessionKeys::token);
        store->setObject(app()->userInfo()->toArchive(), SessionKeys::userInfo);
        store->setObject(app()->accountInfo()->toArchive(), SessionKeys::accountInfo);
        store->setObject(app()->cardInfo()->toArchive(), SessionKeys::cardInfo);
    }

private slots:
    void init()
    {
        // Each test gets a new harness, so no navigation, session or service state carries over
        // from the one before.
        m_harness = std::make_unique<AppHarness>();
        harness().logIn(Role::Contributor);
        // Tab 1 is the tab whose top screen the logout tests expect to be the card page.
        harness().selectTab(1);
        // The HUD history is cleared after login, so a test sees only the messages it caused
        // itself.
        ProgressHud::resetHistory();
    }

    void cleanup()
    {
        m_harness.reset();
        ProgressHud::resetHistory();
    }

    void rows_data()
    {
        QTest::addColumn<QString>("missing");  // the user field left empty
        QTest::addColumn<QStringList>("values");

        // The fourth row carries no data and shows `>` as its value; a blank field shows as an
        // empty value, not a missing row.
        QTest::newRow("complete") << QString() << QStringList{"李明", "370102198503121137", "13805310001", ">"};
        QTest::newRow("no name") << "userName" << QStringList{"", "370102198503121137", "13805310001", ">"};
        QTest::newRow("no mobile") << "phoneNumber" << QStringList{"李明", "370102198503121137", "", ">"};
    }

    // The four rows stand whatever the user record lacks.
    void rows()
    {
        QFETCH(QString, missing);
        QFETCH(QStringList, values);

        // The user record is copied, one field is blanked, and the copy is set back before the
        // page opens, so the page reads the altered record.
        UserEntity user = *app()->userInfo();
        if (missing == QLatin1String("userName"))
            user.setUserName(QString());
        else if (missing == QLatin1String("phoneNumber"))
            user.setPhoneNumber(QString());
        app()->setUserInfo(user);

        PersonalViewController* page = openPage();
        QVERIFY(page);
        const QStringList titles{"用户名", "身份证号码", "手机号", "关于"};
        for (int i = 0; i < 4; ++i) {
            TitleValueCell* cell = row(page, i);
            QVERIFY(cell);
            QCOMPARE(cell->titleLabel()->text(), titles.at(i));
            QCOMPARE(cell->dataLabel()->text(), values.at(i));
        }
        QCOMPARE(page->tableView()->numberOfRows(0), 4);
        QCOMPARE(page->versionLabel()->text(), QStringLiteral("当前版本号：1.0.0"));
        // A screenshot is taken only for the complete record.
        if (missing.isEmpty())
            QVERIFY(harness().screenshot(QStringLiteral("personal_page")));
    }

    // Only the last row leads anywhere.
    void rowTaps()
    {
        PersonalViewController* page = openPage();
        // Tapping the first three rows must leave the personal page itself on top.
        for (int i = 0; i < 3; ++i) {
            AppHarness::clickWidget(row(page, i));
            QCOMPARE(harness().topScreen(), page);
        }
        AppHarness::clickWidget(row(page, 3));
        QVERIFY(harness().topScreenAs<AboutViewController>());
    }

    void logout()
    {
        // The session is first written to disk as a login would leave it, so the test can check
        // which saved keys the logout removes.
        storeSession();
        auto* card = harness().topScreenAs<SSCardViewController>();
        QVERIFY(card);
        PersonalViewController* page = openPage();
        int announced = 0;
        QObject listener;
        NotificationCenter::defaultCenter().observe(SessionKeys::loggedOut, &listener, [&announced] { ++announced; });

        // The button is tapped twice, once by name and once directly; exactly one logged-out
        // announcement means the second tap does nothing more.
        harness().click(QStringLiteral("logoutButton"));
        AppHarness::clickWidget(page->logoutButton());

        QCOMPARE(announced, 1);
        QVERIFY(!app()->userInfo());
        QVERIFY(!app()->accountInfo() && !app()->employmentAccountInfo() && !app()->medicalAccountInfo());
        QVERIFY(!app()->cardInfo());
        QCOMPARE(app()->token(), QString());
        UserDefaults& defaults = UserDefaults::standard();
        QVERIFY(!defaults.contains(SessionKeys::token));
        QVERIFY(!defaults.contains(SessionKeys::userPassword));
        // The id number is kept while the token and password go.
        QCOMPARE(defaults.stringForKey(SessionKeys::idNumber), QStringLiteral("370102198503121137"));
        const auto store = KeyValueStore::open(SessionKeys::storeName);
        for (const QString& key : {SessionKeys::token, SessionKeys::userInfo, SessionKeys::accountInfo, SessionKeys::cardInfo})
            QVERIFY(!store->containsKey(key));
        QVERIFY(harness().waitForIdle());
        // Logout is local: after the harness is idle, not one request has reached the logout
        // endpoint.
        QCOMPARE(harness().service().requestCount(QStringLiteral("/user/logout")), 0);

        // The card page is logged out at once; the page itself stays a second with the success text.
        QCOMPARE(card->rightLabel()->text(), QStringLiteral("登录"));
        QCOMPARE(harness().topScreen(), page);
        QCOMPARE(ProgressHud::history(), (QList<QPair<ProgressHud::Style, QString>>{
                                             {ProgressHud::Style::Success, QStringLiteral("已成功退出当前账号！")}}));
        QVERIFY(harness().screenshot(QStringLiteral("personal_page_logged_out")));
        // At 999 ms the page is still on top; one more millisecond pops it back to the card page,
        // leaving a single screen.
        harness().advance(999);
        QCOMPARE(harness().topScreen(), page);
        harness().advance(1);
        QCOMPARE(harness().topScreen(), card);
        QCOMPARE(harness().currentNavigation()->viewControllers().size(), 1);

        // After a restart, the removed session is not restored.
        harness().restart();
        QVERIFY(!app()->userInfo());
        QCOMPARE(app()->token(), QString());
    }

    void sessionEndForgetsCookies_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("inFlight");  // the cookie comes with an answer that arrives after the end
        QTest::newRow("logout") << false << false;
        QTest::newRow("forced sign-out") << true << false;
        QTest::newRow("logout, answer still on its way") << false << true;
        QTest::newRow("forced sign-out, answer still on its way") << true << true;
    }

    // A cookie the service set for one person never travels with the next person's requests.
    void sessionEndForgetsCookies()
    {
        QFETCH(bool, forced);
        QFETCH(bool, inFlight);

        const QString path = QStringLiteral("/userStatus/verifyIdNumber");
        // The cookie comes on a successful answer to the id-number check.
        ScriptedAnswer withCookie = ScriptedAnswer::result("0", QString(), QJsonObject{{"state", "1"}})
                                        .withHeader("Set-Cookie", "session=person-one; Path=/");
        // With a 1000 ms delay, the session ends while the answer is still on its way, and the
        // cookie it sets must still be forgotten.
        if (inFlight)
            withCookie.delayed(1000);
        harness().service().enqueue(path, withCookie);
        int answers = 0;
        const auto askNumber = [&] {
            NetUserApiHelper::UserIsRegisteredWithIdNumber(QStringLiteral("370102198503121137"), &harness().service(),
                                                           [&answers](const QJsonValue&, const std::optional<NetError>&) {
                                                               ++answers;
                                                           });
        };
        // Each check waits for its own answer: with two answers so far, it waits for the third.
        const auto checkNumber = [&] {
            const int expected = answers + 1;
            askNumber();
            QTRY_COMPARE(answers, expected);
        };
        // Opened first, so that the logout follows the request at once.
        PersonalViewController* page = forced ? nullptr : openPage();
        if (inFlight) {
            askNumber();
            // Only the request is awaited here, not its answer.
            QTRY_COMPARE(harness().service().requestCount(path), 1);
        } else {
            checkNumber();
            checkNumber();
            // Cookies are in play: the second check carried the first one's.
            QCOMPARE(harness().service().lastRequest(path).headers.value("cookie"), QByteArray("session=person-one"));
        }

        // A forced sign-out ends the session without the personal page; otherwise the page's
        // logout button ends it.
        if (forced)
            app()->signout();
        else
            AppHarness::clickWidget(page->logoutButton());
        QVERIFY(!app()->userInfo());
        // The answer that set the cookie has arrived by now.
        QTRY_COMPARE_WITH_TIMEOUT(answers, inFlight ? 1 : 2, 10000);

        checkNumber();
        // On failure, the cookie that was sent is printed.
        QVERIFY2(!harness().service().lastRequest(path).headers.contains("cookie"),
                 harness().service().lastRequest(path).headers.value("cookie").constData());
        // No web page was shown, so no web engine was started just to be emptied.
        QVERIFY(!WebView::engineLoaded());
    }

    void delayedLeave_data()
    {
        QTest::addColumn<QString>("meanwhile");  // what the user does in the second after the logout
        QTest::newRow("opens the about page") << "about";
        QTest::newRow("goes back and opens the page again") << "again";
    }

    // The page leaves only while it is on top; nothing else is popped in its place.
    void delayedLeave()
    {
        QFETCH(QString, meanwhile);

        // `QPointer`s let the test notice screens that are deleted while the logout delay runs.
        QPointer<PersonalViewController> page = openPage();
        harness().click(QStringLiteral("logoutButton"));
        QPointer<ViewController> expectedTop;
        if (meanwhile == QLatin1String("about")) {
            AppHarness::clickWidget(row(page, 3));
            expectedTop = harness().topScreenAs<AboutViewController>();
        } else {
            harness().click(QStringLiteral("backButton"));
            // Going back deletes the logged-out page, and the page opened next is a new one.
            QVERIFY(page.isNull());
            expectedTop = openPage();
        }
        QVERIFY(expectedTop);
        // The navigation depth is noted before the delay runs out, so the test can see that
        // nothing was popped.
        const int depth = int(harness().currentNavigation()->viewControllers().size());
        // 2000 ms is twice the logout delay.
        harness().advance(2000);
        QVERIFY(expectedTop);
        QCOMPARE(harness().topScreen(), expectedTop.data());
        QCOMPARE(int(harness().currentNavigation()->viewControllers().size()), depth);
    }

    // Back from the about page after the logout, the page with the old person's data leaves at
    // once, whether the second has run out meanwhile or not.
    void leavesWhenItNextAppears_data()
    {
        QTest::addColumn<int>("aboutMs");  // how long the about page stays up
        // 300 ms returns before the delay runs out; 2000 ms returns after it.
        QTest::newRow("back within the second") << 300;
        QTest::newRow("back after the second") << 2000;
    }

    void leavesWhenItNextAppears()
    {
        QFETCH(int, aboutMs);

        auto* card = harness().topScreenAs<SSCardViewController>();
        QVERIFY(card);
        QPointer<PersonalViewController> page = openPage();
        harness().click(QStringLiteral("logoutButton"));
        AppHarness::clickWidget(row(page, 3));
        QVERIFY(harness().topScreenAs<AboutViewController>());
        harness().advance(aboutMs);
        harness().click(QStringLiteral("backButton"));
        // On return, the card page is on top at once, with no further wait.
        QCOMPARE(harness().topScreen(), card);
        // The page may be deleted later than it is popped, so its deletion is awaited.
        QTRY_VERIFY(page.isNull());
        // Running past the delay afterwards must not pop the card page as well.
        harness().advance(2000);
        QCOMPARE(harness().topScreen(), card);
    }

    void qrCode_data()
    {
        QTest::addColumn<QByteArray>("storeId");  // empty: the built-in configuration
        QTest::addColumn<QByteArray>("storeHost");  // empty: the built-in configuration
        QTest::addColumn<QString>("expected");
        QTest::newRow("built-in store page") << QByteArray() << QByteArray()
                                             << "https://apps.apple.com/app/id1000000000";
        QTest::newRow("configured store page") << QByteArray("987654321") << QByteArray("store.example.cn")
                                               << "https://store.example.cn/app/id987654321";
    }

    // The code on screen reads back as the store page, over https.
    void qrCode()
    {
        QFETCH(QByteArray, storeId);
        QFETCH(QByteArray, storeHost);
        QFETCH(QString, expected);
        // The setting lives until the end of the test, so the configuration is restored even when
        // a check fails.
        const StorePageSetting setting(storeId, storeHost);

        harness().push(new AboutViewController);
        auto* about = harness().topScreenAs<AboutViewController>();
        QVERIFY(about);
        // The QR view is rendered to a pixmap and decoded; the result must be exactly one code
        // equal to the expected address.
        const QStringList decoded = decodeQrCodes(about->qrCodeView()->grab().toImage());
        QCOMPARE(decoded, QStringList{expected});
        if (storeId.isEmpty())
            QVERIFY(harness().screenshot(QStringLiteral("about_page")));
    }

    // A tap anywhere along the rating row opens the store page of the application.
    void rating()
    {
        harness().push(new AboutViewController);
        // The row is found by its visible title.
        QAbstractButton* row = harness().button(QStringLiteral("给我评分"));
        QVERIFY(row);
        // The row spans the whole width of the view, so its right edge can be tapped.
        QCOMPARE(row->width(), harness().topScreen()->view()->width());
        // The tap lands 3 pixels from the right edge, far from the title text.
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() - 3, row->height() / 2));
        // The rating row opens the store with the `itms-apps` scheme, built from the current
        // configuration, while the QR code uses https.
        QCOMPARE(UrlOpener::openedUrls(),
                 QList<QUrl>{QUrl(QStringLiteral("itms-apps://%1/app/id%2")
                                      .arg(AppConfig::instance().storeHost(), AppConfig::instance().storeId()))});
    }
};

// The `.moc` include below is needed because `Q_OBJECT` is declared inside this `.cpp` file.
QTEST_MAIN(PersonalPageTest)
#include "tst_personal_page.moc"
