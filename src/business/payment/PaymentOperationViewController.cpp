/*
 * Builds the premium-payment form for one person and insurance type and carries the chosen payment
 * forward. viewDidLoad runs initData, which picks the row titles and grade list by type and seeds
 * m_bankE from the payment context, then initView, which sizes the table from those rows and
 * captions the button from the seeded amount. A grade picked in the picker comes back through
 * ReturnSelectString into applyGrade, after which the button text and every cell are refreshed
 * from m_bankE. confirmPremium then hands copies of m_bankE, the person and the type to a new
 * confirmation page on the navigation stack.
 */
#include "business/payment/PaymentOperationViewController.h"

#include "business/payment/PaymentConfirmationViewController.h"
#include "business/payment/PensionGradeTable.h"
#include "business/payment/PovcTableViewCell.h"
#include "common/ViewColor.h"
#include "models/KTFUtilityClass.h"
#include "platform/DisplayText.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/RequestButton.h"
#include "voice/AudioPlayer.h"

#include <QPushButton>

namespace {

constexpr int operationClip = 19;
constexpr int gradeRowIndex = 1;

const QColor pageBackground(QRgb(0xE1EBF0));
const QColor idNumberColor(QRgb(0xF0733E));
const QColor buttonColor(QRgb(0x2B7DDA));

const QString residentsType = QStringLiteral("0");
const QString flexibleType = QStringLiteral("1");
const QString cellIdentifier = QStringLiteral("cell");
const QString screenTitle = QStringLiteral("缴费操作");
const QString idNumberFormat = QStringLiteral("缴费人员身份证号：%1");
const QString firstButtonFormat = QStringLiteral("保费缴纳:（%1）");
const QString chosenButtonFormat = QStringLiteral("保费缴纳（%1）");
const QString yearFormat = QStringLiteral("%1年");
const QString amountFormat = QStringLiteral("%1元");
const QString freeAmount = QStringLiteral("0元");
const QString freeText = QStringLiteral("您无需缴纳，财政代您缴纳");
const QString chooseGradeText = QStringLiteral("请选择缴费档次");

const QString yearTitle = QStringLiteral("年份");
const QString gradeTitle = QStringLiteral("请选择缴费档次");
const QString amountTitle = QStringLiteral("缴费金额");
const QString subsidyTitle = QStringLiteral("政府补贴");
const QString totalTitle = QStringLiteral("总入账金额");

// A value with its unit; a missing value stays empty rather than showing a unit alone.
QString withUnit(const QString& format, const QString& value)
{
    // For example, "500" with amountFormat gives "500元", while an empty value gives an empty
    // string instead of "元" alone.
    return value.isEmpty() ? QString() : format.arg(value);
}

} // namespace

void PaymentOperationViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    // initData must come first, because initView sizes the table from m_dataArray and captions the
    // button from m_bankE.payType().
    initData();
    initView();
}

void PaymentOperationViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(operationClip);
}

bool PaymentOperationViewController::isResidents() const
{
    return type() == residentsType;
}

bool PaymentOperationViewController::hasGradeList() const
{
    return isResidents() || type() == flexibleType;
}

void PaymentOperationViewController::initData()
{
    m_height = 50;
    // Only the residents' type gets subsidy and total rows, since only it has figures in
    // PensionGradeTable; any type other than "0" or "1" shows the year and one fixed amount.
    if (type() == residentsType) {
        m_dataArray = {yearTitle, gradeTitle, subsidyTitle, totalTitle};
        m_payTypeArray = PensionGradeTable::grades();
    } else if (type() == flexibleType) {
        m_dataArray = {yearTitle, gradeTitle};
        m_payTypeArray = gradeArray();
    } else {
        m_dataArray = {yearTitle, amountTitle};
        m_payTypeArray.clear();
    }

    // Starting from an empty BankEntity means a repeated call keeps no grade, subsidy or total
    // from before.
    m_bankE = BankEntity();
    m_bankE.setYears(withUnit(yearFormat, pom() ? pom()->years() : QString()));
    m_bankE.setPayType(withUnit(amountFormat, pom() ? pom()->actualMoney() : QString()));
    // The service's amount doubles as the first grade: an actual money of "300" becomes payType
    // "300元", which for the residents sits at position 2 of PensionGradeTable::grades and so gets
    // a "40元" subsidy and a "340元" total.
    applyGrade(m_bankE.payType());
}

void PaymentOperationViewController::applyGrade(const QString& grade)
{
    // Both figures are cleared first, so an empty grade or one that is not found leaves nothing
    // from the previous grade.
    m_bankE.setSubsidiesMoney(QString());
    m_bankE.setActualMoney(QString());
    if (grade.isEmpty())
        return;
    if (isResidents()) {
        // indexOf gives -1 for a grade not in the list, which creditAt turns into no credit, so
        // both figures stay empty.
        if (const auto credit = PensionGradeTable::creditAt(m_payTypeArray.indexOf(grade))) {
            m_bankE.setSubsidiesMoney(credit->subsidy);
            m_bankE.setActualMoney(credit->total);
        }
        return;
    }
    // A flexible-employment grade must be one on offer; medical insurance has no list to pick from.
    if (type() != flexibleType || m_payTypeArray.contains(grade))
        m_bankE.setActualMoney(grade);
}

