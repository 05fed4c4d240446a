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
#include <algorithm>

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
    bool clipSettled = true;    // the clip last started reached its end or failed
    qint64 clipStartedAt = 0;   // Scheduler::now(), so that tests can set the time
    qint64 lengthKnownAt = 0;   // when the backend first knew the length of the clip last started; 0 before
};

// How long past its length a clip may go without an end or an error before the player gives it up.
constexpr qint64 kStallMarginMs = 5000;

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

void unloadClip(QMediaPlayer* player)
{
    player->stop();
    player->setSource(QUrl());
}

// The player goes at the start of the application's clean-up, while that object is still whole, and
// only once its pipeline has settled, stopped and without a source: a decoder still in the pipeline
// when the player is deleted removes its pads into the half-destroyed player.
void releasePlayer()
{
    QPointer<QMediaPlayer>& player = state().player;
    if (!player)
        return;
    unloadClip(player);
    delete player.data();
}

// Every start loads the clip afresh, a replay of the same clip too: a clip rewound to its start after
// its end now and then stalls in the sound server's sink, neither ending nor failing.
void startClip(QMediaPlayer* player, const QUrl& source)
{
    state().clipSettled = false;
    unloadClip(player);
    player->setSource(source);
    state().lengthKnownAt = 0;  // the clip before may have been noted while it stopped
    player->play();
    state().clipStartedAt = Scheduler::now();
}

void noteWhenTheLengthIsKnown(QMediaPlayer* player)
{
    PlayerState& s = state();
    if (!s.clipSettled && s.lengthKnownAt == 0 && player->duration() > 0)
        s.lengthKnownAt = Scheduler::now();
}

// Now and then the backend neither ends a clip nor fails it: the clip goes silent for good. Once its
// length is known and that length and a margin have passed, the player stops it, so that the guidance
// goes on with the next clip.
void giveUpIfStalled(QMediaPlayer* player, quint64 play)
{
    PlayerState& s = state();
    if (s.play != play || s.clipSettled)
        return;
    noteWhenTheLengthIsKnown(player);
    const qint64 due = s.lengthKnownAt == 0
        ? Scheduler::now() + kStallMarginMs
        : std::max(s.clipStartedAt, s.lengthKnownAt) + player->duration() + kStallMarginMs;
    if (Scheduler::now() < due) {
        Scheduler::after(int(due - Scheduler::now()), player, [player, play] { giveUpIfStalled(player, play); });
        return;
    }
    qWarning("AudioClipPlayer: cannot play %s: it neither ended nor failed in time; given up",
             qPrintable(player->source().toString()));
    ++s.play;
    s.mayPlayAgain = false;
    s.clipSettled = true;
    unloadClip(player);
}

void watchForStall(QMediaPlayer* player)
{
    Scheduler::after(int(kStallMarginMs), player, [player, play = state().play] { giveUpIfStalled(player, play); });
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
    QObject::connect(player, &QMediaPlayer::durationChanged, player, [player] { noteWhenTheLengthIsKnown(player); });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [player](QMediaPlayer::MediaStatus status) {
        noteWhenTheLengthIsKnown(player);
        if (status != QMediaPlayer::EndOfMedia)
            return;
        state().clipSettled = true;
        restartAClipThatEndedAtOnce(player);
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [player](QMediaPlayer::Error error, const QString& description) {
                         if (error == QMediaPlayer::NoError)
                             return;
                         state().clipSettled = true;
                         qWarning("AudioClipPlayer: cannot play %s: %s", qPrintable(player->source().toString()),
                                  qPrintable(description));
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
    watchForStall(player);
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
    if (s.player)
        unloadClip(s.player);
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
