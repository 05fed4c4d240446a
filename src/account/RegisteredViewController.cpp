/*
 * Runs the registration and password-recovery screen on top of RegisteredFormView. It asks for an
 * SMS code behind a 60-second countdown, checks the form, and then runs a chain of service calls
 * tracked by m_road. A submit moves Idle to CheckingCode, then to Submitting once the service
 * accepts the code; a recovery returns to Idle on its final answer, a registration ends in
 * Registered, and fail() drops any step back to Idle. Each handler first checks that m_road is
 * still at its own step. Registration answers and account loads follow the session captured at
 * sending, with only a guarded pointer to the screen.
 */
#include "account/RegisteredViewController.h"

#include "account/AccountLoads.h"
#include "account/RegisteredFormView.h"
#include "account/SessionAnswer.h"
#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "app/SessionWriter.h"
#include "common/KeyboardLift.h"
#include "common/FrameView.h"
#include "models/TextForm.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "service/NetUserApiHelper.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"
#include "voice/AudioPlayer.h"

#include <QJsonObject>
#include <QPushButton>

namespace {

constexpr int registrationClip = 4;
constexpr int recoveryClip = 3;
constexpr int tickMs = 1000;
constexpr int returnDelayMs = 1000;
constexpr int phoneLength = 11;
// The form's frames are measured from the top of the screen; the view starts under the bars.
constexpr int barsHeight = Surface::statusBarHeight + NavigationController::barHeight;

// Only this exact type string means registration; any other value, the empty one included, gives a
// recovery.
const QString registrationMode = QStringLiteral("0");
const QString registrationTitle = QStringLiteral("手机注册");
const QString recoveryTitle = QStringLiteral("找回密码");
const QString registerButtonTitle = QStringLiteral("注册");

const QString noPhoneText = QStringLiteral("请输入要注册的手机号码");
const QString phoneLengthText = QStringLiteral("手机号长度为11位，请仔细检查");
const QString codeSentText = QStringLiteral("验证码发送成功，请注意查收！");
const QString codeNotSentText = QStringLiteral("验证码未发送成功！");
// Raw service text for a phone that differs from the one on record; codeRequestAnswered replaces
// it with phoneMismatchText.
const QString phoneMismatchMessage = QStringLiteral("idNumber or phoneNumber is error");
const QString phoneMismatchText = QStringLiteral("该手机号与注册时的手机号不一样！");
const QString noCodeText = QStringLiteral("请输入验证码");
const QString noPasswordText = QStringLiteral("请输入密码");
const QString noConfirmationText = QStringLiteral("请再次输入密码");
const QString passwordsDifferText = QStringLiteral("请确认两次密码输入一致");
const QString noNameText = QStringLiteral("请填写您的真实名称");
const QString wrongCodeText = QStringLiteral("验证码错误，请检查！");
const QString registeredText = QStringLiteral("注册成功！");
const QString registrationFailedText = QStringLiteral("注册失败！");
const QString passwordSetText = QStringLiteral("成功找回密码！");
const QString recoveryFailedText = QStringLiteral("找回密码失败！");

const QString registrationAction = QStringLiteral("userRegister");
const QString recoveryAction = QStringLiteral("user_forget_pwd");
// passwordSet needs this exact message as well as an accepted answer.
const QString passwordSetMessage = QStringLiteral("success");

bool isAsciiDigits(const QString& text)
{
    // An empty replacement passes, since all_of over no characters is true, so deletions are
    // allowed. Only ASCII 0 to 9 count, so full-width or other Unicode digits, or a pasted number
    // with a space, are refused whole.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// The registration's answer and the account loads after it. Like a login's, they are bound to the
// session holder rather than to the screen: an accepted registration is written even when the user
// has left the form, and what they do to the screen they do only while it is there.
class RegisteredViewController::Registration {
public:
    using Screen = QPointer<RegisteredViewController>;

    static void apply(const Screen& screen, const QString& idNumber, const Submission& submission)
    {
        // Captured before sending, so answered can tell whether a sign-out or another login
        // happened in between.
        const SessionWriter sentUnder = SessionWriter::current();
        NetUserApiHelper::UserApplyRegistrationWithIdNumber(
            idNumber, submission.phone, submission.password, submission.name, AppDelegate::sharedApplicationDelegate(),
            [screen, sentUnder](const QJsonValue& answer, const std::optional<NetError>& error) {
                answered(screen, sentUnder, answer, error);
            });
    }

    static void loadAccount(SessionWriter::Account account, const Screen& screen, const SessionWriter& session)
    {
        const auto announce = [] { NotificationCenter::defaultCenter().post(SessionKeys::loginChanged); };
        // Medical and employment loads only announce the change when they finish.
        if (account != SessionWriter::Account::Residents) {
            AccountLoads::load(account, session, announce);
            return;
        }
        // With the residents' pension account the road is complete, and ends at the root; without
        // one it goes on to the enrolment.
        AccountLoads::load(account, session,
            [screen, announce] {
                announce();
                // The announcement happens even when the screen is gone; only the navigation needs
                // the screen.
                if (!screen)
                    return;
                // Runs after returnDelayMs and is tied to the screen through Scheduler::after. The
                // request session is read when the load finishes and handed to popToRootInAnswer.
                Scheduler::after(returnDelayMs, screen, [screen, session = requestSession()] {
                    screen->popToRootInAnswer(session);
                });
            },
            AccountLoads::offerEnrolment(screen));
    }

private:
    static void answered(const Screen& screen, const SessionWriter& sentUnder, const QJsonValue& answer,
                         const std::optional<NetError>& error)
    {
        // A screen that has left Submitting, for example through fail, has already settled this
        // road. When the screen is gone, the answer is still processed.
        if (screen && screen->m_road != Road::Submitting)
            return;
        // A sign-out or a login since it was sent: this answer belongs to nobody now.
        if (!sentUnder.isCurrent()) {
            if (screen)
                screen->m_road = Road::Idle;
            return;
        }
        const SessionAnswer read = SessionAnswer::read(answer, error);
        // Refused shows registrationFailedText and any other non-session kind the network message;
        // either way fail puts the form back to Idle, so it can be submitted again.
        if (read.kind != SessionAnswer::Session) {
            // Without an answer the service may well have registered the user.
            if (screen)
                screen->fail(read.kind == SessionAnswer::Refused ? registrationFailedText
                                                                 : NetWorkStatusMonitor::networkBadMessage);
            return;
        }
        // The session and its announcement stand whether or not the form is still there.
        if (screen)
            screen->m_road = Road::Registered;
        ProgressHud::showSuccessWithStatus(registeredText);
        // read.start() writes the new session and returns its writer, which all three loads carry.
        const SessionWriter session = read.start();
        NotificationCenter::defaultCenter().post(SessionKeys::loginChanged);
        loadAccount(SessionWriter::Account::Medical, screen, session);
        loadAccount(SessionWriter::Account::Employment, screen, session);
        loadAccount(SessionWriter::Account::Residents, screen, session);
    }
};

RegisteredViewController::RegisteredViewController(QObject* parent)
    : QVBasisViewController(parent)
{
}

RegisteredViewController::~RegisteredViewController()
{
    // The fields outlive this part of the screen for a moment; they must not call back into it.
    if (m_form) {
        // Only these three fields were given this controller as delegate in initView; the password
        // fields never were.
        for (TextField* field : {phoneField(), codeField(), nameField()}) {
            if (field)
                field->setDelegate(nullptr);
        }
    }
}

bool RegisteredViewController::isRegistration() const
{
    return m_type == registrationMode;
}

void RegisteredViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void RegisteredViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(isRegistration() ? registrationClip : recoveryClip);
}

void RegisteredViewController::initView()
{
    const QString title = isRegistration() ? registrationTitle : recoveryTitle;
    setTitleText(title);
    setObjectName(title);

    FrameView* body = FrameView::filling(view());
    m_form = new RegisteredFormView(isRegistration(), isRegistration() ? registerButtonTitle : recoveryTitle, body);
    // Captured as a QPointer, so a layout call after the form is destroyed does nothing.
    const QPointer<RegisteredFormView> form = m_form;
    body->setLayoutFunction([form](const QSize& size) {
        // Shifted up by barsHeight and made that much taller, so the form's screen-top frames land
        // under the bars. Its first field, at y 100, ends up at 100 - barsHeight inside the body.
        if (form)
            form->setGeometry(0, -barsHeight, size.width(), size.height() + barsHeight);
    });

    // The phone and code fields take digits alone; only the name field lifts the form.
    phoneField()->setDelegate(this);
    codeField()->setDelegate(this);
    // A prefilled user name can only go in during a registration, since a recovery has no name
    // field.
    if (TextField* name = nameField()) {
        name->setDelegate(this);
        if (!m_userName.isEmpty())
            name->setText(m_userName);
    }

    connect(m_form, &RegisteredFormView::backgroundTapped, this, &RegisteredViewController::whenClickImage);
    connect(m_form->codeButton(), &QPushButton::clicked, this, &RegisteredViewController::getVerificationVode);
    connect(m_form->submitButton(), &QPushButton::clicked, this, &RegisteredViewController::registered);
}

TextField* RegisteredViewController::phoneField() const
{
    return m_form ? m_form->phoneField() : nullptr;
}

TextField* RegisteredViewController::codeField() const
{
    return m_form ? m_form->codeField() : nullptr;
}

TextField* RegisteredViewController::passwordField() const
{
    return m_form ? m_form->passwordField() : nullptr;
}

TextField* RegisteredViewController::confirmationField() const
{
    return m_form ? m_form->confirmationField() : nullptr;
}

TextField* RegisteredViewController::nameField() const
{
    return m_form ? m_form->nameField() : nullptr;
}

QPushButton* RegisteredViewController::validationButton() const
{
    return m_form ? m_form->codeButton() : nullptr;
}

void RegisteredViewController::whenClickImage()
{
    for (TextField* field : {phoneField(), codeField(), passwordField(), confirmationField(), nameField()}) {
        if (field)
            field->resignFirstResponder();
    }
}

void RegisteredViewController::getVerificationVode()
{
    TextField* phone = phoneField();
    // A running countdown blocks a second request; the timer is active only from makeTimer until
    // the tick that reaches zero.
    if (!phone || (m_timer && m_timer->isActive()))
        return;
    phone->resignFirstResponder();
    // An empty field gets noPhoneText and any length other than 11 gets phoneLengthText, and focus
    // returns to the field. The delegate already keeps the field to digits.
    if (phone->text().isEmpty() || phone->text().size() != phoneLength) {
        ProgressHud::showErrorWithStatus(phone->text().isEmpty() ? noPhoneText : phoneLengthText, this);
        phone->becomeFirstResponder();
        return;
    }
    makeTimer();
}

void RegisteredViewController::makeTimer()
{
    if (!m_form)
        return;
    m_count = countdownSeconds;
    // The old timer is stopped before its handle is replaced, so it cannot keep ticking m_count.
    if (m_timer)
        m_timer->stop();
    m_timer = Scheduler::every(tickMs, this, [this] { countdown(); });
    // One immediate tick disables the button at once: m_count goes from 60 to 59 before the first
    // second passes. The countdown runs whatever the code request answers.
    countdown();
    getVerify();
}

void RegisteredViewController::countdown()
{
    // Worked example: after the immediate tick shows 59, the 59th timed tick brings m_count to 0,
    // which stops the timer and re-enables the button. The button thus shows 59 down to 1 for
    // about 59 seconds.
    --m_count;
    if (m_count >= 1) {
        m_form->showCodeCountdown(m_count);
        return;
    }
    if (m_timer)
        m_timer->stop();
    m_form->showCodeReady();
}

void RegisteredViewController::getVerify()
{
    const QString phone = phoneField() ? phoneField()->text() : QString();
    const auto answered = [this](const QJsonValue& answer, const std::optional<NetError>& error) {
        codeRequestAnswered(answer, error);
    };
    // A registration sends m_type with the phone number, a recovery sends m_cead.
    if (isRegistration())
        NetUserApiHelper::UserRegistrationCheckCodeWithPhoneNumber(phone, m_type, this, answered);
    else
        NetUserApiHelper::UserFotgetPwdWithPhoneNumber(phone, m_cead, this, answered);
}

void RegisteredViewController::codeRequestAnswered(const QJsonValue& answer, const std::optional<NetError>& error)
{
    if (ServiceAnswer::isAccepted(answer, error)) {
        ProgressHud::showSuccessWithStatus(codeSentText, this);
        return;
    }
    // Without an answer the code may have gone out all the same.
    QString text = ServiceAnswer::failureText(answer, error, codeNotSentText);
    // Only the service's exact mismatch text is replaced; any other failure shows as failureText
    // gives it, with codeNotSentText passed as the default.
    if (text == phoneMismatchMessage)
        text = phoneMismatchText;
    ProgressHud::showErrorWithStatus(text, this);
}

void RegisteredViewController::registered()
{
    // Guarded by m_road, so taps while a check or submit is pending, or after a registration, do
    // nothing.
    if (!m_form || m_road != Road::Idle)
        return;
    // The password sent comes from the confirmation field; the checks below make it equal to the
    // password field before anything is sent.
    const Submission submission{phoneField()->text(), codeField()->text(), confirmationField()->text(),
                                nameField() ? nameField()->text() : QString()};
    std::optional<QString> refusal;
    // Checks run in this order and only the first failure is shown; the name is required only in a
    // registration.
    if (submission.code.isEmpty())
        refusal = noCodeText;
    else if (passwordField()->text().isEmpty())
        refusal = noPasswordText;
    else if (submission.password.isEmpty())
        refusal = noConfirmationText;
    else if (passwordField()->text() != submission.password)
        refusal = passwordsDifferText;
    else if (isRegistration() && submission.name.isEmpty())
        refusal = noNameText;
    if (refusal) {
        ProgressHud::showErrorWithStatus(*refusal, this);
        return;
    }

    // Set before the request, so a second tap during the check meets the guard above.
    m_road = Road::CheckingCode;
    NetUserApiHelper::UserVerifyCheckCodeWithPhoneNumber(
        submission.phone, submission.code, isRegistration() ? registrationAction : recoveryAction, this,
        [this, submission](const QJsonValue& answer, const std::optional<NetError>& error) {
            // The submission is copied into the callback, so edits made while the check runs do
            // not change what is sent.
            codeChecked(submission, answer, error);
        });
}

void RegisteredViewController::codeChecked(const Submission& submission, const QJsonValue& answer,
                                           const std::optional<NetError>& error)
{
    // Ignores the answer once fail or another step has moved m_road on.
    if (m_road != Road::CheckingCode)
        return;
    if (!ServiceAnswer::isAccepted(answer, error)) {
        // Only the service can find a code wrong: without its answer the code may well be right.
        fail(ServiceAnswer::refusalText(answer, error, wrongCodeText));
        return;
    }
    m_road = Road::Submitting;
    if (isRegistration()) {
        // m_cead goes to the service as the new account's identity number.
        Registration::apply(this, m_cead, submission);
        return;
    }
    // The service lets the number and a checked code set the password.
    NetUserApiHelper::UserSetPassWordWithPhoneNumber(m_cead, submission.password, this,
        [this, session = requestSession()](const QJsonValue& answer, const std::optional<NetError>& answerError) {
            passwordSet(answer, answerError, session);
        });
}

void RegisteredViewController::passwordSet(const QJsonValue& answer, const std::optional<NetError>& error,
                                           quint64 session)
{
    if (m_road != Road::Submitting)
        return;
    // Only a missing answer counts as a network failure. An answer that was refused, or lacks the
    // exact success message, counts as a failed recovery.
    if (ServiceAnswer::isNoAnswer(answer, error)) {
        fail(NetWorkStatusMonitor::networkBadMessage);
        return;
    }
    if (!ServiceAnswer::isAccepted(answer)
        || TextForm::of(answer.toObject().value(QStringLiteral("message"))) != passwordSetMessage) {
        fail(recoveryFailedText);
        return;
    }
    // Back to Idle before leaving the screen.
    m_road = Road::Idle;
    ProgressHud::showSuccessWithStatus(passwordSetText, this);
    popInAnswer(session);
}

void RegisteredViewController::fail(const QString& text)
{
    // Every failure lands here, which reopens the submit path.
    m_road = Road::Idle;
    ProgressHud::showErrorWithStatus(text, this);
}

void RegisteredViewController::getUserOldAccountInfo()
{
    // Uses the session current at call time, whereas the registration path passes the session it
    // has just started.
    Registration::loadAccount(SessionWriter::Account::Residents, this, SessionWriter::current());
}

void RegisteredViewController::getEmploymentAccountInfo()
{
    Registration::loadAccount(SessionWriter::Account::Employment, this, SessionWriter::current());
}

void RegisteredViewController::getMedicalAccountInfo()
{
    Registration::loadAccount(SessionWriter::Account::Medical, this, SessionWriter::current());
}

bool RegisteredViewController::textFieldShouldChangeCharacters(TextField* field, int, int, const QString& replacement)
{
    // Applies to typing and pasting alike in the phone and code fields; the other fields accept
    // anything.
    if (field == phoneField() || field == codeField())
        return isAsciiDigits(replacement);
    return true;
}

void RegisteredViewController::textFieldDidBeginEditing(TextField* field)
{
    // Only the name field, the lowest in the form, lifts the view, by QVKeyBoardHeight (150).
    if (field && field == nameField())
        KeyboardLift::fieldDidBeginEditing(view(), field, QVKeyBoardHeight);
}

void RegisteredViewController::textFieldDidEndEditing(TextField* field)
{
    // Lowers the view again when the name field stops editing.
    if (field && field == nameField())
        KeyboardLift::fieldDidEndEditing(view());
}
