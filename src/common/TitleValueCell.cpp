#include "common/TitleValueCell.h"

#include "platform/Label.h"
#include "platform/Surface.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr int fontSize = 14;
constexpr qreal separatorInset = 15;
const QColor separatorColor(128, 128, 128, 128);  // grey at alpha 0.5

// A half-point line along the bottom of the row; it takes a whole pixel where the screen has no
// finer one.
class SeparatorLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const qreal ratio = devicePixelRatioF();
        const qreal thickness = ratio >= 2 ? 0.5 : 1.0;
        painter.fillRect(QRectF(0, height() - thickness, width(), thickness), separatorColor);
    }
};

Label* rowLabel(QWidget* parent, const QRect& frame, const QColor& color, Qt::Alignment alignment)
{
    auto* label = new Label(parent);
    label->setGeometry(frame);
    QFont font = label->font();
    font.setPixelSize(fontSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Inside a table's viewport a label would otherwise draw with the text role and lose its colour.
    label->setForegroundRole(QPalette::WindowText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

TitleValueCell::TitleValueCell(QWidget* parent)
    : TableViewCell(QString(), parent)
{
}

qreal TitleValueCell::screenWidth()
{
    const Surface* surface = Surface::current();
    return surface ? surface->width() : 375;
}

QRect TitleValueCell::frame(qreal x, qreal y, qreal width, qreal height)
{
    const int left = int(std::lround(x));
    const int top = int(std::lround(y));
    return QRect(left, top, int(std::lround(x + width)) - left, int(std::lround(y + height)) - top);
}

void TitleValueCell::buildRow(const QRect& titleFrame, const QRect& dataFrame, const QColor& dataColor, qreal width)
{
    resize(int(std::lround(width)), rowHeight);
    contentView()->setGeometry(rect());

    m_titleLabel = rowLabel(contentView(), titleFrame, Qt::black, Qt::AlignLeft);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_dataLabel = rowLabel(contentView(), dataFrame, dataColor, Qt::AlignRight);
    m_dataLabel->setObjectName(QStringLiteral("dataLabel"));

    // The line sits at y 49.5 with a height of 0.5: its widget spans the last whole point.
    auto* separator = new SeparatorLine(contentView());
    separator->setObjectName(QStringLiteral("separator"));
    separator->setGeometry(frame(separatorInset, rowHeight - 1, width - separatorInset, 1));
}

void TitleValueCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_titleLabel->setText(m_titlestr);
    m_dataLabel->setText(m_datastr);
}
