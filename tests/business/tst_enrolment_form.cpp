/*
 * Qt Test cases that drive the enrolment form (NewInsuranceViewController) through an AppHarness
 * and a local scripted service, then check what the user would see and what the service receives.
 * Every test gets a new harness in init and loses it in cleanup. openForm pushes the form and
 * stores it in the shared form pointer, which driver(), submitAndConfirm and sendEnrolment all
 * read, so a form must be open before any of them runs. Answers are scripted per request path with
 * enqueue or setAnswer, and requestCount, lastRequest and waitForRequest read the traffic back.
 * The tests observe the HUD history, alerts, focus and navigation stacks, and they cover texts,
 * input filters, photo uploads, card recognition, submission checks, refusals, what follows an
 * accepted enrolment across session changes, keyboard and tab order, layout and screenshots.
 */
#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "app/ZNTabBarController.h"
#include "business/enrolment/DocumentTile.h"
#include "business/enrolment/InsuranceToldViewController.h"
#include "business/enrolment/NewInsuranceViewController.h"
#include "business/payment/PaymentOperationViewController.h"
#include "business/payment/PovcTableViewCell.h"
#include "common/MySelectPickerView.h"
#include "common/PickerView.h"
#include "platform/AlertView.h"
#include "platform/ImagePicker.h"
#include "platform/KeyValueStore.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/TextField.h"
#include "support/AppHarness.h"
#include "support/EnrolmentFormDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>

// Registers ScriptedAnswer as a metatype so that addColumn<ScriptedAnswer> and QFETCH can carry
// scripted answers as data-driven columns.
Q_DECLARE_METATYPE(ScriptedAnswer)

using Step = EnrolmentFormDriver::Step;
using enum EnrolmentFormDriver::Step;

namespace {

// Request paths the tests script answers for and count requests on; a path that differs from what
// the app sends leaves its count at zero and its answer unused.
const QString imagePath = QStringLiteral("/api/images");
const QString recognitionPath = QStringLiteral("/userImage/uploadIdCard");
const QString enrolmentPath = QStringLiteral("/user/updateUserInfo");
const QString accountPath = QStringLiteral("/userAccountDetails/getAccountInfo");
const QString verifyPath = QStringLiteral("/userPayPension/verifyPay");
// The HUD text a failed photo upload shows; uploads waits for it with waitForHud before it checks
// that the old photo and address came back.
const QString uploadFailedText = QStringLiteral("上传失败,请重新上传！");

// Scrolls the row into view and lets events settle before it asks for the cell. If cellForRow
// gives no PovcTableViewCell, the result is an empty string, and a compare against any expected
// text then fails. layoutIfNeeded runs before the label is read, so the text is the one currently
// laid out.
QString shownValue(NewInsuranceViewController* form, int row)
{
    form->tableView()->scrollToRow({0, row});
    AppHarness::settle();
    auto* cell = qobject_cast<PovcTableViewCell*>(form->tableView()->cellForRow({0, row}));
    if (!cell)
        return {};
    cell->layoutIfNeeded();
    return cell->titleLabel()->text();
}

// The photo a tile shows, by its colour: the camera's JPEG round trip moves colours a little.
bool shows(const DocumentTile* tile, const QColor& colour)
{
    // Only the top-left pixel is read, so the photos must be one flat colour, as
    // EnrolmentFormDriver::photo(colour) makes them. With a tolerance of 4 per channel, darkGreen
    // (0,128,0) matches a shown (2,125,1) but not (0,120,0).
    const QColor shown = tile->shownPhoto().pixelColor(0, 0);
    return std::abs(shown.red() - colour.red()) <= 4 && std::abs(shown.green() - colour.green()) <= 4
           && std::abs(shown.blue() - colour.blue()) <= 4;
}

// Searches the whole HUD history since the last resetHistory, so it ignores order and whether the
// HUD is still visible. Style and text must both match exactly.
bool hudShowed(ProgressHud::Style style, const QString& text)
{
    return ProgressHud::history().contains({style, text});
}

// Every log line written while it lives.
class LogCapture {
public:
    // Clears lines left by an earlier capture, turns on every shebao.* category so that debug
    // lines reach the handler, and collects every message whatever its type. The handler must be a
    // lambda without captures, because QtMessageHandler is a plain function pointer, and that is
    // why the lines live in a static list.
    LogCapture()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("shebao.*=true"));
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) {
            s_lines.append(line);
        });
    }
    // Puts back the handler that was active before and clears the filter rules. The captured lines
    // stay readable through lines() until the next LogCapture is constructed.
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList lines() { return s_lines; }

private:
    // Shared by all instances, so only one capture should live at a time: a second constructor
    // wipes the first one's lines.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace

// QtTest runs the private slots in declaration order, with init before and cleanup after each one.
// Each *_data slot supplies the rows for the slot of the same name.
class tst_EnrolmentForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initialTexts();
    void optionChoice();
    void digitsOnly_data();
    void digitsOnly();
    void regionChoice();
    void tileNeedsNetwork();
    void uploads_data();
    void uploads();
    void lateUploadAnswerIgnored();
    void uploadDisplayGoesWithTheForm();
    void recognitionFill_data();
    void recognitionFill();
    void checkOrder_data();
    void checkOrder();
    void disclaimer();
    void requestWithoutMarital();
    void refusals_data();
    void refusals();
    void enrolmentRoad();
    void sentValuesLeadTheRoad();
    void alreadyPaid_data();
    void alreadyPaid();
    void accountReloadRefused();
    void bothWaysOnAfterAnAcceptedEnrolment_data();
    void bothWaysOnAfterAnAcceptedEnrolment();
    void acceptedEnrolmentActsOnlyForItsSession_data();
    void acceptedEnrolmentActsOnlyForItsSession();
    void sessionChangeWhileEnrolling_data();
    void sessionChangeWhileEnrolling();
    void expiredAnswerToALoggedOutEnrolment_data();
    void expiredAnswerToALoggedOutEnrolment();
    void paymentCheckEndsWithItsSession_data();
    void paymentCheckEndsWithItsSession();
    void acceptedAfterLeaving_data();
    void acceptedAfterLeaving();
    void keyboard();
    void tabOrder();
    void focusAfterPicker_data();
    void focusAfterPicker();
    void layoutOnScreen_data();
    void layoutOnScreen();
    void screenshots();

private:
    NewInsuranceViewController* openForm();
    // Builds a new driver on every call from the harness and the current form pointer, so it
    // follows a reassigned form, as in accountReloadRefused.
    EnrolmentFormDriver driver() { return {*h, form}; }
    // Counts the enrolment requests already made, taps submit, expects the disclaimer alert and
    // taps its button 1. It then waits until one more enrolment request has arrived. It returns
    // false when no alert appears, for example when a form check fails first.
    bool submitAndConfirm();
    // Opens the form, fills it, scripts the service's answer to the enrolment and sends it.
    bool sendEnrolment(const ScriptedAnswer& answer);

    // Owned per test: init creates it and cleanup destroys it, and layoutOnScreen replaces it with
    // a harness of another screen size.
    std::unique_ptr<AppHarness> h;
    // Not owned. It points into screens held by the harness, so it is only valid while h lives and
    // the form has not been destroyed.
    NewInsuranceViewController* form = nullptr;
};

// Every test starts with a new harness whose app reports a working network, because photo tiles
// refuse to work offline (see tileNeedsNetwork). Picker hooks and HUD history are cleared so that
// hudShowed only sees this test.
void tst_EnrolmentForm::init()
{
    h = std::make_unique<AppHarness>();
    h->app()->setNetIsOk(true);
    ImagePicker::resetTestHooks();
    ProgressHud::resetHistory();
}

// The form pointer is cleared before the harness goes, so that no pointer into the destroyed
// screens remains for the next test.
void tst_EnrolmentForm::cleanup()
{
    ImagePicker::resetTestHooks();
    form = nullptr;
    h.reset();
}

// Activates the window so that focus and key events reach the form. The form is read back from the
// top of the stack after settling, so a failed push returns null and QVERIFY(openForm()) fails.
NewInsuranceViewController* tst_EnrolmentForm::openForm()
{
    h->push(new NewInsuranceViewController);
    h->surface()->activateWindow();
    AppHarness::settle();
    form = h->topScreenAs<NewInsuranceViewController>();
    return form;
}

bool tst_EnrolmentForm::submitAndConfirm()
{
    const int before = h->service().requestCount(enrolmentPath);
    AppHarness::clickWidget(form->submitButton());
    AlertView* alert = h->alert();
    if (!alert)
        return false;
    alert->tapButton(1);
    return h->waitForRequest(enrolmentPath, before + 1);
}

