// Leaves a voice clip in the middle of its playing to the application's clean-up, as a window
// closed during voice guidance does: plays the clip, lets it play for a moment, and ends as the app
// does. Prints "playing" once it got there. Without an audio output it tries a second clip too and
// ends with exit code 3.
#include "common/AppResources.h"
#include "platform/AudioClipPlayer.h"
#include "platform/ProcessEnd.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <cstdio>

namespace {

int playForAMoment(int argc, char* argv[])
{
    QApplication application(argc, argv);
    registerAppResources();
    if (!AudioClipPlayer::play(QStringLiteral(":/voice/ss_main.mp3"))) {
        AudioClipPlayer::play(QStringLiteral(":/voice/passed.mp3"));
        return 3;
    }
    const QDeadlineTimer moment(500);
    while (!moment.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(moment.remainingTime()));
    if (!AudioClipPlayer::isPlaying())
        return 4;
    std::puts("playing");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    endProcess(playForAMoment(argc, argv));
}
