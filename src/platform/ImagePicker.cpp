/*
 * Implements the picture picker. startSource decides once per picker where the picture comes from:
 * test hooks, the file named by SHEBAO_CAMERA_IMAGE, the first usable camera, or a file dialog.
 * The preview, shutter, camera signals and dialog all funnel into answer. answer runs at most
 * once, stops the camera, and either emits the signal matching the result or, with no receiver for
 * it, dismisses the picker. Files pass through readImageFile, which caps bytes and pixels and
 * keeps the orientation beside unturned pixels. Test hooks and the live picker list are
 * process-wide statics shared by every instance.
 */
#include "platform/ImagePicker.h"

#include <QAbstractButton>
#include <QCamera>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageCapture>
#include <QImageIOHandler>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMetaMethod>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTransform>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// Files come from outside: anything larger is refused before it is decoded.
constexpr qint64 maxFileBytes = 30LL * 1024 * 1024;
// Checked against the header's announced size before decoding and against the decoded size after,
// so a small file claiming huge dimensions is refused before its pixels are allocated.
constexpr qint64 maxPixels = 40'000'000;

// Layout sizes used by layoutView; with these numbers the shutter sits (96 - 66) / 2 = 15 pixels
// below the bar's top.
constexpr int barHeight = 96;
constexpr int shutterSize = 66;

// Process-wide test state read by every picker. Answer and Cancel make pickers answer by
// themselves; Picture only supplies the preview and waits for a press. camera and library, when
// set, override isSourceTypeAvailable.
struct TestHooks {
    enum class Mode { Off, Answer, Cancel, Picture };
    Mode mode = Mode::Off;
    PickedImage photo;
    std::optional<bool> camera;
    std::optional<bool> library;
};

TestHooks& testHooks()
{
    static TestHooks hooks;
    return hooks;
}

// Every constructed picker in construction order: the constructor appends, the destructor removes,
// and visiblePickers filters it.
QList<ImagePicker*>& livePickers()
{
    static QList<ImagePicker*> pickers;
    return pickers;
}

// Maps the reader's transformation flags to the orientation that uprightImage undoes;
// TransformationNone and any unlisted combination become Up.
ImageOrientation orientationOf(QImageIOHandler::Transformations transformation)
{
    switch (int(transformation)) {
    case QImageIOHandler::TransformationMirror:
        return ImageOrientation::UpMirrored;
    case QImageIOHandler::TransformationFlip:
        return ImageOrientation::DownMirrored;
    case QImageIOHandler::TransformationRotate180:
        return ImageOrientation::Down;
    case QImageIOHandler::TransformationRotate90:
        return ImageOrientation::Right;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return ImageOrientation::RightMirrored;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return ImageOrientation::LeftMirrored;
    case QImageIOHandler::TransformationRotate270:
        return ImageOrientation::Left;
    default:
        return ImageOrientation::Up;
    }
}

bool tooLarge(QSize size)
{
    // Widened to 64 bits before multiplying so 50000×50000 cannot overflow int; 8000×6000 =
    // 48,000,000 exceeds the cap and is refused.
    return qint64(size.width()) * size.height() > maxPixels;
}

// Empty for a missing path, a non-regular file, an unopenable file, more than 30 MiB, too many
// pixels, or bytes that do not decode.
std::optional<PickedImage> readImageFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > maxFileBytes)
        return std::nullopt;
    QImageReader reader(&file);
    // The format comes from the bytes, not the file suffix.
    reader.setDecideFormatFromContent(true);
    // The orientation travels beside the pixels, as the camera's pictures do.
    reader.setAutoTransform(false);
    // The announced size is invalid when the format cannot tell without decoding; then only the
    // decoded size is checked.
    const QSize announced = reader.size();
    if (announced.isValid() && tooLarge(announced))
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull() || tooLarge(image.size()))
        return std::nullopt;
    return PickedImage{image, orientationOf(reader.transformation())};
}

QString imageNameFilter()
{
    // Only suffixes this Qt build can read appear, so without a webp plugin the filter simply
    // omits *.webp.
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const char* suffix : {"jpg", "jpeg", "png", "bmp", "gif", "webp", "tif", "tiff"}) {
        if (supported.contains(QByteArray(suffix)))
            patterns << QStringLiteral("*.") + QLatin1String(suffix);
    }
    return QStringLiteral("图片 (%1)").arg(patterns.join(QLatin1Char(' ')));
}

// The camera's picture, filling the view as a phone's viewfinder does.
class PreviewView : public QWidget {
public:
    using QWidget::QWidget;