// Each stage must succeed in turn. The answer is queued only after fill, so it waits for the
// enrolment request itself.
bool tst_EnrolmentForm::sendEnrolment(const ScriptedAnswer& answer)
{
    if (!openForm())
        return false;
    driver().fill();
    h->service().enqueue(enrolmentPath, answer);
    return submitAndConfirm();
}

// The ID-number and phone placeholders carry a leading asterisk and the others do not. Rows 0 to 3
// are the option rows, each showing its prompt until something is chosen.
void tst_EnrolmentForm::initialTexts()
{
    QVERIFY(openForm());
    const QList<QPair<int, QString>> placeholders = {{EnrolmentForm::NameTag, "请输入姓名"},
                                                     {EnrolmentForm::IdNumberTag, "*请输入身份证号"},
                                                     {EnrolmentForm::PhoneTag, "*请输入联系电话"},
                                                     {EnrolmentForm::HomeTag, "请输入户口薄编号"},
                                                     {EnrolmentForm::HouseholdTownTag, "请填写户口所在乡镇/街道"},
                                                     {EnrolmentForm::ResidenceAddressTag, "请填写居住地详细地址"}};
    // Structured binding over the pairs: each tag's field must show exactly its placeholder.
    for (const auto& [tag, text] : placeholders)
        QCOMPARE(form->fieldForTag(tag)->placeholderText(), text);
    const QStringList options = {"请选择民族", "请选择户口性质", "请选择参保人群", "请选择婚姻状况"};
    for (int row = 0; row < options.size(); ++row)
        QCOMPARE(shownValue(form, row), options.at(row));
    QCOMPARE(form->view()->findChild<QLabel*>("hkszdLabel")->text(), QStringLiteral("请选择户口所在地"));
    QCOMPARE(form->view()->findChild<QLabel*>("jzdzLabel")->text(), QStringLiteral("请选择居住地所在省市"));

    // Fifty-six entries that are all distinct: building a set from the list and finding it still
    // has 56 members rules out duplicates, and the first entry is fixed.
    const QStringList nations = form->optionList(EnrolmentForm::NationRow);
    QCOMPARE(nations.size(), 56);
    QCOMPARE(nations.first(), QStringLiteral("汉族"));
    QCOMPARE(QSet<QString>(nations.begin(), nations.end()).size(), 56);
}

// A second choice on the same row replaces the first, and choosing on one row leaves the nation
// and marital rows on their prompts.
void tst_EnrolmentForm::optionChoice()
{
    QVERIFY(openForm());
    driver().chooseOption(EnrolmentForm::HouseholdTypeRow, QStringLiteral("城镇户口"));
    QCOMPARE(shownValue(form, EnrolmentForm::HouseholdTypeRow), QStringLiteral("城镇户口"));
    driver().chooseOption(EnrolmentForm::HouseholdTypeRow, QStringLiteral("农村户口"));
    QCOMPARE(shownValue(form, EnrolmentForm::HouseholdTypeRow), QStringLiteral("农村户口"));
    QCOMPARE(shownValue(form, EnrolmentForm::NationRow), QStringLiteral("请选择民族"));
    QCOMPARE(shownValue(form, EnrolmentForm::MaritalRow), QStringLiteral("请选择婚姻状况"));
}

// A null pasted value means no paste at all. For example, the postcode row types "25" and pastes
// "0001x2": the paste contains a letter, is refused whole, and the field stays "25". Pasting
// "0001" instead gives "250001".
void tst_EnrolmentForm::digitsOnly_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");

    // Typing keeps only the digits: "12a3" becomes "123". The town row accepts any text, Chinese
    // and Latin mixed.
    QTest::newRow("book number, a letter typed") << int(EnrolmentForm::HomeTag) << "12a3" << QString() << "123";
    QTest::newRow("postcode, a pasted text with a letter") << int(EnrolmentForm::ZipCodeTag) << "25" << "0001x2" << "25";
    QTest::newRow("postcode, pasted digits") << int(EnrolmentForm::ZipCodeTag) << "25" << "0001" << "250001";
    QTest::newRow("town, any text") << int(EnrolmentForm::HouseholdTownTag) << "历下a1" << QString() << "历下a1";
}

void tst_EnrolmentForm::digitsOnly()
{
    QFETCH(int, tag);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QVERIFY(openForm());
    TextField* field = form->fieldForTag(tag);
    // Latin text key by key, Chinese through the input method.
    if (typed.toUtf8() == typed.toLatin1()) {
        // UTF-8 and Latin-1 bytes are only equal for all-ASCII text, so only that text reaches
        // this branch, where keyClicks sends it key by key to the focused field.
        field->setFocus();
        QTest::keyClicks(field, typed);
    } else {
        AppHarness::commitText(field, typed);
    }
    // isNull rather than isEmpty, because the rows mark "no paste" with QString().
    if (!pasted.isNull()) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(field, QKeySequence::Paste);
    }
    QCOMPARE(field->text(), expected);
    // One backspace removes the last character, for example "250001" becomes "25000". Both the
    // field and the form's stored value must follow, which shows the model tracks edits and not
    // only the first entry.
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), expected.chopped(1));
    // textValue is reached through a const_cast because form() returns a const reference. It
    // yields a pointer, which is dereferenced for the compare.
    QCOMPARE(*const_cast<EnrolmentForm&>(form->form()).textValue(tag), expected.chopped(1));
}

void tst_EnrolmentForm::regionChoice()
{
    QVERIFY(openForm());
    driver().chooseRegion(NewInsuranceViewController::residenceRegionTag);
    // The residence picker fills jzdArray with three parts, and the label shows them joined with
    // no separator. The household region must stay unset with its prompt.
    const auto& region = form->form().jzdArray;
    QVERIFY(region);
    QCOMPARE(region->size(), 3);
    QCOMPARE(form->view()->findChild<QLabel*>("jzdzLabel")->text(), region->join(QString()));
    QVERIFY(!form->form().hkszdArray);
    QCOMPARE(form->view()->findChild<QLabel*>("hkszdLabel")->text(), QStringLiteral("请选择户口所在地"));
}

// With the network flag off, a tap on the back tile shows the network error HUD and opens no
// picker, even though a picker answer is scripted. No photo appears and no upload is sent.
void tst_EnrolmentForm::tileNeedsNetwork()
{
    QVERIFY(openForm());
    h->app()->setNetIsOk(false);
    ImagePicker::setTestAnswer(EnrolmentFormDriver::photo(Qt::red));
    AppHarness::clickWidget(form->tile(EnrolmentForm::IdCardBack));
    QVERIFY(h->waitForIdle());
    QVERIFY(hudShowed(ProgressHud::Style::Error, QStringLiteral("当前网络状态不佳，拍摄照片无效，请设置网络状态！")));
    QVERIFY(ImagePicker::visiblePickers().isEmpty());
    QVERIFY(form->tile(EnrolmentForm::IdCardBack)->shownPhoto().isNull());
    QCOMPARE(h->service().requestCount(imagePath), 0);
}

// The loop relies on the tile tags from IdCardFront to HouseholdOwnPage being consecutive
// integers. Each tile gets one row where the second upload stores a new address and one where it
// fails with HTTP 500.
void tst_EnrolmentForm::uploads_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<ScriptedAnswer>("secondAnswer");
    QTest::addColumn<bool>("secondFails");

    const QString second = QStringLiteral("http://127.0.0.1/images/second.jpg");
    // The range must match the tags 1 to 4 that uploads walks over with its loop variable other.
    for (int tag = EnrolmentForm::IdCardFront; tag <= EnrolmentForm::HouseholdOwnPage; ++tag) {
        QTest::addRow("tile %d, stored", tag) << tag << ScriptedAnswer::raw(second.toUtf8(), "text/plain") << false;
        QTest::addRow("tile %d, second upload fails", tag) << tag << ScriptedAnswer::httpStatus(500) << true;
    }
    // An address is at most 2,048 characters: more is no address, however it begins.
    const QString prefix = QStringLiteral("http://127.0.0.1/images/");
    // Pads the prefix with 'a' to exactly length characters. The prefix is 24 characters, so
    // addressOf(2048) adds 2,024 letters and addressOf(2049) adds 2,025. length must be at least
    // the prefix size.
    const auto addressOf = [&prefix](qsizetype length) {
        return ScriptedAnswer::raw((prefix + QString(length - prefix.size(), u'a')).toUtf8(), "text/plain");
    };
    // 2,048 characters is the largest address accepted, 2,049 is one over, and 5 * 1024 * 1024 =
    // 5,242,880 characters is far over.
    QTest::newRow("address of 2048 characters") << int(EnrolmentForm::IdCardBack) << addressOf(2048) << false;
    QTest::newRow("address of 2049 characters") << int(EnrolmentForm::IdCardBack) << addressOf(2049) << true;
    QTest::newRow("address of 5 MB") << int(EnrolmentForm::IdCardFront) << addressOf(5 * 1024 * 1024) << true;
}

