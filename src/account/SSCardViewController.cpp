/*
 * Runs the card tab's root screen: a three-row table whose cells are filled from the application
 * delegate's session each time a row is requested, and a bar button showing the user's name or a
 * login prompt. Session notifications and the delegate's sessionChanged signal all lead to
 * longinModifyUserinfo, which reloads the table and relabels the button, so the page caches
 * nothing. Selecting a row checks the network, then the login, then pushes the matching screen.
 * Helper functions build each card's icon, title, labels and values from the current session
 * state.
 */
#include "account/SSCardViewController.h"

#include "account/LoginViewController.h"
#include "account/SSCardCell.h"
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "app/SessionKeys.h"
#include "common/BlockAlterView.h"
#include "common/ViewColor.h"
#include "platform/Label.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/TabBarController.h"
#include "voice/AudioPlayer.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace {

// The clip number this tab hands to the audio player in setAudioType.
constexpr int silentClip = 18;
// The row height matches the cell's card height, and rowCount fixes the table at the three cards
// listed in Row.
constexpr int rowHeight = 135;
constexpr int rowCount = 3;
constexpr int rightItemWidth = 80;
constexpr int rightItemHeight = 30;

const QColor pageBackground(QRgb(0xE1EBF0));
const QColor barTint(QRgb(0x2B7DDA));

const QString cellIdentifier = QStringLiteral("cell");
const QString pageTitle = QStringLiteral("社保卡");
const QString loginText = QStringLiteral("登录");
const QString networkText = QStringLiteral("当前网络状态不佳，请检查网络设置！");
const QString noMedicalText = QStringLiteral("您当前账户未开通医疗保险，请与相关单位核实！");
const QString noApplicationText = QStringLiteral("暂无申办业务");
const QString loginOfferMessage = QStringLiteral("只有登录后才能查看详情！");
const QString loginOfferCancel = QStringLiteral("取消");
const QString loginOfferGo = QStringLiteral("去登录");

const QString balanceLabel = QStringLiteral("账户余额");
const QString yearsLabel = QStringLiteral("累计缴费年限");
const QString yearStateLabel = QStringLiteral("本年缴纳状态");
const QString monthTreatmentLabel = QStringLiteral("本月待遇缴纳状态");
const QString monthReportLabel = QStringLiteral("本月申报状态");
const QString unknownValue = QStringLiteral("----");
// The user level that selects the contributor's version of the pension card and of its records
// screen.
const QString contributorLevel = QStringLiteral("0");

// Row numbers as the table reports them; cellForRow and didSelectRow both switch on them.
enum Row { PensionRow = 0, MedicalRow = 1, ApplicationsRow = 2 };

// A system-style bar button: its label is all it shows.
class BarButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // Painting nothing leaves the child label as the only visible content, while the button still
    // takes clicks.
    void paintEvent(QPaintEvent*) override {}
};

// The values in order, up to the first one that is missing.
QStringList valuesUntilMissing(std::initializer_list<QString> values)
{
    // A null value ends the list, but an empty non-null value is kept: (a, empty, null, c) gives
    // (a, empty). The cell then leaves the later lines without values.
    QStringList result;
    for (const QString& value : values) {
        if (value.isNull())
            break;
        result.append(value);
    }
    return result;
}

// The four properties a cell needs, built for one row and copied into the cell by cellForRow.
struct Card {
    QString iconName;
    QString titleString;
    QStringList projectArray;
    QStringList dataArray;
};

Card pensionCard(const AppDelegate* app)
{
    // Logged out, only the three labels show. Logged in, there are three cases: no account level,
    // the contributor level, and any other level.
    Card card{QStringLiteral("oldpeople_icon_1.png"), QStringLiteral("养老保险信息查询"), {}, {}};
    if (!app || !app->userInfo()) {
        card.projectArray = {balanceLabel, yearsLabel, monthTreatmentLabel};
        return card;
    }
    const QString userLevel = app->accountInfo() ? app->accountInfo()->userLevel() : QString();
    const std::optional<SScardInfo>& info = app->cardInfo();
    // No account info, or a null level, shows three placeholder values so the lines are not blank.
    if (userLevel.isNull()) {
        card.projectArray = {balanceLabel, yearsLabel, monthTreatmentLabel};
        card.dataArray = {unknownValue, unknownValue, unknownValue};
    } else if (userLevel == contributorLevel) {
        card.projectArray = {balanceLabel, yearsLabel, yearStateLabel};
        if (info)
            card.dataArray = valuesUntilMissing({info->basicMoney(), info->basicPayYear(), info->basicPayStatus()});
    } else {
        // Other levels get a fourth line. A basicMoney of 120.5 becomes 120.5元, and if
        // basicPayStatus is null, only the balance and years are filled.
        card.projectArray = {balanceLabel, yearsLabel, yearStateLabel, monthReportLabel};
        // Without a balance there is nothing to put before the unit, so the lines stay empty.
        if (info && !info->basicMoney().isNull()) {
            card.dataArray = valuesUntilMissing({info->basicMoney() + QStringLiteral("元"), info->basicPayYear(),
                                                 info->basicPayStatus(), info->basicCertification()});
        }
    }
    return card;
}

