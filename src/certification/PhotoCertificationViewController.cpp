/*
 * Runs the monthly photo certification screen. On each appearance, `viewWillAppear` builds the
 * photo view and state label once through `initView`. `loadMyView` then checks network, login,
 * account and user level in that order, and either shows a refusal text or asks the service for
 * this month's state. `showAnswer` turns the reply into a photo and a state text; when a photo is
 * wanted, it makes the photo tappable, and a tap opens the face camera and then the upload screen.
 * A serial counter drops answers that a later query has superseded.
 */
#include "certification/PhotoCertificationViewController.h"

#include "app/AppDelegate.h"
#include "certification/CertificationPhotoView.h"
#include "certification/CertificationState.h"
#include "certification/FaceCapture.h"
#include "certification/MarkCamera.h"
#include "certification/StateLabel.h"
#include "common/FrameView.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "service/GetApiHelper.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"
#include "voice/AudioPlayer.h"

#include <QJsonObject>

namespace {

constexpr int certificationClip = 8;

const QColor pageBackground(QRgb(0xE1EBF0));

const QString screenTitle = QStringLiteral("Lumaro");
const QString noNetworkText = QStringLiteral("当前网络状态不佳，此功能暂时不能使用！");
const QString loggedOutText = QStringLiteral("您当前未登录账号，请登录后再使用此功能！");
const QString newInsuredText = QStringLiteral("您当前是新参保用户，请完善信息后再使用此功能！");
const QString contributorText = QStringLiteral("您当前是续保缴费人员，此功能暂时不能使用！");
const QString notCertifiedText = QStringLiteral("你本月还未认证，点击头像进行认证吧！");
const QString contributorLevel = QStringLiteral("0");

void showTabBar(ViewController* screen, bool shown)
{
    if (TabBarController* tabs = screen->tabBarController())
        tabs->setTabBarHidden(!shown);
}

} // namespace

void PhotoCertificationViewController::loadView()
{
    setView(new FrameView);
}

void PhotoCertificationViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
}

void PhotoCertificationViewController::viewWillAppear(bool animated)
{
    QVBasisViewController::viewWillAppear(animated);
    // `GETimage` hides the tab bar before the camera opens; showing it on every appearance brings
    // it back when the user returns.
    showTabBar(this, true);
    // `initView` ends in `loadMyView` itself, so each appearance queries once.
    if (!m_imageview)
        initView();
    else
        loadMyView();
}

void PhotoCertificationViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(certificationClip);
}

void PhotoCertificationViewController::popView()
{
    if (NavigationController* navigation = navigationController())
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}

void PhotoCertificationViewController::initView()
{
    setTitle(screenTitle);
    // Safe to cast only because `loadView` installed a `FrameView` as this screen's view.
    auto* page = static_cast<FrameView*>(view());
    page->setBackgroundColor(pageBackground);

    m_imageview = new CertificationPhotoView(page);
    // Connected once here: the photo answers taps only after a state has made it tappable.
    connect(m_imageview, &CertificationPhotoView::tapped, this, &PhotoCertificationViewController::GETimage);
    m_stateLabel = makeStateLabel(page);

    const QPointer<CertificationPhotoView> photo = m_imageview;
    const QPointer<Label> label = m_stateLabel;
    // The frames count from the top of the screen, 64 points above this view.
    page->setLayoutFunction([photo, label](const QSize& size) {
        // For a 375 by 603 view, the photo sits at (20, 20), 335 wide and 603 + 64 - 200 = 467
        // high. Its `bottom()` is 486, so the label starts at 486 + 1 + 5 = 492.
        photo->setGeometry(20, 20, size.width() - 40, size.height() + 64 - 200);
        label->setGeometry(20, photo->geometry().bottom() + 1 + 5, size.width() - 40, 50);
    });
    loadMyView();
}

void PhotoCertificationViewController::loadMyView()
{
    // Whatever a query still running would say is older than what follows.
    ++m_querySerial;
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    if (!app || !app->netIsOk()) {
        refuse(noNetworkText);
        return;
    }
    if (!app->userInfo() || app->userInfo()->idNumber().isEmpty()) {
        refuse(loggedOutText);
        return;
    }
    if (!app->accountInfo()) {
        refuse(newInsuredText);
        return;
    }
    if (app->accountInfo()->userLevel() == contributorLevel) {
        refuse(contributorText);
        return;
    }
    const quint64 serial = m_querySerial;
    GetApiHelper::getUserImageWithIdNumber(
        app->userInfo()->idNumber(), this,
        [this, serial](const QJsonValue& answer, const std::optional<NetError>& error) {
            // Every later `loadMyView`, even one that ends in a refusal, bumps the serial, so a
            // stale answer cannot overwrite a newer state.
            if (serial == m_querySerial)
                showAnswer(answer, error);
        });
}

void PhotoCertificationViewController::refuse(const QString& text)
{
    m_imageview->showPlaceholder();
    showStateText(text);
}

void PhotoCertificationViewController::showAnswer(const QJsonValue& answer, const std::optional<NetError>& error)
{
    // Without an answer the state is unknown: the user may well be certified already.
    if (ServiceAnswer::isNoAnswer(answer, error)) {
        refuse(NetWorkStatusMonitor::networkBadMessage);
        return;
    }
    const std::optional<QJsonValue> data = ServiceAnswer::acceptedData(answer, error);
    // A reply that is not accepted yields no data and so an empty status, which is handled like a
    // month without a photo.
    const QString status = data ? CertificationState::status(*data) : QString();
    // No photo this month or a refusal: the user is asked for a photo.
    if (status.isEmpty()) {
        m_imageview->showPlaceholder();
        showStateText(notCertifiedText);
        offerCamera();
        return;
    }
    // `*data` is read only on this path, since a non-empty status can only come from present data.
    m_imageview->loadRemote(CertificationState::imageUrl(*data));
    showStateText(CertificationState::resultText(status));
    // A refused photo is shown with its result text and is also made tappable, so the user can
    // retake it.
    if (CertificationState::isRefused(status))
        offerCamera();
}

void PhotoCertificationViewController::showStateText(const QString& text)
{
    // Kept alongside the label so `stateStr()` reports the text last shown.
    m_stateStr = text;
    m_stateLabel->setText(text);
}

void PhotoCertificationViewController::offerCamera()
{
    m_imageview->setTappable(true);
}

void PhotoCertificationViewController::GETimage()
{
    showTabBar(this, false);
    // The returned camera is held through a guarded pointer. The block pushes the upload screen
    // onto this screen's navigation controller, and `FaceCapture` skips it if this screen is gone.
    m_markCamera = FaceCapture::present(this, [this](const QImage& photo) { FaceCapture::pushOwnUpload(this, photo); });
}