    void setImage(const QImage& image)
    {
        m_image = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_image.isNull() || width() <= 0 || height() <= 0)
            return;
        // Expanding and centring crops the overflow evenly: a 640×480 frame in a 400×400 view
        // scales to about 533×400 and is drawn from x ≈ -67.
        const QSizeF filled = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - filled.width()) / 2, (height() - filled.height()) / 2, filled.width(),
                            filled.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

// A white ring with a filled disc inside, grey while pressed and faded when disabled.
class ShutterButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : 0.4);
        // The 3-pixel inset keeps the 4-pixel pen, which straddles the ellipse edge, inside the
        // button.
        const QRectF outer = QRectF(rect()).adjusted(3, 3, -3, -3);
        painter.setPen(QPen(Qt::white, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(outer);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? QColor(200, 200, 200) : QColor(Qt::white));
        painter.drawEllipse(outer.adjusted(6, 6, -6, -6));
    }
};

} // namespace

// Mirrored orientations are mirrored horizontally first, then turned; a positive angle turns
// clockwise in Qt's y-down coordinates.
QImage PickedImage::uprightImage() const
{
    const auto turned = [](const QImage& source, qreal degrees) {
        return source.transformed(QTransform().rotate(degrees));
    };
    switch (orientation) {
    case ImageOrientation::Up:
        return image;
    case ImageOrientation::Down:
        // Mirroring both axes equals a half turn.
        return image.mirrored(true, true);
    case ImageOrientation::Left:
        return turned(image, -90);
    case ImageOrientation::Right:
        return turned(image, 90);
    case ImageOrientation::UpMirrored:
        return image.mirrored(true, false);
    case ImageOrientation::DownMirrored:
        return image.mirrored(false, true);
    case ImageOrientation::LeftMirrored:
        return turned(image.mirrored(true, false), -90);
    case ImageOrientation::RightMirrored:
        return turned(image.mirrored(true, false), 90);
    }
    // Reached only by a value outside the enum; the pixels come back unturned.
    return image;
}

ImagePicker::ImagePicker(QObject* parent)
    : ViewController(parent)
{
    // Registered for visiblePickers until the destructor removes it.
    livePickers().append(this);
}

ImagePicker::~ImagePicker()
{
    livePickers().removeAll(this);
    stopCamera();
}

bool ImagePicker::isSourceTypeAvailable(SourceType type)
{
    // A value forced by setTestSourceAvailable wins for that source alone.
    const std::optional<bool>& forced = type == SourceType::Camera ? testHooks().camera : testHooks().library;
    if (forced)
        return *forced;
    // A machine without a camera gets a file chooser, so the camera source is always there.
    return true;
}

void ImagePicker::setTestAnswer(const PickedImage& photo)
{
    testHooks().mode = TestHooks::Mode::Answer;
    testHooks().photo = photo;
}

void ImagePicker::setTestCancel()
{
    testHooks().mode = TestHooks::Mode::Cancel;
    // The photo is cleared so the queued answer carries no picture and counts as a cancel.
    testHooks().photo = {};
}

void ImagePicker::setTestPicture(const PickedImage& photo)
{
    testHooks().mode = TestHooks::Mode::Picture;
    testHooks().photo = photo;
}

void ImagePicker::setTestSourceAvailable(SourceType type, bool available)
{
    (type == SourceType::Camera ? testHooks().camera : testHooks().library) = available;
}

void ImagePicker::resetTestHooks()
{
    // Back to mode Off with no photo and no forced availability.
    testHooks() = TestHooks();
}

QList<ImagePicker*> ImagePicker::visiblePickers()
{
    QList<ImagePicker*> visible;
    for (ImagePicker* picker : livePickers()) {
        if (picker->isVisible())
            visible.append(picker);
    }
    return visible;
}

void ImagePicker::loadView()
{
    ViewController::loadView();
    QWidget* root = view();
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::black);
    root->setPalette(palette);
    // Lets resizes of the root view reach eventFilter and relayout the children.
    root->installEventFilter(this);

    m_preview = new PreviewView(root);

    m_bar = new QWidget(root);
    m_bar->setAutoFillBackground(true);
    QPalette barPalette = m_bar->palette();
    // Alpha 150 of 255 lets the preview show through the bar.
    barPalette.setColor(QPalette::Window, QColor(0, 0, 0, 150));
    m_bar->setPalette(barPalette);

    auto* cancel = new QPushButton(QStringLiteral("取消"), m_bar);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFlat(true);
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: 17px; border: none; background: transparent; }"
                                         "QPushButton:pressed { color: #BBBBBB; }"));
    connect(cancel, &QAbstractButton::clicked, this, &ImagePicker::cancelPicking);
    m_cancel = cancel;

    m_shutter = new ShutterButton(m_bar);
    m_shutter->setObjectName(QStringLiteral("shutterButton"));
    m_shutter->setFocusPolicy(Qt::NoFocus);
    m_shutter->setCursor(Qt::PointingHandCursor);
    connect(m_shutter, &QAbstractButton::clicked, this, &ImagePicker::takePicture);

    layoutView();
}

