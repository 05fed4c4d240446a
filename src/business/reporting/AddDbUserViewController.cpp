/*
 * Runs the add-person screen, which takes a social-security number and a name and acts in one of
 * two modes chosen by m_ispay. queryAdd checks the entries and starts a request. In payer mode the
 * answers are handled in turn by handleFoundUser, userIsPayWithAccountInfo, requestGrades and
 * handleGrades, and that last step hands the person to the delegate and closes the screen. In list
 * mode the answer goes to handleAddedUser, whose alert sets m_isAddUser, and viewWillDisappear
 * then reads that flag to ask the opener to reload. setBusy brackets each request chain, keeping
 * m_query and the query button's enabled state in step.
 */
#include "business/reporting/AddDbUserViewController.h"

#include "business/reporting/PaymentChecks.h"
#include "business/reporting/ResizingView.h"
#include "common/BlockAlterView.h"
#include "common/SocialSecurityNumber.h"
#include "models/ModelMapper.h"
#include "models/KTFUtilityClass.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/RequestButton.h"
#include "platform/Scheduler.h"
#include "service/GetApiHelper.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"
#include "voice/AudioPlayer.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int addPersonClip = 5;
constexpr int refocusDelayMs = 1000;
constexpr int fieldHeight = 50;
// The icon's inset on each side plus its size fill the 50-pixel square at the field's left: 10 +
// 30 + 10 = 50.
constexpr int iconInset = 10;
constexpr int iconSize = 30;

const QColor pageBackground(QRgb(0xE1EBF0));
const QColor fieldText(Qt::gray);

const QString payerTitle = QStringLiteral("添加缴费人");
const QString listTitle = QStringLiteral("添加常用人");
const QString numberPlaceholder = QStringLiteral("请输入社保号");
const QString namePlaceholder = QStringLiteral("请输入姓名");
const QString buttonTitle = QStringLiteral("查询并添加");
const QString missingNameText = QStringLiteral("请输入用户名");
const QString confirmTitle = QStringLiteral("确认");
const QString personText = QStringLiteral("姓名：%1\n身份证号码：%2");
const QString recipientTitle = QStringLiteral("此用户是待遇审报人员，不需要缴费！");
const QString notFoundText = QStringLiteral("找不到此身份信息");
const QString notAddedText = QStringLiteral("找不到此身份信息:\n姓名：%1\n身份证号码:%2");
const QString addedTitle = QStringLiteral("添加成功");
const QString alreadyPaidText = QStringLiteral("该用户已经缴过费了");
const QString gradeFailureText = QStringLiteral("获取缴费档次出错，请稍后再试！");
const QString recipientLevel = QStringLiteral("1");
const QString paymentListKind = QStringLiteral("0");
const QString residentsType = QStringLiteral("0");
const QString residentsAmount = QStringLiteral("100元");
const QString yuan = QStringLiteral("元");

// Builds a white, frameless field with a 50x50 icon square at its left edge; the left text margin
// of fieldHeight keeps typed text clear of the icon.
TextField* iconField(QWidget* parent, const QString& objectName, const QString& placeholder, const QString& icon)
{
    auto* field = new TextField(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setTextColor(fieldText);
    field->setPlaceholderColor(fieldText);
    field->setFrame(false);
    field->setAutoFillBackground(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);

    auto* leftView = new QLabel(field);
    leftView->setGeometry(0, 0, fieldHeight, fieldHeight);
    auto* image = new QLabel(leftView);
    image->setGeometry(iconInset, iconInset, iconSize, iconSize);
    image->setScaledContents(true);
    image->setPixmap(QPixmap(QStringLiteral(":/images/") + icon));
    field->setTextMargins(fieldHeight, 0, 0, 0);
    return field;
}

} // namespace

AddDbUserViewController::~AddDbUserViewController()
{
    // The fields may outlive this part of the screen for a moment; they must not call back into it.
    for (TextField* field : {m_cardTF.data(), m_nameTF.data()}) {
        if (field)
            field->setDelegate(nullptr);
    }
}

void AddDbUserViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void AddDbUserViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(addPersonClip);
}

