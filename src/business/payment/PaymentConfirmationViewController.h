#pragma once

#include "app/SessionWait.h"
#include "common/QVBasisViewController.h"
#include "models/AgentUserModel.h"
#include "models/BankEntity.h"

#include <QPointer>
#include <QPushButton>
#include <optional>

// "缴费确认": shows the insurance type, grade and year of the payment with a disclaimer, asks the
// service once more whether the person may pay, and opens the bank page.
class PaymentConfirmationViewController : public QVBasisViewController {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    const BankEntity& bankentity() const { return m_bankentity; }
    void setBankentity(const BankEntity& bankentity) { m_bankentity = bankentity; }
    const std::optional<AgentUserModel>& aum() const { return m_aum; }
    void setAum(const std::optional<AgentUserModel>& aum) { m_aum = aum; }
    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }

    void viewDidLoad() override;

    void initView();
    void payCost();
    void notPay();
    // The bank page, in answer to the verification started under `session`.
    void gotToViewController(const BankEntity& entity, const AgentUserModel& person, quint64 session);

    QPushButton* confirmButton() const { return m_confirmButton; }
    QPushButton* giveUpButton() const { return m_giveUpButton; }

private:
    QString idNumber() const;
    void popToOpener();

    BankEntity m_bankentity;
    std::optional<AgentUserModel> m_aum;
    QString m_type;
    std::optional<AgentUserModel> m_agentUser;
    SessionWait m_verification{this};

    QPointer<QPushButton> m_confirmButton;
    QPointer<QPushButton> m_giveUpButton;
};
