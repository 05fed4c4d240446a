/*
 * Builds a tab bar with a raised centre button drawn from an image and a plain-text caption under
 * it. layoutSubviews centres the button above the bar's middle, hangs the caption a fixed gap
 * below it, and spreads the tab buttons over the outer thirds. A click on the raised button is
 * forwarded to the delegate, and only while the delegate's QObject is tracked.
 */
#include "app/ZNTabBar.h"

#include "app/ZNTabBarDelegate.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

const QString plusImageName = QStringLiteral("photoCertification_icon");
const QString captionText = QStringLiteral("Lumaro");
constexpr int captionPixelSize = 11;
constexpr int captionGap = 10;   // from the button's bottom edge to the caption's centre
constexpr int buttonRise = 20;   // the button's centre above the bar's middle
// Images are treated as drawn at three device pixels per logical pixel, so a 180-pixel-wide image
// lays out 60 wide.
constexpr qreal imageScale = 3.0;

// A button drawn as its background image alone, the same when pressed.
class BackgroundButton : public QPushButton {
public:
    explicit BackgroundButton(const QPixmap& background, QWidget* parent)
        : QPushButton(parent)
        , m_background(background)
    {
        // The button takes no keyboard focus, so clicking it leaves focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    QPixmap background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // With a null image the button paints nothing but still takes clicks within its frame.
        if (m_background.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is stretched to the button's rect. Layout sizes the button to the image's
        // device-independent size, so normally no stretching happens.
        painter.drawPixmap(rect(), m_background);
    }

private:
    QPixmap m_background;
};

} // namespace

ZNTabBar::ZNTabBar(QWidget* parent)
    : TabBar(parent)
{
    setObjectName(QStringLiteral("ZNTabBar"));
    setBackgroundColor(Qt::white);

    auto* plus = new BackgroundButton(imageNamed(plusImageName), this);
    plus->setObjectName(QStringLiteral("plusBtn"));
    plus->setAccessibleName(captionText);
    connect(plus, &QPushButton::clicked, this, &ZNTabBar::plusBtnDidClick);
    m_plusBtn = plus;

    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("plusCaption"));
    // Plain text keeps the caption from ever being read as rich text.
    caption->setTextFormat(Qt::PlainText);
    QFont font = caption->font();
    font.setPixelSize(captionPixelSize);
    caption->setFont(font);
    QPalette palette = caption->palette();
    // The caption uses the same colour as unselected tab titles.
    palette.setColor(QPalette::WindowText, TabBar::unselectedTitleColor());
    caption->setPalette(palette);
    // The caption is a label, not a target: a click on it reaches the bar.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_captionLabel = caption;

    layoutIfNeeded();
}

ZNTabBarDelegate* ZNTabBar::myDelegate() const
{
    return m_myDelegateObject ? m_myDelegate : nullptr;
}

void ZNTabBar::setMyDelegate(ZNTabBarDelegate* delegate)
{
    // A delegate is a QObject (the shell); its lifetime is followed through that.
    auto* object = dynamic_cast<QObject*>(delegate);
    // A delegate that is not a QObject is dropped: both fields become null, and clicks on the
    // button then reach no one.
    m_myDelegate = object ? delegate : nullptr;
    m_myDelegateObject = object;
}

void ZNTabBar::plusBtnDidClick()
{
    // With no delegate the click is ignored.
    if (ZNTabBarDelegate* delegate = myDelegate())
        delegate->tabBarPlusBtnClick(this);
}

QPixmap ZNTabBar::imageNamed(const QString& name)
{
    // The name resolves to the resource ":/images/<name>.png".
    QPixmap image(QStringLiteral(":/images/%1.png").arg(name));
    // A missing image logs a warning and returns a null pixmap. plusImageSize then falls back to
    // the button's current size.
    if (image.isNull())
        qWarning("ZNTabBar: no image %s", qPrintable(name));
    else
        image.setDevicePixelRatio(imageScale);
    return image;
}

QSize ZNTabBar::plusImageSize() const
{
    // The cast answers null if the button is gone or is not a BackgroundButton, and both cases
    // fall through to the size fallback.
    if (const auto* button = dynamic_cast<const BackgroundButton*>(m_plusBtn.data())) {
        const QPixmap image = button->background();
        if (!image.isNull())
            return image.deviceIndependentSize().toSize();
    }
    return m_plusBtn ? m_plusBtn->size() : QSize();
}

void ZNTabBar::layoutSubviews()
{
    TabBar::layoutSubviews();
    const int W = width();
    const int H = barHeight;

    // The raised button: centred over the bar's middle, risen above its top edge.
    QRect buttonFrame;
    if (m_plusBtn) {
        const QSize size = plusImageSize();
        // Example with W 375, H 49 and a 60×60 image: the centre is (187.5, 4.5), giving a frame
        // at x 158, y −25. The button therefore sticks 25 above the bar's top edge.
        const QPointF center(W / 2.0, H / 2.0 - buttonRise);
        buttonFrame = QRect(qRound(center.x() - size.width() / 2.0), qRound(center.y() - size.height() / 2.0),
                            size.width(), size.height());
        setFrameInBar(m_plusBtn, buttonFrame);
    }

    if (m_captionLabel) {
        // The text is set on every layout and adjustSize then fits the label to it, so the size
        // read next matches the text.
        m_captionLabel->setText(captionText);
        m_captionLabel->adjustSize();
        const QSize size = m_captionLabel->size();
        // The anchor is the button's bottom centre plus the gap: with the frame above, 35 + 10 =
        // 45. Without a button, the anchor is the bar's middle at height 10.
        const QPointF anchor(buttonFrame.isNull() ? W / 2.0 : buttonFrame.x() + buttonFrame.width() / 2.0,
                             (buttonFrame.isNull() ? 0 : buttonFrame.y() + buttonFrame.height()) + captionGap);
        // The anchor marks where the glyphs' centre should sit, and the label's top is derived
        // from it using the caption's font.
        const qreal top = lineTopForGlyphCentre(m_captionLabel->font(), captionText, anchor.y());
        setFrameInBar(m_captionLabel, QRect(qRound(anchor.x() - size.width() / 2.0), qRound(top), size.width(),
                                            size.height()));
    }

    // Tab buttons take the outer thirds: slots 0, 2, 3, 4 ...; the middle third is the raised button's.
    int slot = 0;
    for (TabBarButton* button : tabButtons()) {
        // With W 375, slot 0 spans 0–125 and slot 2 spans 250–375. Each edge is rounded from the
        // slot index, so neighbouring frames meet without a gap.
        const int left = qRound(slot * W / 3.0);
        const int right = qRound((slot + 1) * W / 3.0);
        setFrameInBar(button, QRect(left, 0, right - left, H));
        slot = (slot == 0) ? 2 : slot + 1;
    }

    // The raised button overlaps the bar, so it is raised after the tab buttons are placed to stay
    // on top of them and of the caption.
    if (m_plusBtn)
        m_plusBtn->raise();
}
