/*
 * Shows the payment to be confirmed: a card with the insurance name from m_type, the grade and
 * year from the bank entity, and a disclaimer, above a confirm button and a give-up button.
 * Confirming asks the service, through GetApiHelper, whether the person has already paid. Only an
 * unpaid answer pushes the bank page, for the person whose id number this page holds. Giving up
 * asks once more, then goes back past the grade screen to the screen that opened it.
 */
#include "business/payment/PaymentConfirmationViewController.h"

#include "business/payment/BankViewController.h"
#include "business/payment/PaymentVerification.h"
#include "common/BlockAlterView.h"
#include "common/ViewColor.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/RequestButton.h"
#include "service/GetApiHelper.h"

#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QColor pageBackground(QRgb(0xE1EBF0));
const QColor accent(QRgb(0x2B7DDA));
const QColor headerColor(240, 246, 250, 204);
const QColor disclaimerBackground(251, 245, 237);
const QColor disclaimerColor(238, 116, 61);
const QColor giveUpColor(151, 169, 184);

const QString screenTitle = QStringLiteral("缴费确认");
const QString headerText = QStringLiteral("信息确认");
const QString residentsName = QStringLiteral("城乡居民养老保险");
const QString flexibleName = QStringLiteral("城乡居民灵活就业养老保险");
const QString medicalName = QStringLiteral("医疗保险");
const QString choiceText = QStringLiteral("您的选择是");
const QString gradeCaption = QStringLiteral("档次为");
const QString yearCaption = QStringLiteral("缴费年份");
const QString disclaimerText = QStringLiteral("请确认正确的保险类目及档次，因操作不当引起的后果自负！");
const QString confirmTitle = QStringLiteral("确认无误");
const QString giveUpTitle = QStringLiteral("放弃缴费");
const QString giveUpMessage = QStringLiteral("确认放弃缴费？");
const QString cancelTitle = QStringLiteral("取消");
const QString agreeTitle = QStringLiteral("确认");
const QString networkErrorText = QStringLiteral("网络错误");
const QString alreadyPaidText = QStringLiteral("已经缴过费了");

const QString headerImage = QStringLiteral(":/images/payment_confirm_icon.png");
const QString gradeImage = QStringLiteral(":/images/payment_grade_icon.png");
const QString yearImage = QStringLiteral(":/images/payment_year_icon.png");
const QString ruleImage = QStringLiteral(":/images/payment_rule.png");
const QString disclaimerImage = QStringLiteral(":/images/payment_disclaimer_icon.png");

// The screens below this page: the grade screen, then the screen that opened it.
constexpr int screensBackToOpener = 2;

QWidget* box(QWidget* parent, const QRect& frame, const QColor& color)
{
    auto* widget = new QWidget(parent);
    widget->setGeometry(frame);
    ViewColor::setBackground(widget, color);
    return widget;
}

// A pixelSize of 0 or less keeps the widget's font size, and vertical centring is always added to
// the alignment given.
Label* label(QWidget* parent, const QRect& frame, const QString& text, const QColor& color, int pixelSize,
             bool bold = false, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* result = new Label(parent);
    result->setTextFormat(Qt::PlainText);
    result->setGeometry(frame);
    QFont font = result->font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    result->setFont(font);
    ViewColor::setText(result, color);
    result->setAlignment(alignment | Qt::AlignVCenter);
    result->setText(text);
    return result;
}

QLabel* image(QWidget* parent, const QRect& frame, const QString& path)
{
    auto* view = new QLabel(parent);
    view->setGeometry(frame);
    view->setScaledContents(true);
    view->setPixmap(QPixmap(path));
    return view;
}

QPushButton* filledButton(QWidget* parent, const QRect& frame, const QString& title, const QColor& color)
{
    auto* button = new QPushButton(title, parent);
    button->setGeometry(frame);
    button->setFlat(true);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: white; border: none; }").arg(color.name()));
    return button;
}

