/*
 * Draws one person row. The constructor builds a fixed dot and two plain-text labels, the setters
 * only store the name, identity text and parity and ask for a layout, and layoutSubviews copies
 * the stored text into the labels and places them. paintEvent fills the row white or tinted by
 * parity unless the cell is selected.
 */
#include "business/reporting/ReivcTableViewCell.h"

#include "common/ViewColor.h"
#include "platform/Label.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QColor oddRow(QRgb(0xE1EBF0));
const QColor nameColour(QRgb(0x2B7DDA));

} // namespace

ReivcTableViewCell::ReivcTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("ReivcTableViewCell"));
    auto* dot = new QLabel(contentView());
    dot->setObjectName(QStringLiteral("dot"));
    dot->setGeometry(20, 20, 10, 10);
    dot->setScaledContents(true);
    dot->setPixmap(QPixmap(QStringLiteral(":/images/point_inoc_1.png")));

    m_nameLabel = new Label(contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    // Plain text, so a name is shown as written and never read as markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    ViewColor::setText(m_nameLabel, nameColour);
    m_cardLabel = new Label(contentView());
    m_cardLabel->setObjectName(QStringLiteral("cardLabel"));
    m_cardLabel->setTextFormat(Qt::PlainText);
    ViewColor::setText(m_cardLabel, Qt::black);
}

void ReivcTableViewCell::setCellTag(int cellTag)
{
    m_cellTag = cellTag;
    // Layout ends in update(), so a reused cell repaints with its new parity.
    setNeedsLayout();
}

void ReivcTableViewCell::setName(const QString& name)
{
    m_name = name;
    setNeedsLayout();
}

void ReivcTableViewCell::setTitlestr(const QString& titlestr)
{
    m_titlestr = titlestr;
    setNeedsLayout();
}

void ReivcTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_nameLabel->setText(m_name);
    m_cardLabel->setText(m_titlestr);
    // The name gets a fixed 60-point slot from 50, and the identity label starts at 110: a
    // 375-wide row gives it 255 points, and a row narrower than 120 gives it zero width.
    m_nameLabel->setGeometry(50, 0, 60, 50);
    // From the name's right edge to 10 points before the row's right edge.
    m_cardLabel->setGeometry(110, 0, std::max(0, width() - 120), 50);
    update();
}

void ReivcTableViewCell::paintEvent(QPaintEvent* event)
{
    // A selected row keeps the base painting; otherwise the whole rect is filled, tinted only when
    // cellTag is 1.
    if (isSelected()) {
        TableViewCell::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), m_cellTag == 1 ? oddRow : QColor(Qt::white));
}