// A photo shows at once; the address is kept when the upload succeeds; a failed upload says so
// and puts back the photo whose address is kept.
void tst_EnrolmentForm::uploads()
{
    // The first photo gets the local service's default answer, so its address starts with the
    // local host and a port. The second answer is scripted in each row.
    QFETCH(int, tag);
    QFETCH(ScriptedAnswer, secondAnswer);
    QFETCH(bool, secondFails);
    QVERIFY(openForm());
    DocumentTile* tile = form->tile(tag);
    const PickedImage first = EnrolmentFormDriver::photo(Qt::darkGreen);
    QVERIFY(driver().takePhoto(tag, first));
    // For tiles other than the front of the ID card, the right-hand side is true at once. Only the
    // front card fills fontImageUrl, so only there does this wait for anything.
    QTRY_VERIFY(!form->form().fontImageUrl.isNull() || tag != EnrolmentForm::IdCardFront);
    QTRY_VERIFY(!const_cast<EnrolmentForm&>(form->form()).documentAddress(tag).isEmpty());
    const QString stored = const_cast<EnrolmentForm&>(form->form()).documentAddress(tag);
    QVERIFY(stored.startsWith(QStringLiteral("http://127.0.0.1:")));
    QVERIFY(shows(tile, first.image.pixelColor(0, 0)));
    QVERIFY(h->waitForIdle());
    // Only the front of the ID card triggers a recognition request, and exactly one per accepted
    // upload.
    QCOMPARE(h->service().requestCount(recognitionPath), tag == EnrolmentForm::IdCardFront ? 1 : 0);
    // Uploading one tile must leave the other three tiles' addresses null, not merely empty.
    for (int other = 1; other <= 4; ++other) {
        if (other != tag)
            QVERIFY(const_cast<EnrolmentForm&>(form->form()).documentAddress(other).isNull());
    }

    h->service().enqueue(imagePath, secondAnswer);
    QVERIFY(driver().takePhoto(tag, EnrolmentFormDriver::photo(Qt::darkMagenta)));
    // On failure the tile falls back to the first photo and the stored address, and no second
    // recognition request follows. On success the address is exactly the body the service sent,
    // and the tile shows the new colour.
    if (secondFails) {
        QVERIFY(h->waitForHud(uploadFailedText));
        QVERIFY(shows(tile, first.image.pixelColor(0, 0)));
        QCOMPARE(const_cast<EnrolmentForm&>(form->form()).documentAddress(tag), stored);
        QVERIFY(h->waitForIdle());
        QCOMPARE(h->service().requestCount(recognitionPath), tag == EnrolmentForm::IdCardFront ? 1 : 0);
    } else {
        QTRY_COMPARE(const_cast<EnrolmentForm&>(form->form()).documentAddress(tag),
                     QString::fromUtf8(secondAnswer.body));
        QVERIFY(shows(tile, Qt::darkMagenta));
    }
}

// The first upload's answer is queued with a delay, so it arrives after the second. Queued answers
// are consumed in order, so the first photo's request gets old.jpg.
void tst_EnrolmentForm::lateUploadAnswerIgnored()
{
    QVERIFY(openForm());
    h->service().enqueue(imagePath, ScriptedAnswer::raw("http://127.0.0.1/images/old.jpg", "text/plain").delayed(400));
    h->service().enqueue(imagePath, ScriptedAnswer::raw("http://127.0.0.1/images/new.jpg", "text/plain"));
    h->service().setAnswer(recognitionPath, ScriptedAnswer::result("0", "", QJsonObject{{"name", "甲"}}));
    QVERIFY(driver().takePhoto(EnrolmentForm::IdCardFront, EnrolmentFormDriver::photo(Qt::darkGreen)));
    QVERIFY(driver().takePhoto(EnrolmentForm::IdCardFront, EnrolmentFormDriver::photo(Qt::darkBlue)));
    // The URL is checked again after waitForIdle. The first check can pass before the late old.jpg
    // answer lands, and the second proves that answer changed nothing.
    QTRY_COMPARE(form->form().fontImageUrl, QStringLiteral("http://127.0.0.1/images/new.jpg"));
    QVERIFY(h->waitForIdle());
    QCOMPARE(form->form().fontImageUrl, QStringLiteral("http://127.0.0.1/images/new.jpg"));
    QVERIFY(shows(form->tile(EnrolmentForm::IdCardFront), Qt::darkBlue));
    // Only the newest card is read.
    QCOMPARE(h->service().requestCount(recognitionPath), 1);
    // The recognition request must carry the newest card's address in idCardUrl.
    QCOMPARE(h->service().lastRequest(recognitionPath).json.value("idCardUrl").toString(),
             QStringLiteral("http://127.0.0.1/images/new.jpg"));
}

// A document still uploading when the user leaves the form: its progress display leaves with the
// form, and the late answer shows nothing.
void tst_EnrolmentForm::uploadDisplayGoesWithTheForm()
{
    // below is the bottom of the navigation stack, the screen the back button is expected to
    // return to.
    QVERIFY(openForm());
    ViewController* below = h->currentNavigation()->viewControllers().value(0);
    h->service().enqueue(imagePath, ScriptedAnswer::raw("http://127.0.0.1/images/a.jpg", "text/plain").delayed(400));
    QVERIFY(driver().takePhoto(EnrolmentForm::IdCardBack));
    // While the delayed upload is pending, the HUD is in its Status style. Leaving the form must
    // hide it at once.
    QCOMPARE(ProgressHud::style(), ProgressHud::Style::Status);
    h->click(QStringLiteral("backButton"));
    QCOMPARE(h->topScreen(), below);
    QVERIFY(!ProgressHud::isVisible());
    // The history is cleared after leaving, so the checks that follow only see what the late
    // upload answer caused.
    ProgressHud::resetHistory();
    QVERIFY(h->waitForIdle());
    QVERIFY(!ProgressHud::isVisible());
    QVERIFY(ProgressHud::history().isEmpty());
}

// recognitionFill types the name and number and chooses a nation before the photo. Rows that
// expect those typed values check that their answer overwrote nothing.
void tst_EnrolmentForm::recognitionFill_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("idNumber");
    QTest::addColumn<QString>("nation");

    const QString typedName = QStringLiteral("王五");
    const QString typedNumber = QStringLiteral("110101199001011234");
    const QString chosenNation = QStringLiteral("回族");
    QTest::newRow("a whole card") << ScriptedAnswer::result("0", "", QJsonObject{{"name", "赵丽"}, {"idNumber", "37010219900315202X"}, {"national", "汉"}})
                                  << "赵丽" << "37010219900315202X" << "汉";
    // The number arrives as a JSON number of 18 digits, more than a double holds exactly above
    // 2^53. The row expects exactly those digits in the field, and the nation the user chose
    // stays.
    QTest::newRow("number as a number") << ScriptedAnswer::raw(R"({"resultCode":0,"data":{"name":"孙七","idNumber":370102199003152038}})", "application/json")
                                        << "孙七" << "370102199003152038" << chosenNation;
    // Blank, single-space and null values count as empty, so none of them replace what the user
    // entered.
    QTest::newRow("empty texts keep the values") << ScriptedAnswer::result("0", "", QJsonObject{{"name", ""}, {"idNumber", " "}, {"national", QJsonValue::Null}})
                                                 << typedName << typedNumber << chosenNation;
    QTest::newRow("empty data") << ScriptedAnswer::result("0", "", QJsonObject{}) << typedName << typedNumber << chosenNation;
    QTest::newRow("no data") << ScriptedAnswer::result("0", "") << typedName << typedNumber << chosenNation;
    // A refusal with a non-zero result code fills nothing, even when its data carries a name.
    QTest::newRow("refused") << ScriptedAnswer::result("1", "识别失败", QJsonObject{{"name", "赵丽"}}) << typedName << typedNumber << chosenNation;
    QTest::newRow("server error") << ScriptedAnswer::httpStatus(500) << typedName << typedNumber << chosenNation;
    // A text of megabytes shows its start.
    QTest::newRow("a nation of 5 MB") << ScriptedAnswer::result("0", "", QJsonObject{{"national", QStringLiteral("汉").repeated(5 << 20)}})
                                      << typedName << typedNumber << QStringLiteral("汉").repeated(200) + QChar(0x2026);
}

