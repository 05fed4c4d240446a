#pragma once

#include <QString>

// Names shared by everything that reads or writes the session: the store "user" and its keys, the
// user-defaults keys, and the session notifications.
namespace SessionKeys {

inline const QString storeName = QStringLiteral("user");

inline const QString token = QStringLiteral("token");
inline const QString userInfo = QStringLiteral("userInfo");
inline const QString accountInfo = QStringLiteral("accountInfo");
inline const QString employmentAccountInfo = QStringLiteral("employmentAccountInfo");
inline const QString medicalAccountInfo = QStringLiteral("medicalAccountInfo");
inline const QString cardInfo = QStringLiteral("sscardinfo");

// User defaults ("token" is shared with the store).
inline const QString welcomeShown = QStringLiteral("visibled");
inline const QString voiceGuidance = QStringLiteral("isplay");
inline const QString idNumber = QStringLiteral("idNumber");
inline const QString userPassword = QStringLiteral("userPassword");

inline const QString loginChanged = QStringLiteral("longin_modify_userinfo");
inline const QString loggedOut = QStringLiteral("outin_modify_userInfo");
inline const QString signedOutElsewhere = QStringLiteral("outin_anotherplacelongin_userInfo");
inline const QString registrationChanged = QStringLiteral("longin_reg_userinfo");

} // namespace SessionKeys
