#pragma once

#include "platform/ImagePicker.h"

#include <QPointer>
#include <QPushButton>
#include <functional>

// The face camera of the monthly certification: the camera with a face outline over it and a
// camera-switch image in the top right corner. It is its own picker listener and hands the photo,
// upright and re-encoded as JPEG, to the completion. Its cancel only closes it.
class MarkCamera : public ImagePicker {
    Q_OBJECT
public:
    using Completion = std::function<void(const PickedImage& image)>;
    using Cancel = std::function<void()>;

    // init: the view is loaded here, so the overlay and the switch exist when it returns.
    explicit MarkCamera(QObject* parent = nullptr);

    void viewDidLoad() override;

    // The overlay over the whole camera; it takes no clicks, nor do its subviews.
    QWidget* markView() const { return m_markView; }
    QPushButton* camerasSwitch() const { return m_camerasSwitch; }

    void addBackgroundImgaeView();
    void addMarkView(QWidget* view);
    // Either block may be empty; the cancel block is kept but never called.
    void selectImageCompletion(Completion completion, Cancel cancel);

    // The picker's answers.
    void imagePickerController(ImagePicker* picker, const PickedImage& image);
    void imagePickerControllerDidCancel(ImagePicker* picker);
    // The photo's last step: hands it to the completion. Nothing is ever saved, so there is no error.
    void image(const PickedImage& image, const QString& error, void* contextInfo);
    // The switch image's action; it cannot be reached through the overlay.
    void camerasswitch();

private:
    QPointer<QWidget> m_markView;
    QPointer<QPushButton> m_camerasSwitch;
    Completion m_completion;
    Cancel m_cancel;
};