// "0" gives the residents' name and "1" the flexible one; any other number, and text that is not a
// number, gives the medical name.
QString insuranceName(const QString& type)
{
    bool ok = false;
    const int code = type.toInt(&ok);
    if (ok && code == 0)
        return residentsName;
    if (ok && code == 1)
        return flexibleName;
    return medicalName;
}

// Two lines at most with five points between them, in the disclaimer's colour.
QWidget* disclaimer(QWidget* parent, const QRect& frame)
{
    // A read-only text edit is used rather than a label, so that the block format below can set
    // the space between lines.
    auto* text = new QTextEdit(parent);
    text->setObjectName(QStringLiteral("disclaimerText"));
    text->setGeometry(frame);
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setFocusPolicy(Qt::NoFocus);
    // The viewport draws no fill and the style sheet clears the background, so the notice box's
    // colour shows through.
    text->viewport()->setAutoFillBackground(false);
    text->setStyleSheet(QStringLiteral("background: transparent"));
    // A zero margin puts the text at the edge of its frame.
    text->document()->setDocumentMargin(0);
    QFont font = text->font();
    font.setPixelSize(14);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Text, disclaimerColor);
    text->setPalette(palette);
    text->setPlainText(disclaimerText);
    QTextCursor cursor(text->document());
    // The whole document is selected so that every block gets the spacing.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    // LineDistanceHeight adds five pixels between lines rather than setting the line height.
    spacing.setLineHeight(5, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(spacing);
    return text;
}

} // namespace

void PaymentConfirmationViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void PaymentConfirmationViewController::initView()
{
    setTitle(screenTitle);
    QWidget* page = view();
    ViewColor::setBackground(page, pageBackground);

    // The view lies below the bars: it is the container.
    const int w = page->width();
    // Sizes follow the page width at load: a page 375 wide gives a card 355 wide.
    const int c = w - 20;
    QWidget* card = box(page, QRect(10, 10, c, 270), Qt::white);
    card->setObjectName(QStringLiteral("card"));

    QWidget* strip = box(card, QRect(0, 0, c, 40), headerColor);
    image(strip, QRect(10, 10, 20, 20), headerImage);
    label(strip, QRect(40, 0, c - 40, 40), headerText, Qt::black, 0);

    Label* typeLabel = label(card, QRect(0, 50, c, 30), insuranceName(m_type), accent, 20, true, Qt::AlignHCenter);
    typeLabel->setObjectName(QStringLiteral("typeLabel"));
    // The type label ends at y 79, so the line below it starts at 85.
    const int choiceTop = typeLabel->geometry().bottom() + 1 + 5;
    label(card, QRect(0, choiceTop, c, 15), choiceText, Qt::gray, 16, false, Qt::AlignHCenter);

    // 85 + 15 + 20 puts the divider at 120, down the card's middle, between the two value columns.
    const int dividerTop = choiceTop + 15 + 20;
    box(card, QRect(c / 2, dividerTop, 1, 50), Qt::gray);

    // Each column has an icon, its value 25 pixels to the right of the icon, and a caption below.
    // With c = 355 the columns start at x 29 and 206.
    const auto valueColumn = [&](int iconX, const QString& icon, const QString& value, const QString& caption,
                                 const QString& name) {
        image(card, QRect(iconX, dividerTop + 5, 20, 20), icon);
        Label* valueLabel = label(card, QRect(iconX + 25, dividerTop + 5, c / 4, 30), value, accent, 18);
        valueLabel->setObjectName(name);
        label(card, QRect(iconX, dividerTop + 40, c / 4, 15), caption, Qt::gray, 15);
    };
    valueColumn(c / 8 - 15, gradeImage, m_bankentity.payType(), gradeCaption, QStringLiteral("gradeLabel"));
    valueColumn(5 * c / 8 - 15, yearImage, m_bankentity.years(), yearCaption, QStringLiteral("yearLabel"));

    // With the divider at 120, the rule sits at 195 and the notice fills 210 to 264, inside the
    // card's height of 270.
    const int ruleTop = dividerTop + 55 + 20;
    image(card, QRect(0, ruleTop, c, 5), ruleImage);
    QWidget* notice = box(card, QRect(10, ruleTop + 15, c - 20, 55), disclaimerBackground);
    image(notice, QRect(10, 15, 25, 25), disclaimerImage);
    disclaimer(notice, QRect(45, 5, notice->width() - 55, 45));

    // The card ends at 280, so the confirm button sits at 320 and the give-up button at 380.
    const int cardBottom = card->geometry().bottom() + 1;
    m_confirmButton = filledButton(page, QRect(10, cardBottom + 40, w - 20, 40), confirmTitle, accent);
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    connect(m_confirmButton, &QPushButton::clicked, this, &PaymentConfirmationViewController::payCost);
    RequestButton::guard(m_confirmButton);
    m_giveUpButton = filledButton(page, QRect(10, cardBottom + 100, w - 20, 40), giveUpTitle, giveUpColor);
    m_giveUpButton->setObjectName(QStringLiteral("giveUpButton"));
    connect(m_giveUpButton, &QPushButton::clicked, this, &PaymentConfirmationViewController::notPay);
}

