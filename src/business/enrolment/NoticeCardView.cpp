/*
 * Builds one notice card and sizes it to a width. The constructor makes the header, the divider
 * strip and the white panel, and fills the QTextDocument member with grey body text, optionally
 * orange over the span highlightRange finds. The private TextPanel only paints that document; the
 * card keeps the text. layoutForWidth wraps the document to a width and derives every frame and
 * the card's height from the wrapped text height.
 */
#include "business/enrolment/NoticeCardView.h"

#include "business/enrolment/EnrolmentStyle.h"
#include "common/ViewColor.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <cmath>

namespace {

constexpr int headerHeight = 35;
constexpr int dividerHeight = 10;
constexpr int sideMargin = 10;
constexpr int textInset = 10;
constexpr qreal lineSpacing = 8;
constexpr int bodyPixelSize = 16;
const QChar amountMark(0x00B7);  // "·"
const QColor platformOrange(255, 127, 0);

} // namespace

// Paints the card's document; the label of the card's text.
class NoticeCardView::TextPanel : public QWidget {
public:
    TextPanel(QTextDocument* document, QWidget* parent)
        : QWidget(parent)
        , m_document(document)
    {
        setObjectName(QStringLiteral("noticeText"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The text sits centred in the label's extra 20 points.
        const qreal top = (height() - m_document->size().height()) / 2;
        // When the document is taller than the panel, the offset stays at zero, so the text starts
        // at the top instead of rising above it.
        painter.translate(0, std::max<qreal>(top, 0));
        m_document->drawContents(&painter);
    }

private:
    QTextDocument* m_document;
};

NoticeCardView::NoticeCardView(const QString& titleImageName, const QString& title, const QString& text,
                               bool isDyeing, QWidget* parent)
    : QWidget(parent)
{
    using namespace EnrolmentStyle;
    ViewColor::setBackground(this, pageBackground);

    m_header = new QWidget(this);
    ViewColor::setBackground(m_header, headerBackground);
    m_icon = new QLabel(m_header);
    m_icon->setPixmap(QPixmap(imagePath(titleImageName)));
    m_icon->setScaledContents(true);
    m_title = new QLabel(title, m_header);
    m_title->setObjectName(QStringLiteral("noticeTitle"));
    m_title->setFont(systemFont(16));
    ViewColor::setText(m_title, accent);

    m_divider = new QLabel(this);
    m_divider->setPixmap(QPixmap(imagePath(QStringLiteral("view_imageline.png"))));
    m_divider->setScaledContents(true);

    m_panel = new QWidget(this);
    ViewColor::setBackground(m_panel, Qt::white);

    m_document.setDocumentMargin(0);
    m_document.setDefaultFont(systemFont(bodyPixelSize));
    QTextCursor cursor(&m_document);
    QTextCharFormat body;
    body.setForeground(bodyText);
    cursor.insertText(text, body);
    // Colouring happens only when isDyeing is set and the text has at least one line of amounts.
    if (const auto range = isDyeing ? highlightRange(text) : std::nullopt) {
        // A document counts a line feed as one position, as the text does.
        QTextCursor dye(&m_document);
        dye.setPosition(range->first);
        dye.setPosition(range->first + range->second, QTextCursor::KeepAnchor);
        QTextCharFormat orange;
        orange.setForeground(platformOrange);
        dye.mergeCharFormat(orange);
    }
    // Spacing is merged after the text is inserted so it reaches every block the line feeds
    // created; LineDistanceHeight adds 8 pixels between lines.
    QTextCursor all(&m_document);
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    all.mergeBlockFormat(spacing);

    m_text = new TextPanel(&m_document, m_panel);
}

std::optional<std::pair<int, int>> NoticeCardView::highlightRange(const QString& text)
{
    // Only the first run of consecutive amount lines counts: the loop stops at the first ordinary
    // line after it. Example: "A\n·1\n·2\nB" runs from the line feed at 1 to the line feed at 7,
    // giving (1, 7).
    int start = -1;
    int end = -1;
    int lineStart = 0;
    while (lineStart <= text.size()) {
        int lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        const bool amounts = lineStart < text.size() && text.at(lineStart) == amountMark;
        if (amounts) {
            if (start < 0)
                start = lineStart > 0 ? lineStart - 1 : 0;
            // An amount line that ends the text has no line feed after it, so end stops at the
            // last character; a run at position 0 starts at 0.
            end = std::min<int>(lineEnd, text.size() - 1);
        } else if (start >= 0) {
            break;
        }
        lineStart = lineEnd + 1;
    }
    if (start < 0)
        return std::nullopt;
    return std::make_pair(start, end - start + 1);
}

int NoticeCardView::layoutForWidth(int width)
{
    const int headerWidth = width - 2 * sideMargin;
    m_header->setGeometry(sideMargin, 0, headerWidth, headerHeight);
    m_icon->setGeometry(10, 10, 20, 20);
    m_title->setGeometry(m_icon->geometry().right() + 1 + 5, 10, headerWidth - (m_icon->geometry().right() + 1) - 20, 20);
    m_divider->setGeometry(sideMargin, headerHeight, headerWidth, dividerHeight);

    // For a width of 375, headerWidth is 355 and both the document and the text panel get 335. The
    // width must be set before the height is read.
    m_document.setTextWidth(width - 4 * textInset);
    const int h = int(std::ceil(m_document.documentLayout()->documentSize().height()));
    m_panel->setGeometry(sideMargin, headerHeight + dividerHeight, headerWidth, h + 25);
    m_text->setGeometry(textInset, 0, headerWidth - 2 * textInset, h + 20);
    // Header 35, divider 10, the panel's extra 25 and 10 below the panel give h + 80.
    resize(width, h + 80);
    return height();
}
