/*
 * Builds one card of a table: a fixed header, divider and white panel laid out once at
 * construction from the upright screen width, plus a panel of grey label and value lines that is
 * rebuilt on every layout pass. The four setters only store a value and mark the cell for layout.
 * layoutSubviews then deletes the panel's children, loads the icon and title, and lays out one
 * line per label with its value beside it. Frames come from helpers that round each edge to whole
 * points.
 */
#include "account/SSCardCell.h"

#include "platform/Label.h"
#include "platform/Surface.h"

#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {

// The page colour fills the cell and the card around the header; only the header takes the lighter
// colour below it.
const QColor pageBackground(QRgb(0xE1EBF0));
const QColor headerBackground(QRgb(0xF0F6FA));
const QColor grey(128, 128, 128);
constexpr int lineFontSize = 14;
constexpr int titleFontSize = 16;  // a standard label, a step above the grey lines

// Card geometry in points: the header, divider and panel stack to 35 + 10 + 80 = 125 points inside
// the 135-point card.
constexpr qreal cardTop = 10;
constexpr qreal cardHeight = 135;
constexpr qreal headerInset = 10;
constexpr qreal headerHeight = 35;
constexpr qreal iconInset = 10;
constexpr qreal iconSize = 20;
constexpr qreal titleGap = 5;
constexpr qreal titleWidth = 180;
constexpr qreal arrowSize = 10;
constexpr qreal dividerHeight = 10;
constexpr qreal panelHeight = 80;
constexpr qreal lineHeight = 20;

// The width of the screen held upright, which the card's frames are built from.
qreal portraitWidth()
{
    const Surface* surface = Surface::current();
    // With no current surface, the frames are built for a 375-point width.
    return surface ? std::min(surface->width(), surface->height()) : 375;
}

// Frames in points; edges are rounded to whole points so that neighbours stay flush.
QRect frame(qreal x, qreal y, qreal width, qreal height)
{
    // Rounding the edges rather than the width keeps columns flush. A 157.5-wide line at x 35 ends
    // at lround(192.5) = 193, exactly where a value line placed at 192.5 begins.
    const int left = int(std::lround(x));
    const int top = int(std::lround(y));
    return QRect(left, top, int(std::lround(x + width)) - left, int(std::lround(y + height)) - top);
}

void fill(QWidget* view, const QColor& color)
{
    // Without auto-fill, the Window colour set below is not painted behind the widget.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

QLabel* imageView(QWidget* parent, const QString& resource, const QRect& frame)
{
    auto* view = new QLabel(parent);
    view->setGeometry(frame);
    view->setScaledContents(true);
    // Scaled contents stretch the pixmap to the frame, so the image's own size never changes the
    // layout.
    view->setPixmap(QPixmap(resource));
    return view;
}

Label* greyLabel(QWidget* parent, const QString& text, const QRect& frame)
{
    // Lines are 14 pixels, grey, left-aligned and vertically centred; callers may override the
    // alignment afterwards, as the detail label does.
    auto* label = new Label(text, parent);
    label->setGeometry(frame);
    QFont font = label->font();
    font.setPixelSize(lineFontSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, grey);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QString imageResource(const QString& name)
{
    // A name that already ends in .png is kept as is, so oldpeople_icon_1.png and view_push_inoc
    // each resolve to a single .png file under :/images/.
    const QString file = name.endsWith(QLatin1String(".png")) ? name : name + QLatin1String(".png");
    return QStringLiteral(":/images/") + file;
}

} // namespace

SSCardCell::SSCardCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("SSCardCell"));
    initView();
}

