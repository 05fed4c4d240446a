/*
 * Lays out one option row of the enrolment table. The setters only store the strings and ask for
 * layout; layoutSubviews pushes them into the labels and places the title, value, drop-down mark
 * and separator from the current size.
 */
#include "business/enrolment/EnrolmentOptionCell.h"

#include "business/enrolment/EnrolmentRows.h"
#include "business/enrolment/EnrolmentStyle.h"

#include <QLabel>

EnrolmentOptionCell::EnrolmentOptionCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
    , m_nameLabel(new QLabel(contentView()))
    , m_titleLabel(new QLabel(contentView()))
    , m_mark(new QLabel(contentView()))
    , m_separator(new QWidget(contentView()))
{
    EnrolmentStyle::setBackground(contentView(), Qt::white);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    // Rich text lets markedTitle draw the "*" red.
    m_nameLabel->setTextFormat(Qt::RichText);
    // A rich-text label would take the press and keep the row from being tapped.
    m_nameLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // Values can come from the service (the recognised nationality).
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EnrolmentStyle::setTextColor(m_titleLabel, Qt::gray);
    m_mark->setPixmap(QPixmap(EnrolmentStyle::imagePath(QStringLiteral("downarrow_icon.png"))));
    m_mark->setScaledContents(true);
    EnrolmentStyle::setBackground(m_separator, EnrolmentStyle::separator);
}

void EnrolmentOptionCell::setNameString(const QString& nameString)
{
    m_nameString = nameString;
    // The label text is applied on the next layoutSubviews, not here.
    setNeedsLayout();
}

void EnrolmentOptionCell::setTitleString(const QString& titleString)
{
    m_titleString = titleString;
    setNeedsLayout();
}

void EnrolmentOptionCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = width();
    const int h = height();
    m_nameLabel->setText(EnrolmentRows::markedTitle(m_nameString));
    m_titleLabel->setText(m_titleString);
    // The title takes the left half from x 15; the value takes the right half and stops 20 short
    // of the edge, where the 20×20 mark sits at y 15.
    m_nameLabel->setGeometry(15, 0, w / 2 - 15, h);
    m_titleLabel->setGeometry(w / 2, 0, w / 2 - 20, h);
    m_mark->setGeometry(w - 20, 15, 20, 20);
    // The separator is indented 15 points and sits on the last pixel row.
    m_separator->setGeometry(15, h - 1, w - 15, 1);
}