Card medicalCard(const AppDelegate* app)
{
    Card card{QStringLiteral("certificationImage_inoc_1.png"), QStringLiteral("医疗保险信息查询"),
              {balanceLabel, yearsLabel, yearStateLabel}, {}};
    // Medical values need both a logged-in user and card info; otherwise the labels show alone.
    if (app && app->userInfo() && app->cardInfo()) {
        const SScardInfo& info = *app->cardInfo();
        card.dataArray = valuesUntilMissing({info.medicalMoney(), info.medicalPayYear(), info.medicalPayStatus()});
    }
    return card;
}

Card applicationsCard()
{
    // A single label and no values, which the cell draws as one taller line.
    return {QStringLiteral("employment_icon_1.png"), QStringLiteral("申办进度查询"), {noApplicationText}, {}};
}

} // namespace

void SSCardViewController::viewDidLoad()
{
    setBarIsDiss(false);
    QVBasisViewController::viewDidLoad();

    // Bound to the page: a page discarded with its shell hears nothing more.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const QString& name : {SessionKeys::loginChanged, SessionKeys::registrationChanged, SessionKeys::loggedOut,
                                SessionKeys::signedOutElsewhere}) {
        // All four notifications lead to the same refresh, since the page rebuilds from the
        // session rather than from what each one carries.
        center.observe(name, this, [this] { longinModifyUserinfo(); });
    }
    // The records also arrive one by one and in any order after a login has been announced; the
    // page shows whatever the session holds now, so its cards and its right item always agree.
    if (AppDelegate* app = AppDelegate::sharedApplicationDelegate())
        connect(app, &AppDelegate::sessionChanged, this, &SSCardViewController::longinModifyUserinfo);
    // initView runs after the observers are in place, and longinModifyUserinfo tolerates a table
    // that is not built yet.
    initView();
}

void SSCardViewController::viewWillAppear(bool animated)
{
    QVBasisViewController::viewWillAppear(animated);
    // Each appearance shows the tab bar and reapplies the tint, since the call in initView returns
    // early while the navigation controller's view is not loaded.
    if (TabBarController* tabs = tabBarController())
        tabs->setTabBarHidden(false);
    applyBarTint();
}

void SSCardViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(silentClip);
}

void SSCardViewController::initView()
{
    setTitle(pageTitle);

    // The controller holds the button and its label only through QPointer, so both read as null
    // once destroyed.
    auto* button = new BarButton;
    button->setObjectName(QStringLiteral("rightButton"));
    button->resize(rightItemWidth, rightItemHeight);
    m_rightLabel = new Label(button);
    m_rightLabel->setObjectName(QStringLiteral("rightLabel"));
    // The label covers the whole 80 by 30 button and is right-aligned, so the name sits against
    // the bar's edge.
    m_rightLabel->setGeometry(0, 0, rightItemWidth, rightItemHeight);
    m_rightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette labelPalette = m_rightLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    m_rightLabel->setPalette(labelPalette);
    // Inside a button a label would take the button's text role, which carries the bar's item tint.
    m_rightLabel->setForegroundRole(QPalette::WindowText);
    // A click goes to isLogin, which opens the personal page or the login screen.
    connect(button, &QAbstractButton::clicked, this, &SSCardViewController::isLogin);
    m_rightButton = button;
    navigationItem()->setRightItem(button);
    // Sets the first text now; afterwards it changes only through longinModifyUserinfo.
    updateRightLabel();

    applyBarTint();

    QWidget* page = view();
    ViewColor::setBackground(page, pageBackground);

    // The page's view already ends above the tab bar, so the table fills it.
    m_tableView = new TableView(page);
    m_tableView->setObjectName(QStringLiteral("cardTable"));
    m_tableView->setBackgroundColor(pageBackground);
    m_tableView->setSeparatorVisible(false);
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Zero margins let the table fill the page edge to edge.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
}

