/*
 * Renders a RecordsPage in a TableView. The page's rows become text cells, its header lines become
 * labels in the table's header view, and when it has no rows a picture with the page's empty text
 * lies over the table. The view is its own data source: showPage stores the page and reloads the
 * table, whose row callbacks read from the stored page. Header labels are rebuilt for each page,
 * while the header and no-data views are made once, and resizeEvent lays both out again.
 */
#include "business/records/RecordsListView.h"

#include "common/ViewColor.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int rowHeight = 40;
constexpr int headerHeight = 90;
constexpr int headerInset = 15;
constexpr int rowFontSize = 16;
constexpr int emptyFontSize = 12;
constexpr int emptyLabelHeight = 30;
constexpr float pictureShare = 3.0f / 5.0f;
constexpr qreal pictureAspect = 0.86;

const QString cellIdentifier = QStringLiteral("cell");
const QString noDataPicture = QStringLiteral(":/images/ima_travels.png");
const QColor emptyTextColor(128, 128, 128);
const QColor headerRuleColor(128, 128, 128, 128);  // the platform grey at alpha 0.5

// A row of the platform's default style: one line of text, inset from the left.
class RecordCell : public TableViewCell {
public:
    // Every cell is made under the one shared identifier, so the table can reuse any cell for any
    // row.
    explicit RecordCell(const QColor& background)
        : TableViewCell(cellIdentifier)
        , m_label(new Label(contentView()))
    {
        m_label->setObjectName(QStringLiteral("recordText"));
        QFont font = m_label->font();
        font.setPixelSize(rowFontSize);
        m_label->setFont(font);
        if (background.isValid())
            ViewColor::setBackground(contentView(), background);
        // Records are read, not chosen.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setText(const QString& text) { m_label->setText(text); }

    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        // The label spans the cell, inset 15 on each side and never negative in width.
        m_label->setGeometry(headerInset, 0, std::max(0, width() - 2 * headerInset), height());
    }

private:
    Label* m_label;
};

// The header's bottom rule: half a point of grey along its lower edge.
class HeaderView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // On screens with a pixel ratio of 2 or more the rule is 0.5 units thick, one device pixel
        // at ratio 2; elsewhere it is 1.
        const qreal thickness = devicePixelRatioF() >= 2 ? 0.5 : 1.0;
        painter.fillRect(QRectF(0, height() - thickness, width(), thickness), headerRuleColor);
    }
};

} // namespace

