/*
 * Takes one photo for a screen. selectImageCompletion stores the callbacks.
 * selectPhtotFromPhtotoCamera presents an ImagePicker whose finish and cancel signals lead to the
 * two answer methods. Each answer dismisses the picker and fires at most one stored callback.
 */
#include "common/QVTakePhotoAction.h"

#include "common/PhotoJpeg.h"
#include "platform/ViewController.h"

#include <QWidget>
#include <utility>

// Parented to the screen, so the action is deleted with it; the QPointers turn null when their
// objects go.
QVTakePhotoAction::QVTakePhotoAction(ViewController* viewController, QWidget* parentView)
    : QObject(viewController)
    , m_outerViewController(viewController)
    , m_parentView(parentView)
{
}

// Replaces any earlier callbacks; they must be set before the picker answers.
void QVTakePhotoAction::selectImageCompletion(Completion completion, Cancel cancel)
{
    m_completion = std::move(completion);
    m_cancel = std::move(cancel);
}

void QVTakePhotoAction::selectPhtotFromPhtotoCamera()
{
    if (!ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::Camera))
        return;
    if (!ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::PhotoLibrary))
        return;
    // One photo per action: a second tap while the camera is up opens nothing more.
    if (m_picker || !m_outerViewController)
        return;

    // m_picker is never cleared after an answer, so later calls return early while this picker
    // object lives.
    auto* picker = new ImagePicker;
    connect(picker, &ImagePicker::didFinishPickingMedia, this,
            [this, picker](const PickedImage& image) { imagePickerController(picker, image); });
    connect(picker, &ImagePicker::didCancel, this, [this, picker] { imagePickerControllerDidCancel(picker); });
    m_picker = picker;
    m_outerViewController->presentViewController(picker, true);
}

void QVTakePhotoAction::imagePickerController(ImagePicker* picker, const PickedImage& image)
{
    if (picker)
        picker->dismissViewController(true);
    if (!m_outerViewController)
        return;
    // A photo that cannot be made upright JPEG is reported through cancel, not completion.
    const std::optional<PickedImage> photo = uprightJpegPhoto(image);
    // Each block runs at most once; either may replace (and so delete) this action.
    const Completion completion = std::exchange(m_completion, {});
    const Cancel cancel = std::exchange(m_cancel, {});
    if (!photo) {
        if (cancel)
            cancel();
        return;
    }
    if (completion)
        completion(*photo);
}

void QVTakePhotoAction::imagePickerControllerDidCancel(ImagePicker* picker)
{
    if (picker)
        picker->dismissViewController(true);
    if (!m_outerViewController)
        return;
    // The completion is dropped, so a later answer cannot run it.
    m_completion = {};
    const Cancel cancel = std::exchange(m_cancel, {});
    if (cancel)
        cancel();
}
