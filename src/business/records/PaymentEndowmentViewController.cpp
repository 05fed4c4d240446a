/*
 * Shows pension payment or grant records for two insurance kinds on two tabs, above one shared
 * RecordsListView. getData starts one load per tab; the flexible tab loads only when the app has
 * an employment account. Each answer becomes a RecordsPage stored in m_pages under its tab, and
 * showChosenTab puts the chosen tab's page into the list. Clicking a tab recolours the titles,
 * moves the underline and shows the stored page, so switching tabs never reloads. getType must be
 * set before viewDidLoad.
 */
#include "business/records/PaymentEndowmentViewController.h"

#include "app/AppDelegate.h"
#include "business/records/RecordsAnswer.h"
#include "business/records/RecordsListView.h"
#include "common/FrameView.h"
#include "common/ViewColor.h"
#include "service/GetApiHelper.h"
#include "voice/AudioPlayer.h"

#include <QPushButton>

namespace {

constexpr int paymentClip = 9;
constexpr int grantClip = 10;
constexpr int stripHeight = 45;
constexpr int tabHeight = 44;

// The payment screen type and the residents' insurance code are both "0". The first is compared
// with m_getType; the second is sent as the request's insurance type.
const QString paymentType = QStringLiteral("0");
const QString residentsInsurance = QStringLiteral("0");
const QString flexibleInsurance = QStringLiteral("1");

const QColor pageBackground(QRgb(0xE1EBF0));
const QColor chosenColor(QRgb(0x2B7DDA));
const QColor otherColor(QRgb(0x808A87));
const QColor rowBackground(QRgb(0xf5f5f5));

QWidget* filledView(const QColor& color, QWidget* parent)
{
    auto* view = new QWidget(parent);
    ViewColor::setBackground(view, color);
    return view;
}

QPushButton* tabButton(const QString& title, int tag, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QStringLiteral("tab%1").arg(tag));
    // The tag property carries the Tab value so the click hookup below can read it back.
    button->setProperty("tag", tag);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    return button;
}

void setTitleColor(QAbstractButton* button, const QColor& color)
{
    if (!button)
        return;
    // Each call replaces the button's whole style sheet, so the colour passed last wins.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; font-size: 14px; }")
                              .arg(color.name()));
}

} // namespace

void PaymentEndowmentViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
    getData();
}

void PaymentEndowmentViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(isPayment() ? paymentClip : grantClip);
}

bool PaymentEndowmentViewController::isPayment() const
{
    return m_getType == paymentType;
}

QString PaymentEndowmentViewController::emptyText() const
{
    return isPayment() ? QStringLiteral("您此账号此类保险还未进行过缴费！") : QStringLiteral("您此账号此类保险还未有待遇发放记录！");
}

void PaymentEndowmentViewController::initView()
{
    setTitleText(isPayment() ? QStringLiteral("养老保险缴费记录") : QStringLiteral("养老保险发放记录"));

    // The view lies below the bars, so the body fills it.
    FrameView* body = FrameView::filling(view());
    body->setBackgroundColor(pageBackground);
    QWidget* strip = filledView(pageBackground, body);
    strip->setObjectName(QStringLiteral("tabStrip"));
    auto* residents = tabButton(QStringLiteral("城乡居民"), ResidentsTab, strip);
    auto* flexible = tabButton(QStringLiteral("灵活就业"), FlexibleTab, strip);
    // A half-transparent grey, used for the line between the tabs and the rule under the strip.
    QWidget* divider = filledView(QColor(0x80, 0x8A, 0x87, 128), strip);
    QWidget* stripRule = filledView(QColor(0x80, 0x8A, 0x87, 128), strip);
    QWidget* underline = filledView(chosenColor, strip);
    underline->setObjectName(QStringLiteral("tabLine"));
    m_but1 = residents;
    m_but2 = flexible;
    m_line = underline;
    for (QPushButton* button : {residents, flexible}) {
        const int tag = button->property("tag").toInt();
        // The tag is captured by value, so each button reports its own tab.
        connect(button, &QAbstractButton::clicked, this, [this, tag] { clickWithButton(tag); });
    }
    // Both titles are greyed first, then the residents' title is marked, matching m_chosenTab's
    // starting value.
    changeColor();
    setTitleColor(m_but1, chosenColor);

    auto* list = new RecordsListView({rowBackground, false}, body);
    m_listView = list;

    // Everything laid out here lives in the body, which owns this function.
    body->setLayoutFunction([=, this](const QSize& size) {
        const int w = size.width();
        strip->setGeometry(0, 0, w, stripHeight);
        residents->setGeometry(0, 0, w / 2, tabHeight);
        flexible->setGeometry(w / 2, 0, w - w / 2, tabHeight);
        divider->setGeometry(w / 2, 10, 1, 24);
        stripRule->setGeometry(0, tabHeight, w, 1);
        underline->setGeometry(m_chosenTab == ResidentsTab ? 0 : w / 2, tabHeight, w / 2, 1);
        underline->raise();
        list->setGeometry(0, stripHeight, w, std::max(0, size.height() - stripHeight));
    });

    // The residents' waiting page reserves two header lines for payment totals and none for
    // grants. The flexible tab starts bare, and without an employment account no request ever
    // replaces its page, so it shows its empty text.
    m_pages.insert(ResidentsTab, RecordsPage::waiting(isPayment() ? 2 : 0, emptyText()));
    m_pages.insert(FlexibleTab, RecordsPage::waiting(0, emptyText()));
    showChosenTab();
}

