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
