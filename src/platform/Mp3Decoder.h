#pragma once

#include <QByteArray>
#include <QString>

// Decodes a whole MP3 held in memory into 16-bit PCM samples. The voice clips are a few seconds
// long, so a clip is decoded at once, before its first sample is played.
class Mp3Decoder {
public:
    struct Clip {
        int sampleRate = 0;
        int channels = 0;
        QByteArray samples;  // interleaved signed 16-bit, native byte order
        QString error;       // empty when the clip decoded

        bool isValid() const { return error.isEmpty(); }
        qint64 frameCount() const { return channels > 0 ? samples.size() / (2 * channels) : 0; }
        qint64 durationMs() const { return sampleRate > 0 ? frameCount() * 1000 / sampleRate : 0; }
    };

    static Clip decode(const QByteArray& mp3);
};
