#pragma once

#include "common/QVBasisViewController.h"

// The card tab's root screen.
class SSCardViewController : public QVBasisViewController {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    void viewDidLoad() override;
    void setAudioType() override;
};
