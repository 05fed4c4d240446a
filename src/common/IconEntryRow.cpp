/*
 * Builds a white entry row from an icon, a title label, an arrow image and a transparent,
 * full-size button that reports the row's tag when clicked. `resizeEvent` places the parts at
 * fixed offsets and raises the button so it catches every tap. `paintEvent` draws optional top and
 * bottom hairlines after the normal painting.
 */
#include "common/IconEntryRow.h"

#include "platform/Label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int iconSide = 30;
constexpr int inset = 10;
constexpr int arrowSide = 20;
const QColor ruleColor(0x9e, 0x9e, 0x9e, 128);  // alpha 0.5
const QString arrowPath = QStringLiteral(":/images/view_push_inoc.png");

// The row itself shows the title; the button only takes the tap.
class RowButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // Paints nothing, so the row's own icon, title and arrow show through the button that covers
    // them.
    void paintEvent(QPaintEvent*) override {}
};

QLabel* imageView(const QString& path, QWidget* parent)
{
    auto* view = new QLabel(parent);
    view->setPixmap(QPixmap(path));
    view->setScaledContents(true);
    return view;
}

} // namespace

IconEntryRow::IconEntryRow(const QString& iconPath, const QString& title, int tag, QWidget* parent)
    : QWidget(parent)
    , m_tag(tag)
    , m_icon(imageView(iconPath, this))
    , m_title(new Label(title, this))
    , m_arrow(imageView(arrowPath, this))
    , m_button(new RowButton(this))
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    m_title->setObjectName(QStringLiteral("entryTitle"));
    m_button->setObjectName(QStringLiteral("entryButton"));
    m_button->setText(title);
    m_button->setProperty("tag", tag);
    connect(m_button, &QAbstractButton::clicked, this, [this] { emit tapped(m_tag); });
}

void IconEntryRow::setRulesVisible(bool visible)
{
    m_rulesVisible = visible;
    update();
}

void IconEntryRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_icon->setGeometry(inset, inset, iconSide, iconSide);
    // The title starts at 50. On a 375-wide row it is 295 wide, and the arrow spans x 350 to 370,
    // 5 short of the edge.
    const int titleLeft = inset + iconSide + inset;
    const int titleWidth = std::max(0, w - 80);
    m_title->setGeometry(titleLeft, inset, titleWidth, iconSide);
    m_arrow->setGeometry(titleLeft + titleWidth + 5, 15, arrowSide, arrowSide);
    m_button->setGeometry(rect());
    // Raised after every layout so the button stays above the labels and takes the tap.
    m_button->raise();
}

void IconEntryRow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_rulesVisible)
        return;
    QPainter painter(this);
    // At a device pixel ratio of 2 or more, a line is half a logical point (one device pixel at
    // 2x); otherwise it is one point.
    const qreal thickness = devicePixelRatioF() >= 2 ? 0.5 : 1.0;
    // Both lines run from 10 in on the left to the right edge; the bottom one ends flush with the
    // row's lower edge.
    painter.fillRect(QRectF(inset, 0, width() - inset, thickness), ruleColor);
    painter.fillRect(QRectF(inset, height() - thickness, width() - inset, thickness), ruleColor);
}
