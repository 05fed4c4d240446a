/*
 * Drives QVTakePhotoAction, MarkCamera and ImagePicker through the picker's test hooks (a preset
 * answer, picture, cancel or source availability) or through a picture file named by
 * SHEBAO_CAMERA_IMAGE, and checks what reaches a screen's completion blocks. Most tests build a
 * fresh Surface with a logging root Screen through showRoot and collect results in an Outcome
 * filled by the completion lambdas. cleanup tears the surface down, flushes deferred deletes and
 * resets the hooks and the variable, so each test starts from nothing. The checks cover
 * orientation through a JPEG round trip, a cancel block that runs once, the order of appearance
 * events, a screen gone before the answer, file decoding limits and the face-outline overlay.
 */
#include "certification/MarkCamera.h"
#include "common/QVTakePhotoAction.h"
#include "platform/ImagePicker.h"
#include "platform/NavigationController.h"
#include "platform/Surface.h"
#include "platform/ViewController.h"
#include "support/ScreenShot.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Records its appearance events as "<name>:<event>" in a log shared by the test.
class Screen : public ViewController {
public:
    // The log is not owned; it points at the test's m_log, which outlives every screen.
    Screen(const QString& name, QStringList* log)
        : m_name(name)
        , m_log(log)
    {
    }

    // No override calls the base implementation; each only records the event, so the logs compared
    // in the tests hold exactly the calls the framework made, in order.
    void viewWillAppear(bool) override { m_log->append(m_name + ":willAppear"); }
    void viewDidAppear(bool) override { m_log->append(m_name + ":didAppear"); }
    void viewWillDisappear(bool) override { m_log->append(m_name + ":willDisappear"); }
    void viewDidDisappear(bool) override { m_log->append(m_name + ":didDisappear"); }

private:
    QString m_name;
    QStringList* m_log;
};

// Where the red block is expected in a delivered photo, after any turn.
enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Side of the red square in pixels, also the margin that blockCentre and the blur scan keep from
// the edges.
constexpr int block = 16;

// Landscape 64 x 32: a red block in the top-left corner, the rest a one-pixel checkerboard of
// blue and yellow, which JPEG cannot keep sharp.
QImage fixture()
{
    QImage image(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 0));
    }
    // Painted after the checkerboard, so the top-left 16 x 16 is solid red.
    QPainter(&image).fillRect(0, 0, block, block, Qt::red);
    return image;
}

// Centre of a block-sized square in the given corner. Example: a portrait 32 x 64 with TopRight
// gives right = 32 - 8 - 1 = 23 and top = 8, i.e. (23, 8), inside columns 16..31.
QPoint blockCentre(QSize size, Corner corner)
{
    const int left = block / 2;
    const int top = block / 2;
    const int right = size.width() - block / 2 - 1;
    const int bottom = size.height() - block / 2 - 1;
    switch (corner) {
    case TopLeft:
        return {left, top};
    case TopRight:
        return {right, top};
    case BottomLeft:
        return {left, bottom};
    case BottomRight:
        return {right, bottom};
    }
    // Reached only for a value outside the four corners.
    return {};
}

