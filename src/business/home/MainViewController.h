#pragma once

#include "common/QVBasisViewController.h"

// The home tab's root screen.
class MainViewController : public QVBasisViewController {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    void viewDidLoad() override;
    void setAudioType() override;
};
