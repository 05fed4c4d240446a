#pragma once

#include "platform/ImagePicker.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class ViewController;

// Takes one photo with the camera for a screen and hands it back upright, re-encoded as JPEG. The
// screen owns the action (it is the action's parent); the action follows its screen without
// owning it and does nothing once the screen is gone. One action serves one photo.
class QVTakePhotoAction : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const PickedImage& image)>;
    using Cancel = std::function<void()>;

    // initWithViewController: the screen that presents the camera and a view of it.
    QVTakePhotoAction(ViewController* viewController, QWidget* parentView);

    ViewController* outerViewController() const { return m_outerViewController; }
    QWidget* parentView() const { return m_parentView; }

    // Either block may be empty.
    void selectImageCompletion(Completion completion, Cancel cancel);
    // Opens the camera, only where the device offers both the camera and the photo library.
    void selectPhtotFromPhtotoCamera();

    // The picker's answers.
    void imagePickerController(ImagePicker* picker, const PickedImage& image);
    void imagePickerControllerDidCancel(ImagePicker* picker);

private:
    QPointer<ViewController> m_outerViewController;
    QPointer<QWidget> m_parentView;
    QPointer<ImagePicker> m_picker;
    Completion m_completion;
    Cancel m_cancel;
};