// The nation is compared through shownValue, so it checks the cell text after layout, including
// the shortened form the 5 MB row expects: 200 characters followed by U+2026.
void tst_EnrolmentForm::recognitionFill()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, name);
    QFETCH(QString, idNumber);
    QFETCH(QString, nation);
    QVERIFY(openForm());
    driver().typeInto(EnrolmentForm::NameTag, QStringLiteral("王五"));
    driver().typeInto(EnrolmentForm::IdNumberTag, QStringLiteral("110101199001011234"));
    driver().chooseOption(EnrolmentForm::NationRow, QStringLiteral("回族"));
    h->service().enqueue(recognitionPath, answer);
    QVERIFY(driver().takePhoto(EnrolmentForm::IdCardFront));
    QVERIFY(h->waitForRequest(recognitionPath));
    QVERIFY(h->waitForIdle());
    QCOMPARE(form->fieldForTag(EnrolmentForm::NameTag)->text(), name);
    QCOMPARE(form->fieldForTag(EnrolmentForm::IdNumberTag)->text(), idNumber);
    // The form's stored ID number must match the field, so recognition fills the model as well as
    // the widget.
    QCOMPARE(form->form().idcodestr, idNumber);
    QCOMPARE(shownValue(form, EnrolmentForm::NationRow), nation);
    // No row may leave a visible error HUD behind, including the refused and server-error rows.
    QCOMPARE(ProgressHud::style() == ProgressHud::Style::Error && ProgressHud::isVisible(), false);
}

void tst_EnrolmentForm::checkOrder_data()
{
    // skipped names the one fill step left out. focus is the field tag that must take focus after
    // the check, or 0 for photo and picker checks, which focus no field.
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("focus");

    QTest::newRow("front") << int(Front) << "请拍摄本人身份证正面" << 0;
    QTest::newRow("back") << int(Back) << "请拍摄本人身份证反面" << 0;
    QTest::newRow("main page") << int(MainPage) << "请拍摄户口簿主页" << 0;
    QTest::newRow("own page") << int(OwnPage) << "请拍摄户口簿个人页" << 0;
    QTest::newRow("name") << int(Name) << "请输入姓名" << int(EnrolmentForm::NameTag);
    QTest::newRow("number") << int(IdNumber) << "请输入身份证号" << int(EnrolmentForm::IdNumberTag);
    QTest::newRow("phone") << int(Phone) << "请输入联系电话" << int(EnrolmentForm::PhoneTag);
    QTest::newRow("nation") << int(Nation) << "请选择民族!" << 0;
    QTest::newRow("household type") << int(HouseholdType) << "请选择户口性质!" << 0;
    QTest::newRow("group") << int(Group) << "请选择参保人群!" << 0;
    QTest::newRow("region") << int(Region) << "请选择户口所在省市!" << 0;
    QTest::newRow("township") << int(Town) << "请填写户口所在乡镇/街道!" << int(EnrolmentForm::HouseholdTownTag);
    QTest::newRow("community") << int(Community) << "请填写户口所在村/社区!" << int(EnrolmentForm::HouseholdCommunityTag);
}

// Each check failing alone stops the submission with its text and its field.
void tst_EnrolmentForm::checkOrder()
{
    // The error text must be the first and only HUD entry, so the checks stop at the first
    // failure. The disclaimer alert must not appear and no enrolment request is sent.
    QFETCH(int, skipped);
    QFETCH(QString, text);
    QFETCH(int, focus);
    QVERIFY(openForm());
    // Step(skipped) turns the int column back into the driver's step enum.
    driver().fill(Step(skipped));
    AppHarness::clickWidget(form->submitButton());
    QVERIFY(h->waitForIdle());
    QCOMPARE(ProgressHud::history().value(0), qMakePair(ProgressHud::Style::Error, text));
    QCOMPARE(ProgressHud::history().size(), 1);
    QVERIFY(!h->alert());
    if (focus)
        QVERIFY(form->fieldForTag(focus)->isFirstResponder());
    QCOMPARE(h->service().requestCount(enrolmentPath), 0);
}

void tst_EnrolmentForm::disclaimer()
{
    QVERIFY(openForm());
    driver().fill();
    // Blanks count as an empty name, which takes the focus at once.
    driver().typeInto(EnrolmentForm::NameTag, QStringLiteral("  "));
    // The blank-name HUD appears without waiting for idle, and the name field takes focus.
    AppHarness::clickWidget(form->submitButton());
    QCOMPARE(ProgressHud::history().value(0), qMakePair(ProgressHud::Style::Error, QStringLiteral("请输入姓名")));
    QVERIFY(form->fieldForTag(EnrolmentForm::NameTag)->isFirstResponder());

    driver().typeInto(EnrolmentForm::NameTag, QStringLiteral("赵丽"));
    AppHarness::clickWidget(form->submitButton());
    AlertView* alert = h->alert();
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("用户免责申明"));
    // Button 0 declines the disclaimer, unlike submitAndConfirm, which taps 1: nothing is sent and
    // submit stays enabled.
    alert->tapButton(0);
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->service().requestCount(enrolmentPath), 0);
    QVERIFY(form->submitButton()->isEnabled());
}

// The marital status is never chosen, and fill sets no postcode or household address. The sent
// JSON must leave those keys out, and it must carry no token.
void tst_EnrolmentForm::requestWithoutMarital()
{
    h->logIn(DemoPerson::Role::Newcomer);
    QVERIFY(openForm());
    driver().fill();
    driver().chooseRegion(NewInsuranceViewController::residenceRegionTag);
    driver().typeInto(EnrolmentForm::HomeTag, QStringLiteral("0012"));
    driver().typeInto(EnrolmentForm::ResidenceTownTag, QStringLiteral(" 历下 "));
    AppHarness::commitText(form->remarkView(), QStringLiteral("周末联系"));
    // The request runs until the service answers: a second tap starts nothing.
    h->service().enqueue(enrolmentPath, ScriptedAnswer::result("0", "").delayed(300));
    // The enrolment answer is delayed so that the request is still open while submit is checked as
    // disabled. A tap on the disabled button must bring up no second alert.
    QVERIFY(submitAndConfirm());
    QVERIFY(!form->submitButton()->isEnabled());
    AppHarness::clickWidget(form->submitButton());
    QVERIFY(!h->alert());

    // The last enrolment request's JSON body, checked against the newcomer's data from the
    // service.
    const QJsonObject sent = h->service().lastRequest(enrolmentPath).json;
    const DemoPerson newcomer = h->service().data().person(DemoPerson::Role::Newcomer);
    QCOMPARE(sent.value("idNumber").toString(), newcomer.idNumber);
    QCOMPARE(sent.value("national").toString(), QStringLiteral("汉族"));
    QCOMPARE(sent.value("familType").toString(), QStringLiteral("城镇户口"));
    QVERIFY(!sent.contains("maritalStatus"));
    QVERIFY(!sent.contains("zipCode"));
    QVERIFY(!sent.contains("familRegisterAddress"));
    QVERIFY(!sent.contains("token"));
    QCOMPARE(sent.value("familCode").toString(), QStringLiteral("0012"));
    // The residence town is sent exactly as typed, including its leading and trailing spaces.
    QCOMPARE(sent.value("contactTownShip").toString(), QStringLiteral(" 历下 "));
    QCOMPARE(sent.value("remark").toString(), QStringLiteral("周末联系"));
    for (const char* key : {"familProvince", "familRegisterCity", "familRegisterArea", "contactProvince", "contactCity", "contactArea"})
        QVERIFY2(sent.value(key).isString(), key);
    // The three household region parts, joined, must equal hkszd, the text the form stores for the
    // chosen region.
    QCOMPARE(sent.value("familProvince").toString() + sent.value("familRegisterCity").toString()
                 + sent.value("familRegisterArea").toString(),
             form->form().hkszd);
    for (const char* key : {"positiveImageUrl", "reverseImageUrl", "homePageUrl1", "homePageUrl2"})
        QVERIFY2(sent.value(key).toString().startsWith("http://127.0.0.1:"), key);
    QCOMPARE(sent.value("userName").toString(), newcomer.name);
    // An accepted enrolment goes on to the payment verification request.
    QVERIFY(h->waitForRequest(verifyPath));
}

