/*
 * Maps a guidance type number to a bundled mp3 clip name and plays it through one shared instance.
 * setMusicType only stores the name; play stops any current clip, reads the guidance setting, then
 * starts the stored clip from the ":/voice" resources. The resources are registered on the first
 * shareManager call, before the instance is built.
 */
#include "voice/AudioPlayer.h"

#include "common/AppResources.h"

#include "app/SessionKeys.h"
#include "models/KTFUtilityClass.h"
#include "platform/AudioClipPlayer.h"
#include "platform/UserDefaults.h"

#include <array>

namespace {

// Indexed by type; 18 is the silent type.
const std::array<const char*, 27> clipNames = {
    "ss_main",               // 0
    "ss_login",              // 1
    "ss_password",           // 2
    "ss_ forget_pwd",        // 3
    "verify_phone_num1",     // 4
    "ss_add_ person",        // 5
    "ss_add_newginseng",     // 6
    "ss_see_paymentrecords", // 7
    "apply_treatment1",      // 8
    "pay_record",            // 9
    "grant_record",          // 10
    "apply_record",          // 11
    "agency_auth",           // 12
    "processing",            // 13
    "passed",                // 14
    "unpass",                // 15
    "agency_pay",            // 16
    "has_paid",              // 17
    "",                      // 18
    "pay_operation",         // 19
    "employment_payment",    // 20
    "employment_getment",    // 21
    "employment_grade",      // 22
    "medical_payment",       // 23
    "adduser_pay",           // 24
    "addpay_user_mp3",       // 25
    "insuranceneed_mp3",     // 26
};

} // namespace

AudioPlayer* AudioPlayer::shareManager()
{
    // Function-local statics are initialised once, even under concurrent first calls.
    static const bool resourcesReady = (registerAppResources(), true);
    Q_UNUSED(resourcesReady);
    static AudioPlayer instance;
    return &instance;
}

QString AudioPlayer::clipForType(int type)
{
    // Negative types and types of 27 or more fall back to entry 0, not to the silent entry; for
    // example type 30 gives "ss_main".
    if (type < 0 || type >= int(clipNames.size()))
        return QString::fromUtf8(clipNames[0]);
    return QString::fromUtf8(clipNames[size_t(type)]);
}

void AudioPlayer::setMusicType(int type)
{
    m_musicStr = clipForType(type);
}

void AudioPlayer::play()
{
    // Stopping first means every play call starts over, even for the clip already playing.
    stop();
    const QString setting = UserDefaults::standard().stringForKey(SessionKeys::voiceGuidance);
    if (KTFUtilityClass::stringIsNil(setting) && setting == QLatin1String("0")) {
        m_isplay = false;
        return;
    }
    // The silent type leaves an empty name, so isplay turns true while nothing sounds.
    m_isplay = true;
    if (!m_musicStr.isEmpty())
        AudioClipPlayer::play(QStringLiteral(":/voice/%1.mp3").arg(m_musicStr));
}

void AudioPlayer::stop()
{
    AudioClipPlayer::stop();
}
