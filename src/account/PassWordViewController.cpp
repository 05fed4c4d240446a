#include "account/PassWordViewController.h"

#include "account/AccountFormView.h"
#include "account/AccountLoads.h"
#include "account/SessionAnswer.h"
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "app/SessionKeys.h"
#include "app/SessionWriter.h"
#include "common/KeyboardLift.h"
#include "models/KTFUtilityClass.h"
#include "models/ModelMapper.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"
#include "service/HttpService.h"
#include "service/NetUserApiHelper.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"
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
        // No residents' pension account yet: offer the enrolment.
        AccountLoads::load(SessionWriter::Account::Residents, session, {}, AccountLoads::offerEnrolment(screen));
    }

    static void loadCard(const Screen& screen, const SessionWriter& session)
    {
        NetUserApiHelper::UserSSCardInfocompletion(AppDelegate::sharedApplicationDelegate(),
            [screen, session](const QJsonValue& answer, const std::optional<NetError>& error) {
                if (!session.isCurrent())
                    return;
                const std::optional<QJsonValue> data = ServiceAnswer::acceptedData(answer, error);
                if (!data) {
                    // No way on follows: the user stays here, logged in, and may try again.
                    if (screen)
                        screen->endRoad();
                    return;
                }
                session.writeCardInfo(ModelMapper::map<SScardInfo>(*data));
                NotificationCenter::defaultCenter().post(SessionKeys::loginChanged);
                // The way on belongs to the screen: it is dropped when the screen has gone.
                if (screen)
                    Scheduler::after(carryOnDelayMs, screen, [screen, session = requestSession()] {
                        carryOn(screen, session);
                    });
            });
    }

private:
    static void loginAnswered(const Screen& screen, const SessionWriter& sentUnder, const QJsonValue& answer,
                              const std::optional<NetError>& error)
    {
        if (screen && screen->m_road != Road::AwaitingAnswer)
            return;
        // A sign-out or another login since it was sent: this answer belongs to nobody now.
        if (!sentUnder.isCurrent()) {
            if (screen) {
                screen->m_road = Road::Idle;
                ProgressHud::dismiss(screen);
            }
            return;
        }
        const SessionAnswer read = SessionAnswer::read(answer, error);
        if (read.kind != SessionAnswer::Session) {
            if (screen) {
                screen->m_road = Road::Idle;
                // The login carries no token: an expiry answer judged nothing of the password.
                const bool refused = read.kind == SessionAnswer::Refused && !HttpService::reportsExpiredToken(answer);
                ProgressHud::showErrorWithStatus(refused ? loginFailedText : NetWorkStatusMonitor::networkBadMessage,
                                                 screen);
            }
            return;
        }
        // The texts are the screen's; the session is written whether or not it is still there.
        if (screen) {
            screen->m_road = Road::Loading;
            ProgressHud::showSuccessWithStatus(loginSucceededText, screen);
        }

        const SessionWriter session = read.start();
        if (screen)
            screen->m_loading.begin();
        loadOldAccount(screen, session);
        AccountLoads::load(SessionWriter::Account::Employment, session);
        AccountLoads::load(SessionWriter::Account::Medical, session);
        loadCard(screen, session);
    }

    // The way on is the road's own: it goes over the enrolment notice that a missing account put
    // on it, or takes that notice off with this screen.
    static void carryOn(PassWordViewController* screen, quint64 session)
    {
        screen->endRoad();
        if (screen->m_context.isPay)
            screen->pushInAnswer(session, ScreenFactory::paymentOperation(screen->m_context));
        else
            screen->popToRootInAnswer(session);
    }
};

PassWordViewController::PassWordViewController(QObject* parent)
    : QVBasisViewController(parent)
{
}

PassWordViewController::~PassWordViewController()
{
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
}

void PassWordViewController::endRoad()
{
    m_road = Road::Idle;
    m_loading.end();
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
        ProgressHud::showErrorWithStatus(blankPasswordText, this);
        Scheduler::after(refocusDelayMs, this, [this] {
            if (m_passwordTF)
                m_passwordTF->becomeFirstResponder();
        });
        return;
    }
    ProgressHud::showWithStatus(loggingInText, this);
    m_road = Road::AwaitingAnswer;
    Session::login(this, m_idNumber, password);
}

void PassWordViewController::getUserOldAccountInfo()
{
    Session::loadOldAccount(this, SessionWriter::current());
}

void PassWordViewController::getEmploymentAccountInfo()
{
    AccountLoads::load(SessionWriter::Account::Employment, SessionWriter::current());
}

void PassWordViewController::getMedicalAccountInfo()
{
    AccountLoads::load(SessionWriter::Account::Medical, SessionWriter::current());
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
