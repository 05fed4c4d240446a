/*
 * Builds the payment page for a visitor who is not logged in, for one of three insurance types
 * chosen by m_type. The page has a non-scrolling table of the year, the grade or category, and the
 * amounts, and below it a bar with the add-payer control, the payer's name and the pay button. The
 * add-person screen calls back through AddPayUserWithController. gradeValues checks its amounts as
 * a whole before apply copies them into the fields, and showValues then rebuilds the rows from
 * those fields. The pay button packs the fields into a PaymentContext and pushes the login or,
 * when a session exists, the grade screen.
 */
#include "business/payment/NoLoginPayViewController.h"

#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "business/payment/PaymentOperationViewController.h"
#include "business/payment/PensionGradeTable.h"
#include "business/reporting/AddDbUserViewController.h"
#include "business/reporting/PaymentChecks.h"
#include "common/ClickCell.h"
#include "common/FrameView.h"
#include "common/NoLoginPayCell.h"
#include "common/ViewColor.h"
#include "models/KTFUtilityClass.h"
#include "platform/DisplayText.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/RequestButton.h"
#include "voice/AudioPlayer.h"

#include <QLabel>

namespace {

constexpr int noLoginPayClip = 24;
constexpr int rowHeight = 50;
// The row of the grade picker; only the two pension types have one.
constexpr int gradeRowIndex = 1;
constexpr int labelFontSize = 14;

const QColor pageBackground(QRgb(0xE1EBF0));
const QColor buttonColor(QRgb(0x2B7DDA));
const QColor platformOrange(255, 127, 0);

const QString residentsTitle = QStringLiteral("城乡居民养老保险缴纳");
const QString flexibleTitle = QStringLiteral("灵活就业养老保费缴纳");
const QString medicalTitle = QStringLiteral("医疗保险缴纳");
const QString yearTitle = QStringLiteral("年份");
const QString gradeTitle = QStringLiteral("请选择缴费档次");
const QString subsidyTitle = QStringLiteral("政府补贴");
const QString totalTitle = QStringLiteral("总入账金额");
const QString categoryTitle = QStringLiteral("人员分类");
const QString amountTitle = QStringLiteral("缴费金额");

const QString noPayerPlaceholder = QStringLiteral("请添加缴费人员");
const QString addPayerFirstText = QStringLiteral("请先添加缴费人员");
const QString chooseGradeText = QStringLiteral("选择缴费档次");
const QString unusableGradesText = QStringLiteral("获取缴费档次出错，请稍后再试！");
const QString addPayerText = QStringLiteral("添加缴费人员");
const QString payTitleFormat = QStringLiteral("保费缴纳:%1");
const QString startPayTitle = QStringLiteral("保费缴纳:0.00元");
const QString yearRowFormat = QStringLiteral("%1(只能缴纳本年度)");
const QString yearFormat = QStringLiteral("%1年");
const QString yuan = QStringLiteral("元");

Label* orangeLabel(QWidget* parent, const QString& objectName)
{
    auto* label = new Label(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(labelFontSize);
    label->setFont(font);
    ViewColor::setText(label, platformOrange);
    return label;
}

// "100元" gives "100": the digits the login screens carry without the unit.
QString withoutLastCharacter(const QString& text)
{
    // Clamps at zero, so an empty text stays empty; "2024年" gives "2024".
    return text.left(std::max<qsizetype>(0, text.size() - 1));
}

// An amount is money followed by its unit: the unit alone, or blanks before it, is no amount.
bool holdsMoney(const std::optional<QString>& amount)
{
    if (!amount)
        return false;
    QString money = *amount;
    // Only a trailing unit is cut, so "100元" is tested as "100" and "元" alone as an empty text.
    if (money.endsWith(yuan))
        money.chop(yuan.size());
    return KTFUtilityClass::stringIsNil(money);
}

// A list whose first entry, the one the rows show, says something.
bool leadsWithText(const std::optional<QStringList>& list)
{
    return list && !list->isEmpty() && KTFUtilityClass::stringIsNil(list->first());
}

} // namespace

void NoLoginPayViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void NoLoginPayViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(noLoginPayClip);
}