void ImagePicker::setCameraOverlayView(QWidget* overlay)
{
    // Without this check, setting the current overlay again would delete it.
    if (overlay == m_overlay)
        return;
    // The previous overlay is owned by the picker and destroyed here; passing null just removes
    // it.
    delete m_overlay.data();
    m_overlay = overlay;
    if (overlay) {
        overlay->setParent(view());
        overlay->show();
    }
    layoutView();
}

bool ImagePicker::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the root view matter; every event still goes on to the base class.
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        layoutView();
    return ViewController::eventFilter(watched, event);
}

void ImagePicker::layoutView()
{
    // The widgets exist only after loadView, so earlier calls do nothing.
    if (!m_preview)
        return;
    const QRect bounds = view()->rect();
    m_preview->setGeometry(bounds);
    m_bar->setGeometry(0, bounds.height() - barHeight, bounds.width(), barHeight);
    // In a 390×844 view the bar starts at y 748, the cancel button sits 28 pixels into it, and the
    // shutter at x (390 - 66) / 2 = 162.
    m_cancel->setGeometry(8, (barHeight - 40) / 2, 72, 40);
    m_shutter->setGeometry((bounds.width() - shutterSize) / 2, (barHeight - shutterSize) / 2, shutterSize, shutterSize);
    if (m_overlay) {
        m_overlay->setGeometry(bounds);
        m_overlay->raise();
    }
    // The controls stay in front, undimmed by whatever the overlay draws.
    m_bar->raise();
}

void ImagePicker::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // An answered picker starts nothing again on reappearing.
    if (m_answered)
        return;
    startSource();
    // Restarts a camera that viewDidDisappear stopped while the picker was hidden.
    if (m_camera)
        m_camera->start();
    const TestHooks::Mode mode = testHooks().mode;
    // m_autoAnswerQueued keeps a picker that appears repeatedly from queuing a second answer; in
    // Cancel mode m_still is empty, so the answer is a cancel.
    if (m_source == Source::Test && !m_autoAnswerQueued
        && (mode == TestHooks::Mode::Answer || mode == TestHooks::Mode::Cancel)) {
        m_autoAnswerQueued = true;
        // Later, as a user would: whoever presented the picker finishes setting it up first.
        QMetaObject::invokeMethod(this, [this] { answer(m_still); }, Qt::QueuedConnection);
    }
}

void ImagePicker::viewDidDisappear(bool animated)
{
    // The camera objects are kept so the next appearance can restart them.
    if (m_camera)
        m_camera->stop();
    ViewController::viewDidDisappear(animated);
}

void ImagePicker::startSource()
{
    // The source is chosen once; later calls return at once.
    if (m_source != Source::Undecided)
        return;
    view();
    const TestHooks& hooks = testHooks();
    if (hooks.mode != TestHooks::Mode::Off) {
        m_source = Source::Test;
        // Cancel mode leaves m_still empty, which answer treats as a cancel.
        if (hooks.mode != TestHooks::Mode::Cancel) {
            m_still = hooks.photo;
            showPicture(m_still->uprightImage());
        }
        return;
    }
    const QString stillPath = qEnvironmentVariable("SHEBAO_CAMERA_IMAGE");
    if (!stillPath.isEmpty()) {
        m_source = Source::Still;
        m_still = readImageFile(stillPath);
        // A file that fails to read still fixes the source as Still, so the shutter later answers
        // as a cancel.
        if (m_still)
            showPicture(m_still->uprightImage());
        else
            qWarning("ImagePicker: SHEBAO_CAMERA_IMAGE is not a readable image: %s", qPrintable(stillPath));
        return;
    }
    // Any video input selects the camera, even one that later fails; its error handler then falls
    // back to the chooser.
    if (!QMediaDevices::videoInputs().isEmpty()) {
        m_source = Source::Camera;
        startCamera();
        return;
    }
    m_source = Source::Chooser;
    openChooser();
}

