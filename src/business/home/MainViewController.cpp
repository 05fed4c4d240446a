/*
 * Builds the home screen: a banner with a title and two page tabs, over a scroll area that carries
 * one of two tile pages built up front. A tab tap goes to clickButtonWith, which restyles both
 * tabs, moves the underline and hands the chosen page to showPage. A tile tap goes to
 * pushViewWithButton, which checks the network and routes by tag, sign-in and account data to
 * enrolment, payment or reporting screens. Set-up ends by posting a version lookup, and a newer
 * store version brings an update offer.
 */
#include "business/home/MainViewController.h"

#include "account/LoginViewController.h"
#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "business/home/StoreLookup.h"
#include "certification/CertificationResultsViewController.h"
#include "common/BlockAlterView.h"
#include "common/FrameView.h"
#include "common/ViewColor.h"
#include "models/TextForm.h"
#include "platform/HttpClient.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/RequestButton.h"
#include "platform/TabBarController.h"
#include "platform/UrlOpener.h"
#include "service/GetApiHelper.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"
#include "voice/AudioPlayer.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

constexpr int mainClip = 0;
constexpr int bannerHeight = 150;
constexpr int lookupTimeoutMs = 10000;

const QColor pageBackground(QRgb(0xE1EBF0));
const QColor stripBackground(QRgb(0xF0F6FA));
const QColor accent(QRgb(0x2B7DDA));
const QColor paleTab(QRgb(0xA5CDF4));

const QString screenTitle = QStringLiteral("首页");
const QString pensionTabTitle = QStringLiteral("养老保险");
const QString medicalTabTitle = QStringLiteral("医疗保险");
const QString residentsHeading = QStringLiteral("城乡居民基本养老保险");
const QString employmentHeading = QStringLiteral("灵活就业人员基本养老保险");
const QString medicalHeading = QStringLiteral("城乡居民基本医疗保险");

const QString noNetworkText = QStringLiteral("当前网络状态不佳，请检查网络设置！");
const QString notResidentsRecipientText = QStringLiteral("您不是居民待遇审报人员，不能使用此功能！");
const QString noEmploymentAccountText = QStringLiteral("您当账号没有灵活就业账户信息，请找相关单位核实！");
const QString notEmploymentRecipientText = QStringLiteral("您不是灵活就来待遇审报人员，不能使用此功能！");
const QString newInsuredTitle = QStringLiteral("重要提示");
const QString newInsuredMessage = QStringLiteral("您是新参保用户，您需要完善个人信息！");
const QString loginOfferMessage = QStringLiteral("只有登录后才能使用此功能！");
const QString cancelTitle = QStringLiteral("取消");
const QString confirmTitle = QStringLiteral("确认");
const QString goLoginTitle = QStringLiteral("去登录");
const QString updateMessage = QStringLiteral("Tolvane有新版本，是否更新？");
const QString updateLater = QStringLiteral("暂不更新");
const QString updateNow = QStringLiteral("更新");

const QString agentMark = QStringLiteral("1");
const QString recipientLevel = QStringLiteral("1");

struct TileLook {
    QString image;
    QString title;
};

// Unlisted tags, MedicalPayment among them, get the default residents-payment image and caption.
TileLook tileLook(int tag)
{
    switch (tag) {
    case MainViewController::NewInsured: return {QStringLiteral("new_pension.png"), QStringLiteral("新参保")};
    case MainViewController::ResidentsPayment: return {QStringLiteral("new_pension_1.png"), QStringLiteral("续保缴费")};
    case MainViewController::ResidentsReporting: return {QStringLiteral("new_pension_2.png"), QStringLiteral("待遇审报")};
    case MainViewController::EmploymentPayment: return {QStringLiteral("residents_pay.png"), QStringLiteral("续保缴费")};
    case MainViewController::EmploymentReporting:
        return {QStringLiteral("residents_social_auth.png"), QStringLiteral("待遇审报")};
    default: return {QStringLiteral("new_pension_1.png"), QStringLiteral("续保缴费")};
    }
}

// Adds ".png" only when missing: "mainview_line" becomes ":/images/mainview_line.png". A name that
// already ends in ".png" is used as it is.
QPixmap imageNamed(const QString& name)
{
    return QPixmap(QStringLiteral(":/images/") + (name.endsWith(QLatin1String(".png")) ? name : name + QStringLiteral(".png")));
}

QLabel* makeLabel(QWidget* parent, const QString& text, int pixelSize, const QColor& colour, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    ViewColor::setText(label, colour);
    return label;
}

