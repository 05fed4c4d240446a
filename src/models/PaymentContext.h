#pragma once

#include "models/AgentUserModel.h"
#include "models/PayOrderModel.h"

#include <QString>
#include <QStringList>
#include <optional>

// A payment prepared before the login, carried unchanged through the login screens to the payment
// grade screen: the insurance type, the pending payment, the person paid for, the grades offered
// (flexible employment only) and that person's name.
struct PaymentContext {
    bool isPay = false;
    QString type;
    std::optional<PayOrderModel> pom;
    std::optional<AgentUserModel> aum;
    QStringList gradeArray;
    QString userName;
};

// The payment context as the screens that carry it expose it: one property per part, by the names
// the payment screens use.
class PaymentContextProperties {
public:
    bool isPay() const { return m_context.isPay; }
    void setIsPay(bool isPay) { m_context.isPay = isPay; }
    QString type() const { return m_context.type; }
    void setType(const QString& type) { m_context.type = type; }
    const std::optional<PayOrderModel>& pom() const { return m_context.pom; }
    void setPom(const std::optional<PayOrderModel>& pom) { m_context.pom = pom; }
    const std::optional<AgentUserModel>& aum() const { return m_context.aum; }
    void setAum(const std::optional<AgentUserModel>& aum) { m_context.aum = aum; }
    QStringList gradeArray() const { return m_context.gradeArray; }
    void setGradeArray(const QStringList& gradeArray) { m_context.gradeArray = gradeArray; }
    QString userName() const { return m_context.userName; }
    void setUserName(const QString& userName) { m_context.userName = userName; }
    const PaymentContext& paymentContext() const { return m_context; }
    void setPaymentContext(const PaymentContext& context) { m_context = context; }

protected:
    PaymentContext m_context;
};
