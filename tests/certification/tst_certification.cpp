/*
 * Tests the monthly photo certification across its screens. The certification screen, opened from
 * the tab bar's plus button, first checks network, login and account, and only then asks the
 * service for this month's state. The upload screen posts the photo, tells its delegate about an
 * accepted one and pops a second later. The results page decides its state once from the data it
 * is given, and the photo view applies its scheme rules when loading a stored picture. Each test
 * builds a fresh AppHarness as a pension recipient; HUD history, image-picker hooks, the stored
 * token and g_log are global, so they are reset or restored around each test.
 */
#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "app/ZNTabBarController.h"
#include "certification/CertificationImageViewController.h"
#include "certification/CertificationImageViewControllerDelegate.h"
#include "certification/CertificationPhotoView.h"
#include "certification/CertificationResultsViewController.h"
#include "certification/PhotoCertificationViewController.h"
#include "models/ModelMapper.h"
#include "platform/AlertView.h"
#include "platform/ImagePicker.h"
#include "platform/JpegCodec.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/UserDefaults.h"
#include "support/AppHarness.h"

#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(ScriptedAnswer)

namespace {

// Builds an upload screen without pushing it. A set aum makes the upload one done on behalf of
// that person, and the delegate, when present, hears of an accepted upload.
CertificationImageViewController* uploadScreen(const QImage& image, const QString& idNumber,
                                               const std::optional<AgentUserModel>& aum,
                                               CertificationImageViewControllerDelegate* delegate)
{
    auto* screen = new CertificationImageViewController;
    screen->setImage(image);
    screen->setIdNumber(idNumber);
    screen->setAum(aum);
    screen->setDelegate(delegate);
    return screen;
}

// Builds a results page from raw data, which may be any JSON value, including null, undefined or a
// non-object.
CertificationResultsViewController* resultsScreen(const QJsonValue& dataDic)
{
    auto* screen = new CertificationResultsViewController;
    screen->setDataDic(dataDic);
    return screen;
}

using Role = DemoPerson::Role;

const QString uploadPath = QStringLiteral("/userImage/upload");
const QString statePath = QStringLiteral("/userImage/getUserImage");
// The refusal state as the service writes it. An upload that gets it shows the retake message, and
// state pages show refusedHint.
const QString refused = QStringLiteral("验证不通过");
// The not-certified text differs between the results page and the certification screen, so each
// has its own constant.
const QString notCertifiedResult = QStringLiteral("亲爱的用户，你本月还未进行审报认证，点击头像去认证吧！");
const QString notCertifiedScreen = QStringLiteral("你本月还未认证，点击头像进行认证吧！");
const QString refusedHint = QStringLiteral("认证结果：验证不通过   (您可以点击头像再次认证)");
const QString networkText = QStringLiteral("网络不好，请检查网络！");

// Sessions that enter() can set up. NoNetwork is a logged-in recipient with the network flag off.
// ContributorAsNumber sends userLevel as the number 0 and must read the same as Contributor.
enum class Session { NoNetwork, LoggedOut, NoResidentsAccount, Contributor, ContributorAsNumber, Recipient };

// A list screen that hears of accepted uploads, as the agent reporting list does.
class ListenerScreen : public ViewController, public CertificationImageViewControllerDelegate {
public:
    // Collects each controller reported through the delegate callback, so tests can count how many
    // accepted uploads a list heard of.
    void ReportingRefreshDataWithDbrReportingViewController(CertificationImageViewController* controller) override
    {
        heard.append(controller);
    }
    QList<CertificationImageViewController*> heard;
};

// A single-colour photo, so any pixel read back shows whether this is the photo being displayed or
// sent.
QImage facePhoto(const QColor& colour = QColor(0xC0, 0x90, 0x70))
{
    QImage image(240, 320, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// imageurl is added only for a non-null string. The default QString() leaves it out, while a blank
// "  " is kept.
QJsonObject photoData(const QString& status, const QString& imageurl = QString())
{
    QJsonObject data{{"status", status}};
    if (!imageurl.isNull())
        data.insert("imageurl", imageurl);
    return data;
}

// Whether the view shows a picture of about that colour (the photo went through JPEG).
bool isShowing(const QLabel* view, const QColor& colour)
{
    if (view->pixmap().isNull())
        return false;
    // One pixel of the shown image is compared, with each channel allowed to differ by up to 15 to
    // cover the changes of a JPEG round trip. With no pixmap, nothing counts as shown.
    const QColor shown = view->pixmap().toImage().pixelColor(10, 10);
    return qAbs(shown.red() - colour.red()) < 16 && qAbs(shown.green() - colour.green()) < 16
           && qAbs(shown.blue() - colour.blue()) < 16;
}

// Every message the handler receives while certificationRoad has it installed, checked afterwards
// for leaked values.
QStringList g_log;

void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log.append(message);
}

// The HUD history texts shown in the given style, in history order. Tests use value(0), which is
// empty when none was shown.
QList<QString> hudTexts(ProgressHud::Style style)
{
    QList<QString> texts;
    for (const auto& [shown, text] : ProgressHud::history()) {
        if (shown == style)
            texts.append(text);
    }
    return texts;
}

} // namespace

// Lets Session serve as a QTest data column.
Q_DECLARE_METATYPE(Session)

class tst_Certification : public QObject {
    Q_OBJECT