// Only the wrong-number refusal moves focus back to the ID-number field. A refusal with no message
// shows the form's own fallback text.
void tst_EnrolmentForm::refusals_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refocus");

    QTest::newRow("wrong number") << ScriptedAnswer::result("1", "您输入的身份证号码有误，请重新输入") << "您输入的身份证号码有误，请重新输入" << true;
    QTest::newRow("no message") << ScriptedAnswer::json(QJsonObject{{"resultCode", "1"}}) << "该用户未能成功完成新参保，请检查信息！" << false;
    // Without an answer the service judged nothing: the person is not told the enrolment failed.
    QTest::newRow("server error") << ScriptedAnswer::httpStatus(500) << "网络不好，请检查网络！" << false;
    QTest::newRow("closed connection") << ScriptedAnswer::droppedConnection() << "网络不好，请检查网络！" << false;
    QTest::newRow("empty answer") << ScriptedAnswer::raw("", "application/json") << "网络不好，请检查网络！" << false;
    // A numeric result code other than the refusal code shows the service's own message.
    QTest::newRow("other message") << ScriptedAnswer::result(2, "系统繁忙") << "系统繁忙" << false;
}

void tst_EnrolmentForm::refusals()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, text);
    QFETCH(bool, refocus);
    // After each refusal the form stays in place, takes a new submission and sends no account
    // request.
    QVERIFY(sendEnrolment(answer));
    QVERIFY(h->waitForHud(text));
    QVERIFY(hudShowed(ProgressHud::Style::Error, text));
    QVERIFY(form->submitButton()->isEnabled());
    TextField* number = form->fieldForTag(EnrolmentForm::IdNumberTag);
    QVERIFY(!number->isFirstResponder());
    // The ID field is not focused at once. Focus arrives only after the harness clock advances
    // 1,000 ms, and only in the refocus row.
    h->advance(1000);
    QCOMPARE(number->isFirstResponder(), refocus);
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->service().requestCount(accountPath), 0);
    QCOMPARE(h->topScreen(), form);
}

// The whole road against the local service: notice, form, enrolment, account, grade screen.
void tst_EnrolmentForm::enrolmentRoad()
{
    // The capture lives for the whole test, so every log line from the notice screen through the
    // grade screen is collected.
    const LogCapture log;
    h->logIn(DemoPerson::Role::Newcomer);
    const DemoPerson newcomer = h->service().data().person(DemoPerson::Role::Newcomer);
    QVERIFY(!h->app()->accountInfo());
    h->push(new InsuranceToldViewController);
    AppHarness::settle();
    h->click(QStringLiteral("consentButton"));
    h->click(QStringLiteral("我要参保"));
    // The assignment inside QTRY_VERIFY sets the shared form pointer, so driver() works on the
    // form the button opened.
    QTRY_VERIFY(form = h->topScreenAs<NewInsuranceViewController>());
    AppHarness::settle();

    // The card is read by the service: it fills the name, the number and the nationality.
    QVERIFY(driver().takePhoto(EnrolmentForm::IdCardFront));
    // The card photo triggers recognition, whose answer fills the ID number. The other fields are
    // compared once the number has arrived.
    QVERIFY(h->waitForRequest(recognitionPath));
    QTRY_COMPARE(form->fieldForTag(EnrolmentForm::IdNumberTag)->text(), newcomer.idNumber);
    QCOMPARE(form->fieldForTag(EnrolmentForm::NameTag)->text(), newcomer.name);
    QVERIFY(shownValue(form, EnrolmentForm::NationRow) != QStringLiteral("请选择民族"));
    // Photographs the remaining three tiles in tag order. The wait for homePageUrl2 then makes
    // sure the last upload has been stored before the form is filled further.
    for (int tag = EnrolmentForm::IdCardBack; tag <= EnrolmentForm::HouseholdOwnPage; ++tag)
        QVERIFY(driver().takePhoto(tag));
    QTRY_VERIFY(!form->form().homePageUrl2.isEmpty());
    driver().typeInto(EnrolmentForm::PhoneTag, newcomer.phoneNumber);
    driver().chooseOption(EnrolmentForm::HouseholdTypeRow, QStringLiteral("农村户口"));
    driver().chooseOption(EnrolmentForm::GroupRow, QStringLiteral("健康农民"));
    driver().chooseRegion(NewInsuranceViewController::householdRegionTag);
    driver().typeInto(EnrolmentForm::HouseholdTownTag, QStringLiteral("泉城路街道"));
    driver().typeInto(EnrolmentForm::HouseholdCommunityTag, QStringLiteral("芙蓉社区"));

    // The confirmed enrolment leads to the grade screen, whose type, year, amount, account, name
    // and paid flag are then checked.
    QVERIFY(submitAndConfirm());
    QTRY_VERIFY(h->topScreenAs<PaymentOperationViewController>());
    auto* grades = h->topScreenAs<PaymentOperationViewController>();
    QCOMPARE(grades->type(), QStringLiteral("0"));
    QVERIFY(grades->pom());
    QCOMPARE(grades->pom()->years(), QDate::currentDate().toString("yyyy"));
    QCOMPARE(grades->pom()->actualMoney(), QStringLiteral("100"));
    QVERIFY(grades->aum());
    QCOMPARE(grades->aum()->idNumber(), newcomer.idNumber);
    QCOMPARE(grades->userName(), newcomer.name);
    QCOMPARE(grades->ispay(), false);
    // The documents' addresses and the whole number stay out of the log.
    QVERIFY(!LogCapture::lines().filter(QStringLiteral("request parameter")).isEmpty());
    // Request parameters are logged, but no line may contain an image address or the newcomer's
    // full ID number.
    QVERIFY(LogCapture::lines().filter(QStringLiteral("/images/")).isEmpty());
    QVERIFY(LogCapture::lines().filter(newcomer.idNumber).isEmpty());

    // The account now exists at the service and in the session.
    QVERIFY(h->service().data().findPerson(newcomer.idNumber)->accounts.contains(DemoPerson::Account::Residents));
    // The session picks the new account up without further input, and it is written under the
    // account key in the session store.
    QTRY_VERIFY(h->app()->accountInfo());
    QCOMPARE(h->app()->accountInfo()->idNumber(), newcomer.idNumber);
    QVERIFY(KeyValueStore::open(SessionKeys::storeName)->containsKey(SessionKeys::accountInfo));

    // Back on the form the accepted enrolment is not offered again.
    NavigationController* navigation = h->currentNavigation();
    // Popping the grade screen shows the form again, with its submit button disabled for good.
    navigation->popViewController(false);
    AppHarness::settle();
    QCOMPARE(h->topScreen(), form);
    QVERIFY(!form->submitButton()->isEnabled());
}

// What follows an accepted enrolment is for the person sent, also when the form was changed while
// the enrolment was on its way.
void tst_EnrolmentForm::sentValuesLeadTheRoad()
{
    // The name and number are changed while the delayed enrolment answer is on its way. The model
    // takes the new number, yet the verification and the grade screen must still carry the
    // newcomer's.
    h->logIn(DemoPerson::Role::Newcomer);
    const DemoPerson newcomer = h->service().data().person(DemoPerson::Role::Newcomer);
    QVERIFY(openForm());
    driver().fill();
    // Queued in the order the road uses them: enrolment, account reload, payment verification.
    h->service().enqueue(enrolmentPath, ScriptedAnswer::result("0", "").delayed(300));
    h->service().enqueue(accountPath, ScriptedAnswer::result("0", "", QJsonObject{{"idNumber", newcomer.idNumber},
                                                                                  {"userLevel", "0"}}));
    h->service().enqueue(verifyPath, ScriptedAnswer::result("0", ""));
    QVERIFY(submitAndConfirm());
    driver().typeInto(EnrolmentForm::NameTag, QStringLiteral("钱八"));
    driver().typeInto(EnrolmentForm::IdNumberTag, QStringLiteral("370102199101010016"));
    QCOMPARE(form->form().idcodestr, QStringLiteral("370102199101010016"));

    QTRY_VERIFY(h->topScreenAs<PaymentOperationViewController>());
    auto* grades = h->topScreenAs<PaymentOperationViewController>();
    QCOMPARE(h->service().lastRequest(verifyPath).json.value(QStringLiteral("toIdNumber")).toString(),
             newcomer.idNumber);
    QVERIFY(grades->aum());
    QCOMPARE(grades->aum()->idNumber(), newcomer.idNumber);
    QCOMPARE(grades->userName(), newcomer.name);
}

// followUps is how many account reloads, and separately how many payment checks, the test expects.
void tst_EnrolmentForm::acceptedAfterLeaving_data()
{
    QTest::addColumn<bool>("signsOut");
    QTest::addColumn<int>("followUps");  // account reloads, and payment checks, sent after the answer

    QTest::newRow("back") << false << 1;
    QTest::newRow("signed out") << true << 0;
}