bool isRed(QRgb pixel)
{
    // Loose limits so a JPEG-softened red still counts, while yellow (green 255), blue (red 0) and
    // a grey blend near 127 all fail.
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

int distance(QRgb a, QRgb b)
{
    // Sum of per-channel differences, from 0 to 765; blue against yellow gives 255 + 255 + 255 =
    // 765.
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// A JPEG fixture carrying the given orientation tag (1..8) in its metadata.
QByteArray jpegWithOrientationTag(const QImage& image, int tag)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Even at quality 95 the one-pixel checkerboard does not survive the encoding.
    image.save(&buffer, "JPEG", 95);
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, 0x0112 orientation (SHORT, 1 value).
    const char exif[] = {
        '\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0,
        'M', 'M', 0, 42, 0, 0, 0, 8,
        0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, char(tag), 0, 0,
        0, 0, 0, 0,
    };
    // Inserted after the two-byte start-of-image marker, so the APP1 segment becomes the first
    // segment of the file.
    jpeg.insert(2, QByteArray(exif, sizeof exif));
    return jpeg;
}

// A person before a plain wall, drawn large enough to fill the camera's view.
QImage facePicture()
{
    // Twice the screen size in each direction; faceOutlineScreenshot reads it at twice each screen
    // coordinate to compare with the grabbed surface.
    QImage image(750, 1334, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, image.height());
    wall.setColorAt(0, QColor(196, 214, 224));
    wall.setColorAt(1, QColor(150, 172, 186));
    painter.fillRect(image.rect(), wall);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(52, 86, 140));
    painter.drawEllipse(QRectF(95, 980, 560, 520));  // shoulders
    painter.setBrush(QColor(232, 190, 160));
    painter.drawRect(QRectF(320, 800, 110, 200));  // neck
    painter.setBrush(QColor(60, 42, 34));
    painter.drawEllipse(QRectF(175, 230, 400, 420));  // hair
    painter.setBrush(QColor(240, 200, 170));
    // Drawn over the hair, so the hair shows only as a rim above and beside the face.
    painter.drawEllipse(QRectF(200, 300, 350, 560));  // face
    painter.setBrush(QColor(60, 42, 34));
    // Eyes, then brows, then the mouth curve, each over the face.
    painter.drawEllipse(QRectF(285, 510, 50, 34));
    painter.drawEllipse(QRectF(415, 510, 50, 34));
    painter.setPen(QPen(QColor(60, 42, 34), 10, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(275, 480), QPointF(345, 472));
    painter.drawLine(QPointF(405, 472), QPointF(475, 480));
    painter.setPen(QPen(QColor(200, 110, 100), 12, Qt::SolidLine, Qt::RoundCap));
    QPainterPath smile;
    smile.moveTo(320, 700);
    smile.quadTo(375, 745, 430, 700);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(smile);
    return image;
}

void flushDeletes()
{
    // Delivers pending deleteLater requests now, so QPointers to those objects read null when the
    // tests check them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QPushButton* buttonWithText(QWidget* root, const QString& text)
{
    // First match in findChildren order; nullptr when none, which every caller guards with
    // QVERIFY.
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The photo that a screen received, and how often each block ran.
struct Outcome {
    // Each PickedImage passed to the completion block, in arrival order.
    QList<PickedImage> photos;
    // How many times the cancel block ran.
    int cancels = 0;
};

} // namespace

class PhotoCaptureTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void orientationThroughJpeg_data();
    void orientationThroughJpeg();
    void actionCancelRunsOnce_data();
    void actionCancelRunsOnce();
    void actionWithoutCompletionDropsThePhoto();
    void missingSourceOpensNothing_data();
    void missingSourceOpensNothing();
    void screenGoneBeforeTheAnswer();
    void markCameraDismissesOnceThenCompletes();
    void markCameraCancelKeepsTheScreen();
    void switchImageTakesNoClicks();
    void pictureFiles_data();
    void pictureFiles();
    void faceOutlineScreenshot();

private:
    Screen* showRoot();
    QVTakePhotoAction* makeAction(ViewController* screen, Outcome& outcome);
    MarkCamera* presentMarkCamera(ViewController* screen, Outcome& outcome);
    // A user's click at the widget's centre, delivered through the window like a real one.
    void clickThroughWindow(QWidget* widget);

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<Surface> m_surface;
    QStringList m_log;
};

void PhotoCaptureTest::init()
{
    // A fresh environment per test, destroyed last in cleanup.
    m_environment = std::make_unique<TestEnvironment>();
    m_log.clear();
}

void PhotoCaptureTest::cleanup()
{
    // The surface goes and deferred deletes are flushed before the hooks, the variable and the
    // environment are reset, so no screen or picker from this test is deleted later under the next
    // test's settings.
    m_surface.reset();
    flushDeletes();
    ImagePicker::resetTestHooks();
    qunsetenv("SHEBAO_CAMERA_IMAGE");
    m_environment.reset();
}

Screen* PhotoCaptureTest::showRoot()
{
    m_surface = std::make_unique<Surface>();
    auto* root = new Screen(QStringLiteral("root"), &m_log);
    m_surface->setRootViewController(root);
    m_surface->show();
    // Only warns; the test goes on and its own checks decide.
    if (!QTest::qWaitForWindowExposed(m_surface.get()))
        qWarning("surface not exposed");
    // Drops the events of the first showing, so each test's log starts with what its own actions
    // cause.
    m_log.clear();
    return root;
}

QVTakePhotoAction* PhotoCaptureTest::makeAction(ViewController* screen, Outcome& outcome)
{
    auto* action = new QVTakePhotoAction(screen, screen->view());
    // Both lambdas hold a reference to the caller's Outcome, which must outlive any call of them;
    // every caller keeps it on its stack until its checks are done.
    action->selectImageCompletion([&outcome](const PickedImage& photo) { outcome.photos.append(photo); },
                                  [&outcome] { ++outcome.cancels; });
    return action;
}

MarkCamera* PhotoCaptureTest::presentMarkCamera(ViewController* screen, Outcome& outcome)
{
    auto* camera = new MarkCamera;
    // Set up before presenting, as markCameraDismissesOnceThenCompletes does too.
    camera->addBackgroundImgaeView();
    screen->presentViewController(camera, true);
    camera->selectImageCompletion([&outcome](const PickedImage& photo) { outcome.photos.append(photo); },
                                  [&outcome] { ++outcome.cancels; });
    return camera;
}

void PhotoCaptureTest::clickThroughWindow(QWidget* widget)
{
    // The widget's centre in surface coordinates; the click goes to the window so the window
    // decides which widget receives it, as with a real tap, and an overlay above the control
    // matters.
    const QPoint position = widget->mapTo(m_surface.get(), widget->rect().center());
    QTest::mouseClick(m_surface->windowHandle(), Qt::LeftButton, Qt::NoModifier, position);
}

void PhotoCaptureTest::orientationThroughJpeg_data()
{
    QTest::addColumn<bool>("viaFaceCamera");
    QTest::addColumn<ImageOrientation>("taken");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<ImageOrientation>("handedOn");
    QTest::addColumn<Corner>("redCorner");

    const QSize landscape(64, 32);
    const QSize portrait(32, 64);
    // Every case runs twice, through MarkCamera and through QVTakePhotoAction.
    for (const bool face : {false, true}) {
        const char* road = face ? "face camera" : "photo action";
        QTest::addRow("%s: up keeps its pixels", road) << face << ImageOrientation::Up << landscape
                                                       << ImageOrientation::Up << TopLeft;
        QTest::addRow("%s: down keeps pixels and flag", road) << face << ImageOrientation::Down << landscape
                                                              << ImageOrientation::Down << TopLeft;
        // A turned photo is handed on upright: 64 x 32 becomes 32 x 64, and the top-left block
        // lands top-right for Right and bottom-left for Left, with the flag reset to Up.
        QTest::addRow("%s: right is redrawn upright", road) << face << ImageOrientation::Right << portrait
                                                            << ImageOrientation::Up << TopRight;
        QTest::addRow("%s: left is redrawn upright", road) << face << ImageOrientation::Left << portrait
                                                           << ImageOrientation::Up << BottomLeft;
        QTest::addRow("%s: mirrored keeps pixels and flag", road)
            << face << ImageOrientation::UpMirrored << landscape << ImageOrientation::UpMirrored << TopLeft;
    }
}

void PhotoCaptureTest::orientationThroughJpeg()
{
    QFETCH(bool, viaFaceCamera);
    QFETCH(ImageOrientation, taken);
    QFETCH(QSize, size);
    QFETCH(ImageOrientation, handedOn);
    QFETCH(Corner, redCorner);

    const PickedImage delivered{fixture(), taken};
    ImagePicker::setTestAnswer(delivered);
    Screen* root = showRoot();
    Outcome outcome;
    if (viaFaceCamera)
        presentMarkCamera(root, outcome);
    else
        makeAction(root, outcome)->selectPhtotFromPhtotoCamera();

    // Waits for the answer; by then the picker is gone and nothing is presented on the root.
    QTRY_COMPARE(outcome.photos.size(), 1);
    QCOMPARE(outcome.cancels, 0);
    QVERIFY(ImagePicker::visiblePickers().isEmpty());
    QVERIFY(!root->presentedViewController());

    const PickedImage photo = outcome.photos.constFirst();
    QCOMPARE(photo.image.size(), size);
    QCOMPARE(photo.orientation, handedOn);
    QVERIFY(isRed(photo.image.pixel(blockCentre(size, redCorner))));
    // Only the expected corner may be red, which rules out a turn the wrong way.
    for (Corner other : {TopLeft, TopRight, BottomLeft, BottomRight}) {
        if (other != redCorner)
            QVERIFY(!isRed(photo.image.pixel(blockCentre(size, other))));
    }

    // The decoded JPEG, not the picker's picture: the fine checkerboard has run together.
    const QImage drawn = handedOn == taken ? delivered.image : delivered.uprightImage();
    QCOMPARE(drawn.size(), size);
    int blurred = 0;
    // Scans one row 8 pixels above the bottom, skipping the red block and 4-pixel margins.
    // Landscape: x = 20..59 at y = 24, 40 pixels, more than (64 - 16 - 8) / 2 = 20 must differ.
    // Portrait: x = 20..27 at y = 56, more than 4 must differ.
    for (int x = block + 4; x < size.width() - 4; ++x) {
        const int y = size.height() - 8;
        // A blended grey near 127 against pure blue differs by about 382, well above 120.
        if (distance(photo.image.pixel(x, y), drawn.pixel(x, y)) > 120)
            ++blurred;
    }
    QVERIFY2(blurred > (size.width() - block - 8) / 2, qPrintable(QString::number(blurred)));
}

void PhotoCaptureTest::actionCancelRunsOnce_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("the cancel button, pressed twice") << true;
    QTest::newRow("a picker that cancels by itself") << false;
}