void ImagePicker::startCamera()
{
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    // Without a default device, the first listed input is used.
    if (device.isNull())
        device = QMediaDevices::videoInputs().value(0);
    m_camera = new QCamera(device, this);
    m_session = new QMediaCaptureSession(this);
    m_capture = new QImageCapture(this);
    m_sink = new QVideoSink(this);
    // One session feeds the camera both to the still capture and to the sink that drives the
    // preview.
    m_session->setCamera(m_camera);
    m_session->setImageCapture(m_capture);
    m_session->setVideoSink(m_sink);

    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (!m_answered)
            showPicture(frame.toImage());
    });
    // A captured frame is handed over as Up, with no orientation applied; a null image re-enables
    // the shutter for another try.
    connect(m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage& image) {
        if (image.isNull()) {
            m_shutter->setEnabled(true);
            return;
        }
        answer(PickedImage{image, ImageOrientation::Up});
    });
    connect(m_capture, &QImageCapture::errorOccurred, this, [this](int, QImageCapture::Error, const QString& text) {
        qWarning("ImagePicker: capture failed: %s", qPrintable(text));
        if (!m_answered)
            m_shutter->setEnabled(true);
    });
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
        // A camera that cannot be used (busy, refused) is as good as none: offer a file instead.
        qWarning("ImagePicker: camera failed: %s", qPrintable(text));
        // Once the picker has answered, or the source is no longer the camera, a late error
        // changes nothing.
        if (m_source != Source::Camera || m_answered)
            return;
        // Queued so the camera is torn down after its own signal handler has returned.
        QMetaObject::invokeMethod(this, [this] {
            stopCamera();
            m_source = Source::Chooser;
            openChooser();
        }, Qt::QueuedConnection);
    });
    m_camera->start();
}

void ImagePicker::stopCamera()
{
    if (!m_camera)
        return;
    m_camera->stop();
    // This may run inside one of their own signals.
    m_session->deleteLater();
    m_capture->deleteLater();
    m_sink->deleteLater();
    m_camera->deleteLater();
    // Nulling the members turns later calls into no-ops and tells takePicture and viewDidAppear
    // there is no camera.
    m_session = nullptr;
    m_capture = nullptr;
    m_sink = nullptr;
    m_camera = nullptr;
}

void ImagePicker::openChooser()
{
    // At most one dialog at a time; m_chooser clears itself when the dialog deletes itself on
    // close.
    if (m_chooser || m_answered)
        return;
    // The dialog supplies the picture, so the shutter has nothing to do.
    m_shutter->hide();
    auto* chooser = new QFileDialog(view(), QStringLiteral("选择照片"));
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    chooser->setNameFilter(imageNameFilter());
    chooser->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) {
        const std::optional<PickedImage> photo = readImageFile(path);
        if (!photo)
            qWarning("ImagePicker: not a readable image: %s", qPrintable(path));
        // An unreadable file passes an empty result, which answers as a cancel.
        answer(photo);
    });
    connect(chooser, &QDialog::rejected, this, &ImagePicker::cancelPicking);
    m_chooser = chooser;
    // open shows the dialog window-modal and returns at once; the answer arrives through the
    // connected signals.
    chooser->open();
}

void ImagePicker::showPicture(const QImage& image)
{
    // m_preview is always a PreviewView once loadView has run; before that it is null and nothing
    // is drawn.
    if (auto* preview = static_cast<PreviewView*>(m_preview))
        preview->setImage(image);
}

void ImagePicker::takePicture()
{
    if (m_answered)
        return;
    // Covers a shutter press before the picker has appeared.
    startSource();
    switch (m_source) {
    case Source::Test:
    case Source::Still:
        // No picture (a file that did not decode, a test cancel) answers as a cancel.
        answer(m_still);
        break;
    case Source::Camera:
        // The shutter stays disabled until imageCaptured or errorOccurred re-enables it or answer
        // finishes.
        if (m_capture && m_capture->isReadyForCapture()) {
            m_shutter->setEnabled(false);
            m_capture->capture();
        }
        break;
    case Source::Chooser:
    // The dialog delivers the picture in these cases; a press does nothing.
    case Source::Undecided:
        break;
    }
}

void ImagePicker::cancelPicking()
{
    answer(std::nullopt);
}

void ImagePicker::answer(const std::optional<PickedImage>& photo)
{
    // Only the first answer counts; m_answered also stops preview updates and shutter re-enabling.
    if (m_answered)
        return;
    m_answered = true;
    stopCamera();
    // The buttons exist only once the view is loaded, and they are created together.
    if (m_shutter) {
        m_shutter->setEnabled(false);
        m_cancel->setEnabled(false);
    }

    // Only the signal matching this answer counts: a picture with only didCancel connected closes
    // the picker without reporting.
    const QMetaMethod signal = photo ? QMetaMethod::fromSignal(&ImagePicker::didFinishPickingMedia)
                                     : QMetaMethod::fromSignal(&ImagePicker::didCancel);
    // Nobody to close the picker (its listener is gone): it closes itself.
    if (!isSignalConnected(signal)) {
        dismissViewController(true);
        return;
    }
    if (photo)
        emit didFinishPickingMedia(*photo);
    else
        emit didCancel();
}
