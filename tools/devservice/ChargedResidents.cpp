/*
 * Seeds DemoData with one agent's charges, all dated relative to the given day. Twelve pension
 * recipients, spread over the four review states, and one flexible-employment recipient go on the
 * reporting list. Eleven contributors go on the payment list under their insurance type, each with
 * this year's premium, paid or not. Each seed becomes a DemoPerson through recipient or
 * contributor and is added to DemoData, then listed in AgentCharges. Two more persons are added
 * but put on no list.
 */
#include "ChargedResidents.h"

#include "DemoData.h"

namespace {

using Account = DemoPerson::Account;
using Role = DemoPerson::Role;

// Insurance type "0" and list kind "0" share a text but fill different AgentCharge fields.
const QString residents = QStringLiteral("0");
const QString paymentList = QStringLiteral("0");
const QString reportingList = QStringLiteral("1");

struct Recipient {
    const char* idNumber;
    const char* name;
    MonthlyReview thisMonth;
};

// Several share a family name or a given-name character, so a search narrows by degrees.
const Recipient recipients[] = {
    {"370102194803150021", "王桂兰", MonthlyReview::Due},
    {"370102194907220037", "王建华", MonthlyReview::Due},
    {"370102195101080044", "刘玉兰", MonthlyReview::Due},
    {"37010219520614005X", "张建军", MonthlyReview::Due},
    {"370102194612300063", "李淑珍", MonthlyReview::UnderReview},
    {"370102195008190079", "王淑英", MonthlyReview::UnderReview},
    {"370102194711040086", "赵国华", MonthlyReview::UnderReview},
    {"370102195303270092", "孙秀兰", MonthlyReview::Passed},
    {"370102194505160108", "陈建国", MonthlyReview::Passed},
    {"370102195209090115", "周玉珍", MonthlyReview::Passed},
    {"370102194810280121", "吴桂英", MonthlyReview::Refused},
    {"370102195106120138", "郑国强", MonthlyReview::Refused},
};

struct Contributor {
    const char* idNumber;
    const char* name;
    const char* insuranceType;
    int premium;  // yuan, this year's; a medical premium is the region's (DemoData::medicalPremium)
    bool paid;  // by the agent, this year
};

// Eight residents contributors, half of them paid; one flexible contributor, unpaid; two medical
// contributors, one paid. The medical premiums of 0 are replaced in contributor.
const Contributor contributors[] = {
    {"370102196503150017", "王志强", "0", 300, false},
    {"370102197207220028", "王红梅", "0", 200, false},
    {"370102196811300031", "李春生", "0", 500, false},
    {"370102197509090046", "周海燕", "0", 100, false},
    {"370102196606140059", "张卫东", "0", 300, true},
    {"370102197104110062", "赵文静", "0", 500, true},
    {"370102196903270075", "孙立新", "0", 200, true},
    {"370102197706120080", "郑晓燕", "0", 1000, true},
    {"370102197805060153", "王志刚", "1", 3600, false},
    {"370102198209110160", "刘建华", "2", 0, false},
    {"370102197611230177", "张丽", "2", 0, true},
};

// "1" maps to Flexible, "2" to Medical, and any other text, "0" included, to Residents.
Account accountOf(const QString& insuranceType)
{
    if (insuranceType == QLatin1String("1"))
        return Account::Flexible;
    return insuranceType == QLatin1String("2") ? Account::Medical : Account::Residents;
}

DemoPerson recipient(const QString& idNumber, const QString& name, MonthlyReview thisMonth, const QDate& today)
{
    DemoPerson person = DemoData::makePerson(Role::PensionRecipient, idNumber, name, {}, {});
    person.accounts[Account::Residents] =
        DemoData::makeAccount(person, Account::Residents, "16800.00", "15900.00", "900.00");
    // Every earlier month of the year is Passed. In April, months 1 to 3 are Passed and month 4
    // takes thisMonth; in January the loop does not run.
    for (int month = 1; month < today.month(); ++month)
        person.reviews.insert(month, MonthlyReview::Passed);
    person.reviews.insert(today.month(), thisMonth);
    // A month under way has its photo; the photos were not kept, only their verdicts.
    if (thisMonth != MonthlyReview::Due) {
        const bool refused = thisMonth == MonthlyReview::Refused;
        person.monthPhoto = QJsonObject{
            {"imageurl", ""},
            {"status", refused ? MonthlyReviewText::refusedPhoto : MonthlyReviewText::acceptedPhoto}};
    }
    return person;
}

DemoPerson contributor(const Contributor& seed, const QString& agentIdNumber, const QDate& today)
{
    DemoPerson person = DemoData::makePerson(Role::Contributor, QString::fromLatin1(seed.idNumber),
                                             QString::fromUtf8(seed.name), {}, {});
    const QString insuranceType = QString::fromLatin1(seed.insuranceType);
    person.accounts[Account::Residents] =
        DemoData::makeAccount(person, Account::Residents, "3600.00", "3450.00", "150.00");
    // Every contributor has a residents account; flexible and medical contributors also get an
    // account of their own type.
    if (insuranceType != residents)
        person.accounts[accountOf(insuranceType)] = DemoData::makeAccount(person, accountOf(insuranceType),
                                                                         "1200.00", "1180.00", "20.00");
    // A seed premium of 300 gives amount "300.00" and payType "300元"; a medical seed uses the
    // region's premium for the year.
    const int yuan = insuranceType == QLatin1String("2") ? DemoData::medicalPremium(today.year()) : seed.premium;
    PaymentRecord premium;
    premium.insuranceType = insuranceType;
    premium.year = today.year();
    premium.month = today.month();
    premium.amount = QStringLiteral("%1.00").arg(yuan);
    premium.payType = QStringLiteral("%1元").arg(yuan);
    // Seed 370102196503150017 of type "0" gives "PO", then year and month, then "0", then
    // "150017".
    premium.orderId = QStringLiteral("PO%1%2%3").arg(today.toString(QStringLiteral("yyyyMM")), insuranceType,
                                                     person.idNumber.right(6));
    premium.status = seed.paid ? QStringLiteral("1") : QStringLiteral("0");
    // A paid premium gets a fixed 09:30 time today and the agent as payer; an unpaid one leaves
    // both empty.
    if (seed.paid) {
        premium.payTime = today.toString(QStringLiteral("yyyy-MM-dd 09:30:00"));
        premium.payerIdNumber = agentIdNumber;
    }
    person.payments.append(premium);
    return person;
}

} // namespace