void NoLoginPayViewController::initView()
{
    // Only the residents' pension takes its grades from the fixed table; the flexible list arrives
    // with the payer in gradeValues.
    if (isResidents())
        m_payTypeArray = PensionGradeTable::grades();
    // Every value starts as the add-payer placeholder, which confirmPremium later compares
    // m_payGrade against.
    m_payGrade = m_governmentPay = m_allPay = noPayerPlaceholder;
    const QString year = PaymentChecks::currentYear();
    // Both strings hold the same year: the row text with its note, and the bare year with its unit
    // that preparedPayment trims and sends.
    m_dateString = yearRowFormat.arg(year);
    m_date = yearFormat.arg(year);

    // The row titles per type. Their count sets the rows numberOfRows reports and the table height
    // in layoutViews.
    if (isResidents()) {
        m_categoryArray = {yearTitle, gradeTitle, subsidyTitle, totalTitle};
        setTitleText(residentsTitle);
    } else if (isFlexible()) {
        m_categoryArray = {yearTitle, gradeTitle, totalTitle};
        setTitleText(flexibleTitle);
    } else {
        m_categoryArray = {yearTitle, categoryTitle, amountTitle};
        setTitleText(medicalTitle);
    }

    // The view lies below the bars: it is the container.
    FrameView* container = FrameView::filling(view());
    container->setBackgroundColor(pageBackground);

    m_tableView = new TableView(container);
    m_tableView->setObjectName(QStringLiteral("noLoginPayTable"));
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setSeparatorVisible(false);
    // Scrolling is off because layoutViews sizes the table to hold every row.
    m_tableView->setScrollEnabled(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    m_bottomView = new QWidget(container);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));

    auto* icon = new QLabel(m_bottomView);
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap(QStringLiteral(":/images/add_icon.png")));
    m_addIcon = icon;
    m_addLabel = orangeLabel(m_bottomView, QStringLiteral("addLabel"));
    m_addLabel->setText(addPayerText);
    m_nameLabel = orangeLabel(m_bottomView, QStringLiteral("nameLabel"));

    // Lies over the icon and the label, so a tap on either adds a payer.
    m_addButton = new QPushButton(m_bottomView);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setFlat(true);
    m_addButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 10px; }"));
    connect(m_addButton, &QPushButton::clicked, this, &NoLoginPayViewController::addUser);

    m_payBtn = new QPushButton(startPayTitle, m_bottomView);
    m_payBtn->setObjectName(QStringLiteral("payBtn"));
    m_payBtn->setFlat(true);
    m_payBtn->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none; }")
                                .arg(buttonColor.name()));
    connect(m_payBtn, &QPushButton::clicked, this, &NoLoginPayViewController::confirmPremium);
    RequestButton::guard(m_payBtn);

    // Fills the rows once before the first layout.
    showValues();
    // The container hands its size to layoutViews, which places every child.
    container->setLayoutFunction([this](const QSize& size) { layoutViews(size); });
}

void NoLoginPayViewController::layoutViews(const QSize& size)
{
    // The widgets are held in QPointer, so if any of them has been destroyed this layout pass does
    // nothing.
    if (!m_tableView || !m_bottomView || !m_addIcon || !m_addButton || !m_addLabel || !m_nameLabel || !m_payBtn)
        return;
    const int w = size.width();
    // The table is six pixels shorter than its rows: four rows of 50 give 194, three give 144.
    const int tableHeight = rowHeight * int(m_categoryArray.size()) - 6;
    m_tableView->setGeometry(0, 0, w, tableHeight);
    // The bottom view takes the rest of the height, clamped at zero in a short container.
    m_bottomView->setGeometry(0, tableHeight, w, std::max(0, size.height() - tableHeight));

    const QRect icon(10, 10, 30, 30);
    m_addIcon->setGeometry(icon);
    // The transparent button's 150 by 50 area covers the icon (x 10 to 39) and the label (x 45 to
    // 144).
    m_addButton->setGeometry(0, 0, 150, 50);
    const QRect add(icon.right() + 1 + 5, icon.y(), 100, icon.height());
    m_addLabel->setGeometry(add);
    const int nameX = add.right() + 1 + 10;
    m_nameLabel->setGeometry(nameX, add.y(), std::max(0, w - nameX), add.height());
    // add.bottom() is 39, so the pay button starts at y 90 and spans the width less 10 on each
    // side.
    m_payBtn->setGeometry(10, add.bottom() + 1 + 50, w - 20, 40);
}

