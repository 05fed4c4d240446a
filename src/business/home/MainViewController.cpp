#include "business/home/MainViewController.h"

#include "voice/AudioPlayer.h"

namespace {

constexpr int mainClip = 0;

} // namespace

void MainViewController::viewDidLoad()
{
    setBarIsDiss(false);
    QVBasisViewController::viewDidLoad();
    setTitleText(QStringLiteral("首页"));
}

void MainViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(mainClip);
}
