#pragma once

#include "common/QVBasisViewController.h"

// The monthly photo certification, presented by the shell's raised button in a navigation
// controller of its own.
class PhotoCertificationViewController : public QVBasisViewController {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    void viewDidLoad() override;
    void setAudioType() override;
    // The root of a presented navigation controller: going back closes the whole presentation.
    void popView() override;
};
