/*
 * Checks a social-security number with the service, which leads to the password screen, the
 * registration form or an error. The number is either typed and sent with the button through
 * gotoLogin, or read from a card photo: uploadIdCardImage encodes and uploads the photo, and
 * handleRecognition puts the recognised number into the field and calls gotoLogin itself.
 * m_checking and the form button's ready state keep a second check or photo from starting while
 * one runs.
 */
#include "account/LoginViewController.h"

#include "account/AccountFormView.h"
#include "account/PassWordViewController.h"
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "app/SessionKeys.h"
#include "common/BlockAlterView.h"
#include "common/KeyboardLift.h"
#include "common/PhotoJpeg.h"
#include "common/QVTakePhotoAction.h"
#include "common/SocialSecurityNumber.h"
#include "models/KTFUtilityClass.h"
#include "models/TextForm.h"
#include "platform/JpegCodec.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "service/GetApiHelper.h"
#include "service/HttpService.h"
#include "service/NetUserApiHelper.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"
#include "voice/AudioPlayer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QNetworkReply>
#include <QVBoxLayout>

namespace {

constexpr int loginClip = 1;
constexpr int refocusDelayMs = 1000;
constexpr int cardPhotoQuality = 10;

const QString screenTitle = QStringLiteral("登录/注册");
const QString fieldPlaceholder = QStringLiteral("请输入社保号");
const QString confirmTitle = QStringLiteral("确 定");
const QString checkingText = QStringLiteral("查询中，请等待...");
const QString connectionLostText = QStringLiteral("网络连接已中断!");
const QString refusedNumberText = QStringLiteral("请输入合法的身份证!");
const QString noNetworkPhotoText = QStringLiteral("当前网络状态不佳，拍摄照片无效，请设置网络状态！");
const QString noticeTitle = QStringLiteral("重要提示");
const QString noticeCancel = QStringLiteral("取消");
const QString noticeConfirm = QStringLiteral("确认");
// The password screen opens the same registration form with "1" for recovery.
const QString registrationMode = QStringLiteral("0");
const QString unregisteredState = QStringLiteral("0");
const QString successCode = QStringLiteral("0");
const QString refusalCode = QStringLiteral("1");

// A connection that broke off under the request, as opposed to one that never came about or a
// refused answer: the server hung up, or the network went away while the request ran.
bool isLostConnection(const NetError& error)
{
    // A nonzero HTTP status means the server answered, so only a status of 0 can be a lost
    // connection. RemoteHostClosedError with status 0 counts as one; the same code with status 500
    // does not.
    if (error.httpStatus != 0)
        return false;
    switch (error.code) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return true;
    default:
        return false;
    }
}

} // namespace

LoginViewController::LoginViewController(QObject* parent)
    : QVBasisViewController(parent)
{
}

LoginViewController::~LoginViewController()
{
    // A card still being read has its spinner up, and the answers that would end it are dropped
    // with this screen.
    if (m_form && !m_form->isButtonReady())
        ProgressHud::dismiss(this);
    // The field outlives this part of the screen for a moment; it must not call back into it.
    if (m_nameTF)
        m_nameTF->setDelegate(nullptr);
}

void LoginViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void LoginViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(loginClip);
}

void LoginViewController::initView()
{
    setTitleText(screenTitle);

    AccountFormView::Content content;
    content.placeholder = fieldPlaceholder;
    content.buttonTitle = confirmTitle;
    content.pictureTappable = true;
    content.fieldName = QStringLiteral("nameField");
    content.buttonName = QStringLiteral("loginButton");

    // The view lies below the bars, so the form fills it.
    QWidget* screen = view();
    // The form owns the field and button read back below; the screen keeps only guarded pointers
    // to them.
    m_form = new AccountFormView(content, screen);
    m_form->picture()->setObjectName(QStringLiteral("idCardImage"));
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);

    m_nameTF = m_form->field();
    m_nameTF->setDelegate(this);
    m_loginBtn = m_form->button();

    connect(m_form, &AccountFormView::backgroundTapped, this, &LoginViewController::whenClickImage);
    connect(m_form, &AccountFormView::pictureTapped, this, &LoginViewController::clickIdCardImage);
    connect(m_loginBtn, &QPushButton::clicked, this, &LoginViewController::gotoLogin);

    // A null text leaves the field as it is; an empty but non-null one is still written into it.
    const QString lastNumber = UserDefaults::standard().stringForKey(SessionKeys::idNumber);
    if (!lastNumber.isNull())
        m_nameTF->setText(lastNumber);
}

