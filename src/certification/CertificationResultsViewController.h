#pragma once

#include "certification/CertificationPhotoView.h"
#include "common/QVBasisViewController.h"
#include "platform/Label.h"

#include <QJsonValue>
#include <QPointer>

class MarkCamera;

// "审报结果": this month's certification state as it was handed in, never asked again. When a
// photo is wanted (none this month, or the last one refused) the photo opens the camera.
class CertificationResultsViewController : public QVBasisViewController {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    // The "data" of the state answer; anything but an object with a state reads as not certified.
    QJsonValue dataDic() const { return m_dataDic; }
    void setDataDic(const QJsonValue& dataDic) { m_dataDic = dataDic; }

    void loadView() override;
    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void userimage();

    CertificationPhotoView* photoView() const { return m_userimage; }
    Label* stateLabel() const { return m_label; }

private:
    void showState();

    QJsonValue m_dataDic = QJsonValue::Undefined;
    QPointer<CertificationPhotoView> m_userimage;
    QPointer<Label> m_label;
    QPointer<MarkCamera> m_markCamera;
};
