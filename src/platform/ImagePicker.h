#pragma once

#include "platform/ViewController.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <optional>

class QAbstractButton;
class QCamera;
class QFileDialog;
class QImageCapture;
class QMediaCaptureSession;
class QVideoSink;

// How a picture's pixels are turned to be seen upright. The numbers are the platform's image
// orientation values; the mirrored ones come from files whose metadata asks for a mirror.
enum class ImageOrientation {
    Up = 0,
    Down = 1,           // turned half a turn
    Left = 2,           // turned a quarter turn anticlockwise to be seen upright
    Right = 3,          // turned a quarter turn clockwise to be seen upright (a phone held upright)
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

// A picture as the picker hands it over: the pixels as stored and how they are displayed.
struct PickedImage {
    QImage image;
    ImageOrientation orientation = ImageOrientation::Up;

    // The picture as it is displayed: the pixels turned per the orientation.
    QImage uprightImage() const;
};

Q_DECLARE_METATYPE(PickedImage)

// The platform's image picker: a full-surface screen with the camera's live picture, an overlay
// that callers fill, a shutter and a cancel button ("取消"). It does not close itself when someone
// listens to its answers: the listener dismisses it. Without a listener it closes on its own.
//
// Where the picture comes from, first match wins: a test answer; the image file named by the
// environment variable SHEBAO_CAMERA_IMAGE (the preview shows it, the shutter delivers it); the
// machine's camera through Qt Multimedia; a file chooser, where there is no usable camera. A file
// is outside input: it is read with size limits and its orientation metadata becomes the picture's
// orientation; a file that does not decode counts as a cancel.
class ImagePicker : public ViewController {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary = 0, Camera = 1 };

    explicit ImagePicker(QObject* parent = nullptr);
    ~ImagePicker() override;

    static bool isSourceTypeAvailable(SourceType type);

    // Lies over the whole view, above the picture and below the shutter and cancel controls; the
    // picker owns it. Whether it lets clicks through is the caller's choice.
    QWidget* cameraOverlayView() const { return m_overlay; }
    void setCameraOverlayView(QWidget* overlay);

    // The shutter and the cancel button. The picker answers once; later presses do nothing.
    void takePicture();
    void cancelPicking();

    // Test seams. With an answer set no picker touches multimedia, the environment or a dialog.
    // setTestAnswer/setTestCancel: every picker answers by itself once it has appeared.
    static void setTestAnswer(const PickedImage& photo);
    static void setTestCancel();
    // The picture is the camera's; the picker waits for the shutter or the cancel button.
    static void setTestPicture(const PickedImage& photo);
    // Makes a source report itself missing (or present again), as on a device without it.
    static void setTestSourceAvailable(SourceType type, bool available);
    static void resetTestHooks();
    // Pickers on screen now, oldest first.
    static QList<ImagePicker*> visiblePickers();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

signals:
    void didFinishPickingMedia(const PickedImage& image);
    void didCancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Source { Undecided, Test, Still, Camera, Chooser };

    void startSource();
    void startCamera();
    void stopCamera();
    void openChooser();
    void showPicture(const QImage& image);
    void answer(const std::optional<PickedImage>& photo);
    void layoutView();

    Source m_source = Source::Undecided;
    std::optional<PickedImage> m_still;  // the test or environment picture
    bool m_answered = false;
    bool m_autoAnswerQueued = false;

    QWidget* m_preview = nullptr;
    QWidget* m_bar = nullptr;
    QAbstractButton* m_shutter = nullptr;
    QAbstractButton* m_cancel = nullptr;
    QPointer<QWidget> m_overlay;
    QPointer<QFileDialog> m_chooser;

    QCamera* m_camera = nullptr;
    QMediaCaptureSession* m_session = nullptr;
    QImageCapture* m_capture = nullptr;
    QVideoSink* m_sink = nullptr;
};
