#pragma once

#include "app/SessionWait.h"
#include "business/reporting/AgentListController.h"
#include "certification/CertificationImageViewControllerDelegate.h"
#include "certification/MarkCamera.h"

#include <QPointer>


// The agent's monthly treatment reporting for the pension recipients in their charge, in four
// review states. A person still to report, or whose photo failed, is photographed and the photo
// goes to the certification upload; the second bar button is the agent's own reporting.
class DbrReportingViewController : public AgentListController, public CertificationImageViewControllerDelegate {
    Q_OBJECT
public:
    explicit DbrReportingViewController(QObject* parent = nullptr);

    void goReporting();
    void addNewUser();
    MarkCamera* markCamera() const { return m_markCamera; }

    void ReportingRefreshDataWithDbrReportingViewController(CertificationImageViewController* controller) override;

protected:
    QString titleForType() const override;
    void rowTapped(const AgentUserModel& person) override;
    void secondBarAction() override { goReporting(); }

private:
    void takePhoto(const AgentUserModel& person, bool toldOfUpload);
    void requestOwnState(const QString& idNumber);

    QPointer<MarkCamera> m_markCamera;
    SessionWait m_stateQuery{this};
};