// The name is asked in every case except payer mode with type "1" or "2". For example, ispay true
// with type "0" asks for it, and ispay false asks for it whatever the type.
bool AddDbUserViewController::asksName() const
{
    return !(m_ispay && (m_type == QLatin1String("1") || m_type == QLatin1String("2")));
}

void AddDbUserViewController::initView()
{
    setTitleText(m_ispay ? payerTitle : listTitle);

    QWidget* screen = view();
    auto* background = new ResizingView(pageBackground, screen);
    background->setObjectName(QStringLiteral("background"));
    // The layout callback is installed before the fields and the button exist, so layoutForm must
    // tolerate a call while they are still null.
    background->setLayout([this](const QSize& size) { layoutForm(size); });
    background->setTapped([this] { whenClickImage(); });
    m_background = background;

    m_cardTF = iconField(m_background, QStringLiteral("cardTF"), numberPlaceholder,
                         QStringLiteral("adddbuser_card_icon.png"));
    m_cardTF->setProperty("tag", 1);
    m_cardTF->setDelegate(this);
    m_nameTF = iconField(m_background, QStringLiteral("nameTF"), namePlaceholder,
                         QStringLiteral("adddbuser_name_icon.png"));
    m_nameTF->setProperty("tag", 2);
    m_nameTF->setDelegate(this);

    m_queryButton = new QPushButton(buttonTitle, m_background);
    m_queryButton->setObjectName(QStringLiteral("queryButton"));
    m_queryButton->setStyleSheet(QStringLiteral("QPushButton { background: #2B7DDA; color: white; border: none;"
                                                " border-radius: 6px; font-size: 16px; }"
                                                "QPushButton:disabled { background: #9DBFE6; }"));
    connect(m_queryButton, &QPushButton::clicked, this, &AddDbUserViewController::queryAdd);
    RequestButton::guard(m_queryButton);

    background->fillParent();
    layoutForm(background->size());
}

void AddDbUserViewController::layoutForm(const QSize& size)
{
    // Guards the window between installing the layout callback and creating the widgets.
    if (!m_cardTF || !m_nameTF || !m_queryButton)
        return;
    const int width = size.width();
    m_cardTF->setGeometry(10, 20, width - 20, fieldHeight);
    // Example at width 375: the card field is (10, 20, 355, 50) with its bottom at 69, so the name
    // frame starts at 69 + 1 + 10 = 80 and ends at 129. The button then sits at y 129 + 1 + 40 =
    // 170, with height 40.
    const QRect nameFrame(10, m_cardTF->geometry().bottom() + 1 + 10, width - 20, fieldHeight);
    m_queryButton->setGeometry(nameFrame.x(), nameFrame.bottom() + 1 + 40, nameFrame.width(), 40);
    // Without a name to ask, the field takes no room and is not seen; the button keeps its place.
    if (asksName()) {
        m_nameTF->setGeometry(nameFrame);
        m_nameTF->show();
    } else {
        m_nameTF->setGeometry(0, 0, 0, 0);
        m_nameTF->hide();
    }
}

void AddDbUserViewController::whenClickImage()
{
    if (m_cardTF)
        m_cardTF->resignFirstResponder();
    if (m_nameTF)
        m_nameTF->resignFirstResponder();
}

// Only the number field is filtered, using the replacement text; the name field accepts any edit.
bool AddDbUserViewController::textFieldShouldChangeCharacters(TextField* field, int, int, const QString& replacement)
{
    if (field != m_cardTF)
        return true;
    return SocialSecurityNumber::validateNumber(replacement);
}

// Called with true when a request chain starts and with false where it ends. While busy the button
// is off, and queryAdd refuses taps.
void AddDbUserViewController::setBusy(bool busy)
{
    if (busy)
        m_query.begin();
    else
        m_query.end();
    if (m_queryButton)
        m_queryButton->setEnabled(!busy);
}

void AddDbUserViewController::clearEntries()
{
    if (m_cardTF)
        m_cardTF->clear();
    if (m_nameTF)
        m_nameTF->clear();
    m_idcard.clear();
    m_name.clear();
}