void PhotoCaptureTest::actionCancelRunsOnce()
{
    QFETCH(bool, byButton);

    // The button case gets a picture so that takePicture after two cancel clicks can show no photo
    // arrives.
    if (byButton)
        ImagePicker::setTestPicture({fixture(), ImageOrientation::Up});
    else
        ImagePicker::setTestCancel();
    Screen* root = showRoot();
    Outcome outcome;
    makeAction(root, outcome)->selectPhtotFromPhtotoCamera();
    QCOMPARE(ImagePicker::visiblePickers().size(), 1);
    QPointer<ImagePicker> picker = ImagePicker::visiblePickers().constFirst();

    if (byButton) {
        QPushButton* cancel = buttonWithText(picker->view(), QStringLiteral("取消"));
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTest::mouseClick(cancel, Qt::LeftButton);
        picker->takePicture();
    }
    // Waits for the first cancel, then one more event pass shows no second one.
    QTRY_COMPARE(outcome.cancels, 1);
    QCoreApplication::processEvents();
    QCOMPARE(outcome.cancels, 1);
    QVERIFY(outcome.photos.isEmpty());
    QVERIFY(!root->presentedViewController());
    // The picker was released with deleteLater; flushing makes its QPointer null.
    flushDeletes();
    QVERIFY(!picker);
}

