#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QVector>

class SoundEnvelope;

// Records what the sound server's default sink carries, from its monitor, as the server mixed it:
// the judge of what a listener heard. Needs a server (scripts/with-sound-server starts one with a
// null sink) and parec.
class SinkRecording {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    ~SinkRecording();

    // False, with the reason, when there is no server of the test's own or no recorder. Returns once
    // the sink runs and its recording has begun.
    bool start(QString* whyNot);
    void stop();
    // Takes in what the recorder has sent by now.
    void collect();
    // Collects until the recording covers this many more milliseconds of the sink's time.
    void collectFor(int milliseconds);

    const QByteArray& samples() const { return m_samples; }
    SoundEnvelope envelope() const;
    qint64 frames() const { return m_samples.size() / (2 * kChannels); }
    // The monotonic time (QElapsedTimer::msecsSinceReference) at which the sink carried a frame.
    double capturedAtMs(qint64 frame) const;

private:
    QProcess m_silence;  // a stream of silence, so that the sink runs before the first clip
    QProcess m_recorder;
    QByteArray m_samples;
    double m_startMs = 0;  // when the sink carried the recording's first frame; the earliest bound seen
    bool m_startKnown = false;
};

// Loudness of a sound in 10 ms windows, its channels mixed: enough to tell which parts of a clip
// reached the sink, without depending on the sink's rate.
class SoundEnvelope {
public:
    static constexpr int kWindowMs = 10;

    SoundEnvelope() = default;
    SoundEnvelope(const QByteArray& s16Samples, int sampleRate, int channels);
    // The clip's own sound, decoded from its MP3 file or resource.
    static SoundEnvelope ofClip(const QString& path);

    int size() const { return int(m_levels.size()); }
    double level(int window) const { return m_levels.at(window); }
    // Windows loud enough to be speech rather than silence or noise.
    bool isVoiced(int window) const;
    int voicedWindows() const;
    int firstVoiced() const;  // -1 without any
    int lastVoiced() const;   // -1 without any
    SoundEnvelope mid(int from) const;

    // Where a clip lies in a recording, and how much of its speech is there.
    struct Match {
        int offset = 0;       // the recording's window where the clip's first window lies
        double share = 0;     // of the clip's speech windows that are speech in the recording there, 0 to 1
        double headShare = 0; // the same for the clip's first second of speech
    };
    // The offset where the recording carries most of the clip.
    static Match find(const SoundEnvelope& clip, const SoundEnvelope& recording);

private:
    QVector<double> m_levels;
};