QLabel* makeImageView(QWidget* parent, const QString& image, const QRect& frame)
{
    auto* view = new QLabel(parent);
    view->setScaledContents(true);
    view->setPixmap(imageNamed(image));
    view->setGeometry(frame);
    return view;
}

// A button with no look of its own over a tile or a page tab.
QPushButton* makeCover(QWidget* parent, int tag, const QString& name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty("tag", tag);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The cover takes the parent's size at this moment, so callers size the tab or tile first. A
    // later resize of the parent leaves the cover unchanged.
    button->setGeometry(0, 0, parent->width(), parent->height());
    return button;
}

// Every frame on this screen comes from the configured screen width, not from the view's own
// width.
int pageWidth()
{
    return AppConfig::instance().screenSize().width();
}

} // namespace

void MainViewController::loadView()
{
    // A FrameView, so that initView can give it the layout function for the body.
    setView(new FrameView);
}

void MainViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    // The screen's views are built only after the base set-up has run.
    initView();
}

void MainViewController::viewWillAppear(bool animated)
{
    QVBasisViewController::viewWillAppear(animated);
    if (TabBarController* tabs = tabBarController())
        tabs->setTabBarHidden(false);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void MainViewController::viewWillDisappear(bool animated)
{
    QVBasisViewController::viewWillDisappear(animated);
    // The screens pushed from here have their bar.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void MainViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(mainClip);
}

void MainViewController::initView()
{
    setTitle(screenTitle);
    auto* page = static_cast<FrameView*>(view());
    page->setBackgroundColor(Qt::white);
    const int width = pageWidth();

    auto* banner = makeImageView(page, QStringLiteral("切图_263.png"), QRect(0, 0, width, bannerHeight));
    banner->setObjectName(QStringLiteral("banner"));
    auto* title = makeLabel(banner, screenTitle, 20, Qt::white, true);
    title->setObjectName(QStringLiteral("homeTitle"));
    title->setGeometry(0, 25, width, 30);

    // Tabs sit at one fifth and three fifths of the width, each a fifth wide. For 375 points they
    // start at x 75 and 225 and are 75 wide. The underline fills y 145 to 150, the banner's bottom
    // edge.
    QWidget* pensionTab = addPageTab(banner, PensionTab, pensionTabTitle);
    pensionTab->setGeometry(width / 5, 65, width / 5, 80);
    QWidget* medicalTab = addPageTab(banner, MedicalTab, medicalTabTitle);
    medicalTab->setGeometry(3 * width / 5, 65, width / 5, 80);
    m_lineImageView = makeImageView(banner, QStringLiteral("mainview_line"), QRect(width / 5, 145, width / 5, 5));
    m_lineImageView->setObjectName(QStringLiteral("lineImageView"));

    auto* body = new QWidget(page);
    ViewColor::setBackground(body, pageBackground);
    m_tableView = new QScrollArea(body);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ViewColor::setBackground(m_tableView->viewport(), pageBackground);

    // The view ends at the tab bar, so the body fills what the banner leaves.
    const QPointer<QWidget> bodyView = body;
    const QPointer<QScrollArea> table = m_tableView;
    page->setLayoutFunction([bodyView, table](const QSize& size) {
        // The height is clamped at zero, so a view shorter than the banner gives an empty body
        // rather than a negative frame.
        bodyView->setGeometry(0, bannerHeight, size.width(), qMax(0, size.height() - bannerHeight));
        table->setGeometry(0, 0, bodyView->width(), bodyView->height());
    });

    // Both pages and the two tabs must exist before clickButtonWith runs, since it sets the tabs'
    // icons and colours and shows the pension page.
    m_medicalPage = addTableViewHeadView_1();
    m_pensionPage = addTableViewHeadView_2();
    clickButtonWith(PensionTab);

    // The version lookup starts only once the screen is complete.
    Postpath(AppConfig::instance().versionLookupUrl());
}

QWidget* MainViewController::addPageTab(QWidget* banner, int tag, const QString& title)
{
    const int width = pageWidth() / 5;
    auto* tab = new QWidget(banner);
    tab->resize(width, 80);
    const bool pension = tag == PensionTab;
    QLabel* icon = makeImageView(tab, pension ? QStringLiteral("mainview_button_ylbx_1") : QStringLiteral("mainview_button_yl_1"),
                                 QRect(width / 2 - 25, 0, 50, 50));
    QLabel* label = makeLabel(tab, title, 14, paleTab);
    label->setGeometry(0, 50, width, 20);
    (pension ? m_ylimage : m_ynimage) = icon;
    (pension ? m_ylLabel : m_ynLabel) = label;
    QPushButton* button = makeCover(tab, tag, pension ? QStringLiteral("pensionTab") : QStringLiteral("medicalTab"));
    connect(button, &QPushButton::clicked, this, [this, tag] { clickButtonWith(tag); });
    return tab;
}

// A page belongs to the screen from the start, shown or not, and goes with it.
QWidget* MainViewController::ownedPage()
{
    auto* page = new QWidget(view());
    page->hide();
    return page;
}

QWidget* MainViewController::addTableViewHeadView_1()
{
    const int width = pageWidth();
    auto* page = ownedPage();
    page->setObjectName(QStringLiteral("medicalPage"));
    ViewColor::setBackground(page, pageBackground);
    // The section is made without a parent and then placed on the page; its frame is in page
    // coordinates.
    addSection(QRect(0, 10, width, 135), medicalHeading, 170, {MedicalPayment})->setParent(page);
    // Tall enough for the whole section under its top margin.
    page->resize(width, 145);
    return page;
}

QWidget* MainViewController::addTableViewHeadView_2()
{
    const int width = pageWidth();
    auto* page = ownedPage();
    page->setObjectName(QStringLiteral("pensionPage"));
    ViewColor::setBackground(page, pageBackground);
    addSection(QRect(0, 10, width, 135), residentsHeading, 170, {NewInsured, ResidentsPayment, ResidentsReporting})
        ->setParent(page);
    addSection(QRect(0, 155, width, 135), employmentHeading, 200, {EmploymentPayment, EmploymentReporting})
        ->setParent(page);
    // 300 covers the second section, which starts at 155 and is 135 tall, leaving 10 points below
    // it.
    page->resize(width, 300);
    return page;
}

QWidget* MainViewController::addSection(const QRect& frame, const QString& heading, int headingWidth,
                                        const QList<int>& tiles)
{
    const int inner = frame.width() - 20;
    auto* section = new QWidget;
    ViewColor::setBackground(section, pageBackground);
    section->setGeometry(frame);

    // The bars and the heading form one group centred in the strip.
    auto* strip = new QWidget(section);
    ViewColor::setBackground(strip, stripBackground);
    strip->setGeometry(10, 0, inner, 35);
    // The group of two 30-point bars and the heading is centred. With inner 355 and a 170-point
    // heading, the group is 230 wide and starts at 177 - 115 = 62.
    const int groupLeft = inner / 2 - (30 + headingWidth + 30) / 2;
    auto* leftBar = new QWidget(strip);
    ViewColor::setBackground(leftBar, accent);
    // The 2-point bars at y 19 line up with the middle of the 20-point heading at y 10.
    leftBar->setGeometry(groupLeft, 19, 30, 2);
    QLabel* title = makeLabel(strip, heading, 16, accent);
    title->setGeometry(groupLeft + 30, 10, headingWidth, 20);
    auto* rightBar = new QWidget(strip);
    ViewColor::setBackground(rightBar, accent);
    rightBar->setGeometry(groupLeft + 30 + headingWidth, 19, 30, 2);

    makeImageView(section, QStringLiteral("view_imageline"), QRect(10, 35, inner, 10));

    auto* panel = new QWidget(section);
    ViewColor::setBackground(panel, Qt::white);
    panel->setGeometry(10, 45, inner, 90);
    // Each tile takes a third of the panel whatever the count. With inner 355 the tiles start at
    // 0, 118 and 236 and are 118 wide, so a two-tile section leaves the right third empty.
    for (int n = 0; n < tiles.size(); ++n)
        addViewWithFram(QRect(n * inner / 3, 0, inner / 3, 80), tiles.at(n))->setParent(panel);
    return section;
}

QWidget* MainViewController::addViewWithFram(const QRect& frame, int tag)
{
    const TileLook look = tileLook(tag);
    auto* tile = new QWidget;
    tile->setGeometry(frame);
    // A 60-point image is centred at the top, and the caption fills the height below it: 20 points
    // for an 80-point tile.
    makeImageView(tile, look.image, QRect(frame.width() / 2 - 30, 0, 60, 60));
    QLabel* title = makeLabel(tile, look.title, 14, Qt::black);
    title->setGeometry(0, 60, frame.width(), frame.height() - 60);
    QPushButton* button = makeCover(tile, tag, QStringLiteral("tile%1").arg(tag));
    button->setAccessibleName(look.title);
    connect(button, &QPushButton::clicked, this, [this, tag] { pushViewWithButton(tag); });
    RequestButton::guard(button);
    return tile;
}

void MainViewController::clickButtonWith(int tag)
{
    // Only the two tab tags switch pages; any other tag leaves the screen as it is.
    if (tag != PensionTab && tag != MedicalTab)
        return;
    const int width = pageWidth();
    m_selectedPage = tag;
    const bool pension = tag == PensionTab;
    // The chosen tab gets its "_2" icon and the other tab its "_1" icon. The chosen label turns
    // white and the other pale blue.
    m_ylimage->setPixmap(imageNamed(pension ? QStringLiteral("mainview_button_ylbx_2") : QStringLiteral("mainview_button_ylbx_1")));
    m_ynimage->setPixmap(imageNamed(pension ? QStringLiteral("mainview_button_yl_1") : QStringLiteral("mainview_button_yl_2")));
    ViewColor::setText(m_ylLabel, pension ? QColor(Qt::white) : paleTab);
    ViewColor::setText(m_ynLabel, pension ? paleTab : QColor(Qt::white));
    m_lineImageView->setGeometry((pension ? 1 : 3) * width / 5, 145, width / 5, 5);
    showPage(pension ? m_pensionPage : m_medicalPage);
}

void MainViewController::showPage(QWidget* page)
{
    // A null page, or the page already shown, is ignored, so the table never takes back its own
    // widget.
    if (!page || m_tableView->widget() == page)
        return;
    // Both pages live as long as the screen; the table only carries the chosen one.
    if (QWidget* shown = m_tableView->takeWidget()) {
        // takeWidget hands the old page back to the caller. Reparenting it to the view keeps it
        // alive for the next switch.
        shown->setParent(view());
        shown->hide();
    }
    m_tableView->setWidget(page);
    page->show();
}

void MainViewController::pushViewWithButton(int tag)
{
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    // Every tile needs the network first. A missing application delegate counts the same as no
    // network.
    if (!app || !app->netIsOk()) {
        ProgressHud::showErrorWithStatus(noNetworkText, this);
        return;
    }
    switch (tag) {
    case ResidentsReporting:
    case EmploymentReporting:
        // Only the reporting tiles need a sign-in here; without one they offer the login screen.
        // The other tiles handle sign-in in their own methods.
        if (!app->userInfo())
            goLogin();
        else if (tag == ResidentsReporting)
            residentsReporting();
        else
            employmentReporting();
        break;
    case NewInsured:
        addNewGinseng();
        break;
    case ResidentsPayment:
        residentsPayPremium();
        break;
    case EmploymentPayment:
        employmentPayPremium();
        break;
    case MedicalPayment:
        medicalPayPremium();
        break;
    default:
        break;
    }
}

void MainViewController::addNewGinseng()
{
    push(ScreenFactory::enrolmentNotice());
}

void MainViewController::residentsPayPremium()
{
    payPremium(0);
}

void MainViewController::employmentPayPremium()
{
    payPremium(1);
}

void MainViewController::medicalPayPremium()
{
    payPremium(2);
}

// insuranceType 0 is residents', 1 flexible employment and 2 medical. Signed-in users get the
// agent payment list, with the type passed as text; everyone else gets the payment screen without
// login.
void MainViewController::payPremium(int insuranceType)
{
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    if (app && app->userInfo())
        push(ScreenFactory::agentPaymentList(QString::number(insuranceType)));
    else
        push(ScreenFactory::noLoginPay(insuranceType));
}

void MainViewController::residentsReporting()
{
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    if (!app || !app->userInfo())
        return;
    // The checks run in this order. An agent ("1") goes to the agent reporting list for type "0".
    // A user without a residents' account is offered enrolment. A level other than "1" is refused.
    // Only then is the user's own certification state queried.
    if (app->userInfo()->isDbr() == agentMark) {
        push(ScreenFactory::agentReportingList(QStringLiteral("0")));
        return;
    }
    if (!app->accountInfo()) {
        addNewUser();
        return;
    }
    if (app->accountInfo()->userLevel() != recipientLevel) {
        ProgressHud::showInfoWithStatus(notResidentsRecipientText, this);
        return;
    }
    reportOwnCertification();
}

void MainViewController::employmentReporting()
{
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    if (!app || !app->userInfo())
        return;
    // An agent goes to the agent list for type "1". Anyone else needs both an employment account
    // and the recipient level.
    if (app->userInfo()->isDbr() == agentMark) {
        push(ScreenFactory::agentReportingList(QStringLiteral("1")));
        return;
    }
    if (!app->employmentAccountInfo()) {
        ProgressHud::showInfoWithStatus(noEmploymentAccountText, this);
        return;
    }
    // The level that counts is the residents' pension account's, as for tile 3.
    if (!app->accountInfo() || app->accountInfo()->userLevel() != recipientLevel) {
        ProgressHud::showInfoWithStatus(notEmploymentRecipientText, this);
        return;
    }
    reportOwnCertification();
}

void MainViewController::reportOwnCertification()
{
    // One state query at a time: taps while it runs are ignored.
    if (m_stateQuery.isWaiting())
        return;
    m_stateQuery.begin();
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    // The session taken before the request is passed with the result to pushInAnswer.
    const quint64 session = requestSession();
    GetApiHelper::getUserImageWithIdNumber(
        app->userInfo()->idNumber(), this, [this, session](const QJsonValue& answer, const std::optional<NetError>& error) {
            // The wait ends first in the answer, so a failed query still lets the next tap start a
            // new one.
            m_stateQuery.end();
            // With no answer at all, the user sees the network message and no screen is pushed.
            if (ServiceAnswer::isNoAnswer(answer, error)) {
                ProgressHud::showErrorWithStatus(NetWorkStatusMonitor::networkBadMessage, this);
                return;
            }
            // Whatever the code says, the page shows what "data" holds (a refusal reads as not certified).
            auto* results = new CertificationResultsViewController;
            results->setDataDic(answer.toObject().value(QStringLiteral("data")));
            pushInAnswer(session, results);
        });
}

void MainViewController::addNewUser()
{
    auto* alert = new BlockAlterView(newInsuredTitle, newInsuredMessage, cancelTitle, confirmTitle, this, [this](int index) {
        // Only index 1 opens the enrolment notice; any other index does nothing here.
        if (index == 1)
            push(ScreenFactory::enrolmentNotice());
    });
    alert->show();
}

void MainViewController::goLogin()
{
    auto* alert = new BlockAlterView(QString(), loginOfferMessage, cancelTitle, goLoginTitle, this, [this](int index) {
        // Only index 1 pushes the login screen.
        if (index == 1)
            push(new LoginViewController);
    });
    alert->show();
}

void MainViewController::Postpath(const QUrl& url)
{
    // An empty configured URL means no lookup at all.
    if (url.isEmpty())
        return;
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = url;
    // The body is taken raw, with a 10-second transfer timeout and the local cache bypassed.
    request.rawResponse = true;
    request.transferTimeoutMs = lookupTimeoutMs;
    request.ignoreLocalCache = true;
    // Asynchronous: start-up never waits for the store, and an answer for a home screen that is
    // gone (a sign-out replaced the shell) is dropped with it.
    if (!m_lookupClient)
        m_lookupClient = new HttpClient(this);
    m_lookupClient->send(request, this, [this](const HttpResponse& response, const std::optional<NetError>& error) {
        // A network error or an empty body gives StoreLookup no data, the same as a missing
        // answer.
        receiveData(StoreLookup::resultOf(error || response.body.isEmpty() ? std::nullopt
                                                                           : std::optional<QByteArray>(response.body)));
    });
}

void MainViewController::receiveData(const QVariantMap& result)
{
    // The offer needs a status of "1" and a store version newer than the running one; anything
    // else ends silently.
    if (result.value(QStringLiteral("status")).toString() != QLatin1String("1"))
        return;
    if (StoreLookup::isNewer(result.value(QStringLiteral("version")).toString(), AppConfig::instance().version()))
        appupdate();
}

void MainViewController::appupdate()
{
    // The app's offer, not this screen's: it shows over whatever the user has opened meanwhile.
    auto* alert = new BlockAlterView(QString(), updateMessage, updateLater, updateNow,
                                     AppDelegate::sharedApplicationDelegate(), [](int index) {
        // Only index 1 goes on to the store page.
        if (index != 1)
            return;
        const QUrl page = AppConfig::instance().storePageUrl();
        const QString scheme = page.scheme().toLower();
        // Only the store's own page, or a web page, ever leaves the app from here.
        if (scheme == QLatin1String("itms-apps") || scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            UrlOpener::openURL(page);
    });
    alert->show();
}

void MainViewController::push(ViewController* screen)
{
    NavigationController* navigation = navigationController();
    if (!navigation) {
        // Without a navigation controller the screen handed in cannot be shown, so it is deleted
        // here instead of being left without an owner.
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}