    std::unique_ptr<AppHarness> m_harness;

    AppHarness& harness() { return *m_harness; }
    AppDelegate* app() { return m_harness->app(); }

    // The network flag is set first, so every case, including logged out, starts from a known
    // flag. The app's token is then stored in UserDefaults, where the upload takes its token field
    // from.
    void enter(Session session)
    {
        app()->setNetIsOk(session != Session::NoNetwork);
        switch (session) {
        case Session::NoNetwork:
        case Session::Recipient:
            harness().logIn(Role::PensionRecipient);
            break;
        case Session::LoggedOut:
            app()->setUserInfo(std::nullopt);
            app()->setAccountInfo(std::nullopt);
            break;
        case Session::NoResidentsAccount:
            harness().logIn(Role::PensionRecipient);
            app()->setAccountInfo(std::nullopt);
            break;
        case Session::Contributor:
            harness().logIn(Role::Contributor);
            break;
        case Session::ContributorAsNumber:
            harness().logIn(Role::PensionRecipient);
            // userLevel arrives as a JSON number through ModelMapper, so the screen must recognise
            // the level whatever its JSON type.
            app()->setAccountInfo(ModelMapper::map<AccountInfo>(QJsonObject{{"userLevel", 0}}));
            break;
        }
        UserDefaults::standard().setValue(SessionKeys::token, app()->token());
    }

    // The tab bar's plus button opens the certification screen. The result is null if some other
    // screen ends up on top.
    PhotoCertificationViewController* openCertification()
    {
        harness().shell()->tabBarPlusBtnClick(nullptr);
        harness().settle();
        return harness().topScreenAs<PhotoCertificationViewController>();
    }

    // From the not-certified state: a photo through the avatar, uploaded, until the HUD shows the
    // service's verdict.
    bool uploadFromTheScreen(PhotoCertificationViewController* screen, const QString& verdict)
    {
        // Each wait returns false on timeout, so the caller's QVERIFY fails at the first step that
        // did not happen.
        if (!QTest::qWaitFor([screen] { return screen->stateLabel()->text() == notCertifiedScreen; }))
            return false;
        // The picker's answer is set before the tap, so tapping the avatar yields this photo.
        ImagePicker::setTestAnswer({facePhoto(), ImageOrientation::Up});
        QTest::mouseClick(screen->photoView(), Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return harness().topScreenAs<CertificationImageViewController>(); }))
            return false;
        harness().click(QStringLiteral("uploadButton"));
        return harness().waitForHud(verdict);
    }

    CertificationImageViewController* pushUpload(const std::optional<AgentUserModel>& aum = std::nullopt,
                                                 CertificationImageViewControllerDelegate* delegate = nullptr)
    {
        // Uses the logged-in user's identity number, or an empty one when logged out.
        harness().push(uploadScreen(facePhoto(), app()->userInfo() ? app()->userInfo()->idNumber() : QString(),
                                                          aum, delegate));
        return harness().topScreenAs<CertificationImageViewController>();
    }

    // An upload screen over a listening list screen, the way the agent list pushes it.
    std::pair<ListenerScreen*, CertificationImageViewController*> pushUploadOverListener()
    {
        // The listener sits under the upload screen, so an accepted upload's pop returns to it.
        auto* listener = new ListenerScreen;
        harness().push(listener);
        return {listener, pushUpload(std::nullopt, listener)};
    }