void SSCardCell::initView()
{
    // All header frames are fixed here from the portrait width. With s = 375 the header is 355
    // wide at x 10, the title covers 35..214, and the detail label fills 215..339 up to the arrow
    // at 340.
    const qreal s = portraitWidth();
    fill(contentView(), pageBackground);

    auto* card = new QWidget(contentView());
    card->setObjectName(QStringLiteral("card"));
    card->setGeometry(frame(0, cardTop, s, cardHeight));
    fill(card, pageBackground);

    const QRect headerFrame = frame(headerInset, 0, s - 2 * headerInset, headerHeight);
    auto* header = new QWidget(card);
    header->setObjectName(QStringLiteral("header"));
    header->setGeometry(headerFrame);
    fill(header, headerBackground);

    const QRect iconFrame = frame(iconInset, iconInset, iconSize, iconSize);
    m_iconImageView = new QLabel(header);
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setGeometry(iconFrame);
    m_iconImageView->setScaledContents(true);

    // QRect::right() is the last pixel, hence the + 1. The icon covers 10..29, so the title starts
    // at 30 + 5 = 35, and the panel's lines later reuse this x.
    const QRect titleFrame(iconFrame.right() + 1 + int(titleGap), iconFrame.top(), int(titleWidth), iconFrame.height());
    m_titleLabel = new Label(header);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(titleFrame);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPixelSize(titleFontSize);
    m_titleLabel->setFont(titleFont);

    const int headerWidth = headerFrame.width();
    auto* arrow = imageView(header, imageResource(QStringLiteral("view_push_inoc")),
                            frame(headerWidth - 15, 15, arrowSize, arrowSize));
    arrow->setObjectName(QStringLiteral("arrow"));

    const int titleRight = titleFrame.right() + 1;
    Label* detail = greyLabel(header, QStringLiteral("查看详情"),
                              QRect(titleRight, titleFrame.top(), headerWidth - titleRight - 15, titleFrame.height()));
    detail->setObjectName(QStringLiteral("detailLabel"));
    detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The divider starts just under the header (bottom 34 + 1 = 35), and the panel starts just
    // under the divider at 45; both share the header's left edge and width.
    const QRect dividerFrame(headerFrame.left(), headerFrame.bottom() + 1, headerWidth, int(dividerHeight));
    auto* divider = imageView(card, imageResource(QStringLiteral("view_imageline")), dividerFrame);
    divider->setObjectName(QStringLiteral("divider"));

    // The panel is kept as a member because layoutSubviews empties and refills it on each pass.
    m_view2 = new QWidget(card);
    m_view2->setObjectName(QStringLiteral("view2"));
    m_view2->setGeometry(dividerFrame.left(), dividerFrame.bottom() + 1, dividerFrame.width(), int(panelHeight));
    fill(m_view2, Qt::white);
}

void SSCardCell::setIconName(const QString& iconName)
{
    // Each setter only stores its value and marks the cell for layout; the widgets change only in
    // layoutSubviews.
    m_iconName = iconName;
    setNeedsLayout();
}

void SSCardCell::setTitleString(const QString& titleString)
{
    m_titleString = titleString;
    setNeedsLayout();
}

void SSCardCell::setProjectArray(const QStringList& projectArray)
{
    m_projectArray = projectArray;
    setNeedsLayout();
}

void SSCardCell::setDataArray(const QStringList& dataArray)
{
    m_dataArray = dataArray;
    setNeedsLayout();
}

void SSCardCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();

    // The panel is rebuilt from the properties alone, so a reused cell keeps nothing of its last row.
    const auto old = m_view2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Every line is created as a direct child of the panel, so deleting the direct children
    // removes all of the previous row's lines before new ones are made.
    qDeleteAll(old);

    // An empty icon name clears the pixmap instead of loading a resource built from an empty name.
    m_iconImageView->setPixmap(m_iconName.isEmpty() ? QPixmap() : QPixmap(imageResource(m_iconName)));
    m_titleLabel->setText(m_titleString);

    const qreal s = portraitWidth();
    // The lines take the title's x (35 in header coordinates) even though they sit in the panel,
    // which starts at the header's left edge.
    const qreal x = m_titleLabel->x();
    // A single label, as on the applications card, gets one taller line: 30 points high at y 25,
    // across s - 70 points. Otherwise each label gets a 20-point row, so four labels fill the
    // 80-point panel exactly.
    if (m_projectArray.size() == 1) {
        Label* line = greyLabel(m_view2, m_projectArray.constFirst(), frame(x, 25, s - 70, 30));
        line->setObjectName(QStringLiteral("projectLabel"));
        line->setProperty("line", 0);
    } else {
        for (qsizetype i = 0; i < m_projectArray.size(); ++i) {
            Label* line = greyLabel(m_view2, m_projectArray.at(i), frame(x, lineHeight * i, s / 2 - 30, lineHeight));
            line->setObjectName(QStringLiteral("projectLabel"));
            line->setProperty("line", int(i));
        }
    }

    // A value list that ends early leaves the remaining lines without a value; it never runs past
    // the labels.
    const qsizetype values = std::min(m_dataArray.size(), m_projectArray.size());
    for (qsizetype i = 0; i < values; ++i) {
        // Values start at x + s/2 - 30, the right edge of the label column. With s = 375 that is
        // 192.5, rounded to 193, and the line runs 167 points wide up to 360.
        Label* value = greyLabel(m_view2, m_dataArray.at(i), frame(x + s / 2 - 30, lineHeight * i, s / 2 - 20, lineHeight));
        value->setObjectName(QStringLiteral("dataLabel"));
        value->setProperty("line", int(i));
    }
    // Widgets created under an already shown parent stay hidden until they are shown, so each new
    // line is shown here.
    for (QWidget* child : m_view2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->show();
}
