/*
 * Shows the enrolment notice: two NoticeCardViews and a picture stacked in a scroll area, over a
 * bottom bar with a consent toggle and the go button. initView builds everything once;
 * layoutNotice recomputes every geometry from the view's size, first from initView and then on
 * each resize the event filter sees. The consent state lives in m_tag, which the consent button
 * toggles and goAddNewUser reads before it pushes the new enrolment screen.
 */
#include "business/enrolment/InsuranceToldViewController.h"

#include "business/enrolment/EnrolmentStyle.h"
#include "business/enrolment/NewInsuranceViewController.h"
#include "business/enrolment/NoticeCardView.h"
#include "common/ViewColor.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "voice/AudioPlayer.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The clip number setAudioType hands to the shared audio player for this screen.
constexpr int noticeClip = 26;
constexpr int bottomBarHeight = 110;
constexpr int cardGap = 10;
// At the furthest scroll position the end of the picture stays out of view.
constexpr int pictureHiddenTail = 39;
// Picture height per point of width: at 375 wide the picture is 211 high.
constexpr qreal pictureAspect = 913.0 / 1620.0;

const QString screenTitle = QStringLiteral("参保须知");
const QString consentText = QStringLiteral("我已阅读参保须知，并同意此条款");
const QString goTitle = QStringLiteral("我要参保");
const QString notAcceptedText = QStringLiteral("请阅读参保须知，并同意参保条款！");
const QString uncheckedImage = QStringLiteral("insurance_isok_icon_1.png");
const QString checkedImage = QStringLiteral("insurance_isok_icon_2.png");

// m_tag only ever holds these two values, starting at notAccepted.
constexpr qint64 notAccepted = 1;
constexpr qint64 accepted = 2;

} // namespace

const QString InsuranceToldViewController::conditionsText = QStringLiteral(
    "凡年满16周岁(不包含在校学生)，非国家机关和事业单位工作人员及不属于职工基本养老保险制度覆盖范围的城乡居民，"
    "可以在户籍地参加城乡居民基本养老保险。");

const QString InsuranceToldViewController::gradesText = QStringLiteral(
    "目前城乡居民基本养老保险缴费标准分为每年：\n"
    "·100元 ·200元 ·300元 ·400元 ·500元 \n"
    "·600元 ·700元 ·800元 ·900元 ·1000元 \n"
    "·1500元 ·2000元\n"
    "12个档次。");

InsuranceToldViewController::InsuranceToldViewController(QObject* parent)
    : QVBasisViewController(parent)
{
    setObjectName(screenTitle);
}

void InsuranceToldViewController::viewDidLoad()
{
    // Set before the base viewDidLoad, so that it runs with the flag already in place.
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void InsuranceToldViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(noticeClip);
}

void InsuranceToldViewController::initView()
{
    using namespace EnrolmentStyle;
    setTitleText(screenTitle);
    QWidget* screen = view();
    ViewColor::setBackground(screen, pageBackground);

    m_scrollView = new QScrollArea(screen);
    m_scrollView->setObjectName(QStringLiteral("noticeScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // Only a horizontal bar may appear; with widgetResizable off, the content keeps exactly the
    // size layoutNotice gives it.
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollView->setWidgetResizable(false);
    // No parent here: setWidget makes the scroll area its owner.
    m_content = new QWidget;
    ViewColor::setBackground(m_content, pageBackground);
    m_scrollView->setWidget(m_content);

    m_conditionsCard = addViewWithOrigin(QStringLiteral("oldpeople_icon_1.png"), QStringLiteral("参保条件"),
                                         conditionsText, false);
    m_gradesCard = addViewWithOrigin(QStringLiteral("employment_icon_1.png"), QStringLiteral("参保档次"),
                                     gradesText, true);
    m_picture = new QLabel(m_content);
    m_picture->setPixmap(QPixmap(imagePath(QStringLiteral("insuranceTold_image_3.png"))));
    m_picture->setScaledContents(true);

    m_bottomBar = new QWidget(screen);
    auto* rule = new QWidget(m_bottomBar);
    rule->setObjectName(QStringLiteral("rule"));
    ViewColor::setBackground(rule, accent);

    m_consentButton = new QPushButton(m_bottomBar);
    m_consentButton->setObjectName(QStringLiteral("consentButton"));
    m_consentButton->setFlat(true);
    m_consentButton->setFocusPolicy(Qt::NoFocus);
    m_consentButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_iconImageView = new QLabel(m_consentButton);
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setScaledContents(true);
    m_iconImageView->setPixmap(QPixmap(imagePath(uncheckedImage)));
    // The icon and label let presses through, so the whole consent strip acts as one button.
    m_iconImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_consentLabel = new QLabel(consentText, m_consentButton);
    m_consentLabel->setFont(systemFont(14));
    m_consentLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_consentButton, &QPushButton::clicked, this, &InsuranceToldViewController::isAgreeTerms);

    m_goButton = new QPushButton(goTitle, m_bottomBar);
    m_goButton->setObjectName(QStringLiteral("goAddNewUserButton"));
    m_goButton->setStyleSheet(QStringLiteral("QPushButton { background: #2B7DDA; color: white; border: none; }"
                                             "QPushButton:pressed { background: #1F5FA8; }"));
    connect(m_goButton, &QPushButton::clicked, this, &InsuranceToldViewController::goAddNewUser);

    // The screen opens unaccepted; the consent strip must be tapped once before the go button
    // moves on.
    m_tag = notAccepted;
    // The filter catches the view's resizes so the layout follows the view; the first layout is
    // done right after, by hand.
    screen->installEventFilter(this);
    layoutNotice();
}

NoticeCardView* InsuranceToldViewController::addViewWithOrigin(const QString& titleImageName, const QString& title,
                                                               const QString& text, bool isDyeing)
{
    // Cards are children of the scroll content, and the title doubles as the object name.
    auto* card = new NoticeCardView(titleImageName, title, text, isDyeing, m_content);
    card->setObjectName(title);
    return card;
}

bool InsuranceToldViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize)
        layoutNotice();
    // Every event, resizes included, still goes on to the base class's filter.
    return QVBasisViewController::eventFilter(watched, event);
}