void PhotoCaptureTest::actionWithoutCompletionDropsThePhoto()
{
    ImagePicker::setTestAnswer({fixture(), ImageOrientation::Right});
    Screen* root = showRoot();
    // No completion is set: the photo has nowhere to go, yet the picker must still close and be
    // deleted.
    auto* action = new QVTakePhotoAction(root, root->view());
    action->selectPhtotFromPhtotoCamera();
    QPointer<ImagePicker> picker = ImagePicker::visiblePickers().value(0);
    QVERIFY(picker);

    QTRY_VERIFY(!root->presentedViewController());
    flushDeletes();
    QVERIFY(!picker);
    // Exactly one hide and one show of the root: presenting the picker and dismissing it.
    QCOMPARE(m_log, QStringList({"root:willDisappear", "root:didDisappear", "root:willAppear", "root:didAppear"}));
}

void PhotoCaptureTest::missingSourceOpensNothing_data()
{
    QTest::addColumn<bool>("camera");
    QTest::addColumn<bool>("library");
    QTest::newRow("both present") << true << true;
    QTest::newRow("no camera") << false << true;
    QTest::newRow("no photo library") << true << false;
}

void PhotoCaptureTest::missingSourceOpensNothing()
{
    QFETCH(bool, camera);
    QFETCH(bool, library);

    // A cancelling picker, so any picker that opens ends with one cancel.
    ImagePicker::setTestCancel();
    ImagePicker::setTestSourceAvailable(ImagePicker::SourceType::Camera, camera);
    ImagePicker::setTestSourceAvailable(ImagePicker::SourceType::PhotoLibrary, library);
    Screen* root = showRoot();
    Outcome outcome;
    makeAction(root, outcome)->selectPhtotFromPhtotoCamera();

    // A picker opens only when both sources exist. Row "no camera": nothing is presented, no
    // picker is visible and the cancel block never runs.
    const bool opens = camera && library;
    QCOMPARE(bool(root->presentedViewController()), opens);
    QCOMPARE(ImagePicker::visiblePickers().size(), opens ? 1 : 0);
    QTRY_COMPARE(outcome.cancels, opens ? 1 : 0);
    QVERIFY(outcome.photos.isEmpty());
}