QString PaymentConfirmationViewController::idNumber() const
{
    // Empty when no person is set; the check then runs with an empty id number.
    return m_aum ? m_aum->idNumber() : QString();
}

void PaymentConfirmationViewController::payCost()
{
    // One verification at a time, so a double tap opens one bank page.
    if (m_verification.isWaiting())
        return;
    m_verification.begin();
    GetApiHelper::getInsurancePaymentWithIdNumber(
        idNumber(), m_type, this, [this, session = requestSession()](const QJsonValue& answer,
                                                                     const std::optional<NetError>& error) {
            // Ended first on every answer, errors included, so the button works again after a
            // failed check.
            m_verification.end();
            using PaymentVerification::Outcome;
            const PaymentVerification::Result result = PaymentVerification::read(answer, error);
            switch (result.outcome) {
            case Outcome::Failed:
            case Outcome::BadStatus:
                ProgressHud::showErrorWithStatus(networkErrorText, this);
                break;
            // A refused check shows no message at all.
            case Outcome::Refused:
                break;
            case Outcome::Paid:
                ProgressHud::showInfoWithStatus(alreadyPaidText, this);
                break;
            case Outcome::Unpaid: {
                // The person paid for is the one shown and verified, whatever number the answer holds.
                AgentUserModel person = result.person.value_or(AgentUserModel());
                person.setIdNumber(idNumber());
                // Kept on this page as well as handed to the bank page.
                m_agentUser = person;
                // The session captured when the check went out is passed on to pushInAnswer.
                gotToViewController(m_bankentity, person, session);
                break;
            }
            }
        });
}

void PaymentConfirmationViewController::gotToViewController(const BankEntity& entity, const AgentUserModel& person,
                                                             quint64 session)
{
    auto* bank = new BankViewController(entity);
    bank->setDaibanModelInfo(person);
    // The bank page gets the same insurance type text this page was checked with.
    bank->setType(m_type);
    pushInAnswer(session, bank);
}

void PaymentConfirmationViewController::notPay()
{
    // Index 1 is the second of the two button titles passed; any other index leaves the page as it
    // is.
    auto* alert = new BlockAlterView(QString(), giveUpMessage, cancelTitle, agreeTitle, this, [this](int index) {
        if (index == 1)
            popToOpener();
    });
    alert->show();
}

void PaymentConfirmationViewController::popToOpener()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController*> stack = navigation->viewControllers();
    // Two below this page: in [root, opener, grade screen, this page] this page is at 3 and the
    // target at 1, the opener. If this page is not in the stack, indexOf gives -1 and the target
    // is -3.
    const qsizetype target = stack.indexOf(this) - screensBackToOpener;
    // A shorter road than usual leads back to the start.
    if (target < 0)
        navigation->popToRootViewController(true);
    else
        navigation->popToViewController(stack.at(target), true);
}
