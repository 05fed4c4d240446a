/*
 * Builds the face camera: a picker whose overlay is a transparent, click-through widget carrying
 * the outline image and a camera-switch button. The constructor creates the overlay and loads the
 * view, so `viewDidLoad` has placed the switch and sized the overlay by the time construction
 * ends. `addBackgroundImgaeView` then stacks the outline beneath the switch. The picker's finish
 * and cancel signals route into the picker methods, which dismiss the camera. A finished photo,
 * once it can be made an upright JPEG, goes through `image()` to the stored completion.
 */
#include "certification/MarkCamera.h"

#include "common/PhotoJpeg.h"

#include <QIcon>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPushButton>

namespace {

Q_LOGGING_CATEGORY(lcMarkCamera, "shebao.markcamera")

constexpr const char* switchImage = ":/images/camerasswitch_image.png";
constexpr const char* outlineImage = ":/images/photoadd_BackgroundImgae.png";

} // namespace

MarkCamera::MarkCamera(QObject* parent)
    : ImagePicker(parent)
{
    auto* markView = new QWidget;
    markView->setObjectName(QStringLiteral("markView"));
    markView->setAttribute(Qt::WA_TransparentForMouseEvents);
    markView->setAttribute(Qt::WA_NoSystemBackground);
    m_markView = markView;
    // Called for its effect of loading the view. `m_markView` must already be set, because
    // `viewDidLoad` parents the switch to it and sizes it.
    view();
    setCameraOverlayView(markView);
}

void MarkCamera::viewDidLoad()
{
    ImagePicker::viewDidLoad();
    connect(this, &ImagePicker::didFinishPickingMedia, this,
            [this](const PickedImage& image) { imagePickerController(this, image); });
    connect(this, &ImagePicker::didCancel, this, [this] { imagePickerControllerDidCancel(this); });

    const int width = view()->width();
    auto* camerasSwitch = new QPushButton(m_markView);
    camerasSwitch->setObjectName(QStringLiteral("camerasSwitch"));
    // Pinned 70 wide against the right edge: on a 375-wide view the button spans x 305 to 375.
    camerasSwitch->setGeometry(width - 70, 20, 70, 30);
    camerasSwitch->setFlat(true);
    camerasSwitch->setFocusPolicy(Qt::NoFocus);
    camerasSwitch->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The icon keeps the image's proportions inside the button.
    camerasSwitch->setIcon(QIcon(QPixmap(QString::fromLatin1(switchImage))));
    camerasSwitch->setIconSize(camerasSwitch->size());
    connect(camerasSwitch, &QPushButton::clicked, this, &MarkCamera::camerasswitch);
    m_camerasSwitch = camerasSwitch;

    m_markView->setGeometry(view()->rect());
}

void MarkCamera::addBackgroundImgaeView()
{
    auto* imageView = new QLabel;
    imageView->setObjectName(QStringLiteral("backgroundImageView"));
    // Reads the overlay's size, which `viewDidLoad` set to the view's rect, so this must run after
    // construction. The scaled pixmap then stretches the outline over the whole camera.
    imageView->setGeometry(0, 0, m_markView->width(), m_markView->height());
    imageView->setPixmap(QPixmap(QString::fromLatin1(outlineImage)));
    imageView->setScaledContents(true);
    addMarkView(imageView);
}

void MarkCamera::addMarkView(QWidget* view)
{
    if (!view)
        return;
    view->setParent(m_markView);
    view->show();
    view->raise();
    // The switch stays in front of whatever the overlay carries.
    if (m_camerasSwitch)
        m_camerasSwitch->raise();
}

void MarkCamera::selectImageCompletion(Completion completion, Cancel cancel)
{
    m_completion = std::move(completion);
    m_cancel = std::move(cancel);
}

void MarkCamera::imagePickerController(ImagePicker*, const PickedImage& image)
{
    dismissViewController(true);
    // When `uprightJpegPhoto` gives nothing, the photo is dropped: the camera is already closed
    // and the completion never runs.
    if (const std::optional<PickedImage> photo = uprightJpegPhoto(image))
        this->image(*photo, QString(), nullptr);
}

void MarkCamera::imagePickerControllerDidCancel(ImagePicker*)
{
    dismissViewController(true);
}

void MarkCamera::image(const PickedImage& image, const QString& error, void* contextInfo)
{
    Q_UNUSED(error)
    Q_UNUSED(contextInfo)
    // The camera was dismissed when the photo came; callers push their next screen from here.
    const Completion completion = m_completion;
    if (completion)
        completion(image);
}

void MarkCamera::camerasswitch()
{
    qCInfo(lcMarkCamera) << "camera switch tapped";
}
