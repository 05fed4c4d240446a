#include "account/PassWordViewController.h"

#include "account/AccountFormView.h"
#include "account/LoginExpiry.h"
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "app/SessionKeys.h"
#include "app/SessionWriter.h"
#include "common/KeyboardLift.h"
#include "models/KTFUtilityClass.h"
#include "models/ModelMapper.h"
#include "models/TextForm.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"
#include "service/NetUserApiHelper.h"
#include "service/NetWorkStatusMonitor.h"
#include "voice/AudioPlayer.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {

constexpr int passwordClip = 2;
constexpr int refocusDelayMs = 1000;
constexpr int carryOnDelayMs = 1000;

const QString screenTitle = QStringLiteral("密码");
const QString fieldPlaceholder = QStringLiteral("请输入密码");
const QString loginTitle = QStringLiteral("登 录");
const QString forgotTitle = QStringLiteral("忘记密码");
const QString blankPasswordText = QStringLiteral("请输密码");
const QString loggingInText = QStringLiteral("登录中...");
const QString loginFailedText = QStringLiteral("用户名或密码错误！");
const QString loginSucceededText = QStringLiteral("登录成功！");
const QString recoveryMode = QStringLiteral("1");
const QString successCode = QStringLiteral("0");

// The "data" of an answer that the service accepted; nothing for an error or any other code.
std::optional<QJsonValue> acceptedData(const QJsonValue& answer, const std::optional<NetError>& error)
{
    const QJsonObject result = answer.toObject();
    if (error || !TextForm::equals(result.value(QStringLiteral("resultCode")), successCode))
        return std::nullopt;
    return result.value(QStringLiteral("data"));
}

// A login answer read: a session, a refusal of the password, or something that judged nothing.
struct LoginAnswer {
    enum Kind { Session, Refused, Unreadable } kind = Unreadable;
    QJsonObject record;
    QString token;
};

LoginAnswer readLoginAnswer(const QJsonValue& answer, const std::optional<NetError>& error)
{
    LoginAnswer read;
    const QJsonValue code = answer.toObject().value(QStringLiteral("resultCode"));
    if (error || TextForm::of(code).isNull())
        return read;
    if (!TextForm::equals(code, successCode)) {
        read.kind = LoginAnswer::Refused;
        return read;
    }
    // An accepted login without a user record or a token is no session at all.
    read.record = answer.toObject().value(QStringLiteral("data")).toObject();
    read.token = TextForm::of(read.record.value(SessionKeys::token));
    if (KTFUtilityClass::stringIsNil(read.token))
        read.kind = LoginAnswer::Session;
    return read;
}

} // namespace

// The login's answer and the loads after it. They are bound to the session holder rather than to
// the screen, so that what the service answered is written even when the user has left the
// screen; what they do to the screen they do only while it is there. Every write goes through the
// session it belongs to, so nothing lands once that session has ended.
class PassWordViewController::Session {
public:
    using Screen = QPointer<PassWordViewController>;

    static void login(const Screen& screen, const QString& idNumber, const QString& password)
    {
        const SessionWriter sentUnder = SessionWriter::current();
        NetUserApiHelper::UserLoginPhoneNum(idNumber, password, AppDelegate::sharedApplicationDelegate(),
            [screen, sentUnder](const QJsonValue& answer, const std::optional<NetError>& error) {
                loginAnswered(screen, sentUnder, answer, error);
            });
    }

    static void loadOldAccount(const Screen& screen, const SessionWriter& session)
    {
        loadAccount(&NetUserApiHelper::UserGetOldAccountInfoWithCompletion, SessionWriter::Account::Residents,
                    session, [screen] {
                        // No residents' pension account yet: offer the enrolment, over whatever the
                        // screen's stack shows now.
                        if (NavigationController* navigation = screen ? screen->navigationController() : nullptr)
                            navigation->pushViewController(ScreenFactory::enrolmentNotice(), true);
                    });
    }