void PhotoCaptureTest::screenGoneBeforeTheAnswer()
{
    ImagePicker::setTestPicture({fixture(), ImageOrientation::Up});
    // Its own surface with a NavigationController instead of showRoot, so the photo screen can be
    // popped.
    m_surface = std::make_unique<Surface>();
    auto* navigation = new NavigationController(new Screen(QStringLiteral("list"), &m_log));
    m_surface->setRootViewController(navigation);
    m_surface->show();
    // A QPointer so the screen's deletion can be seen.
    QPointer<Screen> photoScreen = new Screen(QStringLiteral("photo"), &m_log);
    navigation->pushViewController(photoScreen, false);

    Outcome outcome;
    makeAction(photoScreen, outcome)->selectPhtotFromPhtotoCamera();
    QCOMPARE(ImagePicker::visiblePickers().size(), 1);
    QPointer<ImagePicker> picker = ImagePicker::visiblePickers().constFirst();

    // The screen goes while the camera is still up (a session expiry returns to the list).
    navigation->popViewController(false);
    flushDeletes();
    // The screen is deleted while the picker it opened stays alive.
    QVERIFY(!photoScreen);
    QVERIFY(picker);

    picker->takePicture();
    // After an event pass, neither the photo nor the cancel block has reached the gone screen.
    QCoreApplication::processEvents();
    QVERIFY(outcome.photos.isEmpty());
    QCOMPARE(outcome.cancels, 0);
    // Nobody listens any more, so the picker closed itself.
    QVERIFY(!navigation->presentedViewController());
    flushDeletes();
    QVERIFY(!picker);
}