// The service accepted the enrolment after the user left the form: the session still learns of the
// new account, and nothing is pushed over where the user went. A session that has ended by then
// asks nothing more.
void tst_EnrolmentForm::acceptedAfterLeaving()
{
    // The watch pointer becomes null once the form is destroyed, whether by the pop or by signing
    // out. QTRY_VERIFY(!watch) waits for that before the delayed answer lands.
    QFETCH(bool, signsOut);
    QFETCH(int, followUps);
    h->logIn(DemoPerson::Role::Newcomer);
    QVERIFY(openForm());
    driver().fill();
    ViewController* below = h->currentNavigation()->viewControllers().value(0);
    h->service().enqueue(enrolmentPath, ScriptedAnswer::result("0", QStringLiteral("成功")).delayed(400));
    QVERIFY(submitAndConfirm());
    const QPointer<NewInsuranceViewController> watch(form);
    if (signsOut)
        h->app()->signout();
    else
        h->currentNavigation()->popViewController(false);
    QTRY_VERIFY(!watch);
    QVERIFY(h->waitForRequest(enrolmentPath));
    QVERIFY(h->waitForIdle());
    // Going back still reloads the account and verifies once each. A sign-out sends neither.
    QCOMPARE(h->service().requestCount(accountPath), followUps);
    QCOMPARE(h->service().requestCount(verifyPath), followUps);
    if (!signsOut)
        QCOMPARE(h->topScreen(), below);
    // No Status HUD may be left showing after the answer.
    QVERIFY(!ProgressHud::isVisible() || ProgressHud::style() != ProgressHud::Style::Status);
}

// The user learns that this month is paid, also when the refused account reload then opens the
// notice over the form: the text goes on over it.
void tst_EnrolmentForm::alreadyPaid_data()
{
    // With accountRefused, the delayed refusal of the account reload arrives after the
    // verification, so the notice is pushed over the form while the paid text is showing.
    QTest::addColumn<bool>("accountRefused");
    QTest::newRow("account reloaded") << false;
    QTest::newRow("account refused after the verification") << true;
}

void tst_EnrolmentForm::alreadyPaid()
{
    QFETCH(bool, accountRefused);
    const QString paidText = QStringLiteral("本月保费已缴纳，请下个月再来！");
    h->logIn(DemoPerson::Role::Newcomer);
    QVERIFY(openForm());
    driver().fill();
    if (accountRefused)
        h->service().enqueue(accountPath, ScriptedAnswer::result("1", "暂无账户信息").delayed(300));
    // Status "1" in the verification answer is what brings up the paid text.
    h->service().enqueue(verifyPath, ScriptedAnswer::result("0", "", QJsonObject{{"status", "1"}, {"years", "2026"}}));
    QVERIFY(submitAndConfirm());
    QVERIFY(h->waitForHud(paidText));
    QVERIFY(hudShowed(ProgressHud::Style::Info, paidText));
    QVERIFY(h->waitForIdle());
    AppHarness::settle();
    // The notice is pushed on top when the reload is refused; otherwise the form stays on top. In
    // both cases the Info HUD is still visible with the paid text.
    if (accountRefused)
        QVERIFY(h->topScreenAs<InsuranceToldViewController>());
    else
        QCOMPARE(h->topScreen(), form);
    QVERIFY(ProgressHud::isVisible());
    QCOMPARE(ProgressHud::text(), paidText);
    // Advancing the harness clock 5,000 ms lets the HUD time out.
    h->advance(5000);
    QVERIFY(!ProgressHud::isVisible());
    // The enrolment was accepted: it is never sent again.
    QVERIFY(!form->submitButton()->isEnabled());
}

void tst_EnrolmentForm::accountReloadRefused()
{
    h->logIn(DemoPerson::Role::Newcomer);
    QVERIFY(openForm());
    driver().fill();
    // The account is refused at once and the verification answers 200 ms later, so the notice
    // appears before the verification's answer.
    h->service().enqueue(accountPath, ScriptedAnswer::result("1", "暂无账户信息"));
    h->service().enqueue(verifyPath, ScriptedAnswer::result("1", "").delayed(200));
    QVERIFY(submitAndConfirm());
    QTRY_VERIFY(h->topScreenAs<InsuranceToldViewController>());
    QVERIFY(!h->app()->accountInfo());
    // Once the verification has answered too, the accepted enrolment is still not offered again.
    NewInsuranceViewController* first = form;
    // first keeps the original form, whose submit button must stay disabled after both answers are
    // in.
    QVERIFY(h->waitForIdle());
    QVERIFY(!first->submitButton()->isEnabled());

    // Without a session nothing is reloaded.
    h->app()->setToken(QString());
    // With the token cleared, a second form is pushed by hand and assigned to form, so driver()
    // and submitAndConfirm act on it.
    h->push(new NewInsuranceViewController);
    AppHarness::settle();
    form = h->topScreenAs<NewInsuranceViewController>();
    driver().fill();
    // Counts start again from zero here, so a zero for account requests below speaks for this
    // enrolment alone, while the verification is still sent.
    h->service().clearRequests();
    h->service().enqueue(enrolmentPath, ScriptedAnswer::result("0", ""));
    QVERIFY(submitAndConfirm());
    QVERIFY(h->waitForRequest(verifyPath));
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->service().requestCount(accountPath), 0);
}

// The notice (no account to reload) and the grade screen (nothing paid yet) are both the road's:
// the one whose answer comes later lies on top, and the form's waiting text stays on the form.
void tst_EnrolmentForm::bothWaysOnAfterAnAcceptedEnrolment_data()
{
    // The delays decide which answer comes last. Its screen must then lie directly on top, so the
    // expected order lists the later one second.
    QTest::addColumn<bool>("accountAnswersFirst");
    QTest::addColumn<QStringList>("aboveTheForm");

    QTest::newRow("notice first") << true
                                  << QStringList{"InsuranceToldViewController", "PaymentOperationViewController"};
    QTest::newRow("grade screen first") << false
                                        << QStringList{"PaymentOperationViewController", "InsuranceToldViewController"};
}

void tst_EnrolmentForm::bothWaysOnAfterAnAcceptedEnrolment()
{
    QFETCH(bool, accountAnswersFirst);
    QFETCH(QStringList, aboveTheForm);

    h->logIn(DemoPerson::Role::Newcomer);
    QVERIFY(openForm());
    driver().fill();
    // Delay 0 against 400 ms: the account refusal and the verification answer swap order between
    // the rows.
    h->service().enqueue(accountPath, ScriptedAnswer::result("1", "暂无账户信息").delayed(accountAnswersFirst ? 0 : 400));
    h->service().enqueue(verifyPath, ScriptedAnswer::result("0", "").delayed(accountAnswersFirst ? 400 : 0));
    QVERIFY(submitAndConfirm());
    // Once the form is no longer on top, the HUD must no longer show the form's waiting text.
    QTRY_VERIFY(!h->topScreenAs<NewInsuranceViewController>());
    QVERIFY(ProgressHud::text() != QStringLiteral("数据提交中，请等待！"));
    QVERIFY(h->waitForIdle());
    AppHarness::settle();

    // Collects the class names of every screen stacked above the form, in order from the form
    // upward.
    QStringList above;
    const QList<ViewController*> stack = h->currentNavigation()->viewControllers();
    for (qsizetype i = stack.indexOf(form) + 1; i < stack.size(); ++i)
        above << QString::fromLatin1(stack.at(i)->metaObject()->className());
    QCOMPARE(above, aboveTheForm);
    QVERIFY(!ProgressHud::isVisible());
}

// An accepted enrolment acts for the session that sent it and only while that session is current
// ("no session" when sent logged out). After a logout or another login it sends nothing and pushes
// nothing, on either tab, and the form keeps its submission closed.
void tst_EnrolmentForm::acceptedEnrolmentActsOnlyForItsSession_data()
{
    // change is applied on tab 1 while the enrolment is on its way. answeredOnTab is the tab
    // selected when the answer arrives.
    QTest::addColumn<bool>("sentLoggedIn");
    QTest::addColumn<QString>("change");  // "", "logout" or "login" while the enrolment is on its way
    QTest::addColumn<int>("answeredOnTab");  // the tab the user is on when the answer comes

    QTest::newRow("no session change") << true << "" << 0;
    QTest::newRow("A logs out") << true << "logout" << 0;
    QTest::newRow("A logs out, B logs in on the home tab") << true << "login" << 0;
    QTest::newRow("A logs out, B logs in on the card tab and comes back later") << true << "login" << 1;
    // Sent without a session, so its "session" is none, and a later login must not adopt it.
    QTest::newRow("sent logged out, B logs in") << false << "login" << 0;
}

