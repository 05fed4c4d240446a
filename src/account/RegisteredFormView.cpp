/*
 * Builds the registration and recovery form from text fields, tinted underlines, an SMS-code
 * button and a submit button, all placed by hand at fixed heights rather than by a layout. The
 * constructor creates every child and lays them out once, and each resize lays them out again from
 * the new width. The controller drives the code button through showCodeCountdown and
 * showCodeReady. The press and release handlers turn a left click that reaches the form itself
 * into backgroundTapped.
 */
#include "account/RegisteredFormView.h"

#include "common/ViewColor.h"
#include "platform/RequestButton.h"
#include "platform/TextField.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const QString codeTitle = QStringLiteral("获取验证码");
const QString countdownTitle = QStringLiteral("%1秒后可重新获取");

constexpr int fieldFontSize = 17;
constexpr int codeFontSize = 14;
constexpr int smallestCodeFontSize = 6;
constexpr int submitFontSize = 16;
constexpr int submitTag = 1;

// Edges rounded to whole points, so neighbours meet without gaps.
QRect frame(qreal x, qreal y, qreal width, qreal height)
{
    // Worked example: x 12.4 and width 10.3 give left 12 and right qRound(22.7) = 23, so the width
    // is 11. Rounding the right edge rather than the width lets a neighbour starting at 22.7 also
    // begin at 23.
    const int left = qRound(x);
    const int top = qRound(y);
    return QRect(left, top, qRound(x + width) - left, qRound(y + height) - top);
}

} // namespace

const QColor RegisteredFormView::tint(29, 165, 212);

RegisteredFormView::RegisteredFormView(bool withName, const QString& submitTitle, QWidget* parent)
    : QWidget(parent)
{
    ViewColor::setBackground(this, Qt::white);

    m_phone = addField(QStringLiteral("请输入手机号"), QStringLiteral("phoneField"), tint);
    m_code = addField(QStringLiteral("请输入验证码"), QStringLiteral("codeField"), tint);
    m_password = addField(QStringLiteral("请设置密码"), QStringLiteral("passwordField"), tint);
    m_password->setSecureTextEntry(true);
    m_confirmation = addField(QStringLiteral("请确认密码"), QStringLiteral("confirmationField"), tint);
    m_confirmation->setSecureTextEntry(true);
    // Only a registration gets the name field, with a red placeholder; otherwise m_name stays
    // null, and every later use checks it.
    if (withName)
        m_name = addField(QStringLiteral("请填写真实姓名，认证后无法更改"), QStringLiteral("nameField"), Qt::red);
    for (TextField* digits : {m_phone, m_code})
        digits->setInputMethodHints(Qt::ImhDigitsOnly);
    // There is one underline per field, so index 4 exists only with a name, and layoutContent
    // touches it only under that same condition.
    for (int i = 0; i < (withName ? 5 : 4); ++i)
        m_underlines.append(addUnderline());

    m_codeButton = new QPushButton(codeTitle, this);
    m_codeButton->setObjectName(QStringLiteral("validationButton"));
    m_codeButton->setFocusPolicy(Qt::NoFocus);
    m_codeButton->setCursor(Qt::PointingHandCursor);
    QFont codeFont = m_codeButton->font();
    codeFont.setPixelSize(codeFontSize);
    m_codeButton->setFont(codeFont);
    // Starts as a transparent fill with a tinted title; showCodeReady later switches it to a tint
    // fill with a white title.
    styleCodeButton(Qt::transparent, tint);

    m_submit = new QPushButton(submitTitle, this);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setProperty("tag", submitTag);
    m_submit->setFocusPolicy(Qt::NoFocus);
    m_submit->setCursor(Qt::PointingHandCursor);
    QFont submitFont = m_submit->font();
    submitFont.setPixelSize(submitFontSize);
    submitFont.setBold(true);
    m_submit->setFont(submitFont);
    m_submit->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: white; border: none; border-radius: 6px; }"
                       "QPushButton:pressed { color: rgba(255, 255, 255, 128); }")
            .arg(tint.name()));
    RequestButton::guard(m_codeButton);
    RequestButton::guard(m_submit);
    // Enter in any field submits, as the button does.
    for (TextField* field : {m_phone, m_code, m_password, m_confirmation, m_name}) {
        // m_name is null in a recovery form, so it is skipped here.
        if (field)
            field->setReturnButton(m_submit);
    }

    // Places the children for the current width; resizeEvent repeats this for every later width.
    layoutContent();
}

