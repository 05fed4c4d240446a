#pragma once

#include <QString>

// Where a person's certification of one month stands at the service: nothing sent yet, a photo
// under review, passed, or refused.
enum class MonthlyReview { Due, UnderReview, Passed, Refused };

// The words each endpoint uses for a review state.
namespace MonthlyReviewText {

// An agent's reporting list: "代办", "待审", "通过", "未通过".
QString listStatus(MonthlyReview review);
// The month-by-month records: "未认证", "待审", "通过", "未通过".
QString monthRecord(MonthlyReview review);
// The card summary's state of this month: "未认证" or "已认证".
QString card(MonthlyReview review);

inline const QString acceptedPhoto = QStringLiteral("验证通过");
inline const QString refusedPhoto = QStringLiteral("验证不通过");
// A photo just judged: a refused one fails the month, any other begins its review.
MonthlyReview ofPhotoVerdict(const QString& verdict);

} // namespace MonthlyReviewText
