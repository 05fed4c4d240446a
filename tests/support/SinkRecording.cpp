/*
 * Records what the sound server's default sink plays. parec reads the sink's monitor as raw 16-bit
 * samples while pacat plays zeros, so a stream is always on the sink, and each frame's wall-clock
 * time is estimated. SoundEnvelope reduces samples to one RMS level per window of kWindowMs, taken
 * from the recording or from a decoded MP3 clip. find() slides a clip's envelope along the
 * recording's to place the clip and to tell how much of its speech was heard there.
 */
#include "support/SinkRecording.h"

#include "platform/Mp3Decoder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace {

double nowMs()
{
    QElapsedTimer clock;
    clock.start();
    // msecsSinceReference of a freshly started timer is the monotonic clock's reading now, so
    // every call shares one clock.
    return double(clock.msecsSinceReference());
}

// Full scale is 32768; speech in the clips stays far above this, their pauses far below.
constexpr double kVoicedLevel = 300;

} // namespace

SinkRecording::~SinkRecording()
{
    stop();
}

bool SinkRecording::start(QString* whyNot)
{
    // Each failure writes its reason into *whyNot and returns false.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        *whyNot = QStringLiteral("needs a sound server of its own: scripts/with-sound-server runs these tests through one");
        return false;
    }
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (parec.isEmpty()) {
        *whyNot = QStringLiteral("parec (pulseaudio-utils) is not installed");
        return false;
    }
    const QString pacat = QStandardPaths::findExecutable(QStringLiteral("pacat"));
    m_silence.start(pacat, {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("/dev/zero")});
    // A short latency, so that the sink's frames arrive here soon after the sink carried them.
    m_recorder.start(parec, {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                             QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                             QStringLiteral("--channels=%1").arg(kChannels), QStringLiteral("--latency-msec=20")});
    if (!m_recorder.waitForStarted(10000)) {
        *whyNot = QStringLiteral("parec does not start");
        return false;
    }
    // Waits up to 10 s for the first frames. The first collect() that gets any also sets the start
    // time, so true means capturedAtMs() has a base.
    const QDeadlineTimer deadline(10000);
    while (frames() == 0 && !deadline.hasExpired()) {
        m_recorder.waitForReadyRead(50);
        collect();
    }
    if (frames() == 0) {
        *whyNot = QStringLiteral("the sink carries nothing");
        return false;
    }
    return true;
}

void SinkRecording::stop()
{
    for (QProcess* process : {&m_recorder, &m_silence}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        // The recorder's last output is collected before it is killed.
        if (process == &m_recorder)
            collect();
        process->kill();
        process->waitForFinished(10000);
    }
}

void SinkRecording::collect()
{
    const QByteArray arrived = m_recorder.readAllStandardOutput();
    if (arrived.isEmpty())
        return;
    m_samples += arrived;
    // A frame is carried before it arrives here; the least delayed arrival bounds the start best.
    const double start = nowMs() - double(frames()) * 1000.0 / kRate;
    if (!m_startKnown || start < m_startMs)
        m_startMs = start;
    m_startKnown = true;
}

void SinkRecording::collectFor(int milliseconds)
{
    collect();
    // 500 ms at a rate of 48000 asks for 24000 more frames.
    const qint64 target = frames() + qint64(milliseconds) * kRate / 1000;
    // The sink carries nothing while no stream plays on it: the deadline ends such a wait.
    const QDeadlineTimer deadline(milliseconds + 2000);
    while (frames() < target && !deadline.hasExpired()) {
        m_recorder.waitForReadyRead(50);
        collect();
    }
}

SoundEnvelope SinkRecording::envelope() const
{
    return SoundEnvelope(m_samples, kRate, kChannels);
}

double SinkRecording::capturedAtMs(qint64 frame) const
{
    return m_startMs + double(frame) * 1000.0 / kRate;
}