void SSCardViewController::applyBarTint()
{
    // The tint of this tab's bar items; the bar itself keeps the application's colour.
    NavigationController* navigation = navigationController();
    // Without a loaded navigation view there is no bar to tint yet; viewWillAppear tries again.
    if (!navigation || !navigation->isViewLoaded())
        return;
    NavigationBar* bar = navigation->view()->findChild<NavigationBar*>();
    if (!bar)
        return;
    QPalette palette = bar->palette();
    // WindowText, ButtonText and Text all take the tint, while the right label keeps its own white
    // WindowText.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, barTint);
    bar->setPalette(palette);
}

void SSCardViewController::updateRightLabel()
{
    // Guards against calls made before initView has created the label or after the label is gone.
    if (!m_rightLabel)
        return;
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    const bool loggedIn = app && app->userInfo();
    // A logged-in user's name replaces the login text, and logging out restores it.
    m_rightLabel->setText(loggedIn ? app->userInfo()->userName() : loginText);
}

int SSCardViewController::numberOfRows(TableView*, int)
{
    // The same three rows are returned for any section.
    return rowCount;
}

TableViewCell* SSCardViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    // qobject_cast returns null both when no cell is dequeued and when the reused cell is of
    // another class; in either case a new cell is made.
    auto* cell = qobject_cast<SSCardCell*>(tableView->dequeueReusableCell(cellIdentifier));
    if (!cell)
        cell = new SSCardCell(cellIdentifier);

    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    Card card;
    switch (indexPath.row) {
    case PensionRow:
        card = pensionCard(app);
        break;
    case MedicalRow:
        card = medicalCard(app);
        break;
    // Rows past the applications row also get the applications card.
    default:
        card = applicationsCard();
        break;
    }
    // Each setter marks the cell for layout, and the lines are rebuilt from these four values on
    // its next pass.
    cell->setIconName(card.iconName);
    cell->setTitleString(card.titleString);
    cell->setProjectArray(card.projectArray);
    cell->setDataArray(card.dataArray);
    return cell;
}

void SSCardViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    // The network is checked before the login, so an offline tap shows the error even when logged
    // out.
    if (!app || !app->netIsOk()) {
        ProgressHud::showErrorWithStatus(networkText, this);
        return;
    }
    if (!app->userInfo()) {
        goLogin();
        return;
    }
    switch (indexPath.row) {
    case PensionRow: {
        const QString userLevel = app->accountInfo() ? app->accountInfo()->userLevel() : QString();
        // The contributor level goes straight to its payment records; any other level, including
        // none, goes to the records menu.
        push(userLevel == contributorLevel ? ScreenFactory::paymentRecords(QStringLiteral("0"))
                                           : ScreenFactory::recordsMenu());
        break;
    }
    case MedicalRow:
        // A medical account is required; without one, the info message shows and nothing is
        // pushed.
        if (!app->medicalAccountInfo())
            ProgressHud::showInfoWithStatus(noMedicalText, this);
        else
            push(ScreenFactory::recordsList(QStringLiteral("2"), true));
        break;
    case ApplicationsRow:
        ProgressHud::showInfoWithStatus(noApplicationText, this);
        break;
    default:
        break;
    }
}

void SSCardViewController::goLogin()
{
    // Only index 1 pushes the login screen; any other answer leaves the page as it is.
    auto* alert = new BlockAlterView(QString(), loginOfferMessage, loginOfferCancel, loginOfferGo, this, [this](int index) {
        if (index == 1)
            push(new LoginViewController);
    });
    alert->show();
}

void SSCardViewController::isLogin()
{
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    // Unlike a row tap, the bar button does nothing when offline and shows no message.
    if (!app || !app->netIsOk())
        return;
    if (app->userInfo())
        push(ScreenFactory::personalPage());
    else
        push(new LoginViewController);
}

void SSCardViewController::longinModifyUserinfo()
{
    // The table is absent before initView has built it, or once it has been destroyed; the
    // QPointer reads null in both cases.
    if (m_tableView)
        m_tableView->reloadData();
    updateRightLabel();
}

void SSCardViewController::push(ViewController* screen)
{
    // push owns the screen it is given: with no navigation controller, the screen is deleted
    // rather than left without a parent.
    NavigationController* navigation = navigationController();
    if (!navigation) {
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}
