#pragma once

#include "common/QVBasisViewController.h"
#include "models/AgentUserModel.h"

#include <QImage>
#include <QJsonValue>
#include <QPointer>
#include <functional>
#include <optional>
#include <QLabel>

class CertificationImageViewControllerDelegate;
class MarkCamera;

// "审报认证": the face photo just taken, with a retake and the upload that the service judges. It
// serves the user's own certification (idNumber) and an agent's for a person in their charge (aum).
class CertificationImageViewController : public QVBasisViewController {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    QString idNumber() const { return m_idNumber; }
    void setIdNumber(const QString& idNumber) { m_idNumber = idNumber; }
    const std::optional<AgentUserModel>& aum() const { return m_aum; }
    void setAum(const std::optional<AgentUserModel>& aum) { m_aum = aum; }
    // Not owned. When the delegate is also a QObject it is not called once it is gone.
    void setDelegate(CertificationImageViewControllerDelegate* delegate);

    static inline const QString uploadPath = QStringLiteral("/userImage/upload");

    void loadView() override;
    void viewDidLoad() override;

    void initView();
    void remakeImage();
    void uploadImage();

    QLabel* imageView() const { return m_imageview; }
    bool isUploading() const { return m_uploading; }

private:
    QJsonObject formFields() const;
    void uploadFinished(const QJsonValue& answer, bool failed, quint64 session);
    void accepted(const QString& status, quint64 session);
    // The service's verdict when it accepted the photo.
    static std::optional<QString> acceptedStatus(const QJsonValue& answer);
    // Tells the list the photo came from; callable after this screen is gone.
    std::function<void(CertificationImageViewController*)> listNotice() const;

    QImage m_image;
    QString m_idNumber;
    std::optional<AgentUserModel> m_aum;
    CertificationImageViewControllerDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QPointer<QLabel> m_imageview;
    QPointer<MarkCamera> m_markCamera;
    bool m_uploading = false;
    bool m_accepted = false;
};
