/*
 * Shows a captured photo on a dark panel over a two-button bar. Retake opens the face camera and
 * replaces the shown image; upload sends the image with form fields and turns the service's answer
 * into a message. The upload callback first tells the delegate about an accepted photo, even when
 * the screen is gone. If the screen still exists, it then clears the busy flag and hands the
 * answer on. An accepted verdict sets a flag that ignores any later upload tap, and it pops the
 * screen a second later with the session taken when the upload started.
 */
#include "certification/CertificationImageViewController.h"

#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "certification/CertificationImageViewControllerDelegate.h"
#include "certification/CertificationState.h"
#include "certification/FaceCapture.h"
#include "certification/MarkCamera.h"
#include "common/FrameView.h"
#include "common/ViewColor.h"
#include "common/ZNExtension.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "platform/RequestButton.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "service/HttpService.h"
#include "service/ServiceAnswer.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

// Time between showing the accepted state and popping the screen, in milliseconds.
constexpr int popDelayMs = 1000;
// Includes the one-pixel rule at the bar's top, so each half gets 129 pixels.
constexpr int barHeight = 130;
constexpr int iconSize = 80;

const QColor darkColour(29, 32, 33);
const QColor ruleColour(0xAA, 0xAA, 0xAA);

const QString screenTitle = QStringLiteral("审报认证");
const QString retakeTitle = QStringLiteral("重拍");
const QString uploadTitle = QStringLiteral("上传并认证");
const QString retakeIcon = QStringLiteral(":/images/certificationImage_imag1_inoc.png");
const QString uploadIcon = QStringLiteral(":/images/certificationImage_imag2_inoc.png");
const QString refusedByServiceText = QStringLiteral("认证失败，请重新拍照。");
const QString photoRefusedText = QStringLiteral("验证不通过,请重新拍摄！");

// One half of the bottom bar: a round icon, its text under it and a plain button over both.
struct BarHalf {
    QWidget* half;
    QLabel* icon;
    QLabel* text;
    QPushButton* button;
};

BarHalf makeHalf(QWidget* bar, const QString& iconName, const QString& title, const QString& buttonName)
{
    // The icon, text and button are children of the half, so they move with it when it is laid
    // out.
    BarHalf part{new QWidget(bar), nullptr, nullptr, nullptr};
    ViewColor::setBackground(part.half, darkColour);
    part.icon = new QLabel(part.half);
    part.icon->setPixmap(QPixmap(iconName));
    part.icon->setScaledContents(true);
    part.text = new QLabel(title, part.half);
    part.text->setAlignment(Qt::AlignCenter);
    QFont font = part.text->font();
    font.setPixelSize(16);
    part.text->setFont(font);
    ViewColor::setText(part.text, Qt::white);
    part.button = new QPushButton(part.half);
    part.button->setObjectName(buttonName);
    part.button->setAccessibleName(title);
    // The button is flat, borderless and transparent, so the icon and text under it stay visible
    // while it takes the clicks.
    part.button->setFlat(true);
    part.button->setFocusPolicy(Qt::NoFocus);
    part.button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return part;
}

void layoutHalf(const BarHalf& part, const QRect& frame)
{
    part.half->setGeometry(frame);
    // Centres the icon horizontally, 10 pixels from the top; a radius of half its side makes it
    // round.
    part.icon->setGeometry(frame.width() / 2 - iconSize / 2, 10, iconSize, iconSize);
    ZNExtension::setCornerRadius(part.icon, iconSize / 2);
    // bottom() is the last pixel row, so adding 1 gives the icon's lower edge: 10 + 80 = 90, and
    // the text starts 10 below that, at 100.
    part.text->setGeometry(0, part.icon->geometry().bottom() + 1 + 10, frame.width(), 20);
    part.button->setGeometry(0, 0, frame.width(), frame.height());
    // Raised above the icon and the text so that a click anywhere on the half reaches the button.
    part.button->raise();
}

} // namespace

