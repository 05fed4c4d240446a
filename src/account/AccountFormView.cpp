/*
 * Builds the account form body and positions its children: a background-coloured widget holding a
 * picture that fills its frame by cropping, a transparent centred text field over a one-point
 * accent underline, a full-width accent button and, when a link title is given, a right-aligned
 * link under the button. The constructor creates every child and then calls layoutContent, which
 * resizeEvent calls again on each resize; all geometry stacks downward from the widget's width
 * alone. Presses on the bare widget and on a tappable picture become signals only when the release
 * lands inside that same widget.
 */
#include "account/AccountFormView.h"

#include "platform/Label.h"
#include "platform/RequestButton.h"
#include "platform/TextField.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <functional>

namespace {

const QColor background(QRgb(0xE1EBF0));
const QColor accent(QRgb(0x2B7DDA));

const QString pictureResource = QStringLiteral(":/images/sscode_image.png");

constexpr qreal sideMargin = 20;
constexpr qreal pictureTop = 20;
constexpr qreal fieldGap = 20;
constexpr qreal fieldHeight = 50;
constexpr qreal underlineHeight = 1;
constexpr qreal buttonGap = 30;
constexpr qreal buttonHeight = 40;
constexpr qreal linkWidth = 150;
constexpr qreal linkHeight = 40;
constexpr int fieldFontSize = 17;
constexpr int linkFontSize = 14;
constexpr int buttonFontSize = 16;

// Edges rounded to whole points, so neighbours meet without gaps.
QRect frame(qreal x, qreal y, qreal width, qreal height)
{
    const int left = qRound(x);
    const int top = qRound(y);
    return QRect(left, top, qRound(x + width) - left, qRound(y + height) - top);
}

QString buttonStyle()
{
    // The :disabled rule is what turns the button grey when setButtonReady(false) disables it; %1
    // takes the accent colour's hex name.
    return QStringLiteral("QPushButton { background-color: %1; color: white; border: none; border-radius: 6px; }"
                          "QPushButton:pressed { color: rgba(255, 255, 255, 128); }"
                          "QPushButton:disabled { background-color: #808080; color: white; }")
        .arg(accent.name());
}

} // namespace

// The picture fills its frame without distortion, cut at the edges, and answers a tap when asked to.
class AccountFormView::PictureView : public QWidget {
public:
    // Whether the picture is tappable is fixed here. A picture that is not tappable still accepts
    // presses, so they never reach the form's background handler.
    PictureView(bool tappable, QWidget* parent)
        : QWidget(parent)
        , m_tappable(tappable)
    {
        if (tappable)
            setCursor(Qt::PointingHandCursor);
    }

    QImage image() const { return m_image; }
    void setImage(const QImage& image)
    {
        m_image = image;
        update();
    }

    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(rect());
        // KeepAspectRatioByExpanding covers the whole frame: a 600 × 400 image in a 335 × 203
        // frame scales by 0.558 to 335 × 223.3, sits at y −10.2, and the clip rect cuts the
        // overflow at top and bottom.
        QSizeF drawn = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
        painter.drawImage(target, m_image);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = m_tappable && event->button() == Qt::LeftButton;
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the picture cancels the tap, and m_pressed is cleared either way, so a
        // later release cannot fire it.
        const bool tapped = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (tapped && onTap)
            onTap();
    }

private:
    QImage m_image;
    bool m_tappable;
    bool m_pressed = false;
};

// A link drawn by its label alone.
class AccountFormView::LinkButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // Painting nothing leaves the text to the child label; that label ignores mouse events, so
    // clicks fall through to the button.
    void paintEvent(QPaintEvent*) override {}
};

