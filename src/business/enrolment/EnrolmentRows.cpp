/*
 * Builds the enrolment form's white rows from shared helpers: each title goes through markedTitle
 * into a rich-text label, and each field is a right-aligned, frameless TextField carrying its tag.
 * TextRow holds one title and one field; AddressBlock stacks a tappable region row over three
 * field rows. Both place their children only in resizeEvent, from the fixed column constants
 * above.
 */
#include "business/enrolment/EnrolmentRows.h"

#include "business/enrolment/EnrolmentStyle.h"
#include "common/ViewColor.h"
#include "platform/TextField.h"

#include <QLabel>
#include <QPushButton>

namespace EnrolmentRows {

namespace {

constexpr int rowHeight = 50;
constexpr int titleX = 15;
constexpr int titleWidth = 100;
constexpr int rowPitch = 50;  // the lower address rows start half a point lower: 50.5, 100.5, 150.5
constexpr int markWidth = 20;
// Typed text ends where the region's value does, before the drop-down mark's column and so clear
// of the scroll indicator.
constexpr int fieldRightInset = markWidth;

// A 1-point line in the shared separator colour; the caller sets its geometry.
QWidget* separatorLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    ViewColor::setBackground(line, EnrolmentStyle::separator);
    return line;
}

QLabel* titleLabel(const QString& title, QWidget* parent, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    // Without this the rich-text label would take presses meant for the row.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setText(markedTitle(title));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

TextField* rowField(int tag, QWidget* parent)
{
    auto* field = new TextField(parent);
    // The tag is stored both as a dynamic property and in the object name: tag 3 gives field3.
    field->setProperty("tag", tag);
    field->setObjectName(QStringLiteral("field%1").arg(tag));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFrame(false);
    return field;
}

} // namespace

// Each part is HTML-escaped and only the first "*" is coloured: "a*b*" gives a, a red *, then b*
// as plain text; a title without "*" is just escaped.
QString markedTitle(const QString& title)
{
    const int star = title.indexOf(QLatin1Char('*'));
    if (star < 0)
        return title.toHtmlEscaped();
    return title.left(star).toHtmlEscaped() + QStringLiteral("<span style=\"color:#FF0000\">*</span>")
           + title.mid(star + 1).toHtmlEscaped();
}

TextRow::TextRow(const QString& title, int tag, QWidget* parent)
    : QWidget(parent)
    , m_title(titleLabel(title, this, Qt::AlignLeft))
    , m_field(rowField(tag, this))
    , m_separator(separatorLine(this))
{
    ViewColor::setBackground(this, Qt::white);
}

void TextRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_title->setGeometry(titleX, 0, titleWidth, rowHeight);
    const int fieldX = titleX + titleWidth;
    // The field starts at x 115, after the title column, and stops 20 before the right edge; at
    // width 375 it is 240 wide.
    m_field->setGeometry(fieldX, 0, width() - fieldX - fieldRightInset, height());
    // The title and separator keep to the 50-point row whatever the widget's height; only the
    // field follows height().
    m_separator->setGeometry(titleX, rowHeight - 1, width() - titleX, 1);
}

AddressBlock::AddressBlock(const Titles& titles, int regionTag, int firstFieldTag, QWidget* parent)
    : QWidget(parent)
{
    ViewColor::setBackground(this, Qt::white);
    // The region title is left-aligned; the three field titles are right-aligned within the same
    // 100-point column.
    m_labels[0] = titleLabel(titles.region, this, Qt::AlignLeft);
    m_labels[1] = titleLabel(titles.town, this, Qt::AlignRight);
    m_labels[2] = titleLabel(titles.community, this, Qt::AlignRight);
    m_labels[3] = titleLabel(titles.address, this, Qt::AlignRight);

    m_regionValue = new QLabel(this);
    m_regionValue->setTextFormat(Qt::PlainText);
    m_regionValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ViewColor::setText(m_regionValue, Qt::gray);
    m_mark = new QLabel(this);
    m_mark->setPixmap(QPixmap(EnrolmentStyle::imagePath(QStringLiteral("downarrow_icon.png"))));
    m_mark->setScaledContents(true);

    // The fields take consecutive tags: firstFieldTag 3 gives 3, 4 and 5.
    for (int i = 0; i < 3; ++i)
        m_fields[i] = rowField(firstFieldTag + i, this);
    for (QWidget*& line : m_separators)
        line = separatorLine(this);

    // Over the whole region row, last so that it takes the row's taps.
    auto* button = new QPushButton(this);
    button->setFlat(true);
    m_regionButton = button;
    m_regionButton->setObjectName(QStringLiteral("regionButton%1").arg(regionTag));
    m_regionButton->setProperty("tag", regionTag);
    m_regionButton->setFocusPolicy(Qt::NoFocus);
    m_regionButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
}

void AddressBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int right = titleX + titleWidth;
    m_labels[0]->setGeometry(titleX, 0, titleWidth, rowHeight);
    m_regionValue->setGeometry(right, 0, w - right - markWidth, rowHeight);
    m_mark->setGeometry(w - markWidth, 15, markWidth, markWidth);
    // This separator sits at y 50, just under the region row, and starts at the field column, x
    // 115.
    m_separators[0]->setGeometry(right, rowHeight, w - right, 1);
    m_regionButton->setGeometry(0, 0, w, rowHeight);
    for (int i = 0; i < 3; ++i) {
        // The field rows start at 51, 101 and 151; the last separator lands at y 200, so the
        // block's content fills 202 points, matching blockHeight.
        const int y = (i + 1) * rowPitch + 1;
        m_labels[i + 1]->setGeometry(titleX, y, titleWidth, rowHeight);
        // Fields are 49 high, so they stop above their separator.
        m_fields[i]->setGeometry(right, y, w - right - fieldRightInset, rowHeight - 1);
        if (i < 2)
            m_separators[i + 1]->setGeometry(right, y + rowHeight - 1, w - right, 1);
        else
            m_separators[3]->setGeometry(0, y + rowHeight - 1, w, 1);
    }
}

} // namespace EnrolmentRows
