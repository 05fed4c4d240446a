#pragma once

#include <QString>
#include <functional>

// Plays one sound file from the resources at a time through the default audio output. Tests
// install a recorder instead, which sees every play and stop and keeps the speakers quiet.
class AudioClipPlayer {
public:
    struct Event {
        enum Kind { Play, Stop } kind;
        QString resource;  // ":/voice/<name>.mp3" for Play
    };
    using Recorder = std::function<void(const Event&)>;

    // Plays the MP3 resource once at full volume, stopping what played before. A resource that does
    // not exist, does not decode or finds no audio output is logged and skipped. Answers whether
    // playback started.
    static bool play(const QString& resource);
    static void stop();
    // Until the output has played the whole clip.
    static bool isPlaying();

    static void setRecorder(Recorder recorder);  // an empty recorder restores real playback
};
