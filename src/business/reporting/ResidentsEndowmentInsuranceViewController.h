#pragma once

#include "app/SessionWait.h"
#include "business/reporting/AgentListController.h"
#include "models/PayOrderModel.h"

#include <QStringList>

// The persons whose premiums the user pays for one insurance type, still to pay and paid. A tap
// on a person still to pay checks them with the service and opens the payment grade screen; the
// second bar button starts the same road for the user themselves.
class ResidentsEndowmentInsuranceViewController : public AgentListController {
    Q_OBJECT
public:
    explicit ResidentsEndowmentInsuranceViewController(QObject* parent = nullptr);

    void premiumIsPayWithAgentUserModel(const AgentUserModel& person);
    void goPayCost();
    void addNewUser();
    QStringList gradeArray() const { return m_gradeArray; }

protected:
    QString titleForType() const override;
    void rowTapped(const AgentUserModel& person) override;
    void secondBarAction() override { goPayCost(); }

private:
    void verifyOwnResidentsPayment(const QString& ownNumber);
    void verifyOwnPayment(const QString& ownNumber);
    // Fetches the grades on offer for the person and opens the payment grade screen.
    void requestGradesAndPay(const AgentUserModel& person, const QString& failureText);
    void openPayment(const PayOrderModel& pom, const AgentUserModel& person, const QStringList& grades);
    void startRoad()
    {
        m_road.begin();
        m_roadSession = requestSession();
    }
    void endRoad() { m_road.end(); }

    QStringList m_gradeArray;
    // One payment road at a time: further taps wait until it has ended.
    SessionWait m_road{this};
    quint64 m_roadSession = 0;
};
