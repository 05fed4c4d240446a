#include "RecordsHistory.h"

#include "DemoData.h"

namespace {

const QString residents = QStringLiteral("0");
const QString flexible = QStringLiteral("1");
const QString medical = QStringLiteral("2");

QString yuan(int fen)
{
    return QStringLiteral("%1.%2").arg(fen / 100).arg(fen % 100, 2, 10, QLatin1Char('0'));
}

QString orderId(const DemoPerson& person, const QString& insuranceType, int year, int month)
{
    return QStringLiteral("PO%1%2%3%4")
        .arg(year)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(insuranceType)
        .arg(person.idNumber.right(6));
}

// One yearly premium, paid in the given month; the current year's may still be pending.
void addPayment(DemoPerson& person, const QString& insuranceType, int year, int month, int fen, bool paid,
                const QString& payType)
{
    PaymentRecord payment;
    payment.insuranceType = insuranceType;
    payment.year = year;
    payment.month = month;
    payment.amount = yuan(fen);
    payment.status = paid ? QStringLiteral("1") : QStringLiteral("0");
    payment.payType = payType;
    if (paid) {
        payment.payTime = QStringLiteral("%1-%2-15 10:%3:00")
                              .arg(year)
                              .arg(month, 2, 10, QLatin1Char('0'))
                              .arg(10 + year % 40, 2, 10, QLatin1Char('0'));
    }
    payment.orderId = orderId(person, insuranceType, year, month);
    person.payments.append(payment);
}

// A monthly pension for every month from `from` up to the month before `today`, raised each January.
void addGrants(DemoPerson& person, const QString& insuranceType, const QDate& from, const QDate& today, int startFen,
               int yearlyRaiseFen)
{
    const QDate end(today.year(), today.month(), 1);
    for (QDate month(from.year(), from.month(), 1); month < end; month = month.addMonths(1)) {
        GrantRecord grant;
        grant.insuranceType = insuranceType;
        grant.year = month.year();
        grant.month = month.month();
        grant.money = yuan(startFen + (month.year() - from.year()) * yearlyRaiseFen);
        grant.provideTime = month.addDays(9).toString(QStringLiteral("yyyy-MM-dd"));
        person.grants.append(grant);
    }
}

// Residents' pension grades paid over the years: the first ones low, later ones higher.
int residentsGrade(int index)
{
    static const int grades[] = {10000, 20000, 30000, 30000, 50000, 50000, 100000, 100000};
    return grades[std::min<int>(index, std::size(grades) - 1)];
}

void seedContributor(DemoPerson& person, const QDate& today)
{
    const int thisYear = today.year();
    // Eight years of residents' premiums; this year's is still due, so it can be paid in the app.
    for (int i = 0; i < 8; ++i) {
        const int year = thisYear - 7 + i;
        const int fen = residentsGrade(i);
        addPayment(person, residents, year, 3, fen, year < thisYear, QStringLiteral("%1元").arg(fen / 100));
    }
    // Flexible employment since four years ago, this year's premium not yet paid.
    for (int year = thisYear - 3; year <= thisYear; ++year)
        addPayment(person, flexible, year, 6, 432000 + (year - thisYear + 3) * 18000, year < thisYear,
                   QStringLiteral("灵活就业"));
    // Medical insurance every year; this year's is still due.
    for (int year = thisYear - 7; year <= thisYear; ++year)
        addPayment(person, medical, year, 11, DemoData::medicalPremium(year) * 100, year < thisYear,
                   QStringLiteral("医疗保险"));
}

void seedRecipient(DemoPerson& person, const QDate& today)
{
    // Fifteen years of residents' premiums, paid up to the year before the pension began.
    const int pensionYear = today.year() - 3;
    for (int i = 0; i < 15; ++i) {
        const int year = pensionYear - 15 + i;
        const int fen = residentsGrade(i / 2);
        addPayment(person, residents, year, 4, fen, true, QStringLiteral("%1元").arg(fen / 100));
    }
    for (int year = today.year() - 11; year <= today.year(); ++year)
        addPayment(person, medical, year, 10, DemoData::medicalPremium(year) * 100, true, QStringLiteral("医疗保险"));

    addGrants(person, residents, QDate(pensionYear, 1, 1), today, 123560, 6840);
    if (person.accounts.contains(DemoPerson::Account::Flexible))
        addGrants(person, flexible, QDate(today.year() - 1, 7, 1), today, 48600, 2400);

    // Every earlier month of this year reported, one photo not accepted; this month still to do.
    for (int month = 1; month < today.month(); ++month)
        person.reviews.insert(month, month == 2 ? MonthlyReview::Refused : MonthlyReview::Passed);
    person.reviews.insert(today.month(), MonthlyReview::Due);
}

} // namespace

void seedRecordHistory(DemoPerson& person, const QDate& today)
{
    switch (person.role) {
    case DemoPerson::Role::Contributor:
        seedContributor(person, today);
        break;
    case DemoPerson::Role::PensionRecipient:
    case DemoPerson::Role::Agent:
        seedRecipient(person, today);
        break;
    case DemoPerson::Role::Newcomer:
        break;
    }
}