void PaymentOperationViewController::initView()
{
    setTitleText(screenTitle);
    QWidget* page = view();
    ViewColor::setBackground(page, pageBackground);

    // The view lies below the bars: it is the container.
    const int w = page->width();
    const int h = page->height();
    m_tableView = new TableView(page);
    m_tableView->setObjectName(QStringLiteral("paymentTable"));
    m_tableView->setRowHeight(m_height);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setScrollEnabled(false);
    m_tableView->setSeparatorVisible(true);
    // With the four residents' rows this is 50 * 4 - 6 = 194. The bottom view starts right under
    // it and, on a page shorter than that, gets zero height rather than a negative one.
    const int tableHeight = m_height * int(m_dataArray.size()) - 6;
    m_tableView->setGeometry(0, 0, w, tableHeight);

    auto* bottom = new QWidget(page);
    bottom->setObjectName(QStringLiteral("bottomView"));
    bottom->setGeometry(0, tableHeight, w, std::max(0, h - tableHeight));

    m_idNumberLabel = new Label(bottom);
    m_idNumberLabel->setObjectName(QStringLiteral("idNumberLabel"));
    m_idNumberLabel->setTextFormat(Qt::PlainText);
    m_idNumberLabel->setGeometry(10, 10, w - 20, 30);
    QFont labelFont = m_idNumberLabel->font();
    labelFont.setPixelSize(15);
    m_idNumberLabel->setFont(labelFont);
    ViewColor::setText(m_idNumberLabel, idNumberColor);
    m_idNumberLabel->setText(idNumberFormat.arg(aum() ? aum()->idNumber() : QString()));

    // The amount came from the service.
    m_button = new QPushButton(DisplayText::bounded(firstButtonFormat.arg(m_bankE.payType())), bottom);
    m_button->setObjectName(QStringLiteral("payButton"));
    m_button->setGeometry(10, 50, w - 20, 40);
    m_button->setFlat(true);
    m_button->setAutoFillBackground(true);
    m_button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none; }")
                                .arg(buttonColor.name()));
    connect(m_button, &QPushButton::clicked, this, &PaymentOperationViewController::confirmPremium);
    RequestButton::guard(m_button);
}

int PaymentOperationViewController::numberOfRows(TableView*, int)
{
    return int(m_dataArray.size());
}

qreal PaymentOperationViewController::heightForRow(TableView*, const IndexPath&)
{
    return m_height;
}

TableViewCell* PaymentOperationViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    // A cell taken from the reuse pool keeps its old values, so every setter below runs on each
    // call, not only for new cells.
    auto* cell = qobject_cast<PovcTableViewCell*>(tableView->dequeueReusableCell(cellIdentifier));
    if (!cell)
        cell = new PovcTableViewCell(cellIdentifier);
    cell->setNameString(m_dataArray.value(indexPath.row));
    cell->setBankEntity(m_bankE);
    // For a type without a list, the fixed amount goes straight into the title. For the others,
    // the cell fills its value from its copy of m_bankE according to the row title, and only the
    // grade row gets the drop-down mark.
    if (!hasGradeList()) {
        cell->setTitleString(m_bankE.payType());
        cell->setIsClick(false);
    } else {
        cell->setTitleString(QString());
        cell->setIsClick(indexPath.row == gradeRowIndex);
    }
    return cell;
}

void PaymentOperationViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    // Only the grade row of a type with a grade list answers a tap.
    if (!hasGradeList() || indexPath.row != gradeRowIndex)
        return;
    // The picker covers the whole page and gets the row as its tag. Its choice returns through
    // ReturnSelectString.
    auto* picker = new MySelectPickerView(view()->rect(), m_payTypeArray, indexPath.row, view());
    picker->setDelegate(this);
    picker->show();
}

void PaymentOperationViewController::ReturnSelectString(const QString& text, int)
{
    // Text that is not among the offered grades is ignored, and the payment, button and table stay
    // as they were.
    if (!m_payTypeArray.contains(text))
        return;
    m_bankE.setPayType(text);
    applyGrade(text);
    if (m_button)
        m_button->setText(DisplayText::bounded(chosenButtonFormat.arg(text)));
    if (m_tableView)
        m_tableView->reloadData();
}

void PaymentOperationViewController::confirmPremium()
{
    // A payment whose grade is "0元" is paid by the government, so it stops here with a notice
    // instead of opening the confirmation page.
    if (m_bankE.payType() == freeAmount) {
        ProgressHud::showInfoWithStatus(freeText, this);
        return;
    }
    if (KTFUtilityClass::stringIsNil(m_bankE.actualMoney()) && m_bankE.actualMoney() != freeAmount) {
        NavigationController* navigation = navigationController();
        if (!navigation)
            return;
        // The new page stores its own copies of the payment, person and type, so later changes on
        // this page do not reach it.
        auto* confirmation = new PaymentConfirmationViewController;
        confirmation->setBankentity(m_bankE);
        confirmation->setAum(aum());
        confirmation->setType(type());
        navigation->pushViewController(confirmation, true);
        return;
    }
    ProgressHud::showErrorWithStatus(chooseGradeText, this);
}

void PaymentOperationViewController::popView()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // After a login the whole stack returns to the root; otherwise only this page is popped.
    if (ispay())
        navigation->popToRootViewController(true);
    else
        navigation->popViewController(true);
}
