#pragma once

#include "certification/CertificationPhotoView.h"
#include "common/QVBasisViewController.h"
#include "platform/HttpClient.h"
#include "platform/Label.h"

#include <QJsonValue>
#include <QPointer>

class MarkCamera;

// The monthly photo certification, presented by the shell's raised button in a navigation
// controller of its own. Each time it appears it checks who may use it, asks for this month's
// state and shows it; when a photo is wanted the photo opens the face camera.
class PhotoCertificationViewController : public QVBasisViewController {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setAudioType() override;
    // The root of a presented navigation controller: going back closes the whole presentation.
    void popView() override;

    void initView();
    void loadMyView();
    void GETimage();

    CertificationPhotoView* photoView() const { return m_imageview; }
    Label* stateLabel() const { return m_stateLabel; }
    QString stateStr() const { return m_stateStr; }

private:
    void refuse(const QString& text);
    void showAnswer(const QJsonValue& answer, const std::optional<NetError>& error);
    void showStateText(const QString& text);
    void offerCamera();

    QPointer<MarkCamera> m_markCamera;
    QPointer<CertificationPhotoView> m_imageview;
    QPointer<Label> m_stateLabel;
    QString m_stateStr;
    quint64 m_querySerial = 0;
};
