#pragma once

class CertificationImageViewController;

// Told by the certification upload screen that the service accepted a photo, so lists can reload.
class CertificationImageViewControllerDelegate {
public:
    virtual ~CertificationImageViewControllerDelegate() = default;
    virtual void ReportingRefreshDataWithDbrReportingViewController(CertificationImageViewController* controller) = 0;
};