void PhotoCaptureTest::markCameraDismissesOnceThenCompletes()
{
    ImagePicker::setTestAnswer({fixture(), ImageOrientation::Right});
    Screen* root = showRoot();
    auto* camera = new MarkCamera;
    QPointer<MarkCamera> watch(camera);
    camera->addBackgroundImgaeView();
    root->presentViewController(camera, true);
    QPointer<Screen> next;
    // Starts true, so the check at the end passes only if the completion really found nothing
    // presented.
    bool cameraUpAtCompletion = true;
    camera->selectImageCompletion(
        [&](const PickedImage&) {
            m_log.append(QStringLiteral("completion"));
            cameraUpAtCompletion = root->presentedViewController() != nullptr;
            // As the callers do: the next screen comes up from the completion.
            next = new Screen(QStringLiteral("next"), &m_log);
            root->presentViewController(next, true);
        },
        [&] { m_log.append(QStringLiteral("cancel")); });
    // Cleared after setup, so the log holds only dismissal, completion and what follows.
    m_log.clear();

    QTRY_VERIFY(m_log.contains(QStringLiteral("completion")));
    QCoreApplication::processEvents();
    flushDeletes();
    QVERIFY(!cameraUpAtCompletion);
    // The root fully reappears before the completion runs, so the camera is dismissed first; the
    // next screen's presentation then interleaves with the root's disappearance.
    QCOMPARE(m_log, QStringList({"root:willAppear", "root:didAppear", "completion", "root:willDisappear",
                                 "next:willAppear", "root:didDisappear", "next:didAppear"}));
    QVERIFY(next);
    QCOMPARE(root->presentedViewController(), next.data());
    // The camera has been deleted after its dismissal.
    QVERIFY(!watch);
}

void PhotoCaptureTest::markCameraCancelKeepsTheScreen()
{
    ImagePicker::setTestPicture({fixture(), ImageOrientation::Up});
    Screen* root = showRoot();
    // An earlier photo on the root, whose pixmap cacheKey shows whether the cancel replaced it.
    auto* earlierPhoto = new QLabel(root->view());
    earlierPhoto->setPixmap(QPixmap::fromImage(fixture()));
    const qint64 shown = earlierPhoto->pixmap().cacheKey();
    Outcome outcome;
    MarkCamera* camera = presentMarkCamera(root, outcome);
    m_log.clear();

    // A tap delivered through the window finds the control past the overlay.
    QPushButton* cancel = buttonWithText(camera->view(), QStringLiteral("取消"));
    QVERIFY(cancel);
    clickThroughWindow(cancel);
    QCoreApplication::processEvents();

    // Cancel on the camera closes it without running the cancel block; only the root's
    // reappearance is logged.
    QCOMPARE(outcome.cancels, 0);
    QVERIFY(outcome.photos.isEmpty());
    QVERIFY(!root->presentedViewController());
    QCOMPARE(m_log, QStringList({"root:willAppear", "root:didAppear"}));
    QCOMPARE(earlierPhoto->pixmap().cacheKey(), shown);
}

void PhotoCaptureTest::switchImageTakesNoClicks()
{
    ImagePicker::setTestPicture({fixture(), ImageOrientation::Up});
    Screen* root = showRoot();
    Outcome outcome;
    MarkCamera* camera = presentMarkCamera(root, outcome);
    QPushButton* cameraSwitch = camera->camerasSwitch();
    QVERIFY(cameraSwitch && cameraSwitch->isVisible());
    // Pinned 70 x 30 at the top-right corner, 20 below the top.
    QCOMPARE(cameraSwitch->geometry(), QRect(m_surface->width() - 70, 20, 70, 30));
    QVERIFY(!cameraSwitch->icon().isNull());
    QSignalSpy switchClicks(cameraSwitch, &QPushButton::clicked);

    clickThroughWindow(cameraSwitch);
    QCoreApplication::processEvents();

    // A click at the switch emits no clicked signal and leaves the camera up with no result.
    QCOMPARE(switchClicks.count(), 0);
    QCOMPARE(root->presentedViewController(), camera);
    QVERIFY(outcome.photos.isEmpty());
    QCOMPARE(outcome.cancels, 0);
}

