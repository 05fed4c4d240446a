#pragma once

#include "platform/Mp3Decoder.h"

#include <QAudio>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QAudioDevice;
class QAudioSink;
class QIODevice;
class QTimer;

// Plays one decoded clip through an audio output. The whole clip is handed to the output as it
// starts, so that a main thread starved for a while leaves no gap in it; the clip has ended once
// the output has played all of it. Deleting it silences the clip at once.
class ClipOutput : public QObject {
    Q_OBJECT
public:
    ClipOutput(const QAudioDevice& device, const Mp3Decoder::Clip& clip, const QString& name);
    ~ClipOutput() override;

    bool start();  // false, with a warning, when the output refuses the clip
    bool isPlaying() const { return m_playing; }

private:
    void writeWhatFits();
    void onStateChanged(QAudio::State state);
    void giveUp(const char* reason);
    void close();

    QString m_name;
    QByteArray m_samples;
    QAudioSink* m_sink;
    QTimer* m_topUp;
    QIODevice* m_input = nullptr;
    qint64 m_written = 0;
    QElapsedTimer m_sinceProgress;
    bool m_playing = false;
};
