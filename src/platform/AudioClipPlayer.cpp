#include "platform/AudioClipPlayer.h"

#include "platform/LocalResourceCopy.h"
#include "platform/Scheduler.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace {

struct PlayerState {
    AudioClipPlayer::Recorder recorder;
    bool recordedPlaying = false;
    QPointer<QMediaPlayer> player;
    int backendUsable = -1;  // not checked yet
    bool backendMissingLogged = false;
    // Every play and stop advances it: a start queued for an earlier one is dropped.
    quint64 play = 0;
    bool mayPlayAgain = false;  // the current play has not been started again yet
    qint64 clipStartedAt = 0;   // Scheduler::now(), so that tests can set the time
};

PlayerState& state()
{
    static PlayerState instance;
    return instance;
}

// Qt 6.4's GStreamer backend dereferences the elements it creates without checking them, so a
// machine without the base or good plugin sets would crash in QMediaPlayer's constructor. Ask
// GStreamer first; without GStreamer at all Qt finds no backend and the player is unavailable.
bool gstreamerElementsPresent()
{
    QLibrary gstreamer(QStringLiteral("gstreamer-1.0"), 0);
    if (!gstreamer.load())
        return true;
    using InitCheck = int (*)(int*, char***, void**);
    using FactoryFind = void* (*)(const char*);
    using Unref = void (*)(void*);
    const auto initCheck = reinterpret_cast<InitCheck>(gstreamer.resolve("gst_init_check"));
    const auto factoryFind = reinterpret_cast<FactoryFind>(gstreamer.resolve("gst_element_factory_find"));
    const auto unref = reinterpret_cast<Unref>(gstreamer.resolve("gst_object_unref"));
    if (!initCheck || !factoryFind || !unref || !initCheck(nullptr, nullptr, nullptr)) {
        qWarning("AudioClipPlayer: GStreamer does not start");
        return false;
    }
    static const char* const required[] = {
        "input-selector", "tee", "queue", "identity", "capsfilter", "fakesink", // core
        "uridecodebin", "audioconvert", "audioresample", "volume", "videoconvert", "videoscale", // base
        "autoaudiosink", // good
    };
    QStringList missing;
    for (const char* name : required) {
        void* factory = factoryFind(name);
        if (factory)
            unref(factory);
        else
            missing << QString::fromLatin1(name);
    }
    if (!missing.isEmpty()) {
        qWarning("AudioClipPlayer: GStreamer elements missing (%s)", qPrintable(missing.join(u' ')));
        return false;
    }
    return true;
}

// The player goes at the start of the application's clean-up, while that object is still whole, and
// only once its pipeline has settled, stopped and without a source: a decoder still in the pipeline
// when the player is deleted removes its pads into the half-destroyed player.
void releasePlayer()
{
    QPointer<QMediaPlayer>& player = state().player;
    if (!player)
        return;
    player->stop();
    player->setSource(QUrl());
    delete player.data();
}

void startClip(QMediaPlayer* player, const QUrl& source)
{
    player->stop();
    player->setSource(source);
    player->setPosition(0);
    player->play();
    state().clipStartedAt = Scheduler::now();
}

// On a busy machine the backend now and then ends a clip as it begins, silent: its end comes some
// milliseconds after the start. Such a clip is played once more, once per play.
void restartAClipThatEndedAtOnce(QMediaPlayer* player)
{
    PlayerState& s = state();
    const qint64 length = player->duration();
    if (!s.mayPlayAgain || length <= 0 || Scheduler::now() - s.clipStartedAt >= length / 2)
        return;
    s.mayPlayAgain = false;
    qWarning("AudioClipPlayer: %s ended as it began; playing it again", qPrintable(player->source().toString()));
    // Not from within the backend's own report; a play or stop meanwhile wins, even of the same clip.
    QMetaObject::invokeMethod(player, [player, play = s.play, source = player->source()] {
        if (state().play == play)
            startClip(player, source);
    }, Qt::QueuedConnection);
}

QMediaPlayer* mediaPlayer()
{
    PlayerState& s = state();
    if (s.player)
        return s.player;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (s.backendUsable < 0)
        s.backendUsable = gstreamerElementsPresent() ? 1 : 0;
    if (!s.backendUsable)
        return nullptr;
    auto* player = new QMediaPlayer(app);
    qAddPostRoutine(releasePlayer);
    auto* output = new QAudioOutput(player);
    output->setVolume(1.0f);
    player->setAudioOutput(output);
    player->setLoops(1);
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [player](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            restartAClipThatEndedAtOnce(player);
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [player](QMediaPlayer::Error error, const QString& description) {
                         if (error != QMediaPlayer::NoError)
                             qWarning("AudioClipPlayer: cannot play %s: %s",
                                      qPrintable(player->source().toString()), qPrintable(description));
                     });
    s.player = player;
    return player;
}

// The backend reads a resource clip from a copy on disk: streamed from the resource, it sometimes
// fails to decode on a busy machine. Without a usable cache folder the resource itself is the source.
QUrl sourceUrl(const QString& resource)
{
    if (!resource.startsWith(u':'))
        return QUrl::fromLocalFile(resource);
    const QString copy = LocalResourceCopy::pathFor(resource);
    if (!copy.isEmpty())
        return QUrl::fromLocalFile(copy);
    return QUrl(QStringLiteral("qrc") + resource);
}

} // namespace

bool AudioClipPlayer::play(const QString& resource)
{
    PlayerState& s = state();
    if (resource.isEmpty() || !QFile::exists(resource)) {
        qWarning("AudioClipPlayer: no clip %s", qPrintable(resource));
        return false;
    }
    ++s.play;
    if (s.recorder) {
        s.recordedPlaying = true;
        s.recorder({Event::Play, resource});
        return true;
    }

    QMediaPlayer* player = mediaPlayer();
    if (!player || !player->isAvailable()) {
        if (!s.backendMissingLogged)
            qWarning("AudioClipPlayer: no multimedia backend, voice clips stay silent");
        s.backendMissingLogged = true;
        return false;
    }
    s.mayPlayAgain = true;
    startClip(player, sourceUrl(resource));
    return player->error() == QMediaPlayer::NoError;
}

void AudioClipPlayer::stop()
{
    PlayerState& s = state();
    ++s.play;
    s.mayPlayAgain = false;
    if (s.recorder) {
        s.recordedPlaying = false;
        s.recorder({Event::Stop, QString()});
        return;
    }
    if (s.player) {
        s.player->stop();
        s.player->setSource(QUrl());
    }
}

QUrl AudioClipPlayer::source()
{
    PlayerState& s = state();
    return s.player ? s.player->source() : QUrl();
}

bool AudioClipPlayer::isPlaying()
{
    PlayerState& s = state();
    if (s.recorder)
        return s.recordedPlaying;
    return s.player && s.player->playbackState() == QMediaPlayer::PlayingState;
}

void AudioClipPlayer::setRecorder(Recorder recorder)
{
    PlayerState& s = state();
    s.recorder = std::move(recorder);
    s.recordedPlaying = false;
}
