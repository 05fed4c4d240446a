/*
 * Lays out one form row. The setters only record a value and mark the cell for layout, so all
 * drawing happens in layoutSubviews. Each layout pass resets the label frames and the grey value
 * colour, writes the title and its plain value, and adds or hides the drop-down mark. showValue
 * then overrides the text and colour from the copied BankEntity, and for the year row also the
 * frames. Because the table reuses cells, this reset keeps one row's look from carrying into the
 * next.
 */
#include "business/payment/PovcTableViewCell.h"

#include "common/ViewColor.h"
#include "platform/Label.h"
#include "platform/Surface.h"

#include <QLabel>
#include <QPixmap>

namespace {

constexpr int rowHeight = 50;
constexpr int nameInset = 15;
constexpr int markSize = 20;

const QColor valueGrey(Qt::gray);
const QColor chosenRed(Qt::red);

const QString gradeRow = QStringLiteral("请选择缴费档次");
const QString subsidyRow = QStringLiteral("政府补贴");
const QString totalRow = QStringLiteral("总入账金额");
const QString yearRow = QStringLiteral("年份");
const QString noGradeChosen = QStringLiteral("请选择金额");
const QString noAmount = QStringLiteral("0元");
const QString yearFormat = QStringLiteral("%1(只能缴纳本年度)");
const QString requiredMark = QStringLiteral("*");
const QString markImage = QStringLiteral(":/images/downarrow_icon.png");

// The shorter side of the screen.
int screenWidth()
{
    const Surface* surface = Surface::current();
    // With no current surface the width falls back to 375. On a 1080 by 1920 surface the shorter
    // side, 1080, is used.
    return surface ? std::min(surface->width(), surface->height()) : 375;
}

} // namespace

PovcTableViewCell::PovcTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    initView();
}

void PovcTableViewCell::setIsClick(bool isClick)
{
    m_isClick = isClick;
    setNeedsLayout();
}

void PovcTableViewCell::setNameString(const QString& nameString)
{
    m_nameString = nameString;
    setNeedsLayout();
}

void PovcTableViewCell::setTitleString(const QString& titleString)
{
    m_titleString = titleString;
    setNeedsLayout();
}

void PovcTableViewCell::setBankEntity(const std::optional<BankEntity>& bankEntity)
{
    m_bankEntity = bankEntity;
    setNeedsLayout();
}

void PovcTableViewCell::initView()
{
    const int s = screenWidth();
    m_backView = new QWidget(contentView());
    m_backView->setObjectName(QStringLiteral("backView"));
    m_backView->setGeometry(0, 0, s, rowHeight);

    m_nameLabel = new Label(m_backView);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    // A title marked "*" is rich text, which would otherwise take the press and keep the row from
    // being tapped.
    m_nameLabel->setTextInteractionFlags(Qt::NoTextInteraction);

    m_titleLabel = new Label(m_backView);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    // A cell paints on the base colour, which would give its labels the base's text role.
    m_nameLabel->setForegroundRole(QPalette::WindowText);
    m_titleLabel->setForegroundRole(QPalette::WindowText);
    m_titleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void PovcTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int s = screenWidth();
    // A reused row starts from the plain look.
    m_nameLabel->setGeometry(nameInset, 0, s / 2 - nameInset, rowHeight);
    // On a 375-wide screen the name runs from 15 to 187 and the title from 187 to 369,
    // right-aligned.
    m_titleLabel->setGeometry(s / 2, 0, s / 2 - 5, rowHeight);
    ViewColor::setText(m_titleLabel, valueGrey);

    showName();
    m_titleLabel->setText(m_titleString);
    if (m_isClick) {
        // The mark is made once per cell and kept; later passes only show or hide it.
        if (!m_markView) {
            m_markView = new QLabel(m_backView);
            m_markView->setObjectName(QStringLiteral("markView"));
            m_markView->setPixmap(QPixmap(markImage));
            m_markView->setScaledContents(true);
        }
        m_markView->setGeometry(s - markSize, 15, markSize, markSize);
        m_markView->show();
        // The title is narrowed by the mark's width, so its right-aligned text ends next to the
        // mark instead of under it.
        m_titleLabel->setGeometry(s / 2, 0, s / 2 - markSize, rowHeight);
    } else if (m_markView) {
        // A reused row that is no longer a choice row.
        m_markView->hide();
    }
    // showValue runs last, so its text, colour and frames win over the defaults set above.
    showValue();
}

void PovcTableViewCell::showName()
{
    if (!m_nameString.contains(requiredMark)) {
        m_nameLabel->setTextFormat(Qt::PlainText);
        m_nameLabel->setText(m_nameString);
        return;
    }
    // The first character red, the rest in the label's own colour.
    const QString first = m_nameString.left(1).toHtmlEscaped();
    const QString rest = m_nameString.mid(1).toHtmlEscaped();
    m_nameLabel->setTextFormat(Qt::RichText);
    m_nameLabel->setText(QStringLiteral("<span style=\"color:red\">%1</span>%2").arg(first, rest));
}

void PovcTableViewCell::showValue()
{
    // The rules below go by the title alone; a title marked "*" is none of them.
    if (m_nameString.contains(requiredMark))
        return;
    // A cell with no payment reads its values from an empty BankEntity.
    const BankEntity entity = m_bankEntity.value_or(BankEntity());
    const auto showChosen = [this](const QString& value, const QString& unchosen) {
        m_titleLabel->setText(value);
        // A value equal to its placeholder stays grey and any other value turns red, so "请选择金额"
        // shows grey while "300元" shows red.
        ViewColor::setText(m_titleLabel, value == unchosen ? valueGrey : chosenRed);
    };
    if (m_nameString == gradeRow) {
        showChosen(entity.payType(), noGradeChosen);
    } else if (m_nameString == subsidyRow) {
        showChosen(entity.subsidiesMoney(), noAmount);
    } else if (m_nameString == totalRow) {
        showChosen(entity.actualMoney(), noAmount);
    } else if (m_nameString == yearRow) {
        const int s = screenWidth();
        m_titleLabel->setText(yearFormat.arg(entity.years()));
        // The year row moves the split to the left to fit its longer text. On a 375-wide screen
        // the name is 122 wide and the title runs from 137 to 369.
        m_nameLabel->setGeometry(nameInset, 0, s / 2 - 65, rowHeight);
        m_titleLabel->setGeometry(s / 2 - 50, 0, s / 2 + 45, rowHeight);
    }
}