void tst_EnrolmentForm::acceptedEnrolmentActsOnlyForItsSession()
{
    QFETCH(bool, sentLoggedIn);
    QFETCH(QString, change);
    QFETCH(int, answeredOnTab);

    // In the last row nobody logs in first, so the enrolment is sent logged out.
    if (sentLoggedIn)
        h->logIn(DemoPerson::Role::Newcomer);
    QVERIFY(sendEnrolment(ScriptedAnswer::result("0", "").delayed(400)));
    if (!change.isEmpty()) {
        // On the card tab: the personal page's logout, and a login that replaces the session.
        h->selectTab(1);
        // clearSession stands for the personal page's logout, and logging in the contributor
        // replaces the session.
        h->app()->clearSession();
        if (change == QLatin1String("login"))
            h->logIn(DemoPerson::Role::Contributor);
        h->selectTab(answeredOnTab);
    }
    QVERIFY(h->waitForIdle());
    AppHarness::settle();
    // Tab 0 is selected again before the checks, so the form's own stack is inspected as the user
    // would come back to it.
    h->selectTab(0);

    if (change.isEmpty()) {
        QVERIFY(h->topScreenAs<PaymentOperationViewController>());
        QCOMPARE(h->service().requestCount(accountPath), 1);
        QCOMPARE(h->service().requestCount(verifyPath), 1);
    } else {
        QCOMPARE(h->topScreen(), form);
        QCOMPARE(h->service().requestCount(accountPath), 0);
        QCOMPARE(h->service().requestCount(verifyPath), 0);
        // Walks every tab's navigation stack: neither a grade screen nor a notice may have been
        // pushed anywhere.
        for (ViewController* tab : h->shell()->viewControllers()) {
            for (ViewController* screen : qobject_cast<NavigationController*>(tab)->viewControllers()) {
                QVERIFY(!qobject_cast<PaymentOperationViewController*>(screen));
                QVERIFY(!qobject_cast<InsuranceToldViewController*>(screen));
            }
        }
    }
    // Holds in every row: an accepted enrolment keeps submission closed whether or not it acted.
    QVERIFY(!form->submitButton()->isEnabled());
}

// After a logout or a login on another tab, a refused enrolment or one without an answer lets the
// form take a new submission, and nothing follows it.
void tst_EnrolmentForm::sessionChangeWhileEnrolling_data()
{
    // True means log in, send, then log out. False means send logged out, then log in.
    QTest::addColumn<bool>("loggedInFirst");  // a logout meanwhile, or a login after sending logged out
    QTest::addColumn<ScriptedAnswer>("verdict");

    QTest::newRow("logout, refused") << true << ScriptedAnswer::result("1", "");
    QTest::newRow("logout, no answer") << true << ScriptedAnswer::httpStatus(500);
    QTest::newRow("login, refused") << false << ScriptedAnswer::result("1", "");
}

void tst_EnrolmentForm::sessionChangeWhileEnrolling()
{
    QFETCH(bool, loggedInFirst);
    QFETCH(ScriptedAnswer, verdict);

    if (loggedInFirst)
        h->logIn(DemoPerson::Role::Newcomer);
    QVERIFY(sendEnrolment(verdict.delayed(400)));
    // Submit is disabled while the delayed answer is pending, then re-enabled after the session
    // change and the answer.
    QVERIFY(!form->submitButton()->isEnabled());

    h->app()->clearSession();
    if (!loggedInFirst)
        h->logIn(DemoPerson::Role::Newcomer);
    QVERIFY(h->waitForIdle());
    AppHarness::settle();
    QVERIFY(form->submitButton()->isEnabled());
    // Exactly one enrolment was sent, and neither an account reload nor a verification followed.
    QCOMPARE(h->service().requestCount(enrolmentPath), 1);
    QCOMPARE(h->service().requestCount(accountPath), 0);
    QCOMPARE(h->service().requestCount(verifyPath), 0);
}

// An enrolment sent logged out carries no token: "token is error" refuses that enrolment alone. The
// form says so and takes a new submission; nobody is signed out.
void tst_EnrolmentForm::expiredAnswerToALoggedOutEnrolment_data()
{
    // Both rows send without a session. One row then logs in before the token error answer
    // arrives.
    QTest::addColumn<bool>("loginMeanwhile");  // B logs in while the enrolment is on its way

    QTest::newRow("no session change") << false;
    QTest::newRow("B logs in meanwhile") << true;
}

void tst_EnrolmentForm::expiredAnswerToALoggedOutEnrolment()
{
    QFETCH(bool, loginMeanwhile);

    QVERIFY(sendEnrolment(ScriptedAnswer::tokenError().delayed(400)));
    QVERIFY(!form->submitButton()->isEnabled());
    if (loginMeanwhile)
        h->logIn(DemoPerson::Role::Contributor);
    // The token is read after any login, so the compare after the answer shows the error signed
    // nobody out.
    const QString token = h->app()->token();
    QVERIFY(h->waitForIdle());
    AppHarness::settle();

    // No alert, the error HUD carries the service's own text, the form stays on top and takes a
    // new submission, which submitAndConfirm then proves by sending it.
    QVERIFY(!h->alert());
    QCOMPARE(h->app()->hasSession(), loginMeanwhile);
    QCOMPARE(h->app()->token(), token);
    QVERIFY(hudShowed(ProgressHud::Style::Error, QStringLiteral("token is error")));
    QCOMPARE(h->topScreen(), form);
    QVERIFY(form->submitButton()->isEnabled());
    QVERIFY(submitAndConfirm());
}

// The payment check ends with the session it runs for: after a logout its late answer shows nothing
// over the form.
void tst_EnrolmentForm::paymentCheckEndsWithItsSession_data()
{
    // text is what the answer would have shown had the session lived.
    QTest::addColumn<ScriptedAnswer>("verification");
    QTest::addColumn<QString>("text");  // what the answer would show

    QTest::newRow("already paid") << ScriptedAnswer::result("0", "", QJsonObject{{"status", "1"}, {"years", "2026"}})
                                  << "本月保费已缴纳，请下个月再来！";
    QTest::newRow("refused") << ScriptedAnswer::result("1", "暂停缴费") << "暂停缴费";
    QTest::newRow("no answer") << ScriptedAnswer::httpStatus(500) << "网络不好，请检查网络！";
}

void tst_EnrolmentForm::paymentCheckEndsWithItsSession()
{
    QFETCH(ScriptedAnswer, verification);
    QFETCH(QString, text);

    h->logIn(DemoPerson::Role::Newcomer);
    QVERIFY(openForm());
    driver().fill();
    h->service().enqueue(verifyPath, verification.delayed(400));
    QVERIFY(submitAndConfirm());
    // The session is cleared only after the verification request is out, so its answer arrives for
    // an ended session.
    QVERIFY(h->waitForRequest(verifyPath));
    h->app()->clearSession();
    QVERIFY(h->waitForIdle());
    AppHarness::settle();
    const auto shown = ProgressHud::history();
    // None of the HUD entries may carry the text that answer would have shown.
    QVERIFY(std::none_of(shown.begin(), shown.end(), [&text](const auto& entry) { return entry.second == text; }));
    QCOMPARE(h->topScreen(), form);
    QVERIFY(!form->submitButton()->isEnabled());
}

void tst_EnrolmentForm::keyboard()
{
    QVERIFY(openForm());
    // screen is the form's view, whose y position shows whether the keyboard pushed it up.
    QWidget* screen = form->view();
    // A scroll by the program leaves the keyboard up; the user's own closes it.
    TextField* name = form->fieldForTag(EnrolmentForm::NameTag);
    name->becomeFirstResponder();
    QVERIFY(name->isFirstResponder());
    // A scroll set by the program: the name field keeps focus.
    form->tableView()->verticalScrollBar()->setValue(100);
    QVERIFY(name->isFirstResponder());
    // One wheel notch of -120, sent to the viewport as a user scroll, which must take the focus
    // away.
    QWheelEvent wheel(QPointF(50, 50), form->tableView()->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->tableView()->viewport(), &wheel);
    QVERIFY(!name->isFirstResponder());

    // The remark keeps its text when its editing ends, and the view comes back to rest.
    AppHarness::commitText(form->remarkView(), QStringLiteral("备注文字"));
    // The remark is stored only when its editing ends: null right after committing, set once every
    // responder resigns.
    QVERIFY(form->form().remarkStr.isNull());
    form->allResignFirstResponder();
    QCOMPARE(form->form().remarkStr, QStringLiteral("备注文字"));
    // QTRY because the view returns to y 0 over time rather than at once.
    QTRY_COMPARE(screen->y(), 0);
}