RecordsListView::RecordsListView(const Style& style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
{
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("recordsTable"));
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setSeparatorVisible(false);
    // The view answers the table's row questions itself from m_page.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    m_headerView = new HeaderView;
    m_headerView->setObjectName(QStringLiteral("recordsHeader"));
    // The width here is only provisional; resizeEvent gives the header the view's real width.
    m_headerView->resize(width(), headerHeight);
    m_tableView->setTableHeaderView(m_headerView);

    // A child of the table's viewport, not of the layout, so it lies over the rows area and only
    // layoutNoDataView places it.
    m_noDataView = new QWidget(m_tableView->viewport());
    m_noDataView->setObjectName(QStringLiteral("noDataView"));
    m_noDataImage = new QLabel(m_noDataView);
    m_noDataImage->setScaledContents(false);
    m_noDataImage->setAlignment(Qt::AlignCenter);
    m_emptyLabel = new Label(m_noDataView);
    m_emptyLabel->setObjectName(QStringLiteral("emptyLabel"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_emptyLabel->font();
    font.setPixelSize(emptyFontSize);
    m_emptyLabel->setFont(font);
    ViewColor::setText(m_emptyLabel, emptyTextColor);
    // Inside the table the label would take the table's text role.
    m_emptyLabel->setForegroundRole(QPalette::WindowText);

    // An empty page hides the header and shows the no-data view with no text until a real page
    // arrives.
    showPage({});
}

void RecordsListView::showPage(const RecordsPage& page)
{
    m_page = page;

    // Old labels are deleted and new ones made, so the labels always match the page's header lines
    // one for one.
    qDeleteAll(m_headerLabels);
    m_headerLabels.clear();
    for (const QString& line : page.headerLines) {
        auto* label = new Label(line, m_headerView);
        label->setObjectName(QStringLiteral("headerLine"));
        QFont font = label->font();
        font.setPixelSize(rowFontSize);
        label->setFont(font);
        label->show();
        m_headerLabels.append(label);
    }
    m_headerView->setVisible(!page.headerLines.isEmpty());
    layoutHeaderLines();

    m_emptyLabel->setText(page.emptyText);
    m_noDataView->setVisible(page.rows.isEmpty());
    // Separators appear only when the style allows them and the page has rows.
    m_tableView->setSeparatorVisible(m_style.separators && !page.rows.isEmpty());
    // The reload comes after m_page is set, because numberOfRows and cellForRow read it.
    m_tableView->reloadData();
}

void RecordsListView::scrollToTop()
{
    m_tableView->verticalScrollBar()->setValue(0);
}

int RecordsListView::numberOfRows(TableView*, int)
{
    return int(m_page.rows.size());
}

TableViewCell* RecordsListView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    // Only RecordCell is ever created under cellIdentifier here, which this cast relies on.
    auto* cell = static_cast<RecordCell*>(tableView->dequeueReusableCell(cellIdentifier));
    if (!cell)
        cell = new RecordCell(m_style.rowBackground);
    // value() yields an empty string for a row outside the list.
    cell->setText(m_page.rows.value(indexPath.row));
    return cell;
}

void RecordsListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The header keeps a fixed height of 90 and takes the new width; the labels and the no-data
    // view are then placed again.
    m_headerView->resize(width(), headerHeight);
    layoutHeaderLines();
    layoutNoDataView();
}

// One line fills the header's text band; two lines sit one above the other.
void RecordsListView::layoutHeaderLines()
{
    const int lineWidth = std::max(0, width() - 2 * headerInset);
    // One line sits at y 20, 50 high. Several lines sit at y 20, 50, 80 and so on, 20 high each.
    // With a width of 375, every line is 345 wide.
    if (m_headerLabels.size() == 1) {
        m_headerLabels.first()->setGeometry(headerInset, 20, lineWidth, 50);
        return;
    }
    for (int i = 0; i < m_headerLabels.size(); ++i)
        m_headerLabels.at(i)->setGeometry(headerInset, 20 + 30 * i, lineWidth, 20);
}

// The picture takes three fifths of the width, centred, its middle at a third of the height; the
// text runs under it across the whole width.
void RecordsListView::layoutNoDataView()
{
    // Example: a table 300 wide and 600 high gives a picture 180 by 155 (154.8 rounded), centred
    // at x 60. The view's top is at 200 − 77 = 123, and it is 185 high including the text.
    const int tableWidth = m_tableView->width();
    const float side = float(tableWidth) * pictureShare;
    const int pictureWidth = int(std::lround(side));
    const int pictureHeight = int(std::lround(side * pictureAspect));
    const int centreY = int(std::lround(m_tableView->height() / 3.0));
    m_noDataView->setGeometry(0, centreY - pictureHeight / 2, tableWidth, pictureHeight + emptyLabelHeight);
    m_noDataImage->setGeometry((tableWidth - pictureWidth) / 2, 0, pictureWidth, pictureHeight);
    // The pixmap is loaded and scaled again on each layout. It is scaled at the device pixel ratio
    // to stay sharp, keeping its aspect, so the centred label may show it smaller than its box. If
    // the image fails to load or the size is zero, the old pixmap stays.
    const QPixmap picture(noDataPicture);
    if (!picture.isNull() && pictureWidth > 0 && pictureHeight > 0) {
        QPixmap scaled = picture.scaled(QSize(pictureWidth, pictureHeight) * devicePixelRatioF(), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(devicePixelRatioF());
        m_noDataImage->setPixmap(scaled);
    }
    m_emptyLabel->setGeometry(0, pictureHeight, tableWidth, emptyLabelHeight);
}