void seedChargedResidents(DemoData& data, const QString& agentIdNumber, const QDate& today)
{
    AgentCharges& charges = data.agentCharges();
    for (const Recipient& seed : recipients) {
        data.addPerson(recipient(QString::fromLatin1(seed.idNumber), QString::fromUtf8(seed.name), seed.thisMonth,
                                 today));
        charges.add(agentIdNumber, reportingList, residents, QString::fromLatin1(seed.idNumber));
    }
    // Reports for the flexible-employment pension.
    DemoPerson flexible = recipient(QStringLiteral("370102195402180146"), QStringLiteral("钱玉梅"),
                                    MonthlyReview::Due, today);
    // Besides the residents account from recipient, this person gets a flexible account and is
    // listed under type "1".
    flexible.accounts[Account::Flexible] =
        DemoData::makeAccount(flexible, Account::Flexible, "4800.00", "4700.00", "100.00");
    data.addPerson(flexible);
    charges.add(agentIdNumber, reportingList, QStringLiteral("1"), flexible.idNumber);

    for (const Contributor& seed : contributors) {
        data.addPerson(contributor(seed, agentIdNumber, today));
        charges.add(agentIdNumber, paymentList, QString::fromLatin1(seed.insuranceType),
                    QString::fromLatin1(seed.idNumber));
    }

    // On no list yet: one who pays premiums, one who reports.
    data.addPerson(contributor({"370102199001010014", "周新", "0", 100, false}, agentIdNumber, today));
    // This person and the contributor before exist only in DemoData, so addDbUser can add them and
    // findUser can find them.
    data.addPerson(recipient(QStringLiteral("370102194409210053"), QStringLiteral("马秀珍"), MonthlyReview::Due, today));
}
