#pragma once

#include "models/PayOrderModel.h"
#include "platform/HttpClient.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// Reading the answers of the payment verification and of the grade list, shared by the roads
// that prepare a payment for a person.
namespace PaymentChecks {

inline const QString refusedFallbackText = QStringLiteral("该用户当前不能缴费！");
// The residents' pension's lowest grade, where a payment starts.
inline const QString residentsAmount = QStringLiteral("100");

struct Verification {
    // NetworkFailure: the service did not answer, so nothing is known of the person.
    enum class Outcome { NetworkFailure, Refused, Paid, Open };
    Outcome outcome = Outcome::NetworkFailure;
    // Refused: the service's message, or the fallback when it gave none.
    QString message;
    // Paid and Open: the payment record of "data", when it held one.
    std::optional<PayOrderModel> record;
};

Verification verification(const QJsonValue& answer, const std::optional<NetError>& error);

// The grades of an accepted grade answer whose "data" is a list; each item carries "money" and,
// for medical insurance, "cateGory".
class GradeOffer {
public:
    // Nothing for a failure, a refusal or a "data" that is not a list.
    static std::optional<GradeOffer> from(const QJsonValue& answer, const std::optional<NetError>& error);

    int count() const { return int(m_items.size()); }
    // The text form of an item's "money" or "cateGory"; null out of range.
    QString money(int index) const;
    QString category(int index) const;
    // Every item's money followed by "元", in the service's order; an item without money is no grade.
    QStringList moneyGrades() const;

private:
    QJsonArray m_items;
};

// The calendar year of the current date, four digits: the year of a payment being prepared.
QString currentYear();

// The residents' pension payment that a verification's record prepares: what the record leaves out
// (the whole record, its year, its amount) is this year's payment at the lowest grade, so that no
// payment goes out without a year or an amount.
PayOrderModel residentsPayment(const std::optional<PayOrderModel>& record);

} // namespace PaymentChecks
