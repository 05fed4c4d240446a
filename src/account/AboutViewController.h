#pragma once

#include "common/QVBasisViewController.h"

#include <QLabel>
#include <QPointer>

// "关于": the download QR code of the application, a line of text and the rating row that opens
// the application's store page.
class AboutViewController : public QVBasisViewController {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void toScore();

    // The code as drawn now.
    QLabel* qrCodeView() const { return m_qrCodeView; }

private:
    QPointer<QLabel> m_qrCodeView;
};
