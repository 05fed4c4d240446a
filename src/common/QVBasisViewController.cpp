/*
 * Holds the behaviour every screen shares. On load, the screen adds a back button when m_barIsDiss
 * is set. Each time it appears, it reapplies tab-bar hiding, runs the subclass's setAudioType and
 * starts the shared AudioPlayer. The answer-navigation methods compare the session number that
 * requestSession gave when a request started with the current one. They push or pop only while
 * mayNavigateInAnswer still agrees.
 */
#include "common/QVBasisViewController.h"

#include "app/AppDelegate.h"
#include "platform/ImageButton.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/TabBarController.h"
#include "voice/AudioPlayer.h"

#include <QResizeEvent>

namespace {

// Sizes in pixels; setTitleText always leaves the title view at 220 x 44.
constexpr int titleWidth = 220;
constexpr int titleHeight = 44;
constexpr int backButtonSize = 20;

// The title view keeps its label filling it when the bar narrows it.
class TitleView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Stretches each direct child to the whole view on every resize, so the title label keeps
    // filling it.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Direct children only, so a child's own children keep their geometry.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};

} // namespace

// m_barIsDiss must already be set here: the back button is made only in this call.
void QVBasisViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    if (m_barIsDiss) {
        auto* back = new ImageButton;
        back->setObjectName(QStringLiteral("backButton"));
        back->setImage(QPixmap(QStringLiteral(":/images/report_nev_btn_back.png")));
        back->resize(backButtonSize, backButtonSize);
        // popView is virtual, so a subclass's override decides what the back button does.
        connect(back, &ImageButton::clicked, this, &QVBasisViewController::popView);
        navigationItem()->setLeftItem(back);
    }
    applyTabBarHidden();
}

// setAudioType runs before play, so whatever it sets on the player is in place when playback
// starts.
void QVBasisViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The bar follows the screen on top, also when it comes back after a pop or a tab switch.
    applyTabBarHidden();
    setAudioType();
    AudioPlayer::shareManager()->play();
}

// Does nothing outside a tab bar controller; with m_barIsDiss false it shows the bar again.
void QVBasisViewController::applyTabBarHidden()
{
    if (TabBarController* tabs = tabBarController())
        tabs->setTabBarHidden(m_barIsDiss);
}

// Each call builds a new title view and label and replaces the navigation item's title view.
void QVBasisViewController::setTitleText(const QString& text)
{
    auto* titleView = new TitleView;
    titleView->setObjectName(QStringLiteral("titleView"));
    titleView->resize(isViewLoaded() ? view()->width() : titleWidth, titleHeight);

    auto* label = new Label(titleView);
    label->setLineBreakMode(Label::Clipping);
    label->setObjectName(QStringLiteral("titleLabel"));
    // Code can find the label by this tag or by its object name "titleLabel".
    label->setProperty("tag", titleLabelTag);
    label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);

    titleView->resize(titleWidth, titleHeight);
    label->setGeometry(0, 0, titleWidth, titleHeight);
    label->setText(text);
    navigationItem()->setTitleView(titleView);
}

// Animated pop; a no-op when the screen is not in a navigation controller.
void QVBasisViewController::popView()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// Returns 0 without a delegate. A request started under generation 3 fails the check once the
// delegate has moved to 4.
quint64 QVBasisViewController::requestSession()
{
    const AppDelegate* holder = AppDelegate::sharedApplicationDelegate();
    return holder ? holder->sessionGeneration() : 0;
}

// All three must hold: the same session, the screen in a window and roadShows.
bool QVBasisViewController::mayNavigateInAnswer(quint64 session) const
{
    return session == requestSession() && isInWindow() && roadShows();
}

// Without a delegate, only the window check decides.
bool QVBasisViewController::mayStartRequests() const
{
    const AppDelegate* holder = AppDelegate::sharedApplicationDelegate();
    return isInWindow() && !(holder && holder->isChangingSession());
}

// Takes ownership of next. When the push is refused, next is deleted here, so the caller must not
// touch it after the call.
void QVBasisViewController::pushInAnswer(quint64 session, ViewController* next)
{
    NavigationController* navigation = navigationController();
    if (!navigation || !mayNavigateInAnswer(session)) {
        delete next;
        return;
    }
    next->setOpenedInAnswer(true);
    navigation->pushViewController(next, true);
}

void QVBasisViewController::popInAnswer(quint64 session)
{
    returnInAnswer(session, false);
}

void QVBasisViewController::popToRootInAnswer(quint64 session)
{
    returnInAnswer(session, true);
}

// With the stack [A, B, C] and this screen C at index 2, a pop reveals B, and C's HUDs are handed
// to B. At index 0, or when this screen is absent from the stack (-1), only toRoot goes on.
void QVBasisViewController::returnInAnswer(quint64 session, bool toRoot)
{
    NavigationController* navigation = navigationController();
    if (!navigation || !mayNavigateInAnswer(session))
        return;
    const QList<ViewController*> stack = navigation->viewControllers();
    const qsizetype index = stack.indexOf(this);
    if (index <= 0 && !toRoot)
        return;
    ViewController* revealed = toRoot ? stack.constFirst() : stack.at(index - 1);
    // The revealed screen is already on top, so there is nothing to pop.
    if (revealed == navigation->topViewController())
        return;
    // The road goes back, not the user: what its screens show goes on over the screen it returns to.
    for (qsizetype above = stack.indexOf(revealed) + 1; above < stack.size(); ++above)
        ProgressHud::handOver(stack.at(above), revealed);
    navigation->popToViewController(revealed, true);
}