void tst_EnrolmentForm::tabOrder()
{
    QVERIFY(openForm());
    // Clicks the name field, so the walk starts from it. The name is field9, which the forwards
    // list reaches again at the end.
    QTest::mouseClick(form->fieldForTag(EnrolmentForm::NameTag), Qt::LeftButton);
    // The single-step order after the name: the remaining fields, the remark, the submit button,
    // then back to the name.
    const QStringList forwards = {"field10", "field11", "field1", "field2", "field3", "field4", "field5",
                                  "field6", "field7", "field8", "remarkView", "submitButton", "field9"};
    QWidget* viewport = form->tableView()->viewport();
    for (const QString& expected : forwards) {
        QCOMPARE(AppHarness::tabWalk(1), QStringList{expected});
        // The table scrolls the new holder into view.
        QWidget* holder = QApplication::focusWidget();
        if (viewport->isAncestorOf(holder)) {
            const QRect shown(holder->mapTo(viewport, QPoint(0, 0)), holder->size());
            QVERIFY2(viewport->rect().contains(shown), qPrintable(expected));
        }
    }
    // Reverses the forwards list without its final field9, for example starting with submitButton
    // and remarkView, then appends field9. The backwards walk of 13 steps thus returns to the
    // name.
    QStringList backwards(forwards.crbegin() + 1, forwards.crend());
    backwards.append(QStringLiteral("field9"));
    QCOMPARE(AppHarness::tabWalk(int(backwards.size()), true), backwards);
}

void tst_EnrolmentForm::focusAfterPicker_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("option confirmed") << "option" << true;
    QTest::newRow("option cancelled") << "option" << false;
    QTest::newRow("region confirmed") << "region" << true;
    QTest::newRow("region cancelled") << "region" << false;
}

// Text is typed first, so that a wrongly restored focus would show up as selected name text or as
// typing into the name.
void tst_EnrolmentForm::focusAfterPicker()
{
    QFETCH(QString, picker);
    QFETCH(bool, confirmed);
    QVERIFY(openForm());
    driver().typeInto(EnrolmentForm::NameTag, QStringLiteral("李秀英"));
    driver().typeInto(EnrolmentForm::PhoneTag, QStringLiteral("13800000000"));
    const QString button = confirmed ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton");
    if (picker == QLatin1String("option")) {
        // Selecting the household-type row opens the option picker. The newest MySelectPickerView
        // under the surface is the one just opened.
        form->tableView()->selectRow({0, EnrolmentForm::HouseholdTypeRow});
        // button is the confirm or cancel button's object name, chosen by the row.
        AppHarness::clickWidget(newestChild<MySelectPickerView>(h->surface())->findChild<QPushButton*>(button));
    } else {
        AppHarness::clickWidget(form->view()->findChild<QAbstractButton*>(
            QStringLiteral("regionButton%1").arg(NewInsuranceViewController::residenceRegionTag)));
        AppHarness::clickWidget(newestChild<PickerView>(h->surface())->findChild<QPushButton*>(button));
    }
    // The form let go of the keyboard for the picker; nothing took it after, least of all the
    // name with its text selected.
    QCOMPARE(QApplication::focusWidget(), nullptr);
    TextField* name = form->fieldForTag(EnrolmentForm::NameTag);
    QVERIFY(!name->hasSelectedText());
    // A key sent to the surface must reach no field: the stored name stays as typed.
    QTest::keyClick(h->surface(), Qt::Key_A);
    QCOMPARE(form->form().namestr, QStringLiteral("李秀英"));
    // Tab starts again at the top of the form.
    QCOMPARE(AppHarness::tabWalk(1), QStringList{"field9"});
}

void tst_EnrolmentForm::layoutOnScreen_data()
{
    // Two phone-sized screens. The narrower one checks that nothing overflows at 320 wide.
    QTest::addColumn<QSize>("screen");
    QTest::newRow("375 x 667") << QSize(375, 667);
    QTest::newRow("320 x 568") << QSize(320, 568);
}

// The bottom bar's button and the fields as the fonts of the machine draw them: run on the X
// server too.
void tst_EnrolmentForm::layoutOnScreen()
{
    QFETCH(QSize, screen);
    // One harness at a time: the old one's teardown would undo the new one's silent audio.
    h.reset();
    // A harness built with the row's screen size, so openForm lays out for that size.
    h = std::make_unique<AppHarness>(screen);
    QVERIFY(openForm());
    QCOMPARE(form->submitButton()->height(), 40);
    // For example, 355 wide at 375 and 300 at 320: a 10-pixel margin on each side.
    QCOMPARE(form->submitButton()->width(), screen.width() - 20);

    auto* indicator = form->tableView()->findChild<QWidget*>(QStringLiteral("tableViewScrollIndicator"));
    QVERIFY(indicator);
    // The scroll indicator's left edge in surface coordinates. No field may reach past it.
    const int indicatorLeft = indicator->mapTo(h->surface(), QPoint(0, 0)).x();
    // Walks the tags from HomeTag to PhoneTag, which must be consecutive, checking each field's
    // right edge and placeholder fit.
    for (int tag = EnrolmentForm::HomeTag; tag <= EnrolmentForm::PhoneTag; ++tag) {
        TextField* field = form->fieldForTag(tag);
        const int right = field->mapTo(h->surface(), QPoint(field->width(), 0)).x();
        QVERIFY2(right <= indicatorLeft, qPrintable(field->placeholderText()));
        // The placeholder shows whole, inside the line edit's own margins.
        const int room = field->width() - 4;
        QVERIFY2(field->fontMetrics().horizontalAdvance(field->placeholderText()) <= room,
                 qPrintable(field->placeholderText()));
    }

    auto* footer = form->view()->findChild<QWidget*>(QStringLiteral("tableViewFootView"));
    QScrollBar* bar = form->tableView()->verticalScrollBar();
    // Adds the footer's position plus 100, in viewport coordinates, to the bar's value, so the
    // footer and the address fields come into view.
    bar->setValue(bar->value() + footer->mapTo(form->tableView()->viewport(), QPoint(0, 100)).y());
    driver().typeInto(EnrolmentForm::HouseholdAddressTag, QStringLiteral("历下区泉城路188号3单元502室"));
    form->allResignFirstResponder();
    // Advancing 3,000 ms lets animations finish before the screenshot, which is named with the
    // width, for example enrolment_form_fields_320.
    h->advance(3000);
    QVERIFY(h->screenshot(QStringLiteral("enrolment_form_fields_%1").arg(screen.width())));
}

// Four screenshots in sequence: the empty top, the addresses after a region and a town, the four
// photos, and a failed check.
void tst_EnrolmentForm::screenshots()
{
    QVERIFY(openForm());
    h->advance(3000);
    QVERIFY(h->screenshot(QStringLiteral("enrolment_form_top")));

    auto* footer = form->view()->findChild<QWidget*>(QStringLiteral("tableViewFootView"));
    QScrollBar* bar = form->tableView()->verticalScrollBar();
    driver().chooseRegion(NewInsuranceViewController::householdRegionTag);
    driver().typeInto(EnrolmentForm::HouseholdTownTag, QStringLiteral("泉城路街道"));
    form->allResignFirstResponder();
    bar->setValue(bar->value() + footer->mapTo(form->tableView()->viewport(), QPoint(0, 100)).y());
    h->advance(3000);
    QVERIFY(h->screenshot(QStringLiteral("enrolment_form_addresses")));

    bar->setValue(0);
    // One flat colour per tile, so each photo is told apart on the screenshot.
    const QColor colours[] = {QColor(0xC8, 0xB4, 0x8C), QColor(0x8C, 0xA0, 0xC8), QColor(0xA0, 0x6E, 0x5A),
                              QColor(0xD2, 0xC8, 0xAA)};
    // Tags 1 to 4 index colours with tag - 1.
    for (int tag = 1; tag <= 4; ++tag)
        QVERIFY(driver().takePhoto(tag, EnrolmentFormDriver::photo(colours[tag - 1])));
    QTRY_VERIFY(!form->form().homePageUrl2.isEmpty());
    h->advance(3000);
    QVERIFY(h->screenshot(QStringLiteral("enrolment_form_photos")));

    // Clearing the phone makes the phone check fail on submit, and its HUD is in the last
    // screenshot.
    driver().typeInto(EnrolmentForm::PhoneTag, QString());
    AppHarness::clickWidget(form->submitButton());
    QVERIFY(h->waitForHud(QStringLiteral("请输入联系电话")));
    QVERIFY(h->screenshot(QStringLiteral("enrolment_form_failed_check")));
}

// Creates the application object and runs every private slot. The moc include is needed because
// the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(tst_EnrolmentForm)
#include "tst_enrolment_form.moc"