    static void loadEmploymentAccount(const SessionWriter& session)
    {
        loadAccount(&NetUserApiHelper::UserGetEmploymentAccountInfoWithCompletion,
                    SessionWriter::Account::Employment, session);
    }

    static void loadMedicalAccount(const SessionWriter& session)
    {
        loadAccount(&NetUserApiHelper::UserGetMedicalAccountInfoWithCompletion, SessionWriter::Account::Medical,
                    session);
    }

    // One account record for the session, or the failure step.
    static void loadAccount(void (*request)(QObject*, ServiceCompletion), SessionWriter::Account account,
                            const SessionWriter& session, std::function<void()> failed = {})
    {
        request(AppDelegate::sharedApplicationDelegate(),
            [account, session, failed](const QJsonValue& answer, const std::optional<NetError>& error) {
                if (!session.isCurrent())
                    return;
                const std::optional<QJsonValue> data = acceptedData(answer, error);
                if (!data) {
                    if (failed)
                        failed();
                    return;
                }
                session.writeAccount(account, ModelMapper::map<AccountInfo>(*data));
            });
    }

    static void loadCard(const Screen& screen, const SessionWriter& session)
    {
        NetUserApiHelper::UserSSCardInfocompletion(AppDelegate::sharedApplicationDelegate(),
            [screen, session](const QJsonValue& answer, const std::optional<NetError>& error) {
                if (!session.isCurrent())
                    return;
                const std::optional<QJsonValue> data = acceptedData(answer, error);
                if (!data) {
                    // No way on follows: the user stays here, logged in, and may try again.
                    if (screen)
                        screen->m_road = Road::Idle;
                    return;
                }
                session.writeCardInfo(ModelMapper::map<SScardInfo>(*data));
                NotificationCenter::defaultCenter().post(SessionKeys::loginChanged);
                // The way on belongs to the screen: it is dropped when the screen has gone.
                if (screen)
                    Scheduler::after(carryOnDelayMs, screen, [screen] { carryOn(screen); });
            });
    }

private:
    static void loginAnswered(const Screen& screen, const SessionWriter& sentUnder, const QJsonValue& answer,
                              const std::optional<NetError>& error)
    {
        // The screen already gave up on this answer (an expiry notice came first).
        if (screen && screen->m_road != Road::AwaitingAnswer)
            return;
        // A sign-out or another login since it was sent: this answer belongs to nobody now.
        if (!sentUnder.isCurrent()) {
            if (screen) {
                screen->m_road = Road::Idle;
                ProgressHud::dismiss();
            }
            return;
        }
        const LoginAnswer read = readLoginAnswer(answer, error);
        if (read.kind != LoginAnswer::Session) {
            if (screen) {
                screen->m_road = Road::Idle;
                ProgressHud::showErrorWithStatus(read.kind == LoginAnswer::Refused
                                                     ? loginFailedText
                                                     : NetWorkStatusMonitor::networkBadMessage);
            }
            return;
        }
        // The texts are the screen's; the session is written whether or not it is still there.
        if (screen) {
            screen->m_road = Road::Loading;
            ProgressHud::showSuccessWithStatus(loginSucceededText);
        }

        std::optional<UserEntity> user = ModelMapper::map<UserEntity>(QJsonValue(read.record));
        // A password never stays in the session, whatever the answer carried.
        user->setUserPwd(QString());
        const SessionWriter session = SessionWriter::start(
            read.token, TextForm::of(read.record.value(SessionKeys::idNumber)), *user);

        loadOldAccount(screen, session);
        loadEmploymentAccount(session);
        loadMedicalAccount(session);
        loadCard(screen, session);
    }

    static void carryOn(PassWordViewController* screen)
    {
        screen->m_road = Road::Idle;
        NavigationController* navigation = screen->navigationController();
        if (!navigation)
            return;
        if (screen->m_context.isPay)
            navigation->pushViewController(ScreenFactory::paymentOperation(screen->m_context), true);
        else
            navigation->popToRootViewController(true);
    }
};

