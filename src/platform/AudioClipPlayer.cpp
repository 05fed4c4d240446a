/*
 * Keeps one process-wide state for clip playback: play() either reports to an installed recorder
 * or decodes the file and puts a new ClipOutput on the default output in place of the old one.
 * stop() and isPlaying() take the same split, so while a recorder is set the speakers stay
 * untouched and playing means only what the recorder last saw. The live output is dropped at
 * application clean-up by a post routine added on the first real playback.
 */
#include "platform/AudioClipPlayer.h"

#include "platform/ClipOutput.h"
#include "platform/Mp3Decoder.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <memory>

namespace {

struct PlayerState {
    AudioClipPlayer::Recorder recorder;
    bool recordedPlaying = false;
    std::unique_ptr<ClipOutput> output;
    bool releaseRegistered = false;
    bool noOutputLogged = false;
};

PlayerState& state()
{
    static PlayerState instance;
    return instance;
}

// The output has a thread of its own in the sound-server client: it goes at the start of the
// application's clean-up, while the application object is still whole.
void releaseOutput()
{
    state().output.reset();
}

QByteArray readClip(const QString& resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool AudioClipPlayer::play(const QString& resource)
{
    PlayerState& s = state();
    // A missing clip returns before the reset below, so whatever already plays goes on.
    if (resource.isEmpty() || !QFile::exists(resource)) {
        qWarning("AudioClipPlayer: no clip %s", qPrintable(resource));
        return false;
    }
    if (s.recorder) {
        s.recordedPlaying = true;
        s.recorder({Event::Play, resource});
        return true;
    }

    // The old clip is silenced first, so a clip that then fails to decode or finds no device
    // leaves silence.
    s.output.reset();
    if (!QCoreApplication::instance())
        return false;
    const Mp3Decoder::Clip clip = Mp3Decoder::decode(readClip(resource));
    if (!clip.isValid()) {
        qWarning("AudioClipPlayer: cannot play %s: it does not decode (%s)", qPrintable(resource),
                 qPrintable(clip.error));
        return false;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        // Logged once per process; later calls without a device fail quietly.
        if (!s.noOutputLogged)
            qWarning("AudioClipPlayer: no audio output (no sound server or no output device); voice clips stay silent");
        s.noOutputLogged = true;
        return false;
    }
    if (!s.releaseRegistered)
        qAddPostRoutine(releaseOutput);
    s.releaseRegistered = true;
    s.output = std::make_unique<ClipOutput>(device, clip, resource);
    return s.output->start();
}

void AudioClipPlayer::stop()
{
    PlayerState& s = state();
    if (s.recorder) {
        s.recordedPlaying = false;
        s.recorder({Event::Stop, QString()});
        return;
    }
    s.output.reset();
}

bool AudioClipPlayer::isPlaying()
{
    PlayerState& s = state();
    if (s.recorder)
        return s.recordedPlaying;
    return s.output && s.output->isPlaying();
}

void AudioClipPlayer::setRecorder(Recorder recorder)
{
    PlayerState& s = state();
    s.recorder = std::move(recorder);
    s.recordedPlaying = false;
}