SoundEnvelope::SoundEnvelope(const QByteArray& s16Samples, int sampleRate, int channels)
{
    const auto* samples = reinterpret_cast<const qint16*>(s16Samples.constData());
    // A frame is 2 bytes per channel. Frames at the end that do not fill a whole window are left
    // out of the levels.
    const qint64 frames = s16Samples.size() / (2 * channels);
    const qint64 window = qint64(sampleRate) * kWindowMs / 1000;
    for (qint64 first = 0; first + window <= frames; first += window) {
        double sum = 0;
        for (qint64 frame = first; frame < first + window; ++frame) {
            double mixed = 0;
            for (int channel = 0; channel < channels; ++channel)
                mixed += samples[frame * channels + channel];
            // Channels are averaged before squaring: stereo samples 100 and 300 mix to 200.
            mixed /= channels;
            sum += mixed * mixed;
        }
        m_levels.append(std::sqrt(sum / double(window)));
    }
}

SoundEnvelope SoundEnvelope::ofClip(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened is handed to the decoder as empty bytes.
    const Mp3Decoder::Clip clip = Mp3Decoder::decode(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    return SoundEnvelope(clip.samples, clip.sampleRate, clip.channels);
}

bool SoundEnvelope::isVoiced(int window) const
{
    // at() requires the window to be in range.
    return m_levels.at(window) > kVoicedLevel;
}

int SoundEnvelope::voicedWindows() const
{
    return int(std::count_if(m_levels.cbegin(), m_levels.cend(), [](double level) { return level > kVoicedLevel; }));
}

int SoundEnvelope::firstVoiced() const
{
    // -1 when no window is voiced.
    for (int window = 0; window < size(); ++window)
        if (isVoiced(window))
            return window;
    return -1;
}

int SoundEnvelope::lastVoiced() const
{
    for (int window = size() - 1; window >= 0; --window)
        if (isVoiced(window))
            return window;
    return -1;
}

SoundEnvelope SoundEnvelope::mid(int from) const
{
    SoundEnvelope part;
    // Keeps only the levels from window from on; the new part's window 0 is this one's window
    // from.
    part.m_levels = m_levels.mid(from);
    return part;
}

SoundEnvelope::Match SoundEnvelope::find(const SoundEnvelope& clip, const SoundEnvelope& recording)
{
    // The offset where the recording carries most of the clip's loudness, each window capped at the
    // clip's own, so that another sound's loudness does not pull the clip onto it.
    Match best;
    double bestCarried = -1;
    // Offsets run from -(clip.size()-1) up to recording.size()-1, so the clip may overhang either
    // end and only overlapping windows are summed. Clip [500, 0] on recording [0, 800, 100]
    // carries 500 at offset 1, 100 at offset 2 and 0 at offsets -1 and 0, so offset 1 wins. With
    // strict >, a tie keeps the earlier offset.
    for (int offset = -clip.size() + 1; offset < recording.size(); ++offset) {
        double carried = 0;
        for (int window = std::max(0, -offset); window < clip.size() && window + offset < recording.size(); ++window)
            carried += std::min(clip.level(window), recording.level(window + offset));
        if (carried > bestCarried) {
            bestCarried = carried;
            best.offset = offset;
        }
    }
    // Speech windows of the clip that are speech at the sink there.
    const auto heardShare = [&](int from, int to) {
        int voiced = 0;
        int heard = 0;
        for (int window = from; window < to; ++window) {
            if (!clip.isVoiced(window))
                continue;
            ++voiced;
            const int at = window + best.offset;
            if (at >= 0 && at < recording.size() && recording.isVoiced(at))
                ++heard;
        }
        // 0 when the range holds no voiced clip window.
        return voiced > 0 ? double(heard) / voiced : 0.0;
    };
    best.share = heardShare(0, clip.size());
    // The head spans the first second from the first voiced window, 1000/kWindowMs windows; with
    // no voiced window it starts at 0.
    const int headFrom = std::max(0, clip.firstVoiced());
    best.headShare = heardShare(headFrom, std::min(clip.size(), headFrom + 1000 / kWindowMs));
    return best;
}