void NoLoginPayViewController::showValues()
{
    // Medical shows m_allPay second and m_payGrade third, under its category and amount titles.
    // For this type gradeValues stores the person category in allPay and the amount in payGrade.
    if (isResidents())
        m_dataAarray = {m_dateString, m_payGrade, m_governmentPay, m_allPay};
    else if (isFlexible())
        m_dataAarray = {m_dateString, m_payGrade, m_allPay};
    else
        m_dataAarray = {m_dateString, m_allPay, m_payGrade};
    if (m_tableView)
        m_tableView->reloadData();
}

void NoLoginPayViewController::setPayTitle(const QString& amount)
{
    // The amount came from the service.
    if (m_payBtn)
        m_payBtn->setText(DisplayText::bounded(payTitleFormat.arg(amount)));
}

int NoLoginPayViewController::numberOfRows(TableView*, int)
{
    return int(m_categoryArray.size());
}

qreal NoLoginPayViewController::heightForRow(TableView*, const IndexPath&)
{
    return rowHeight;
}

TableViewCell* NoLoginPayViewController::cellForRow(TableView*, const IndexPath& indexPath)
{
    // Four rows at most: each gets a cell of its own.
    TitleValueCell* cell = nullptr;
    // Medical rows are all plain cells, since that type has no grade row.
    if (hasGradeRow() && indexPath.row == gradeRowIndex)
        cell = new ClickCell;
    else
        cell = new NoLoginPayCell;
    // value() gives an empty text for a row past the end of either list.
    cell->setTitlestr(m_categoryArray.value(indexPath.row));
    cell->setDatastr(m_dataAarray.value(indexPath.row));
    return cell;
}

void NoLoginPayViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    // Only the grade row of a pension type opens the picker.
    if (!hasGradeRow() || indexPath.row != gradeRowIndex)
        return;
    // Without a payer, judged by the id number AddPayUserWithController stores, a hint shows
    // instead of the picker.
    if (!KTFUtilityClass::stringIsNil(m_usercode)) {
        ProgressHud::showInfoWithStatus(addPayerFirstText, this);
        return;
    }
    // The picker covers the whole view and gets the current grade list and the row index.
    auto* picker = new MySelectPickerView(view()->rect(), m_payTypeArray, indexPath.row, view());
    picker->setDelegate(this);
    picker->show();
}

void NoLoginPayViewController::ReturnSelectString(const QString& text, int)
{
    // A text that is not in the list changes no value.
    const qsizetype position = m_payTypeArray.indexOf(text);
    if (position >= 0 && isFlexible()) {
        // For the flexible pension the chosen grade is also the total.
        m_payGrade = m_allPay = text;
        showValues();
    } else if (position >= 0 && isResidents()) {
        // The residents' subsidy and total come from the fixed table at the same position; a
        // position with no credit changes nothing.
        if (const auto credit = PensionGradeTable::creditAt(position)) {
            m_payGrade = text;
            m_governmentPay = credit->subsidy;
            m_allPay = credit->total;
            showValues();
        }
    }
    // Runs on every choice; when nothing changed, the title shows the grade already held.
    setPayTitle(m_payGrade);
}

std::optional<NoLoginPayViewController::GradeValues>
NoLoginPayViewController::gradeValues(const std::optional<QString>& amount,
                                      const std::optional<QStringList>& grades) const
{
    // A missing amount, or one that fails holdsMoney, refuses the payer.
    if (!holdsMoney(amount))
        return std::nullopt;
    // Starts from the current subsidy, total and grade list, so any of them that a type does not
    // set keeps its value.
    GradeValues values{*amount, m_governmentPay, m_allPay, m_payTypeArray};
    if (isResidents()) {
        // Looked up in the fixed table, not in m_payTypeArray. An amount missing from the table
        // gives index -1, and a position with no credit refuses the payer.
        const auto credit = PensionGradeTable::creditAt(PensionGradeTable::grades().indexOf(*amount));
        if (!credit)
            return std::nullopt;
        values.governmentPay = credit->subsidy;
        values.allPay = credit->total;
    } else if (isFlexible()) {
        if (!leadsWithText(grades))
            return std::nullopt;
        values.allPay = *amount;
        // The flexible payer's own grade list replaces the list the picker offers.
        values.payTypeArray = *grades;
    } else {
        // The person category comes with the one amount medical insurance states.
        if (!leadsWithText(grades))
            return std::nullopt;
        // The category goes to allPay while the amount stays in payGrade, matching the row order
        // showValues uses for medical.
        values.allPay = grades->first();
    }
    return values;
}

