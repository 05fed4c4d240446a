#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Plays one sound file from the resources at a time through Qt Multimedia. Tests install a
// recorder instead, which sees every play and stop and keeps the speakers quiet.
class AudioClipPlayer {
public:
    struct Event {
        enum Kind { Play, Stop } kind;
        QString resource;  // ":/voice/<name>.mp3" for Play
    };
    using Recorder = std::function<void(const Event&)>;

    // Plays the resource once at full volume, stopping what played before. A resource that does
    // not exist is logged and skipped. Answers whether playback started. A clip that the backend
    // ends as it begins is started once more; one that neither ends nor fails once its length and a
    // margin have passed is given up.
    static bool play(const QString& resource);
    static void stop();
    static bool isPlaying();
    // What the media backend was given to play last (recorded plays aside).
    static QUrl source();

    static void setRecorder(Recorder recorder);  // an empty recorder restores real playback
};
