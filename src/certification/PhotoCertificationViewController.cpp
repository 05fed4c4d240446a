#include "certification/PhotoCertificationViewController.h"

#include "platform/NavigationController.h"
#include "voice/AudioPlayer.h"

namespace {

constexpr int certificationClip = 8;

} // namespace

void PhotoCertificationViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    setTitleText(QStringLiteral("待遇认证"));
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
