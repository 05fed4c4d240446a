#pragma once

#include "common/QVBasisViewController.h"

// The pension records menu: payment records, monthly reporting records and grant records.
class EndowmentInsuranceViewController : public QVBasisViewController {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void pushViewWithButton(int tag);
};