void LoginViewController::whenClickImage()
{
    if (m_nameTF)
        m_nameTF->resignFirstResponder();
}

void LoginViewController::refocusLater()
{
    // The refocus is bound to this screen and checks the guarded field again, since it may be gone
    // a second later.
    Scheduler::after(refocusDelayMs, this, [this] {
        if (m_nameTF)
            m_nameTF->becomeFirstResponder();
    });
}

void LoginViewController::gotoLogin()
{
    whenClickImage();
    // When a check is already under way, or the field no longer exists, the tap does nothing
    // beyond ending the editing.
    if (!m_nameTF || m_checking)
        return;
    const QString number = m_nameTF->text();
    // A number that refusal objects to is never sent: its reason is shown, and the field takes
    // focus again a second later.
    if (const std::optional<QString> refusal = SocialSecurityNumber::refusal(number)) {
        ProgressHud::showErrorWithStatus(*refusal, this);
        refocusLater();
        return;
    }
    ProgressHud::showInfoWithStatus(checkingText, this);
    m_checking = true;
    // The session held now is kept, so the screen the answer leads to is pushed only in answer to
    // it.
    m_checkSession = requestSession();
    NetUserApiHelper::UserIsRegisteredWithIdNumber(number, this,
        [this](const QJsonValue& answer, const std::optional<NetError>& error) { handleVerifyAnswer(answer, error); });
}

void LoginViewController::handleVerifyAnswer(const QJsonValue& answer, const std::optional<NetError>& error)
{
    // m_checking is cleared before anything else, so every outcome leaves the button free for a
    // new check, and a repeated answer is ignored.
    if (!m_checking)
        return;
    m_checking = false;
    const QJsonObject result = answer.toObject();
    const QJsonValue code = result.value(QStringLiteral("resultCode"));
    const QJsonValue message = result.value(QStringLiteral("message"));

    // Success needs no transport error and a resultCode of "0". The spinner is dismissed before
    // data is read, so a null data leaves the user here with nothing shown.
    if (!error && TextForm::equals(code, successCode)) {
        ProgressHud::dismiss(this);
        const QJsonValue data = result.value(QStringLiteral("data"));
        if (data.isNull())
            return;
        // "data" of another kind than an object holds no state, like an object without one.
        const QString state = TextForm::of(data.toObject().value(QStringLiteral("state")));
        // A state of "0" leads towards registration. Any other state, including a missing one,
        // leads to the password screen.
        if (state == unregisteredState) {
            // When stringIsNil(message) is false, the registration form is pushed at once. When it
            // is true, the message appears in a two-button notice: index 1 opens the form, and any
            // other index leaves the user here.
            if (!KTFUtilityClass::stringIsNil(message)) {
                pushInAnswer(m_checkSession, registrationScreen());
                return;
            }
            auto* alert = new BlockAlterView(noticeTitle, TextForm::of(message), noticeCancel, noticeConfirm, this,
                                             [this](int index) {
                                                 if (index == 1)
                                                     registeredNewuUser();
                                             });
            alert->show();
            return;
        }
        // The password screen gets the number now in the field and every payment-context member as
        // the opener gave it.
        auto* password = new PassWordViewController;
        password->setIdNumber(m_nameTF ? m_nameTF->text() : QString());
        password->setIsPay(m_context.isPay);
        password->setType(m_context.type);
        password->setPom(m_context.pom);
        password->setAum(m_context.aum);
        password->setUserName(m_context.userName);
        password->setGradeArray(m_context.gradeArray);
        pushInAnswer(m_checkSession, password);
        return;
    }

    // A lost connection gets its own message rather than the poor-network one.
    if (error && isLostConnection(*error)) {
        ProgressHud::showErrorWithStatus(connectionLostText, this);
        return;
    }

    // The check carries no token: an expiry answer judged nothing of the number.
    if (HttpService::reportsExpiredToken(answer)) {
        ProgressHud::showErrorWithStatus(NetWorkStatusMonitor::networkBadMessage, this);
        return;
    }
    // A resultCode of "1" with no transport error is a refusal. Depending on stringIsNil(message),
    // either the service's message or the fixed text is shown.
    if (!error && TextForm::equals(code, refusalCode)) {
        ProgressHud::showErrorWithStatus(KTFUtilityClass::stringIsNil(message) ? TextForm::of(message)
                                                                              : refusedNumberText, this);
        return;
    }
    // No answer: the number was never judged, so the user hears why nothing happens. Any other
    // refusal, an answer without a code too, passes silently.
    if (ServiceAnswer::isNoAnswer(answer, error))
        ProgressHud::showErrorWithStatus(NetWorkStatusMonitor::networkBadMessage, this);
}