AccountFormView::AccountFormView(const Content& content, QWidget* parent)
    : QWidget(parent)
{
    // Without auto-fill the palette's Window colour would not be painted behind the children.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);

    m_picture = new PictureView(content.pictureTappable, this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setImage(QImage(pictureResource));
    // The lambda captures this safely because the picture is a child of the form and is destroyed
    // with it.
    m_picture->onTap = [this] { emit pictureTapped(); };

    // The buttons never take the focus: the keys stay with the field.
    m_field = new TextField(this);
    m_field->setObjectName(content.fieldName);
    m_field->setFrame(false);
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fieldPalette);
    m_field->setTextColor(accent);
    m_field->setPlaceholderColor(accent);
    m_field->setAlignment(Qt::AlignCenter);
    QFont fieldFont = m_field->font();
    fieldFont.setPixelSize(fieldFontSize);
    m_field->setFont(fieldFont);
    m_field->setPlaceholderText(content.placeholder);
    m_field->setSecureTextEntry(content.secure);

    m_underline = new QLabel(this);
    m_underline->setObjectName(QStringLiteral("underline"));
    m_underline->setAutoFillBackground(true);
    QPalette linePalette = m_underline->palette();
    linePalette.setColor(QPalette::Window, accent);
    m_underline->setPalette(linePalette);

    m_button = new QPushButton(content.buttonTitle, this);
    m_button->setObjectName(content.buttonName);
    m_button->setStyleSheet(buttonStyle());
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    QFont buttonFont = m_button->font();
    buttonFont.setPixelSize(buttonFontSize);
    m_button->setFont(buttonFont);
    RequestButton::guard(m_button);
    m_field->setReturnButton(m_button);

    // With an empty link title m_link stays null, and layoutContent skips it.
    if (!content.linkTitle.isEmpty()) {
        auto* link = new LinkButton(this);
        link->setObjectName(content.linkName);
        // The text names the button for lookups; the label draws it.
        link->setText(content.linkTitle);
        link->setCursor(Qt::PointingHandCursor);
        link->setFocusPolicy(Qt::NoFocus);
        auto* label = new Label(content.linkTitle, link);
        label->setObjectName(QStringLiteral("linkLabel"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont linkFont = label->font();
        linkFont.setPixelSize(linkFontSize);
        label->setFont(linkFont);
        // Inside a button a label would take the button's text role.
        label->setForegroundRole(QPalette::WindowText);
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, accent);
        label->setPalette(labelPalette);
        m_link = link;
    }

    layoutContent();
}

QWidget* AccountFormView::picture() const
{
    return m_picture;
}

QImage AccountFormView::pictureImage() const
{
    return m_picture->image();
}

void AccountFormView::setPictureImage(const QImage& image)
{
    m_picture->setImage(image);
}

void AccountFormView::setButtonReady(bool ready)
{
    m_button->setEnabled(ready);
}

bool AccountFormView::isButtonReady() const
{
    return m_button->isEnabled();
}

void AccountFormView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void AccountFormView::mousePressEvent(QMouseEvent* event)
{
    // Only presses that no child accepted reach here: the picture, field and buttons keep their
    // own.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void AccountFormView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped)
        emit backgroundTapped();
}

void AccountFormView::layoutContent()
{
    // For width 375: the picture is 335 × 203.345 at y 20, the field at y 243.345 (drawn at 243),
    // the underline at 293.345, the button at 324.345 (drawn at 324), and the link at x 205, y
    // 364.345.
    const qreal width = this->width();
    const qreal pictureWidth = width - 2 * sideMargin;
    const qreal pictureHeight = pictureWidth * pictureRatio;
    m_picture->setGeometry(frame(sideMargin, pictureTop, pictureWidth, pictureHeight));

    const qreal fieldY = pictureTop + pictureHeight + fieldGap;
    m_field->setGeometry(frame(sideMargin, fieldY, pictureWidth, fieldHeight));

    const qreal underlineY = fieldY + fieldHeight;
    m_underline->setGeometry(frame(sideMargin, underlineY, pictureWidth, underlineHeight));

    const qreal buttonY = underlineY + underlineHeight + buttonGap;
    m_button->setGeometry(frame(sideMargin, buttonY, pictureWidth, buttonHeight));

    if (m_link) {
        m_link->setGeometry(frame(sideMargin + pictureWidth - linkWidth, buttonY + buttonHeight, linkWidth, linkHeight));
        // Any QLabel child of the link is stretched over the whole link, which keeps its
        // right-aligned text at the link's right edge.
        if (auto* label = m_link->findChild<QLabel*>())
            label->setGeometry(m_link->rect());
    }
}
