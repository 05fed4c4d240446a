/*
 * Label narrows QLabel in two places: a plain text passes through DisplayText::bounded before
 * QLabel stores it, and paintEvent draws a single plain line that is too wide for the label
 * itself, leaving every other case to QLabel. The line is cut with an ellipsis or clipped, as the
 * line break mode says.
 */
#include "platform/Label.h"

#include "platform/DisplayText.h"

#include <QPainter>

Label::Label(QWidget* parent)
    : Label(QString(), parent)
{
}

Label::Label(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    // Set before setText so that the text given to the constructor is bounded too.
    setTextFormat(Qt::PlainText);
    setText(text);
}

void Label::setText(const QString& text)
{
    QLabel::setText(textFormat() == Qt::PlainText ? DisplayText::bounded(text) : text);
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (m_lineBreakMode == mode)
        return;
    m_lineBreakMode = mode;
    update();
}

bool Label::textFits() const
{
    // Room for the text, for example a contents width of 100, a margin of 4 and an indent of -1
    // give 100 - 8 - 0 = 92.
    const int available = contentsRect().width() - 2 * margin() - 2 * qMax(0, indent());
    return fontMetrics().horizontalAdvance(text()) <= available;
}

void Label::paintEvent(QPaintEvent* event)
{
    const bool plainLine = textFormat() == Qt::PlainText && !wordWrap() && pixmap().isNull()
                           && !text().contains(QLatin1Char('\n'));
    if (!plainLine || textFits()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    // A disabled label takes its text colour from the Disabled group, as QLabel would.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.setClipRect(area);
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    if (m_lineBreakMode == Clipping) {
        // The start of the text stays in view; the end is cut off.
        const Qt::Alignment leading = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(area, int(leading | vertical | Qt::TextSingleLine), text());
    } else {
        // Cut to the area's width; the label's horizontal alignment is kept.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        painter.drawText(area, int((alignment() & Qt::AlignHorizontal_Mask) | vertical | Qt::TextSingleLine), shown);
    }
}
