#include "account/PersonalViewController.h"

#include "account/AboutViewController.h"
#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "common/NoLoginPayCell.h"
#include "common/ViewColor.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int rowHeight = 50;
constexpr int footerHeight = 200;
constexpr int versionHeight = 50;
constexpr int aboutRow = 3;
constexpr int leaveDelayMs = 1000;

const QColor pageBackground(QRgb(0xE1EBF0));
const QString loggedOutText = QStringLiteral("已成功退出当前账号！");

// The logout button sits 40 points down the footer, 20 in from each side.
QWidget* logoutFooter(QPushButton* button)
{
    auto* footer = new QWidget;
    footer->resize(0, footerHeight);
    auto* layout = new QVBoxLayout(footer);
    layout->setContentsMargins(20, 40, 20, 0);
    layout->addWidget(button);
    layout->addStretch();
    return footer;
}

} // namespace

void PersonalViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void PersonalViewController::viewDidAppear(bool animated)
{
    QVBasisViewController::viewDidAppear(animated);
    // Back from a detour after the logout: the old person's data has nothing more to show.
    if (m_loggedOut)
        leaveIfOnTop();
}

void PersonalViewController::initView()
{
    setTitleText(QStringLiteral("我的"));

    m_tableArray = {QStringLiteral("用户名"), QStringLiteral("身份证号码"), QStringLiteral("手机号"), QStringLiteral("关于")};
    // Read once: the rows keep these values until the page goes. A missing value is an empty text.
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    const UserEntity user = app && app->userInfo() ? *app->userInfo() : UserEntity();
    m_dataArray = {user.userName(), user.idNumber(), user.phoneNumber(), QStringLiteral(">")};

    QWidget* page = view();
    ViewColor::setBackground(page, pageBackground);

    m_tableView = new TableView(page);
    m_tableView->setObjectName(QStringLiteral("personalTable"));
    m_tableView->setBackgroundColor(pageBackground);
    m_tableView->setSeparatorVisible(false);
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    auto* logout = new QPushButton(QStringLiteral("退出登录"));
    logout->setObjectName(QStringLiteral("logoutButton"));
    logout->setFixedHeight(40);
    logout->setFocusPolicy(Qt::NoFocus);
    logout->setStyleSheet(QStringLiteral("QPushButton { background-color: #2B7DDA; color: white; border: none; "
                                         "border-radius: 6px; font-size: 15px; }"
                                         "QPushButton:disabled { background-color: #2B7DDA; color: white; }"));
    connect(logout, &QPushButton::clicked, this, &PersonalViewController::outLogin);
    m_logoutButton = logout;
    m_tableView->setTableFooterView(logoutFooter(logout));

    m_versionLabel = new Label(QStringLiteral("当前版本号：%1").arg(AppConfig::instance().version()), page);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setFixedHeight(versionHeight);
    m_versionLabel->setAlignment(Qt::AlignCenter);
    m_versionLabel->setAutoFillBackground(true);
    QPalette versionPalette = m_versionLabel->palette();
    versionPalette.setColor(QPalette::Window, Qt::white);
    versionPalette.setColor(QPalette::WindowText, Qt::gray);
    m_versionLabel->setPalette(versionPalette);
    QFont font = m_versionLabel->font();
    font.setPixelSize(15);
    m_versionLabel->setFont(font);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tableView, 1);
    layout->addWidget(m_versionLabel);
}

int PersonalViewController::numberOfRows(TableView*, int)
{
    return int(m_tableArray.size());
}

TableViewCell* PersonalViewController::cellForRow(TableView*, const IndexPath& indexPath)
{
    auto* cell = new NoLoginPayCell;
    cell->setTitlestr(m_tableArray.value(indexPath.row));
    cell->setDatastr(m_dataArray.value(indexPath.row));
    // Only the way to the about page answers a tap.
    if (indexPath.row != aboutRow)
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    return cell;
}

void PersonalViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row != aboutRow)
        return;
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new AboutViewController, true);
}

void PersonalViewController::outLogin()
{
    // One tap ends the session; the page only waits to leave.
    if (m_loggedOut)
        return;
    m_loggedOut = true;
    if (m_logoutButton)
        m_logoutButton->setEnabled(false);

    // The service is not told: the session ends on this device.
    if (AppDelegate* app = AppDelegate::sharedApplicationDelegate())
        app->clearSession();
    NotificationCenter::defaultCenter().post(SessionKeys::loggedOut);
    ProgressHud::showSuccessWithStatus(loggedOutText, this);
    Scheduler::after(leaveDelayMs, this, [this] { leaveIfOnTop(); });
}

// The user may have gone on to the about page, back or to the other tab in the meantime; only a
// page still on screen leaves.
void PersonalViewController::leaveIfOnTop()
{
    popInAnswer(requestSession());
}
