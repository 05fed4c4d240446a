/*
 * Opens the face camera over a screen and, once a photo comes back, pushes the certification
 * upload screen with it. `present` wires the camera's completion to the caller's block.
 * `pushOwnUpload` builds the upload screen and fills in the logged-in user's id number when one is
 * known.
 */
#include "certification/FaceCapture.h"

#include "app/AppDelegate.h"
#include "certification/CertificationImageViewController.h"
#include "certification/MarkCamera.h"
#include "platform/NavigationController.h"

#include <QPointer>

namespace FaceCapture {

MarkCamera* present(ViewController* screen, std::function<void(const QImage& photo)> taken)
{
    auto* camera = new MarkCamera;
    camera->addBackgroundImgaeView();
    screen->presentViewController(camera, true);
    // The screen may be gone when the photo arrives; this guarded pointer turns null then, and the
    // block is skipped.
    const QPointer<ViewController> owner(screen);
    camera->selectImageCompletion(
        [owner, taken = std::move(taken)](const PickedImage& photo) {
            if (owner && taken)
                taken(photo.uprightImage());
        },
        [] {});
    return camera;
}

void pushOwnUpload(ViewController* screen, const QImage& photo)
{
    NavigationController* navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation)
        return;
    auto* upload = new CertificationImageViewController;
    upload->setImage(photo);
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    if (app && app->userInfo())
        upload->setIdNumber(app->userInfo()->idNumber());
    navigation->pushViewController(upload, true);
}

} // namespace FaceCapture
