#include "account/PassWordViewController.h"

#include "account/AccountFormView.h"
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "app/SessionKeys.h"
#include "common/KeyboardLift.h"
#include "models/KTFUtilityClass.h"
#include "models/ModelMapper.h"
#include "models/TextForm.h"
#include "platform/KeyValueStore.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "service/NetUserApiHelper.h"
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

void setOrRemove(UserDefaults& defaults, const QString& key, const QString& value)
{
    if (value.isNull())
        defaults.remove(key);
    else
        defaults.setValue(key, value);
}

void store(const std::shared_ptr<KeyValueStore>& cache, const QString& key, const std::optional<QVariant>& value)
{
    if (!cache)
        return;
    if (value)
        cache->setObject(*value, key);
    else
        cache->removeObjectForKey(key);
}

template<class Model>
std::optional<QVariant> archiveOf(const std::optional<Model>& model)
{
    if (!model)
        return std::nullopt;
    return QVariant(model->toArchive());
}

} // namespace

// The login's answer and the loads after it. They are bound to the session holder rather than to
// the screen, so that what the service answered is written even when the user has left the
// screen; what they do to the screen they do only while it is there.
class PassWordViewController::Session {
public:
    using Screen = QPointer<PassWordViewController>;
    using Store = std::shared_ptr<KeyValueStore>;

    static void login(const Screen& screen, const Store& cache, const QString& idNumber, const QString& password)
    {
        NetUserApiHelper::UserLoginPhoneNum(idNumber, password, AppDelegate::sharedApplicationDelegate(),
            [screen, cache](const QJsonValue& answer, const std::optional<NetError>& error) {
                loginAnswered(screen, cache, answer, error);
            });
    }

    static void loadOldAccount(const Screen& screen, const Store& cache)
    {
        loadAccount(&NetUserApiHelper::UserGetOldAccountInfoWithCompletion, &AppDelegate::setAccountInfo,
                    SessionKeys::accountInfo, cache, [screen] {
                        // No residents' pension account yet: offer the enrolment, over whatever the
                        // screen's stack shows now.
                        if (NavigationController* navigation = screen ? screen->navigationController() : nullptr)
                            navigation->pushViewController(ScreenFactory::enrolmentNotice(), true);
                    });
    }

    static void loadEmploymentAccount(const Store& cache)
    {
        loadAccount(&NetUserApiHelper::UserGetEmploymentAccountInfoWithCompletion,
                    &AppDelegate::setEmploymentAccountInfo, SessionKeys::employmentAccountInfo, cache);
    }

    static void loadMedicalAccount(const Store& cache)
    {
        loadAccount(&NetUserApiHelper::UserGetMedicalAccountInfoWithCompletion, &AppDelegate::setMedicalAccountInfo,
                    SessionKeys::medicalAccountInfo, cache);
    }

    // One account record: on the session holder and in the store, or the failure step.
    static void loadAccount(void (*request)(QObject*, ServiceCompletion),
                            void (AppDelegate::*apply)(const std::optional<AccountInfo>&), const QString& key,
                            const Store& cache, std::function<void()> failed = {})
    {
        request(AppDelegate::sharedApplicationDelegate(),
            [apply, key, cache, failed](const QJsonValue& answer, const std::optional<NetError>& error) {
                const std::optional<QJsonValue> data = acceptedData(answer, error);
                if (!data) {
                    if (failed)
                        failed();
                    return;
                }
                const std::optional<AccountInfo> account = ModelMapper::map<AccountInfo>(*data);
                if (AppDelegate* app = AppDelegate::sharedApplicationDelegate())
                    (app->*apply)(account);
                store(cache, key, archiveOf(account));
            });
    }

    static void loadCard(const Screen& screen, const Store& cache)
    {
        NetUserApiHelper::UserSSCardInfocompletion(AppDelegate::sharedApplicationDelegate(),
            [screen, cache](const QJsonValue& answer, const std::optional<NetError>& error) {
                const std::optional<QJsonValue> data = acceptedData(answer, error);
                if (!data)
                    return;
                const std::optional<SScardInfo> card = ModelMapper::map<SScardInfo>(*data);
                if (AppDelegate* app = AppDelegate::sharedApplicationDelegate())
                    app->setCardInfo(card);
                store(cache, SessionKeys::cardInfo, archiveOf(card));
                NotificationCenter::defaultCenter().post(SessionKeys::loginChanged);
                // The way on belongs to the screen: it is dropped when the screen has gone.
                if (screen)
                    Scheduler::after(carryOnDelayMs, screen, [screen] { carryOn(screen); });
            });
    }

private:
    static void loginAnswered(const Screen& screen, const Store& cache, const QJsonValue& answer,
                              const std::optional<NetError>& error)
    {
        if (screen)
            screen->m_loggingIn = false;
        const std::optional<QJsonValue> data = acceptedData(answer, error);
        // Without a user record there is no session to write.
        if (!data || !data->isObject()) {
            ProgressHud::showErrorWithStatus(loginFailedText);
            return;
        }
        ProgressHud::showSuccessWithStatus(loginSucceededText);

        const QJsonObject record = data->toObject();
        const QString token = TextForm::of(record.value(SessionKeys::token));
        UserDefaults& defaults = UserDefaults::standard();
        setOrRemove(defaults, SessionKeys::token, token);
        setOrRemove(defaults, SessionKeys::idNumber, TextForm::of(record.value(SessionKeys::idNumber)));

        std::optional<UserEntity> user = ModelMapper::map<UserEntity>(*data);
        // A password never stays in the session, whatever the answer carried.
        user->setUserPwd(QString());
        if (AppDelegate* app = AppDelegate::sharedApplicationDelegate()) {
            app->setToken(defaults.stringForKey(SessionKeys::token));
            app->setUserInfo(user);
        }
        store(cache, SessionKeys::userInfo, archiveOf(user));
        store(cache, SessionKeys::token, token.isNull() ? std::nullopt : std::optional<QVariant>(token));

        loadOldAccount(screen, cache);
        loadEmploymentAccount(cache);
        loadMedicalAccount(cache);
        loadCard(screen, cache);
    }

    static void carryOn(PassWordViewController* screen)
    {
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

    m_userCache = KeyValueStore::open(SessionKeys::storeName);
}

void PassWordViewController::whenClickImage()
{
    if (m_passwordTF)
        m_passwordTF->resignFirstResponder();
}

void PassWordViewController::gotoLogin()
{
    whenClickImage();
    if (!m_passwordTF || m_loggingIn)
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
    m_loggingIn = true;
    Session::login(this, m_userCache, m_idNumber, password);
}

void PassWordViewController::getUserOldAccountInfo()
{
    Session::loadOldAccount(this, m_userCache);
}

void PassWordViewController::loadResidentsAccount(std::function<void()> failed)
{
    Session::loadAccount(&NetUserApiHelper::UserGetOldAccountInfoWithCompletion, &AppDelegate::setAccountInfo,
                         SessionKeys::accountInfo, KeyValueStore::open(SessionKeys::storeName), std::move(failed));
}

void PassWordViewController::getEmploymentAccountInfo()
{
    Session::loadEmploymentAccount(m_userCache);
}

void PassWordViewController::getMedicalAccountInfo()
{
    Session::loadMedicalAccount(m_userCache);
}

void PassWordViewController::getSSCardData()
{
    Session::loadCard(this, m_userCache);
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
