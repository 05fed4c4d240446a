#pragma once

#include <QString>

// The voice-guidance player: one short clip at a time, chosen by number, played when guidance is on.
class AudioPlayer {
public:
    static AudioPlayer* shareManager();

    // Chooses the clip; plays nothing.
    void setMusicType(int type);
    // Stops the current clip, then plays the chosen one unless "isplay" reads "0".
    void play();
    void stop();

    QString musicStr() const { return m_musicStr; }
    bool isplay() const { return m_isplay; }

    // The clip resource of a type ("" for the silent type).
    static QString clipForType(int type);

private:
    AudioPlayer() = default;

    QString m_musicStr = QStringLiteral("ss_main");
    bool m_isplay = false;
};