void PaymentEndowmentViewController::getData()
{
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    const bool hasFlexibleAccount = app && app->employmentAccountInfo();
    // The count must equal the loads started below, or the progress display would end early or
    // wait for an answer that never comes.
    m_progress.begin(hasFlexibleAccount ? 2 : 1);
    load(ResidentsTab, residentsInsurance);
    if (hasFlexibleAccount)
        load(FlexibleTab, flexibleInsurance);
}

void PaymentEndowmentViewController::load(Tab tab, const QString& insuranceType)
{
    auto completion = [this, tab](const QJsonValue& answer, const std::optional<NetError>& error) {
        answered(tab, RecordsAnswer::read(answer, error));
    };
    if (isPayment())
        GetApiHelper::getPayPensionListWithInsuranceType(insuranceType, this, completion);
    else
        GetApiHelper::getGrantListWithInsuranceType(insuranceType, this, completion);
}

void PaymentEndowmentViewController::answered(Tab tab, const RecordsAnswer& answer)
{
    // Every answer counts toward the progress, whichever tab it belongs to.
    m_progress.finish(answer);
    if (!answer.isAccepted())
        m_pages.insert(tab, RecordsPage::failed(answer.failureText()));
    else if (isPayment())
        m_pages.insert(tab, RecordsPage::payments(answer.data(), emptyText()));
    else
        m_pages.insert(tab, RecordsPage::grants(answer.data(), emptyText()));
    // An answer for the other tab waits there until that tab is chosen.
    if (tab == m_chosenTab)
        showChosenTab();
}

void PaymentEndowmentViewController::clickWithButton(int tag)
{
    // Any other tag is ignored.
    if (tag != ResidentsTab && tag != FlexibleTab)
        return;
    changeColor();
    // This is read before m_chosenTab changes, so clicking the tab already chosen keeps the scroll
    // position.
    const bool switched = tag != m_chosenTab;
    m_chosenTab = tag;
    setTitleColor(tag == ResidentsTab ? m_but1 : m_but2, chosenColor);
    // The underline is also moved here, not only in the layout function, so it follows the click
    // at once. Half of the strip's width matches the layout's w / 2.
    if (m_line && m_line->parentWidget()) {
        const int half = m_line->parentWidget()->width() / 2;
        m_line->move(tag == ResidentsTab ? 0 : half, m_line->y());
    }
    showChosenTab();
    if (switched && m_listView)
        m_listView->scrollToTop();
}

void PaymentEndowmentViewController::changeColor()
{
    setTitleColor(m_but1, otherColor);
    setTitleColor(m_but2, otherColor);
}

void PaymentEndowmentViewController::showChosenTab()
{
    // initView stores a page for both tabs, so the lookup finds one.
    if (m_listView)
        m_listView->showPage(m_pages.value(m_chosenTab));
}