// Everything follows the view's width: the cards take the height their texts need there.
void InsuranceToldViewController::layoutNotice()
{
    QWidget* screen = view();
    const int w = screen->width();
    const int h = screen->height();
    // A view shorter than the 110-point bar leaves a scroll area of height 0 rather than a
    // negative one.
    const int scrollHeight = std::max(0, h - bottomBarHeight);
    m_scrollView->setGeometry(0, 0, w, scrollHeight);

    m_conditionsCard->layoutForWidth(w);
    m_conditionsCard->move(0, cardGap);
    m_gradesCard->layoutForWidth(w);
    // bottom() + 1 is the card's lower edge, so each card sits 10 points under the one before.
    m_gradesCard->move(0, m_conditionsCard->geometry().bottom() + 1 + cardGap);
    const int pictureTop = m_gradesCard->geometry().bottom() + 1 + cardGap;
    m_picture->setGeometry(0, pictureTop, w, qRound(w * pictureAspect));
    // The content stops 39 points short of the picture's end, so the picture's tail is clipped and
    // never scrolled into view: a picture from y 500 to 711 gives content height 672.
    m_content->resize(w, m_picture->geometry().bottom() + 1 - pictureHiddenTail);

    m_bottomBar->setGeometry(0, scrollHeight, w, bottomBarHeight);
    // The rule is found by its object name, since only initView holds a pointer to it.
    if (auto* rule = m_bottomBar->findChild<QWidget*>(QStringLiteral("rule")))
        rule->setGeometry(0, 0, w, 1);
    // Below the 1-point rule with a 10-point gap; the icon at 10,10 and the label from x 30 sit
    // inside this strip.
    m_consentButton->setGeometry(0, 1 + 10, w, 35);
    m_iconImageView->setGeometry(10, 10, 15, 15);
    const int labelX = m_iconImageView->geometry().right() + 1 + 5;
    // The label runs from x 30 to 5 points before the right edge.
    m_consentLabel->setGeometry(labelX, 10, w - (m_iconImageView->geometry().right() + 1) - 10, 15);
    // y is 11 + 35 + 10 = 56, so the 40-point button ends at 96, inside the 110-point bar.
    m_goButton->setGeometry(10, m_consentButton->geometry().bottom() + 1 + 10, w - 20, 40);
}

void InsuranceToldViewController::isAgreeTerms()
{
    // Each tap flips between the two states, and the icon image follows.
    m_tag = m_tag == notAccepted ? accepted : notAccepted;
    if (m_iconImageView)
        m_iconImageView->setPixmap(QPixmap(EnrolmentStyle::imagePath(m_tag == accepted ? checkedImage : uncheckedImage)));
}

void InsuranceToldViewController::goAddNewUser()
{
    // Without consent only the notice appears and nothing is pushed.
    if (m_tag == notAccepted) {
        ProgressHud::showInfoWithStatus(notAcceptedText, this);
        return;
    }
    // Outside a navigation controller the tap does nothing, even with consent given.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new NewInsuranceViewController, true);
}
