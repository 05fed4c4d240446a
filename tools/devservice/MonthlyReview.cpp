/*
 * Maps a month's review state to the wording each endpoint shows, and a judged photo's verdict to
 * the review state it leads to.
 */
#include "MonthlyReview.h"

namespace MonthlyReviewText {

QString listStatus(MonthlyReview review)
{
    switch (review) {
    case MonthlyReview::Due:
        return QStringLiteral("代办");
    case MonthlyReview::UnderReview:
        return QStringLiteral("待审");
    case MonthlyReview::Passed:
        return QStringLiteral("通过");
    case MonthlyReview::Refused:
        return QStringLiteral("未通过");
    }
    return {};
}

QString monthRecord(MonthlyReview review)
{
    // Only Due differs from listStatus: it takes the card's uncertified wording instead of the
    // list's own word.
    return review == MonthlyReview::Due ? QStringLiteral("未认证") : listStatus(review);
}

QString card(MonthlyReview review)
{
    // A photo still under review already counts as certified on the card, so only Due and Refused
    // read as uncertified.
    const bool certified = review == MonthlyReview::UnderReview || review == MonthlyReview::Passed;
    return certified ? QStringLiteral("已认证") : QStringLiteral("未认证");
}

MonthlyReview ofPhotoVerdict(const QString& verdict)
{
    // Any verdict text other than refusedPhoto, acceptedPhoto included, starts the review rather
    // than passing it.
    return verdict == refusedPhoto ? MonthlyReview::Refused : MonthlyReview::UnderReview;
}

} // namespace MonthlyReviewText
