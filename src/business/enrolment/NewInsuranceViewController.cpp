#include "business/enrolment/NewInsuranceViewController.h"

#include "platform/NavigationController.h"
#include "voice/AudioPlayer.h"

namespace {

constexpr int formClip = 6;
const QString screenTitle = QStringLiteral("新参保");

} // namespace

NewInsuranceViewController::NewInsuranceViewController(QObject* parent)
    : QVBasisViewController(parent)
{
    setObjectName(screenTitle);
}

void NewInsuranceViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    setTitleText(screenTitle);
}

void NewInsuranceViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(formClip);
}

void NewInsuranceViewController::popView()
{
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}