// Scheduled with this as context, and re-checks the QPointer, because the field may be gone when
// the second elapses.
void AddDbUserViewController::refocusNumberLater()
{
    Scheduler::after(refocusDelayMs, this, [this] {
        if (m_cardTF)
            m_cardTF->becomeFirstResponder();
    });
}

void AddDbUserViewController::queryAdd()
{
    // A tap arriving while a chain is running, or before the fields exist, does nothing.
    if (!m_cardTF || !m_nameTF || (m_queryButton && !m_queryButton->isEnabled()))
        return;
    // The entries are read before focus is dropped; the handlers later use m_name and m_idcard in
    // their alert texts.
    m_name = m_nameTF->text();
    m_idcard = m_cardTF->text();
    whenClickImage();

    // The name is checked before the number, so with both wrong only the missing-name message
    // appears.
    if (asksName() && m_name.isEmpty()) {
        ProgressHud::showErrorWithStatus(missingNameText, this);
        return;
    }
    if (const std::optional<QString> refusal = SocialSecurityNumber::refusal(m_idcard)) {
        ProgressHud::showErrorWithStatus(*refusal, this);
        // After a rejected number the keyboard comes back to the number field one second later.
        refocusNumberLater();
        return;
    }

    ProgressHud::show(this);
    setBusy(true);
    // The session is kept so handleGrades can close the screen for the request that was started
    // here.
    m_requestSession = requestSession();
    if (m_ispay) {
        GetApiHelper::addFindUserWithIdNumber(m_idcard, m_name, m_type, this,
            [this](const QJsonValue& answer, const std::optional<NetError>& error) { handleFoundUser(answer, error); });
    } else {
        GetApiHelper::addDbUserWithIdNumber(m_idcard, m_name, m_type, m_insuranceType, this,
            [this](const QJsonValue& answer, const std::optional<NetError>& error) { handleAddedUser(answer, error); });
    }
}

// clearsEntries decides whether closing the alert empties both fields and the stored entries.
void AddDbUserViewController::showAlert(const QString& title, const QString& message, bool clearsEntries)
{
    auto* alert = new BlockAlterView(title, message, confirmTitle, QString(), this, [this, clearsEntries](int) {
        if (clearsEntries)
            clearEntries();
    });
    alert->show();
}

void AddDbUserViewController::handleFoundUser(const QJsonValue& answer, const std::optional<NetError>& error)
{
    ProgressHud::dismiss(this);
    // A missing or refused answer maps from an empty value, so it takes the same not-found path as
    // a person who fails to map.
    const std::optional<AccountInfo> person =
        ModelMapper::map<AccountInfo>(ServiceAnswer::acceptedData(answer, error).value_or(QJsonValue()));
    // A person without an identity number cannot be checked or paid for.
    if (!person || !KTFUtilityClass::stringIsNil(person->idNumber())) {
        // The service's own failure text is preferred; notFoundText is only the fallback.
        showAlert(QString(), ServiceAnswer::failureText(answer, error, notFoundText), false);
        setBusy(false);
        return;
    }
    // A person of level "1" gets an alert instead of a payment, and closing that alert clears the
    // entries.
    if (person->userLevel() == recipientLevel) {
        showAlert(recipientTitle, personText.arg(person->userName(), person->idNumber()), true);
        setBusy(false);
        return;
    }
    // The chain continues, so busy is deliberately not ended here.
    userIsPayWithAccountInfo(*person);
}

// Sets busy again because this public entry can also start a chain on its own. The person is
// captured by value so the answer can still use it later.
void AddDbUserViewController::userIsPayWithAccountInfo(const AccountInfo& person)
{
    setBusy(true);
    GetApiHelper::getInsurancePaymentWithIdNumber(person.idNumber(), m_type, this,
        [this, person](const QJsonValue& answer, const std::optional<NetError>& error) {
            using Outcome = PaymentChecks::Verification::Outcome;
            const PaymentChecks::Verification check = PaymentChecks::verification(answer, error);
            switch (check.outcome) {
            case Outcome::NetworkFailure:
                ProgressHud::showErrorWithStatus(NetWorkStatusMonitor::networkBadMessage, this);
                break;
            case Outcome::Refused:
                ProgressHud::showErrorWithStatus(check.message, this);
                break;
            case Outcome::Paid:
                showAlert(QString(), alreadyPaidText, true);
                break;
            case Outcome::Open:
                // Returns without ending busy: the grades request is still part of the same chain.
                requestGrades(person);
                return;
            }
            setBusy(false);
        });
}