void NoLoginPayViewController::apply(const GradeValues& values)
{
    // Copies all four fields together, and only after gradeValues has passed, so the rows never
    // mix two payers.
    m_payGrade = values.payGrade;
    m_governmentPay = values.governmentPay;
    m_allPay = values.allPay;
    m_payTypeArray = values.payTypeArray;
}

void NoLoginPayViewController::AddPayUserWithController(AddDbUserViewController*, const AccountInfo& addAccountInfo,
                                                        const std::optional<QString>& actualMoney,
                                                        const std::optional<QStringList>& moneyArray)
{
    // A payer whose grades cannot make a payment is refused whole: the screen keeps the payer and
    // the values it had, so the name shown always belongs to the amount shown.
    const std::optional<GradeValues> values = gradeValues(actualMoney, moneyArray);
    if (!values) {
        ProgressHud::showErrorWithStatus(unusableGradesText, this);
        return;
    }
    m_userInfo = addAccountInfo;
    m_usercode = addAccountInfo.idNumber();
    // The name label may be gone; the values are still applied.
    if (m_nameLabel)
        m_nameLabel->setText(addAccountInfo.userName());
    apply(*values);
    // The title shows the amount with its unit, as it was handed over.
    setPayTitle(values->payGrade);
    showValues();
}

void NoLoginPayViewController::pushFromHere(ViewController* screen)
{
    NavigationController* navigation = navigationController();
    // Takes ownership of the screen. With no navigation, or while this page is hidden, the screen
    // is deleted, so callers must not touch it afterwards.
    if (!navigation || !isVisible()) {
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}

void NoLoginPayViewController::addUser()
{
    auto* add = new AddDbUserViewController;
    // The add-person screen gets the type as text and is marked as serving a payment.
    add->setType(QString::number(m_type));
    add->setIspay(true);
    add->setDelegate(this);
    pushFromHere(add);
}

PaymentContext NoLoginPayViewController::preparedPayment() const
{
    PaymentContext context;
    // isPay true marks the login route; confirmPremium sets it to false when a session already
    // exists.
    context.isPay = true;
    context.type = QString::number(m_type);
    context.userName = m_userInfo ? m_userInfo->userName() : QString();
    PayOrderModel pom;
    // Units are cut off: "2024年" becomes "2024" and "100元" becomes "100".
    pom.setYears(withoutLastCharacter(m_date));
    pom.setActualMoney(withoutLastCharacter(m_payGrade));
    context.pom = pom;
    AgentUserModel aum;
    // Without a payer the id number is empty.
    aum.setIdNumber(m_userInfo ? m_userInfo->idNumber() : QString());
    context.aum = aum;
    // Only the flexible pension passes its grade list on.
    if (isFlexible())
        context.gradeArray = m_payTypeArray;
    return context;
}

void NoLoginPayViewController::confirmPremium()
{
    // The checks run in order (a payer, then a chosen grade, then a session), and the first that
    // fails stops with a hint or with the login.
    if (!KTFUtilityClass::stringIsNil(m_usercode)) {
        ProgressHud::showInfoWithStatus(addPayerFirstText, this);
        return;
    }
    // If the grade is still the placeholder, no amount has been set for a payer.
    if (m_payGrade == noPayerPlaceholder) {
        ProgressHud::showInfoWithStatus(chooseGradeText, this);
        return;
    }
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    if (!app || !app->hasSession()) {
        gologin();
        return;
    }
    // Logged in meanwhile (on another tab): the payment goes on without a second login, and going
    // back returns here rather than to the root.
    PaymentContext context = preparedPayment();
    context.isPay = false;
    auto* grades = new PaymentOperationViewController;
    grades->setPaymentContext(context);
    pushFromHere(grades);
}

void NoLoginPayViewController::gologin()
{
    // The login screen carries the prepared payment, with isPay true, on to the grade screen.
    auto* login = new LoginViewController;
    login->setPaymentContext(preparedPayment());
    pushFromHere(login);
}
