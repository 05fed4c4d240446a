/*
 * Builds the about screen: a white body filling the view, holding a QR code label, a centred line
 * of share text and a rating row whose tap calls toScore. viewDidLoad calls setBarIsDiss before
 * the base class loads, then initView creates the widgets. initView places none of them directly;
 * their geometry is set only inside the body's layout function, which takes the body's size and
 * redraws the code at that size. setAudioType sets this screen's clip type.
 */
#include "account/AboutViewController.h"

#include "app/AppConfig.h"
#include "common/FrameView.h"
#include "common/IconEntryRow.h"
#include "common/QrCodeImage.h"
#include "platform/Label.h"
#include "platform/UrlOpener.h"
#include "voice/AudioPlayer.h"

#include <QLabel>

namespace {

// The voice bench skips type 18 as the silent clip.
constexpr int silentClip = 18;
constexpr int margin = 20;
constexpr int textHeight = 20;
constexpr int rowHeight = 50;
constexpr int ratingTag = 1;

const QString shareText = QStringLiteral("扫描二维码，您的朋友也可下载Tolvane客户端！");

} // namespace

void AboutViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void AboutViewController::setAudioType()
{
    AudioPlayer::shareManager()->setMusicType(silentClip);
}

void AboutViewController::initView()
{
    setTitleText(QStringLiteral("关于"));

    FrameView* body = FrameView::filling(view());
    body->setBackgroundColor(Qt::white);

    auto* code = new QLabel(body);
    code->setObjectName(QStringLiteral("qrCode"));
    code->setAlignment(Qt::AlignCenter);
    // Kept as a QPointer, so qrCodeView() returns null once the label is destroyed.
    m_qrCodeView = code;

    auto* text = new Label(shareText, body);
    text->setObjectName(QStringLiteral("shareText"));
    text->setAlignment(Qt::AlignCenter);
    QFont font = text->font();
    font.setPixelSize(12);
    text->setFont(font);

    auto* rating = new IconEntryRow(QStringLiteral(":/images/app_inoc.png"), QStringLiteral("给我评分"), ratingTag, body);
    rating->setRulesVisible(true);
    connect(rating, &IconEntryRow::tapped, this, &AboutViewController::toScore);

    // The code is drawn from the configured link at the size it is shown, so it never goes stale.
    const QByteArray link = AppConfig::instance().storeWebPage().toEncoded();
    body->setLayoutFunction([code, text, rating, link](const QSize& size) {
        // For a 375-point-wide body the side is 335, so the code covers (20, 20, 335, 335), the
        // text sits at y 355 and the rating row at y 395; a body narrower than 40 points gives a
        // side of 0.
        const int side = std::max(0, size.width() - 2 * margin);
        code->setGeometry(margin, margin, side, side);
        // The code is rendered at device pixels, e.g. 335 × 2 = 670 on a 2× screen, and then
        // tagged with that ratio so it shows at 335 points without blurring.
        const qreal ratio = code->devicePixelRatioF();
        QPixmap picture = QPixmap::fromImage(QrCodeImage::render(link, int(side * ratio)));
        picture.setDevicePixelRatio(ratio);
        code->setPixmap(picture);
        text->setGeometry(0, margin + side, size.width(), textHeight);
        rating->setGeometry(0, margin + side + textHeight + margin, size.width(), rowHeight);
    });
}

void AboutViewController::toScore()
{
    // The rating row opens storePageUrl, while the QR code encodes storeWebPage, a separate
    // configuration entry.
    UrlOpener::openURL(AppConfig::instance().storePageUrl());
}
