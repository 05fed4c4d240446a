/*
 * Builds a photo view and a state label from a state answer handed in beforehand, and lays them
 * out on every resize. With no state, the placeholder shows and the photo becomes tappable. With
 * the refused state, the stored photo shows and stays tappable. Any other state leaves the photo
 * untappable. A tap opens the face camera, and the photo taken is passed to
 * FaceCapture::pushOwnUpload.
 */
#include "certification/CertificationResultsViewController.h"

#include "certification/CertificationPhotoView.h"
#include "certification/CertificationState.h"
#include "certification/FaceCapture.h"
#include "certification/MarkCamera.h"
#include "certification/StateLabel.h"
#include "common/FrameView.h"
#include "voice/AudioPlayer.h"

namespace {

constexpr int certificationClip = 8;

const QString screenTitle = QStringLiteral("审报结果");
const QString notCertifiedText = QStringLiteral("亲爱的用户，你本月还未进行审报认证，点击头像去认证吧！");

} // namespace

void CertificationResultsViewController::loadView()
{
    setView(new FrameView);
}

void CertificationResultsViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void CertificationResultsViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(certificationClip);
}

void CertificationResultsViewController::initView()
{
    setTitle(screenTitle);
    auto* page = static_cast<FrameView*>(view());
    page->setBackgroundColor(Qt::white);

    m_userimage = new CertificationPhotoView(page);
    connect(m_userimage, &CertificationPhotoView::tapped, this, &CertificationResultsViewController::userimage);
    m_label = makeStateLabel(page);

    const QPointer<CertificationPhotoView> photo = m_userimage;
    const QPointer<Label> label = m_label;
    // The frames count from the top of the screen, 64 points above this view.
    page->setLayoutFunction([photo, label](const QSize& size) {
        // For a height of 600, the photo is 600 + 64 - 154 = 510 tall and its last row is 529. The
        // label then runs from 540 to 599, ending at the view's bottom edge.
        photo->setGeometry(20, 20, size.width() - 40, size.height() + 64 - 154);
        label->setGeometry(20, photo->geometry().bottom() + 1 + 10, size.width() - 40, 60);
    });
    showState();
}

void CertificationResultsViewController::showState()
{
    const QString status = CertificationState::status(m_dataDic);
    if (status.isEmpty()) {
        // Cancels any load in progress before showing the app's own picture.
        m_userimage->showPlaceholder();
        m_userimage->setTappable(true);
        m_label->setText(notCertifiedText);
        return;
    }
    const QString address = CertificationState::imageUrl(m_dataDic);
    // Only a null address skips the load; loadRemote itself drops addresses whose scheme it does
    // not allow.
    if (!address.isNull())
        m_userimage->loadRemote(address);
    m_label->setText(CertificationState::resultText(status));
    if (CertificationState::isRefused(status))
        m_userimage->setTappable(true);
}

void CertificationResultsViewController::userimage()
{
    m_markCamera = FaceCapture::present(this, [this](const QImage& photo) { FaceCapture::pushOwnUpload(this, photo); });
}
