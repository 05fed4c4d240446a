#pragma once

#include "models/AccountInfo.h"

#include <QString>
#include <QStringList>
#include <optional>

class AddDbUserViewController;

// What the add-person screen tells its opener. Every opener implements all three and leaves the
// ones it does not need empty.
class AddDbUserViewControllerDelegate {
public:
    virtual ~AddDbUserViewControllerDelegate() = default;
    // List mode, persons reported for: a person was added, the list is to be loaded again.
    virtual void AddDbUserRefreshDataWithDbrReportingViewController(AddDbUserViewController* controller) = 0;
    // List mode, persons paid for: a person was added, the list is to be loaded again.
    virtual void AddDbUserRefreshResidentsDataWithEndowmentInsuranceViewController(AddDbUserViewController* controller) = 0;
    // Payer mode: the person found, the amount to start from ("100元", or none) and the grades
    // offered (or none). The screen closes itself right after.
    virtual void AddPayUserWithController(AddDbUserViewController* controller, const AccountInfo& addAccountInfo,
                                          const std::optional<QString>& actualMoney,
                                          const std::optional<QStringList>& moneyArray) = 0;
};
