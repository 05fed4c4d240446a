// Leaves a voice clip in the middle of its decoding to the application's clean-up, as a window
// closed during voice guidance does: plays the clip, waits until the decoder has opened its streams,
// and ends as the app does. Prints "decoding" once it got there; exit code 3 without a usable backend.
#include "common/AppResources.h"
#include "platform/AudioClipPlayer.h"
#include "platform/ProcessEnd.h"
#include "platform/StorageLocation.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int playUntilDecoding(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The clip's copy on disk goes into a folder of this run's own.
    const QTemporaryDir folder;
    StorageLocation::setRoot(folder.path());
    registerAppResources();
    if (!AudioClipPlayer::play(QStringLiteral(":/voice/ss_main.mp3")))
        return 3;
    const auto* player = application.findChild<QMediaPlayer*>();
    if (!player)
        return 3;
    const QDeadlineTimer deadline(60000);
    while (player->mediaStatus() != QMediaPlayer::LoadedMedia && player->mediaStatus() != QMediaPlayer::BufferedMedia
           && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (deadline.hasExpired())
        return 4;
    std::puts("decoding");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    endProcess(playUntilDecoding(argc, argv));
}