void PhotoCaptureTest::pictureFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<ImageOrientation>("orientation");

    const QImage picture = fixture();
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    // 8000 x 6000 = 48 megapixels, yet a small file.
    QByteArray huge;
    {
        // A one-bit picture filled with 0 compresses to a small PNG while its pixel count is
        // large.
        QImage mono(8000, 6000, QImage::Format_Mono);
        mono.fill(0);
        QBuffer buffer(&huge);
        buffer.open(QIODevice::WriteOnly);
        mono.save(&buffer, "PNG");
    }

    QTest::newRow("png") << png << true << ImageOrientation::Up;
    // EXIF tags 3, 6, 8 and 5 are read as Down, Right, Left and LeftMirrored.
    QTest::newRow("jpeg tagged upside down") << jpegWithOrientationTag(picture, 3) << true << ImageOrientation::Down;
    QTest::newRow("jpeg tagged turned right") << jpegWithOrientationTag(picture, 6) << true << ImageOrientation::Right;
    QTest::newRow("jpeg tagged turned left") << jpegWithOrientationTag(picture, 8) << true << ImageOrientation::Left;
    QTest::newRow("jpeg tagged transposed") << jpegWithOrientationTag(picture, 5) << true
                                            << ImageOrientation::LeftMirrored;
    // Starts with a GIF signature but holds no picture.
    QTest::newRow("not an image") << QByteArray("GIF89a but nothing more") << false << ImageOrientation::Up;
    QTest::newRow("too many pixels") << huge << false << ImageOrientation::Up;
    // Empty content writes no file, so the path names a missing file.
    QTest::newRow("no such file") << QByteArray() << false << ImageOrientation::Up;
}

void PhotoCaptureTest::pictureFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, delivered);
    QFETCH(ImageOrientation, orientation);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("camera-picture"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The picker reads its picture from this path.
    qputenv("SHEBAO_CAMERA_IMAGE", path.toLocal8Bit());

    Screen* root = showRoot();
    auto* picker = new ImagePicker;
    QSignalSpy photos(picker, &ImagePicker::didFinishPickingMedia);
    QSignalSpy cancels(picker, &ImagePicker::didCancel);
    if (!delivered)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SHEBAO_CAMERA_IMAGE is not a readable image"));
    root->presentViewController(picker, false);
    picker->takePicture();

    // Checked without waiting: the answer is signalled within takePicture.
    QCOMPARE(photos.count(), delivered ? 1 : 0);
    QCOMPARE(cancels.count(), delivered ? 0 : 1);
    if (delivered) {
        // The PickedImage of the first argument of the first emission.
        const auto photo = photos.constFirst().constFirst().value<PickedImage>();
        QCOMPARE(photo.orientation, orientation);
        // The stored pixels, not yet turned.
        QCOMPARE(photo.image.size(), QSize(64, 32));
        QVERIFY(isRed(photo.image.pixel(blockCentre(photo.image.size(), TopLeft))));
    }
}

void PhotoCaptureTest::faceOutlineScreenshot()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("face.png"));
    const QImage picture = facePicture();
    QVERIFY(picture.save(path, "PNG"));
    qputenv("SHEBAO_CAMERA_IMAGE", path.toLocal8Bit());

    Screen* root = showRoot();
    Outcome outcome;
    MarkCamera* camera = presentMarkCamera(root, outcome);
    // The camera itself is the only visible picker.
    QCOMPARE(ImagePicker::visiblePickers(), QList<ImagePicker*>{camera});
    QCoreApplication::processEvents();

    const QImage shot = m_surface->grab().toImage();
    const auto source = [&](QPoint point) { return picture.pixel(point * 2); };
    // The face shows through the oval untouched; outside it the veil darkens the picture.
    const QPoint faceCentre(187, 290);
    // The face centre (374, 580 in the picture) lies inside the face oval and must come through
    // within 12.
    QVERIFY(distance(shot.pixel(faceCentre), source(faceCentre)) < 12);
    const QPoint wall(24, 200);
    // The wall point (48, 400 in the picture) lies left of the hair and must be darker by more
    // than 60 grey levels.
    QVERIFY(qGray(shot.pixel(wall)) < qGray(source(wall)) - 60);
    QVERIFY(saveScreenshot(m_surface.get(), QStringLiteral("camera_face_outline")));
    QVERIFY(outcome.photos.isEmpty());
}

QTEST_MAIN(PhotoCaptureTest)
#include "tst_photo_capture.moc"