PassWordViewController::PassWordViewController(QObject* parent)
    : QVBasisViewController(parent)
{
}

PassWordViewController::~PassWordViewController()
{
    // "登录中..." stays until replaced, and the answer that would replace it no longer concerns a
    // screen that has gone.
    if (m_road == Road::AwaitingAnswer)
        ProgressHud::dismiss();
    // The field outlives this part of the screen for a moment; it must not call back into it.
    if (m_passwordTF)
        m_passwordTF->setDelegate(nullptr);
}

void PassWordViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void PassWordViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(passwordClip);
}

void PassWordViewController::initView()
{
    setTitleText(screenTitle);

    AccountFormView::Content content;
    content.placeholder = fieldPlaceholder;
    content.buttonTitle = loginTitle;
    content.linkTitle = forgotTitle;
    content.secure = true;
    content.fieldName = QStringLiteral("passwordField");
    content.buttonName = QStringLiteral("passwordLoginButton");
    content.linkName = QStringLiteral("forgotPasswordButton");

    // The view lies below the bars, so the form fills it.
    QWidget* screen = view();
    m_form = new AccountFormView(content, screen);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);

    m_passwordTF = m_form->field();
    m_passwordTF->setDelegate(this);

    connect(m_form, &AccountFormView::backgroundTapped, this, &PassWordViewController::whenClickImage);
    connect(m_form->button(), &QPushButton::clicked, this, &PassWordViewController::gotoLogin);
    connect(m_form->linkButton(), &QAbstractButton::clicked, this, &PassWordViewController::forgotPassword);

    LoginExpiry::observe(this, [this] {
        if (m_road != Road::AwaitingAnswer)
            return;
        ProgressHud::showErrorWithStatus(NetWorkStatusMonitor::networkBadMessage);
        m_road = Road::Idle;
    });
}

void PassWordViewController::whenClickImage()
{
    if (m_passwordTF)
        m_passwordTF->resignFirstResponder();
}

void PassWordViewController::gotoLogin()
{
    whenClickImage();
    if (!m_passwordTF || m_road != Road::Idle)
        return;
    const QString password = m_passwordTF->text();
    if (!KTFUtilityClass::stringIsNil(password)) {
        ProgressHud::showErrorWithStatus(blankPasswordText);
        Scheduler::after(refocusDelayMs, this, [this] {
            if (m_passwordTF)
                m_passwordTF->becomeFirstResponder();
        });
        return;
    }
    ProgressHud::showWithStatus(loggingInText);
    m_road = Road::AwaitingAnswer;
    Session::login(this, m_idNumber, password);
}

void PassWordViewController::getUserOldAccountInfo()
{
    Session::loadOldAccount(this, SessionWriter::current());
}

void PassWordViewController::loadResidentsAccount(std::function<void()> failed)
{
    Session::loadAccount(&NetUserApiHelper::UserGetOldAccountInfoWithCompletion, SessionWriter::Account::Residents,
                         SessionWriter::current(), std::move(failed));
}

void PassWordViewController::getEmploymentAccountInfo()
{
    Session::loadEmploymentAccount(SessionWriter::current());
}

void PassWordViewController::getMedicalAccountInfo()
{
    Session::loadMedicalAccount(SessionWriter::current());
}

void PassWordViewController::getSSCardData()
{
    Session::loadCard(this, SessionWriter::current());
}

void PassWordViewController::forgotPassword()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(ScreenFactory::registration(m_idNumber, recoveryMode), true);
}

void PassWordViewController::textFieldDidBeginEditing(TextField* field)
{
    KeyboardLift::fieldDidBeginEditing(view(), field, QVKeyBoardHeight);
}

void PassWordViewController::textFieldDidEndEditing(TextField*)
{
    KeyboardLift::fieldDidEndEditing(view());
}