private slots:
    void init()
    {
        // Each test starts as a logged-in pension recipient with a clean HUD history.
        m_harness = std::make_unique<AppHarness>();
        enter(Session::Recipient);
        ProgressHud::resetHistory();
    }

    void cleanup()
    {
        // Picker hooks and HUDs are global. The clock is run ten seconds ahead so that pending
        // timed steps finish while the harness still exists, and only then is the harness
        // destroyed.
        ImagePicker::resetTestHooks();
        ProgressHud::dismissAll();
        harness().advance(10000);
        m_harness.reset();
        ProgressHud::resetHistory();
    }

    // The upload's answers: what the user is told, whether the screen goes, whether the list hears.
    void uploadAnswers_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("leaves");

        // Accepted verdicts leave the screen and notify the list. The verdict text is read as the
        // first error-style HUD text, whether the photo was accepted or not.
        QTest::newRow("accepted for review")
            << ScriptedAnswer::result("0", QStringLiteral("成功"), photoData(QStringLiteral("审核中"), "http://x/y.jpg"))
            << QStringLiteral("审核中") << true;
        // A result code sent as the number 0 is accepted like the string "0", and a missing
        // message does not matter.
        QTest::newRow("accepted, code as a number")
            << ScriptedAnswer::result(0, QString(), photoData(QStringLiteral("验证通过"))) << QStringLiteral("验证通过") << true;
        // The refusal status becomes the retake message and keeps the screen open.
        QTest::newRow("photo refused") << ScriptedAnswer::result("0", QString(), photoData(refused))
                                       << QStringLiteral("验证不通过,请重新拍摄！") << false;
        QTest::newRow("service refuses with a message")
            << ScriptedAnswer::result("1", QStringLiteral("本月已认证")) << QStringLiteral("本月已认证") << false;
        // A refusal with no message gets the default certification failure text.
        QTest::newRow("service refuses without a message")
            << ScriptedAnswer::json(QJsonObject{{"resultCode", "2"}}) << QStringLiteral("认证失败，请重新拍照。") << false;
        // An expired token is reported like any other refusal, and no alert appears.
        QTest::newRow("expired token is a plain refusal")
            << ScriptedAnswer::tokenError() << QStringLiteral("token is error") << false;
        // Data that is not an object, or an object without a status, shows no error text, so the
        // expected text is empty.
        QTest::newRow("no data object") << ScriptedAnswer::result("0", QString(), QJsonValue("ok")) << QString() << false;
        QTest::newRow("data without a state") << ScriptedAnswer::result("0", QString(), QJsonObject{{"imageurl", "u"}})
                                              << QString() << false;
        // A status that is not a string is not taken as a verdict and gets the upload-failed text,
        // as do HTTP errors and a JSON list body.
        QTest::newRow("state a number") << ScriptedAnswer::result("0", QString(), QJsonObject{{"status", 1}})
                                        << QStringLiteral("上传失败,请重新上传！") << false;
        QTest::newRow("state a flag") << ScriptedAnswer::result("0", QString(), QJsonObject{{"status", true}})
                                      << QStringLiteral("上传失败,请重新上传！") << false;
        QTest::newRow("state an object")
            << ScriptedAnswer::result("0", QString(), QJsonObject{{"status", QJsonObject{{"text", "验证通过"}}}})
            << QStringLiteral("上传失败,请重新上传！") << false;
        QTest::newRow("transport error") << ScriptedAnswer::httpStatus(500)
                                         << QStringLiteral("上传失败,请重新上传！") << false;
        QTest::newRow("403") << ScriptedAnswer::httpStatus(403) << QStringLiteral("上传失败,请重新上传！") << false;
        // A body that holds no answer object is no refusal of the photo.
        QTest::newRow("answer a list") << ScriptedAnswer::raw("[]", "application/json")
                                       << QStringLiteral("上传失败,请重新上传！") << false;
    }

    void uploadAnswers()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, errorText);
        QFETCH(bool, leaves);

        auto [listener, upload] = pushUploadOverListener();
        QVERIFY(upload);
        harness().service().enqueue(uploadPath, answer);
        harness().click(QStringLiteral("uploadButton"));
        QVERIFY(harness().waitForRequest(uploadPath));
        // isUploading turns false once the answer has been handled, so the HUD and the listener
        // can be checked after it.
        QTRY_VERIFY(!upload->isUploading());

        // value(0) is empty when no error HUD was shown, which matches the rows that expect no
        // text.
        QCOMPARE(hudTexts(ProgressHud::Style::Error).value(0), errorText);
        QCOMPARE(listener->heard.size(), leaves ? 1 : 0);
        // The expiry rule of ordinary requests does not apply to the upload.
        QVERIFY(!harness().alert());

        // An accepted upload pops exactly 1000 ms later: at 999 ms the upload is still on top, and
        // at 1000 ms the listener is.
        harness().advance(999);
        QCOMPARE(harness().topScreen(), upload);
        harness().advance(1);
        QCOMPARE(harness().topScreen(), leaves ? static_cast<ViewController*>(listener) : upload);
    }

    void uploadFields_data()
    {
        QTest::addColumn<bool>("forAgent");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QStringList>("fields");

        // The expected field names are in alphabetical order. isDb appears only for an upload on
        // behalf of a person, and token only when one is stored.
        QTest::newRow("own") << false << true << QStringList{"toIdNumber", "token"};
        QTest::newRow("agent for a person") << true << true << QStringList{"isDb", "toIdNumber", "token"};
        QTest::newRow("no stored token") << false << false << QStringList{"toIdNumber"};
    }

    void uploadFields()
    {
        QFETCH(bool, forAgent);
        QFETCH(bool, withToken);
        QFETCH(QStringList, fields);

        // Identity number of the person being uploaded for; it must go out as toIdNumber in place
        // of the logged-in user's own.
        const QString personInCharge = QStringLiteral("370102195207081229");
        std::optional<AgentUserModel> aum;
        if (forAgent) {
            harness().logIn(Role::Agent);
            aum = AgentUserModel();
            aum->setIdNumber(personInCharge);
        }
        // The token field follows what UserDefaults holds, not the session itself: removing the
        // stored value drops the field.
        if (withToken)
            UserDefaults::standard().setValue(SessionKeys::token, app()->token());
        else
            UserDefaults::standard().remove(SessionKeys::token);

        pushUpload(aum);
        harness().click(QStringLiteral("uploadButton"));
        QVERIFY(harness().waitForRequest(uploadPath));
        const RecordedRequest sent = harness().service().lastRequest(uploadPath);
        QCOMPARE(QStringList(sent.formFields.keys()), fields);
        QCOMPARE(sent.formFields.value("toIdNumber"), forAgent ? personInCharge : app()->userInfo()->idNumber());
        if (forAgent)
            QCOMPARE(sent.formFields.value("isDb"), QStringLiteral("1"));
        if (withToken)
            QCOMPARE(sent.formFields.value("token"), app()->token());
        // The photo travels as a file part named "file" and must decode as an image.
        QVERIFY(sent.files.contains("file"));
        QVERIFY(!QImage::fromData(sent.files.value("file").data).isNull());
    }

    void doubleTapUploadsOnce()
    {
        auto [listener, upload] = pushUploadOverListener();
        // The answer is held back 200 ms, so the second tap arrives while the first upload is
        // still in flight.
        harness().service().enqueue(uploadPath, ScriptedAnswer::result("0", QString(), photoData(QStringLiteral("审核中")))
                                                    .delayed(200));
        harness().click(QStringLiteral("uploadButton"));
        harness().click(QStringLiteral("uploadButton"));
        QTRY_VERIFY(!upload->isUploading());
        // Accepted: the pop is on its way, and a further tap sends nothing.
        harness().click(QStringLiteral("uploadButton"));
        QVERIFY(harness().waitForIdle());
        // Three taps give one request and one notification.
        QCOMPARE(harness().service().requestCount(uploadPath), 1);
        QCOMPARE(listener->heard.size(), 1);
    }

    void screenGoneBeforeTheAnswer()
    {
        auto [listener, upload] = pushUploadOverListener();
        // The QPointer turns null once the popped screen is destroyed.
        QPointer<CertificationImageViewController> watch(upload);
        harness().service().enqueue(uploadPath, ScriptedAnswer::result("0", QString(), photoData(QStringLiteral("审核中")))
                                                    .delayed(200));
        harness().click(QStringLiteral("uploadButton"));
        // Back is tapped while the upload is still out.
        harness().click(QStringLiteral("backButton"));
        QTRY_VERIFY(!watch);
        // The accepted photo still reaches the list it came from; nothing of it shows.
        QTRY_COMPARE(listener->heard.size(), 1);
        // Once its screen is gone, the verdict is not shown, and no waiting HUD is left up.
        QVERIFY(!hudTexts(ProgressHud::Style::Error).contains(QStringLiteral("审核中")));
        QVERIFY(!ProgressHud::isVisible() || ProgressHud::style() != ProgressHud::Style::Status);
        QCOMPARE(harness().topScreen(), listener);
    }

    // A logout while the photo was on its way: the list stays, but it hears nothing of the ended
    // session's photo, so it asks nothing again.
    void photoAcceptedAfterALogoutReachesNoList()
    {
        auto [listener, upload] = pushUploadOverListener();
        harness().service().enqueue(uploadPath, ScriptedAnswer::result("0", QString(), photoData(QStringLiteral("审核中")))
                                                    .delayed(200));
        harness().click(QStringLiteral("uploadButton"));
        QVERIFY(harness().waitForRequest(uploadPath));
        // The session ends while the answer is held back. After the answer arrives and the pop
        // delay passes, the listener has still heard nothing.
        app()->clearSession();
        QVERIFY(harness().waitForIdle());
        harness().advance(1000);
        QVERIFY(listener->heard.isEmpty());
    }

    void delayedPopLeavesANewerScreen()
    {
        auto [listener, upload] = pushUploadOverListener();
        // Answered at once, so the listener hears before the 1000 ms pop is due.
        harness().service().enqueue(uploadPath, ScriptedAnswer::result("0", QString(), photoData(QStringLiteral("审核中"))));
        harness().click(QStringLiteral("uploadButton"));
        QTRY_COMPARE(listener->heard.size(), 1);
        // A screen pushed before the pop stays on top, and the upload screen remains in the
        // navigation stack beneath it.
        auto* newer = new ViewController;
        harness().push(newer);
        harness().advance(1000);
        QCOMPARE(harness().topScreen(), newer);
        QVERIFY(harness().currentNavigation()->viewControllers().contains(upload));
    }

    void retake_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("new photo") << false;
        QTest::newRow("cancelled") << true;
    }

    void retake()
    {
        QFETCH(bool, cancelled);
        CertificationImageViewController* upload = pushUpload();
        const QImage before = upload->image();
        // The retake button opens the picker, which either is cancelled or returns a dark green
        // photo.
        if (cancelled)
            ImagePicker::setTestCancel();
        else
            ImagePicker::setTestAnswer({facePhoto(Qt::darkGreen), ImageOrientation::Up});
        harness().click(QStringLiteral("remakeButton"));
        QTRY_VERIFY(ImagePicker::visiblePickers().isEmpty());
        harness().settle();
        QCOMPARE(harness().topScreen(), upload);
        QCOMPARE(upload->image() == before, cancelled);
        // Both the stored image and the shown pixmap change only for a new photo; a cancel leaves
        // both as they were.
        QCOMPARE(upload->imageView()->pixmap().toImage().pixelColor(5, 5) == before.pixelColor(5, 5), cancelled);

        // A second upload from the same screen sends the photo now shown.
        harness().click(QStringLiteral("uploadButton"));
        QVERIFY(harness().waitForRequest(uploadPath));
        const QImage sent = QImage::fromData(harness().service().lastRequest(uploadPath).files.value("file").data);
        const QColor expected = cancelled ? before.pixelColor(5, 5) : QColor(Qt::darkGreen);
        // The green channel is compared within 12 to allow for the JPEG round trip, and the
        // expected colour follows what the screen shows.
        QVERIFY(qAbs(sent.pixelColor(5, 5).green() - expected.green()) < 12);
    }

    // The result page decides its state once, from what it was given.
    void resultStates_data()
    {
        QTest::addColumn<QJsonValue>("dataDic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tappable");

        // Null, undefined, a plain string and an object without a status all read as not
        // certified, and the photo can be tapped.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << notCertifiedResult << true;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << notCertifiedResult << true;
        QTest::newRow("not an object") << QJsonValue(QStringLiteral("data")) << notCertifiedResult << true;
        QTest::newRow("no state") << QJsonValue(QJsonObject{{"imageurl", "http://127.0.0.1:1/a.jpg"}})
                                  << notCertifiedResult << true;
        // A refused photo can be retaken, so it stays tappable. A photo under review, even with a
        // blank imageurl, cannot be tapped.
        QTest::newRow("refused") << QJsonValue(photoData(refused)) << refusedHint << true;
        QTest::newRow("under review") << QJsonValue(photoData(QStringLiteral("审核中"), "  "))
                                      << QStringLiteral("认证结果：审核中") << false;
        // A state of 5 << 20 characters, 5 MiB, is cut to 195 characters followed by an ellipsis,
        // U+2026.
        QTest::newRow("state of 5 MB") << QJsonValue(photoData(QString(5 << 20, 'x')))
                                       << QStringLiteral("认证结果：") + QString(195, 'x') + QChar(0x2026) << false;
    }

    void resultStates()
    {
        QFETCH(QJsonValue, dataDic);
        QFETCH(QString, text);
        QFETCH(bool, tappable);

        harness().push(resultsScreen(dataDic));
        auto* page = harness().topScreenAs<CertificationResultsViewController>();
        QVERIFY(page);
        QCOMPARE(page->stateLabel()->text(), text);
        // The label must never contain the text "(null)", whatever data it was given.
        QVERIFY(!page->stateLabel()->text().contains(QStringLiteral("(null)")));
        QCOMPARE(page->photoView()->isTappable(), tappable);

        // A tap opens the camera only when a photo is wanted; its photo goes to the upload screen.
        ImagePicker::setTestAnswer({facePhoto(), ImageOrientation::Up});
        // The picker answer is set in every case, but only a tappable view opens the picker. Its
        // photo then goes to an upload screen for the user's own identity number with no aum.
        QTest::mouseClick(page->photoView(), Qt::LeftButton);
        harness().settle();
        QTRY_VERIFY(ImagePicker::visiblePickers().isEmpty());
        harness().settle();
        auto* upload = harness().topScreenAs<CertificationImageViewController>();
        QCOMPARE(upload != nullptr, tappable);
        if (upload) {
            QCOMPARE(upload->idNumber(), app()->userInfo()->idNumber());
            QVERIFY(!upload->aum());
        }
    }

    // The stored photo is fetched over https, or over the service's own scheme; never in the clear
    // from an https service, never from a file or a custom scheme.
    void photoSchemes_data()
    {
        QTest::addColumn<QString>("apiScheme");
        QTest::addColumn<QString>("photoScheme");
        QTest::addColumn<bool>("fetched");

        // Allowed: https from any service, or the same scheme the service itself uses. Refused:
        // http under an https service, file, and custom schemes.
        QTest::newRow("https, local service") << "http" << "https" << true;
        QTest::newRow("the service's own scheme") << "http" << "http" << true;
        QTest::newRow("https, https service") << "https" << "https" << true;
        QTest::newRow("http from an https service") << "https" << "http" << false;
        QTest::newRow("file") << "http" << "file" << false;
        QTest::newRow("custom scheme") << "http" << "shebao" << false;
    }

    void photoSchemes()
    {
        QFETCH(QString, apiScheme);
        QFETCH(QString, photoScheme);
        QFETCH(bool, fetched);

        // A listener on localhost receives the fetch, and a pending connection shows that one
        // began.
        QTcpServer photoHost;
        QVERIFY(photoHost.listen(QHostAddress::LocalHost));
        const QString apiBase = AppConfig::instance().apiBase();
        // The scope guard restores the configured API base on every exit, including the early
        // return and a failed check.
        const auto restore = qScopeGuard([apiBase] { AppConfig::instance().setApiBase(apiBase); });
        AppConfig::instance().setApiBase(apiScheme + QStringLiteral("://127.0.0.1:1/api"));

        CertificationPhotoView photo;
        photo.loadRemote(QStringLiteral("%1://127.0.0.1:%2/photo.jpg").arg(photoScheme).arg(photoHost.serverPort()));
        if (fetched) {
            QTRY_VERIFY(photoHost.hasPendingConnections());
            return;
        }
        // A refused address starts no load at all.
        QVERIFY(!photo.findChild<QObject*>(QStringLiteral("remoteImageLoad")));
        QVERIFY(!photoHost.hasPendingConnections());
    }

    void resultPhotoLoads()
    {
        // The photo the service stored for this month, fetched from its address.
        harness().service().data().setMonthPhoto(app()->userInfo()->idNumber(), {});
        // The month's photo was emptied just before, so whatever monthPhoto returns after this
        // upload comes from it.
        harness().push(uploadScreen(facePhoto(QColor(200, 40, 40)), app()->userInfo()->idNumber(),
                                                          std::nullopt, nullptr));
        harness().click(QStringLiteral("uploadButton"));
        QVERIFY(harness().waitForRequest(uploadPath));
        const QJsonObject stored = harness().service().data().monthPhoto(app()->userInfo()->idNumber());
        QVERIFY(!stored.isEmpty());

        // The stored record becomes the results page's data. The red photo must load from its
        // address, and the state shows the demo service's accepted verdict.
        harness().push(resultsScreen(stored));
        auto* page = harness().topScreenAs<CertificationResultsViewController>();
        QTRY_VERIFY(isShowing(page->photoView(), QColor(200, 40, 40)));
        QCOMPARE(page->stateLabel()->text(), QStringLiteral("认证结果：验证通过"));
    }

    // Each appearance checks in order, and only the last step asks the service.
    void appearanceChecks_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QString>("text");

        QTest::newRow("no network") << Session::NoNetwork << QStringLiteral("当前网络状态不佳，此功能暂时不能使用！");
        QTest::newRow("logged out") << Session::LoggedOut << QStringLiteral("您当前未登录账号，请登录后再使用此功能！");
        QTest::newRow("new insured") << Session::NoResidentsAccount
                                     << QStringLiteral("您当前是新参保用户，请完善信息后再使用此功能！");
        QTest::newRow("contributor") << Session::Contributor << QStringLiteral("您当前是续保缴费人员，此功能暂时不能使用！");
        QTest::newRow("contributor, level as a number")
            << Session::ContributorAsNumber << QStringLiteral("您当前是续保缴费人员，此功能暂时不能使用！");
    }

    void appearanceChecks()
    {
        QFETCH(Session, session);
        QFETCH(QString, text);
        // Each blocked session shows its own message and a placeholder picture that cannot be
        // tapped, and it sends no state request at all.
        enter(session);
        PhotoCertificationViewController* screen = openCertification();
        QVERIFY(screen);
        QCOMPARE(screen->stateLabel()->text(), text);
        QVERIFY(!screen->photoView()->pixmap().isNull());
        QVERIFY(!screen->photoView()->isTappable());
        QVERIFY(harness().waitForIdle());
        QCOMPARE(harness().service().requestCount(statePath), 0);
        // The tag with a comma repeats the contributor screen, so only the other rows take a
        // screenshot.
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        if (!tag.contains(u','))
            QVERIFY(harness().screenshot(QStringLiteral("certification_") + QString(tag).replace(u' ', u'_')));
    }

    void stateAnswers_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tappable");

        // A success with no data means no photo this month, so the state is not certified and the
        // photo can be tapped.
        QTest::newRow("no photo this month") << ScriptedAnswer::result("0", QString()) << notCertifiedScreen << true;
        QTest::newRow("refused") << ScriptedAnswer::result("0", QString(), photoData(refused, "http://127.0.0.1:1/a.jpg"))
                                 << refusedHint << true;
        QTest::newRow("under review") << ScriptedAnswer::result("0", QString(), photoData(QStringLiteral("审核中")))
                                      << QStringLiteral("认证结果：审核中") << false;
        // A refusal, or data of the wrong kind, also reads as not certified.
        QTest::newRow("refusal") << ScriptedAnswer::result("1", QStringLiteral("错误")) << notCertifiedScreen << true;
        QTest::newRow("data of the wrong kind") << ScriptedAnswer::result("0", QString(), QJsonValue(7))
                                                << notCertifiedScreen << true;
        // A state of megabytes shows its start, as every text from the service does.
        QTest::newRow("state of 5 MB") << ScriptedAnswer::result("0", QString(), photoData(QString(5 << 20, 'x')))
                                       << QStringLiteral("认证结果：") + QString(195, 'x') + QChar(0x2026) << false;
        // No answer says nothing of the state: the user may be certified already.
        QTest::newRow("transport error") << ScriptedAnswer::httpStatus(500) << networkText << false;
        QTest::newRow("closed connection") << ScriptedAnswer::droppedConnection() << networkText << false;
        QTest::newRow("empty answer") << ScriptedAnswer::raw("", "application/json") << networkText << false;
    }

    void stateAnswers()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, text);
        QFETCH(bool, tappable);

        harness().service().setAnswer(statePath, answer);
        PhotoCertificationViewController* screen = openCertification();
        QVERIFY(harness().waitForRequest(statePath));
        QTRY_COMPARE(screen->stateLabel()->text(), text);
        QCOMPARE(screen->photoView()->isTappable(), tappable);
        // The state is requested by GET, with the user's identity number as toIdNumber and isDb
        // set to "1".
        const RecordedRequest sent = harness().service().lastRequest(statePath);
        QCOMPARE(sent.method, QStringLiteral("GET"));
        QCOMPARE(sent.queryValue("toIdNumber"), app()->userInfo()->idNumber());
        QCOMPARE(sent.queryValue("isDb"), QStringLiteral("1"));
    }

    void olderAnswerIsDropped()
    {
        QStringList texts;
        // The first answer, refused, is held back 300 ms. loadMyView sends a second request, which
        // is answered at once with the under-review state.
        harness().service().enqueue(statePath, ScriptedAnswer::result("0", QString(), photoData(refused)).delayed(300));
        harness().service().enqueue(statePath, ScriptedAnswer::result("0", QString(), photoData(QStringLiteral("审核中"))));
        PhotoCertificationViewController* screen = openCertification();
        QVERIFY(harness().waitForRequest(statePath));
        screen->loadMyView();
        QTRY_COMPARE(screen->stateLabel()->text(), QStringLiteral("认证结果：审核中"));
        // After the late refused answer has arrived, the label still shows the newer state and the
        // photo stays untappable.
        QVERIFY(harness().waitForIdle());
        QCOMPARE(screen->stateLabel()->text(), QStringLiteral("认证结果：审核中"));
        QVERIFY(!screen->photoView()->isTappable());
    }

    void answerAfterCloseIsDropped()
    {
        harness().service().enqueue(statePath, ScriptedAnswer::result("0", QString(), photoData(refused)).delayed(200));
        QPointer<PhotoCertificationViewController> screen = openCertification();
        QVERIFY(harness().waitForRequest(statePath));
        // The screen is closed before the delayed answer arrives. Once it arrives, nothing is
        // presented over the shell.
        harness().click(QStringLiteral("backButton"));
        QTRY_VERIFY(!screen);
        QVERIFY(harness().waitForIdle());
        QVERIFY(!harness().shell()->presentedViewController());
    }

    void tapHandlerAddedOnce()
    {
        harness().service().setAnswer(statePath, ScriptedAnswer::result("0", QString(), photoData(refused)));
        PhotoCertificationViewController* screen = openCertification();
        // Three more appearances bring the request count to 2, 3 and then 4. None may add another
        // tap handler, so one tap opens exactly one picker.
        for (int i = 0; i < 3; ++i) {
            screen->viewWillAppear(false);
            QVERIFY(harness().waitForRequest(statePath, i + 2));
        }
        QTRY_VERIFY(screen->photoView()->isTappable());
        ImagePicker::setTestPicture({facePhoto(), ImageOrientation::Up});
        QTest::mouseClick(screen->photoView(), Qt::LeftButton);
        harness().settle();
        QCOMPARE(ImagePicker::visiblePickers().size(), 1);
    }

    // The whole road against the local service's own answers: not certified, photo, upload,
    // back after a second, the state asked again and the photo shown.
    void certificationRoad()
    {
        const QString idNumber = app()->userInfo()->idNumber();
        g_log.clear();
        // Turns on the logging categories matched by the rule and captures every message. The
        // guard restores the previous handler and rules even when a check fails.
        QLoggingCategory::setFilterRules(QStringLiteral("shebao.*=true"));
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        const auto restoreLog = qScopeGuard([previous] {
            qInstallMessageHandler(previous);
            QLoggingCategory::setFilterRules(QString());
        });
        PhotoCertificationViewController* screen = openCertification();
        QTRY_COMPARE(screen->stateLabel()->text(), notCertifiedScreen);
        QVERIFY(harness().screenshot(QStringLiteral("certification_not_certified")));

        ImagePicker::setTestAnswer({facePhoto(QColor(40, 160, 60)), ImageOrientation::Up});
        QTest::mouseClick(screen->photoView(), Qt::LeftButton);
        QTRY_VERIFY(harness().topScreenAs<CertificationImageViewController>());
        auto* upload = harness().topScreenAs<CertificationImageViewController>();
        QCOMPARE(upload->idNumber(), idNumber);
        QVERIFY(harness().screenshot(QStringLiteral("certification_upload")));

        harness().click(QStringLiteral("uploadButton"));
        QVERIFY(harness().waitForHud(QStringLiteral("验证通过")));
        // One second after the accepted verdict, the upload has popped, and the reappearing screen
        // asks for the state a second time.
        harness().advance(1000);
        QCOMPARE(harness().topScreen(), screen);
        QVERIFY(harness().waitForRequest(statePath, 2));
        QTRY_COMPARE(screen->stateLabel()->text(), QStringLiteral("认证结果：验证通过"));
        QTRY_VERIFY(isShowing(screen->photoView(), QColor(40, 160, 60)));
        harness().advance(3000);
        QVERIFY(harness().screenshot(QStringLiteral("certification_accepted")));
        // The demo service holds the accepted status for this user's month.
        QCOMPARE(harness().service().data().monthPhoto(idNumber).value("status").toString(), QStringLiteral("验证通过"));

        // The road was logged, but neither the token nor where the photo is stored.
        QVERIFY(g_log.join(u' ').contains(QStringLiteral("responseObject:")));
        for (const QString& line : std::as_const(g_log)) {
            QVERIFY2(!line.contains(app()->token()), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("/images/")), qPrintable(line));
        }
    }

    // The upload was accepted, then the state cannot be asked: the screen does not claim that the
    // user has not certified this month.
    void failedQueryAfterAnAcceptedUpload()
    {
        PhotoCertificationViewController* screen = openCertification();
        QVERIFY(uploadFromTheScreen(screen, QStringLiteral("验证通过")));
        // From here on every state request fails, so after the pop the label must show
        // networkText, not the not-certified text.
        harness().service().setAnswer(statePath, ScriptedAnswer::droppedConnection());
        harness().advance(1000);
        QCOMPARE(harness().topScreen(), screen);
        QVERIFY(harness().waitForRequest(statePath, 2));
        QVERIFY(harness().waitForIdle());
        QCOMPARE(screen->stateLabel()->text(), networkText);
    }

    void refusedByTheService()
    {
        // The demo service refuses the uploaded photo. The upload screen stays after the pop
        // delay, and going back shows the refusal hint.
        harness().service().data().setPhotoVerdict(DemoData::refusedPhotoStatus);
        PhotoCertificationViewController* screen = openCertification();
        QVERIFY(uploadFromTheScreen(screen, QStringLiteral("验证不通过,请重新拍摄！")));
        harness().advance(1000);
        QVERIFY(harness().topScreenAs<CertificationImageViewController>());
        harness().click(QStringLiteral("backButton"));
        QTRY_COMPARE(screen->stateLabel()->text(), refusedHint);
        // The stored photo is the uploaded face, so its colour is sampled from the photo itself.
        QTRY_VERIFY(isShowing(screen->photoView(), facePhoto().pixelColor(0, 0)));
        harness().advance(3000);
        QVERIFY(harness().screenshot(QStringLiteral("certification_refused")));
    }

    void resultScreenshots()
    {
        harness().push(resultsScreen(QJsonValue::Null));
        QVERIFY(harness().screenshot(QStringLiteral("certification_result_not_certified")));
        harness().click(QStringLiteral("backButton"));

        // A photo the service holds, refused and then under review.
        harness().service().data().setPhotoVerdict(refused);
        harness().push(uploadScreen(facePhoto(), app()->userInfo()->idNumber(), std::nullopt, nullptr));
        harness().click(QStringLiteral("uploadButton"));
        QVERIFY(harness().waitForHud(QStringLiteral("验证不通过,请重新拍摄！")));
        harness().advance(3000);
        // The record stored by the refused upload. Its status is overwritten for each page, so one
        // stored photo serves both states.
        QJsonObject stored = harness().service().data().monthPhoto(app()->userInfo()->idNumber());
        harness().click(QStringLiteral("backButton"));
        for (const QString& status : {refused, QStringLiteral("审核中")}) {
            stored.insert("status", status);
            harness().push(resultsScreen(stored));
            auto* page = harness().topScreenAs<CertificationResultsViewController>();
            QTRY_VERIFY(isShowing(page->photoView(), facePhoto().pixelColor(0, 0)));
            QVERIFY(harness().screenshot(status == refused ? QStringLiteral("certification_result_refused")
                                                           : QStringLiteral("certification_result_under_review")));
            harness().click(QStringLiteral("backButton"));
        }
    }
};

// QTEST_MAIN supplies main(). The moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(tst_Certification)
#include "tst_certification.moc"
