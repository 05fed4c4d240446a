#pragma once

#include <QDir>

// Each family of the application's images, drawn into the output folder. Answers false when a
// file could not be written.
bool drawWelcomeImages(const QDir& output);
bool drawShellImages(const QDir& output);  // tab icons and the raised centre button
bool drawVoiceImages(const QDir& output);  // the floating voice button
bool drawCommonImages(const QDir& output);  // back button, drop-down arrow
bool drawCameraImages(const QDir& output);  // the face camera: face outline, camera switch
bool drawCardImages(const QDir& output);  // the card page: card icons, chevron, divider
bool drawAccountImages(const QDir& output);  // the card picture of the login screens
bool drawHomeImages(const QDir& output);  // the home screen: banner, page tabs, tile icons
bool drawCertificationImages(const QDir& output);  // placeholder portrait, retake and upload icons
bool drawRecordsImages(const QDir& output);  // records menu icons, the empty-state picture, the app icon
bool drawPaymentImages(const QDir& output);  // the payment confirmation's icons and rule
bool drawEnrolmentImages(const QDir& output);  // the enrolment notice and the document tiles
bool drawAgentImages(const QDir& output);  // the agent lists and the add-person screen