void CertificationImageViewController::setImage(const QImage& image)
{
    m_image = image;
    // m_imageview is null until initView has run; initView reads m_image, so an image set earlier
    // still shows.
    if (m_imageview)
        m_imageview->setPixmap(QPixmap::fromImage(image));
}

void CertificationImageViewController::setDelegate(CertificationImageViewControllerDelegate* delegate)
{
    m_delegate = delegate;
    // The dynamic_cast lets a QPointer track a delegate that is a QObject. The flag then tells a
    // destroyed delegate (null pointer, flag true) from a plain one that is never tracked.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void CertificationImageViewController::loadView()
{
    setView(new FrameView);
}

void CertificationImageViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void CertificationImageViewController::initView()
{
    setTitle(screenTitle);
    auto* page = static_cast<FrameView*>(view());
    page->setBackgroundColor(Qt::white);

    // The panel starts under the navigation bar, where this view starts.
    auto* panel = new QWidget(page);
    ViewColor::setBackground(panel, darkColour);
    auto* imageview = new QLabel(panel);
    imageview->setObjectName(QStringLiteral("photoView"));
    imageview->setScaledContents(true);
    imageview->setPixmap(QPixmap::fromImage(m_image));
    m_imageview = imageview;

    auto* bar = new QWidget(panel);
    ViewColor::setBackground(bar, darkColour);
    auto* rule = new QWidget(bar);
    ViewColor::setBackground(rule, ruleColour);
    const BarHalf retake = makeHalf(bar, retakeIcon, retakeTitle, QStringLiteral("remakeButton"));
    const BarHalf upload = makeHalf(bar, uploadIcon, uploadTitle, QStringLiteral("uploadButton"));
    connect(retake.button, &QPushButton::clicked, this, &CertificationImageViewController::remakeImage);
    connect(upload.button, &QPushButton::clicked, this, &CertificationImageViewController::uploadImage);
    RequestButton::guard(upload.button);

    page->setLayoutFunction([panel, imageview, bar, rule, retake, upload](const QSize& size) {
        const int width = size.width();
        const int height = size.height();
        panel->setGeometry(0, 0, width, height);
        // The 170 is the 130-pixel bar plus 20 above and 20 below the image. For a height of 600,
        // the image covers y 20 to 449 and the bar starts at 470.
        imageview->setGeometry(20, 20, width - 40, height - 170);
        bar->setGeometry(0, height - barHeight, width, barHeight);
        rule->setGeometry(0, 0, width, 1);
        layoutHalf(retake, QRect(0, 1, width / 2, barHeight - 1));
        // The right half takes width - width / 2, so an odd width is fully covered: 375 splits
        // into 187 and 188.
        layoutHalf(upload, QRect(width / 2, 1, width - width / 2, barHeight - 1));
    });
}

void CertificationImageViewController::remakeImage()
{
    // The camera is held in a QPointer, so it may close on its own; every photo it delivers
    // replaces the shown one.
    m_markCamera = FaceCapture::present(this, [this](const QImage& photo) { setImage(photo); });
}

QJsonObject CertificationImageViewController::formFields() const
{
    // A value that is missing is left out rather than sent empty.
    QJsonObject fields;
    auto put = [&fields](const QString& key, const QString& value) {
        if (!value.isEmpty())
            fields.insert(key, value);
    };
    // The token is read from user defaults on each upload and is left out when it is empty.
    put(SessionKeys::token, UserDefaults::standard().stringForKey(SessionKeys::token));
    // For a person in the agent's charge, toIdNumber is that person's and isDb comes from the
    // app's user info (left out when there is none). Otherwise the screen's own idNumber is sent.
    if (m_aum) {
        const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
        put(QStringLiteral("isDb"), app && app->userInfo() ? app->userInfo()->isDbr() : QString());
        put(QStringLiteral("toIdNumber"), m_aum->idNumber());
    } else {
        put(QStringLiteral("toIdNumber"), m_idNumber);
    }
    return fields;
}

void CertificationImageViewController::uploadImage()
{
    // One upload at a time, and none once the service has accepted this photo.
    if (m_uploading || m_accepted)
        return;
    // This flag is cleared only in the callback, and only while the screen still exists.
    m_uploading = true;
    AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    // Captured at send time and carried through uploadFinished and accepted to popInAnswer.
    const quint64 session = requestSession();
    const QPointer<CertificationImageViewController> screen(this);
    // An accepted photo changes the list it came from, also when the user has left this screen by
    // then: the notice is bound to the session, the rest of the answer to the screen.
    HttpService::sharedService()->uploadPhotoWithImage(
        m_image, uploadPath, formFields(), app ? app->sessionScope() : static_cast<QObject*>(this),
        [screen, session, notice = listNotice()](const QJsonValue& answer, const std::optional<NetError>& error) {
            // When the screen is gone, the delegate receives a null screen pointer.
            if (!error && acceptedStatus(answer))
                notice(screen);
            if (!screen)
                return;
            screen->m_uploading = false;
            // The optional error becomes the failed flag; its text has already been shown by the
            // transport.
            screen->uploadFinished(answer, error.has_value(), session);
        },
        this);
}

std::optional<QString> CertificationImageViewController::acceptedStatus(const QJsonValue& answer)
{
    // Mirrors the data, state-kind, empty and refused checks of uploadFinished, so the list hears
    // of the same answers that reach accepted().
    const std::optional<QJsonValue> data = ServiceAnswer::acceptedData(answer, std::nullopt);
    if (!data || CertificationState::hasStateOfAnotherKind(*data))
        return std::nullopt;
    const QString status = CertificationState::status(*data);
    if (status.isEmpty() || CertificationState::isRefused(status))
        return std::nullopt;
    return status;
}

std::function<void(CertificationImageViewController*)> CertificationImageViewController::listNotice() const
{
    return [delegate = m_delegate, object = m_delegateObject, isObject = m_delegateIsObject](
               CertificationImageViewController* screen) {
        // Calls the delegate when one is set, unless it was a QObject that has since been
        // destroyed.
        if (delegate && (!isObject || object))
            delegate->ReportingRefreshDataWithDbrReportingViewController(screen);
    };
}

void CertificationImageViewController::uploadFinished(const QJsonValue& answer, bool failed, quint64 session)
{
    // A transport failure has already been told by the transport's own text.
    if (failed)
        return;
    // A body without an answer object judged nothing: the photo failed to go up, it was not refused.
    if (ServiceAnswer::isNoAnswer(answer, std::nullopt)) {
        ProgressHud::showErrorWithStatus(HttpService::uploadFailedText, this);
        return;
    }
    const std::optional<QJsonValue> data = ServiceAnswer::acceptedData(answer, std::nullopt);
    if (!data) {
        const QString message = ServiceAnswer::message(answer);
        // A rejection shows the service's own message, or the fixed retake text when that message
        // is empty.
        ProgressHud::showErrorWithStatus(message.isEmpty() ? refusedByServiceText : message, this);
        return;
    }
    // A state that is no text is no verdict the user can read: the upload has not done its job.
    if (CertificationState::hasStateOfAnotherKind(*data)) {
        ProgressHud::showErrorWithStatus(HttpService::uploadFailedText, this);
        return;
    }
    const QString status = CertificationState::status(*data);
    // Without a verdict there is nothing to tell: the transport's "上传成功" stands.
    if (status.isEmpty())
        return;
    // Only an exact match with refusedStatus counts as refused; any other text is taken as the
    // accepted state.
    if (CertificationState::isRefused(status)) {
        ProgressHud::showErrorWithStatus(photoRefusedText, this);
        return;
    }
    accepted(status, session);
}

void CertificationImageViewController::accepted(const QString& status, quint64 session)
{
    // Set before the delay so an upload tap during it is ignored.
    m_accepted = true;
    // The user sees the service's state text itself.
    ProgressHud::showErrorWithStatus(status, this);
    Scheduler::after(popDelayMs, this, [this, session] { popInAnswer(session); });
}