// This push, reached from the notice's second button, is not tied to the check's session, and it
// does nothing without a navigation controller.
void LoginViewController::registeredNewuUser()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(registrationScreen(), true);
}

ViewController* LoginViewController::registrationScreen() const
{
    // The form gets the field's current number, mode "0" and the name from the last recognised
    // card, which stays null when no card has been recognised.
    return ScreenFactory::registration(m_nameTF ? m_nameTF->text() : QString(), registrationMode, m_namestr);
}

void LoginViewController::clickIdCardImage()
{
    // A card being read, or a number being checked, already leads to a number check of its own: a
    // further photo would start a second one and could open the password screen twice.
    if (m_checking || (m_form && !m_form->isButtonReady()))
        return;
    AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    if (!app || !app->netIsOk()) {
        ProgressHud::showErrorWithStatus(noNetworkPhotoText, this);
        return;
    }
    if (m_photoAction)
        m_photoAction->deleteLater();
    // The previous action is handed to deleteLater, so only the newest one is held.
    m_photoAction = new QVTakePhotoAction(this, view());
    m_photoAction->selectImageCompletion(
        [this](const PickedImage& photo) {
            const QImage upright = photo.uprightImage();
            if (m_form) {
                // Marking the button not ready blocks further photos and tells the destructor that
                // a spinner may be up.
                m_form->setButtonReady(false);
                m_form->setPictureImage(upright);
            }
            uploadIdCardImage(upright);
        },
        [] {});
    m_photoAction->selectPhtotFromPhtotoCamera();
}

void LoginViewController::uploadIdCardImage(const QImage& image)
{
    // If the codec gives no bytes, the attempt ends quietly and the button is ready again.
    const QByteArray data = JpegCodec::encode(image, cardPhotoQuality);
    if (data.isEmpty()) {
        if (m_form)
            m_form->setButtonReady(true);
        return;
    }
    ProgressHud::show(this);
    HttpService::sharedService()->uploadImage(
        data, documentPhotoFileName(QDateTime::currentDateTime()), this,
        [this](const QString& address, const std::optional<NetError>& error) {
            // An upload error only frees the button; no message is shown.
            ProgressHud::dismiss(this);
            if (error) {
                if (m_form)
                    m_form->setButtonReady(true);
                return;
            }
            // A second spinner covers recognition, and handleRecognition dismisses it whatever the
            // outcome.
            ProgressHud::show(this);
            GetApiHelper::uploadIdCardWithIdCardURL(address, this,
                [this](const QJsonValue& answer, const std::optional<NetError>& recognitionError) {
                    handleRecognition(answer, recognitionError);
                });
        });
}

void LoginViewController::handleRecognition(const QJsonValue& answer, const std::optional<NetError>& error)
{
    ProgressHud::dismiss(this);
    const QJsonObject result = answer.toObject();
    // Only an accepted recognition fills the fields and starts a check; any other answer just
    // frees the button.
    if (ServiceAnswer::isAccepted(answer, error)) {
        // "data" of another kind than an object reads as a card without name or number.
        const QJsonObject data = result.value(QStringLiteral("data")).toObject();
        m_namestr = TextForm::of(data.value(QStringLiteral("name")));
        m_idcodestr = TextForm::of(data.value(QStringLiteral("idNumber")));
        if (m_nameTF)
            m_nameTF->setText(m_idcodestr);
        // gotoLogin sets m_checking before the button is made ready below, so a further photo
        // stays blocked until the check is answered.
        gotoLogin();
    }
    if (m_form)
        m_form->setButtonReady(true);
}

bool LoginViewController::textFieldShouldChangeCharacters(TextField*, int, int, const QString& replacement)
{
    // Only the inserted text is judged, never the whole number it would produce.
    return SocialSecurityNumber::validateNumber(replacement);
}

void LoginViewController::textFieldDidBeginEditing(TextField* field)
{
    KeyboardLift::fieldDidBeginEditing(view(), field, QVKeyBoardHeight);
}

void LoginViewController::textFieldDidEndEditing(TextField*)
{
    KeyboardLift::fieldDidEndEditing(view());
}
