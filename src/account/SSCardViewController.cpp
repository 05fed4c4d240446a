#include "account/SSCardViewController.h"

#include "voice/AudioPlayer.h"

namespace {

constexpr int silentClip = 18;

} // namespace

void SSCardViewController::viewDidLoad()
{
    setBarIsDiss(false);
    QVBasisViewController::viewDidLoad();
    setTitleText(QStringLiteral("社保卡"));
}

void SSCardViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(silentClip);
}
