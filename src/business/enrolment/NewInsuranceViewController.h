#pragma once

#include "common/QVBasisViewController.h"

// "新参保": the enrolment form of a new insured person.
class NewInsuranceViewController : public QVBasisViewController {
    Q_OBJECT
public:
    explicit NewInsuranceViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void setAudioType() override;
    // Back goes to the root: the notice below the form is passed over.
    void popView() override;
};