void AddDbUserViewController::requestGrades(const AccountInfo& person)
{
    GetApiHelper::getPayCateGoryWithIdNumber(person.idNumber(), m_type, this,
        [this, person](const QJsonValue& answer, const std::optional<NetError>& error) {
            handleGrades(person, answer, error);
        });
}

void AddDbUserViewController::handleGrades(const AccountInfo& person, const QJsonValue& answer,
                                           const std::optional<NetError>& error)
{
    // Busy ends before any outcome, so the button is usable again even when the grades fail.
    setBusy(false);
    const std::optional<PaymentChecks::GradeOffer> offer = PaymentChecks::GradeOffer::from(answer, error);
    std::optional<QString> amount;
    std::optional<QStringList> grades;
    bool usable = offer.has_value();
    if (usable) {
        // A type that is not a number converts to 0 and takes the residents case.
        switch (m_type.toInt()) {
        case 1:
            // Type "1" needs at least one offered grade. Its starting amount is the first grade's
            // money plus "元", and every money grade is offered.
            usable = offer->count() > 0;
            if (usable) {
                amount = offer->money(0) + yuan;
                m_gradeArray = offer->moneyGrades();
                grades = m_gradeArray;
            }
            break;
        case 0:
            // Type "0" always starts from the fixed "100元" and sends no grades.
            amount = residentsAmount;
            break;
        default:
            // Any other type fills in an amount and a grade only when exactly one category is
            // offered. Otherwise the offer is still usable and both values stay empty; for
            // example, type "2" with three offers reaches the delegate with neither.
            if (offer->count() == 1) {
                amount = offer->money(0) + yuan;
                m_gradeArray = QStringList{offer->category(0)};
                grades = m_gradeArray;
            }
            break;
        }
    }
    if (!usable) {
        ProgressHud::showErrorWithStatus(gradeFailureText, this);
        return;
    }

    if (m_delegate)
        m_delegate->AddPayUserWithController(this, person, amount, grades);
    // Closes the screen for the session taken in queryAdd, right after the delegate has the
    // person.
    popInAnswer(m_requestSession);
}

void AddDbUserViewController::handleAddedUser(const QJsonValue& answer, const std::optional<NetError>& error)
{
    ProgressHud::dismiss(this);
    setBusy(false);
    if (ServiceAnswer::isAccepted(answer, error)) {
        // The success text repeats the name and number that were typed. Closing the alert clears
        // the entries and records that an addition happened.
        auto* alert = new BlockAlterView(addedTitle, personText.arg(m_name, m_idcard), confirmTitle, QString(), this,
                                         [this](int) {
                                             clearEntries();
                                             m_isAddUser = true;
                                         });
        alert->show();
        return;
    }
    // On failure the entries stay so they can be corrected. The fallback text names the entries
    // that were tried.
    showAlert(QString(), ServiceAnswer::failureText(answer, error, notAddedText.arg(m_name, m_idcard)), false);
}

void AddDbUserViewController::viewWillDisappear(bool)
{
    // The base class is always told the disappearance is animated, whatever value arrives.
    QVBasisViewController::viewWillDisappear(true);
    // The opener is asked to reload only after at least one confirmed addition.
    if (!m_isAddUser || !m_delegate)
        return;
    // List kind "0" triggers the persons-paid-for reload, and every other kind triggers the
    // reported-for reload.
    if (m_type == paymentListKind)
        m_delegate->AddDbUserRefreshResidentsDataWithEndowmentInsuranceViewController(this);
    else
        m_delegate->AddDbUserRefreshDataWithDbrReportingViewController(this);
}