TextField* RegisteredFormView::addField(const QString& placeholder, const QString& name,
                                        const QColor& placeholderColor)
{
    auto* field = new TextField(this);
    field->setObjectName(name);
    field->setFrame(false);
    QPalette fieldPalette = field->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(fieldPalette);
    field->setTextColor(tint);
    field->setPlaceholderColor(placeholderColor);
    field->setPlaceholderText(placeholder);
    QFont font = field->font();
    font.setPixelSize(fieldFontSize);
    field->setFont(font);
    return field;
}

QLabel* RegisteredFormView::addUnderline()
{
    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("underline"));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, tint);
    line->setPalette(palette);
    return line;
}

void RegisteredFormView::styleCodeButton(const QColor& background, const QColor& title)
{
    const QString style = QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                                         " border-radius: 6px; }")
                              .arg(background.name(QColor::HexArgb), title.name(), tint.name());
    m_codeButton->setStyleSheet(style);
}

void RegisteredFormView::showCodeCountdown(int secondsLeft)
{
    m_codeButton->setEnabled(false);
    styleCodeButton(Qt::white, tint);
    const QString title = countdownTitle.arg(secondsLeft);
    // The title shrinks until it fits the button's width.
    QFont font = m_codeButton->font();
    // Reset to full size on every call, so the font can grow back when the seconds drop from two
    // digits to one, as from 10 to 9.
    font.setPixelSize(codeFontSize);
    // Shrinks one pixel at a time until the title fits the button width less 4 pixels, but stops
    // at smallestCodeFontSize; at 6 pixels the title is set whether or not it fits.
    while (font.pixelSize() > smallestCodeFontSize
           && QFontMetrics(font).horizontalAdvance(title) > m_codeButton->width() - 4)
        font.setPixelSize(font.pixelSize() - 1);
    m_codeButton->setFont(font);
    m_codeButton->setText(title);
}

void RegisteredFormView::showCodeReady()
{
    m_codeButton->setEnabled(true);
    styleCodeButton(tint, Qt::white);
    m_codeButton->setText(codeTitle);
}

void RegisteredFormView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void RegisteredFormView::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms the tap; accepting the event keeps it from reaching the parent.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void RegisteredFormView::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap also needs the release inside the form, so dragging out before letting go emits
    // nothing; every release clears the flag.
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped)
        emit backgroundTapped();
}

void RegisteredFormView::layoutContent()
{
    const qreal width = this->width();
    // Worked example at width 375: half is 162.5, so the code field spans 25 to 188 after
    // rounding. The code button starts at width*0.5 = 187.5, which also rounds to 188, so it meets
    // the field without a gap. Being 5 wider than half, it ends at 355, level with the underlines.
    const qreal half = (width - 50) * 0.5;
    // Rows are 50 high from y 100, and each underline sits on its field's bottom edge. These
    // heights count from the screen top; the controller offsets the form by the bars.
    m_phone->setGeometry(frame(25, 100, width - 50, 50));
    m_underlines[0]->setGeometry(frame(20, 150, width - 40, 1));
    m_code->setGeometry(frame(25, 150, half, 50));
    m_underlines[1]->setGeometry(frame(20, 200, half, 1));
    m_codeButton->setGeometry(frame(width * 0.5, 160, half + 5, 40));
    m_password->setGeometry(frame(25, 200, width - 50, 50));
    m_underlines[2]->setGeometry(frame(20, 250, width - 40, 1));
    m_confirmation->setGeometry(frame(25, 250, width - 50, 50));
    m_underlines[3]->setGeometry(frame(20, 300, width - 40, 1));
    if (m_name) {
        m_name->setGeometry(frame(25, 300, width - 50, 50));
        m_underlines[4]->setGeometry(frame(20, 350, width - 40, 1));
    }
    // Submit stays at 380 whether or not the name row, whose underline ends at 351, is present.
    m_submit->setGeometry(frame(20, 380, width - 40, 40));
}
