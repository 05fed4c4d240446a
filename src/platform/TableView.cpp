/*
 * Implements a scrolling table of sections and rows on top of QAbstractScrollArea. It asks a data
 * source for counts and cells and a delegate for heights, section views and selection.
 * ensureGeometry() turns those answers into running row offsets once per reload. layoutRows() then
 * sets the scroll range, finds the rows meeting the viewport by binary search, returns cells of
 * departed rows to a pool keyed by reuse identifier, and asks only for arriving rows; placeViews()
 * positions cells, section views, the table header and footer, separators and the delete button.
 * An event filter on the viewport and every widget inside it sorts mouse input into taps, vertical
 * scroll drags and leftward swipes on editable rows.
 */
#include "platform/TableView.h"

#include "platform/RequestButton.h"
#include "platform/TableViewCell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

// Defaults when the data source does not override: one section, nothing editable, deletes ignored.
int TableViewDataSource::numberOfSections(TableView*)
{
    return 1;
}

bool TableViewDataSource::canEditRow(TableView*, const IndexPath&)
{
    return false;
}

void TableViewDataSource::commitDelete(TableView*, const IndexPath&) {}

// Without an override, every row takes the table's uniform rowHeight().
qreal TableViewDelegate::heightForRow(TableView* tableView, const IndexPath&)
{
    return tableView->rowHeight();
}

void TableViewDelegate::didSelectRow(TableView*, const IndexPath&) {}

// By default there are no section views and heights are zero, so sections are just their rows.
QWidget* TableViewDelegate::viewForHeader(TableView*, int)
{
    return nullptr;
}

qreal TableViewDelegate::heightForHeader(TableView*, int)
{
    return 0;
}

QWidget* TableViewDelegate::viewForFooter(TableView*, int)
{
    return nullptr;
}

qreal TableViewDelegate::heightForFooter(TableView*, int)
{
    return 0;
}

namespace {

const char deleteTitle[] = "删除";
constexpr int deleteButtonWidth = 80;
constexpr int scrollStep = 20;
constexpr int indicatorWidth = 7;
constexpr qreal separatorInset = 15;
// Keeps a wild height from the delegate from overflowing the pixel range of the scroll bar.
constexpr qreal largestHeight = 1e6;
// Cap on the summed content, kept below the int range because the content height becomes an int.
constexpr qreal largestContent = 1e9;

const QColor separatorColor(0xC8, 0xC7, 0xCC);

// 2e6 becomes 1e6 and -5 becomes 0; NaN also gives 0 because NaN > 0 is false.
qreal sanitized(qreal height)
{
    if (height >= largestHeight)
        return largestHeight;
    return height > 0 ? height : 0;  // negative and NaN answers count as no height
}

// The order of the visible list and the wanted list; the binary searches below need both sorted by
// it.
bool before(const IndexPath& a, const IndexPath& b)
{
    return a.section != b.section ? a.section < b.section : a.row < b.row;
}

// Puts a whole-table header or footer in its slot; the one it replaces goes. False when nothing changed.
bool replaceView(QPointer<QWidget>& slot, QWidget* view, QWidget* viewport)
{
    // Passing the current view again changes nothing, so it is not deleted and re-added.
    if (view == slot)
        return false;
    if (slot) {
        slot->hide();
        // The replaced view is deleted even if the caller still holds it.
        slot->deleteLater();
    }
    slot = view;
    if (view) {
        view->setParent(viewport);
        view->show();
    }
    return true;
}

// Hairlines under the visible rows, drawn above the cells.
class SeparatorOverlay : public QWidget {
public:
    explicit SeparatorOverlay(QWidget* parent)
        : QWidget(parent)
    {
        // Clicks fall through to the cells below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void setRows(std::vector<QRect> rows)
    {
        // Identical rows skip the repaint.
        if (rows == m_rows)
            return;
        m_rows = std::move(rows);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // One device pixel at each row's bottom edge, inset on the left: 0.5 points on a 2x
        // screen.
        const qreal pixel = 1.0 / devicePixelRatioF();
        for (const QRect& row : m_rows) {
            painter.fillRect(QRectF(row.left() + separatorInset, row.top() + row.height() - pixel,
                                    row.width() - separatorInset, pixel),
                             separatorColor);
        }
    }

private:
    std::vector<QRect> m_rows;
};

// One section's vertical extent, measured below the table header: its header, rows and footer
// stacked.
struct SectionGeometry {
    int rows = 0;
    qreal top = 0;  // from the bottom of the table header
    qreal headerHeight = 0;
    qreal footerHeight = 0;
    std::vector<qreal> rowTops;  // rows + 1 entries, from the top of the first row
    QPointer<QWidget> header;
    QPointer<QWidget> footer;

    // With top 100, a header of 20 and two rows of 44: rowsTop 120, rowTops {0, 44, 88}, footerTop
    // 208, and a footer of 10 gives bottom 218.
    qreal rowsTop() const { return top + headerHeight; }
    qreal footerTop() const { return rowsTop() + rowTops.back(); }
    qreal bottom() const { return footerTop() + footerHeight; }
};

struct VisibleRow {
    IndexPath indexPath;
    // A QPointer, so a cell deleted by its owner reads as null rather than dangling.
    QPointer<TableViewCell> cell;
};

enum class Gesture { None, Scroll, Swipe };

} // namespace

struct TableView::State {
    std::vector<SectionGeometry> sections;
    qreal sectionsHeight = 0;
    bool geometryValid = false;
    // Starts true so that the first show or layout asks the data source.
    bool needsReload = true;
    bool inLayout = false;

    QPointer<QWidget> tableHeader;
    QPointer<QWidget> tableFooter;
    // The section views shown by the last placeViews(), so that those scrolled out can be hidden.
    std::vector<QPointer<QWidget>> placedSectionViews;

    std::vector<VisibleRow> visible;  // in row order
    QHash<QString, QList<QPointer<TableViewCell>>> pool;
    QList<QPointer<TableViewCell>> lent;  // dequeued while the data source makes one cell

    QColor background = Qt::white;
    bool separatorVisible = true;
    SeparatorOverlay* separators = nullptr;
    QScrollBar* indicator = nullptr;
    QPushButton* deleteButton = nullptr;

    // The touch in progress.
    bool pressed = false;
    Gesture gesture = Gesture::None;
    QPointF pressGlobal;
    int pressValue = 0;
    // The row under the press; a tap selects only if the release lands on the same row.
    std::optional<IndexPath> pressRow;
    bool tapPending = false;

    // The row whose delete button shows (or is being dragged into view).
    std::optional<IndexPath> swipeRow;
    int swipeOffset = 0;
    int swipeStartOffset = 0;

    // A hidden table header or footer takes no space.
    qreal headerHeight() const { return tableHeader && !tableHeader->isHidden() ? tableHeader->height() : 0; }
    qreal footerHeight() const { return tableFooter && !tableFooter->isHidden() ? tableFooter->height() : 0; }

    // Both edges are rounded, not the height, so adjacent rows share an edge with no gap: tops 0.4
    // and 44.6 give y 0 and 45. The index path must be valid; nothing is checked here.
    QRect rowRect(const IndexPath& indexPath, int width) const
    {
        const SectionGeometry& section = sections[indexPath.section];
        const qreal top = headerHeight() + section.rowsTop();
        const int y0 = qRound(top + section.rowTops[indexPath.row]);
        const int y1 = qRound(top + section.rowTops[indexPath.row + 1]);
        return QRect(0, y0, width, y1 - y0);
    }
};

TableView::TableView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_state(std::make_unique<State>())
{
    State& s = *m_state;
    setFrameShape(QFrame::NoFrame);
    // A tap on a row leaves the keyboard where it is, as on a phone.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar is drawn over the rows, as a phone's scroll indicator, so cells keep the full width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The background is painted in viewportEvent() instead.
    viewport()->setAutoFillBackground(false);
    // Filters the viewport and every widget below it; widgets added later join through ChildAdded,
    // which is how touches on cells are seen.
    watch(viewport());

    // Made after watch(), so the overlay and the delete button join the filter through ChildAdded.
    s.separators = new SeparatorOverlay(viewport());
    s.separators->hide();

    s.deleteButton = new QPushButton(QString::fromUtf8(deleteTitle), viewport());
    s.deleteButton->setObjectName(QStringLiteral("tableViewDeleteButton"));
    s.deleteButton->setFocusPolicy(Qt::NoFocus);
    s.deleteButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #FF3B30; color: white; border: none; font-size: 15px; }"));
    s.deleteButton->hide();
    connect(s.deleteButton, &QPushButton::clicked, this, [this] {
        if (const auto row = m_state->swipeRow)
            deleteRow(*row);
    });
    RequestButton::guard(s.deleteButton);

    // Parented to the table, not the viewport, so it floats at the right edge over the rows and
    // moves with no content.
    s.indicator = new QScrollBar(Qt::Vertical, this);
    s.indicator->setObjectName(QStringLiteral("tableViewScrollIndicator"));
    s.indicator->setFocusPolicy(Qt::NoFocus);
    s.indicator->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 7px; margin: 2px 1px 2px 0px; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 90); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    s.indicator->hide();
    // The two bars mirror each other; setValue() with an unchanged value emits nothing, which ends
    // the loop.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, s.indicator, &QScrollBar::setValue);
    connect(s.indicator, &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
}

TableView::~TableView()
{
    // Children still die after this; nothing may reach the data source or delegate any more.
    m_dataSource = nullptr;
    m_delegate = nullptr;
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    m_state->needsReload = true;
    // A hidden table defers to showEvent(), which lays out while needsReload is set.
    if (isVisible())
        layoutRows();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_delegate = delegate;
    m_state->needsReload = true;
    if (isVisible())
        layoutRows();
}

void TableView::setRowHeight(qreal height)
{
    // Used only when there is no delegate or the delegate keeps the default height.
    m_rowHeight = sanitized(height);
    m_state->needsReload = true;
    if (isVisible())
        layoutRows();
}

void TableView::setSeparatorVisible(bool visible)
{
    m_state->separatorVisible = visible;
    // Redrawn at the current offset without a full layout.
    updateSeparators(verticalScrollBar()->value());
}

void TableView::setBackgroundColor(const QColor& color)
{
    m_state->background = color;
    viewport()->update();
}

void TableView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    if (isVisible())
        layoutRows();
}

void TableView::setTableHeaderView(QWidget* view)
{
    if (replaceView(m_state->tableHeader, view, viewport()) && isVisible())
        layoutRows();
}

void TableView::setTableFooterView(QWidget* view)
{
    if (replaceView(m_state->tableFooter, view, viewport()) && isVisible())
        layoutRows();
}

// Cells handed out here are recorded as lent; obtainCell() puts back any that the data source did
// not use.
TableViewCell* TableView::dequeueReusableCell(const QString& identifier)
{
    State& s = *m_state;
    auto found = s.pool.find(identifier);
    if (found == s.pool.end())
        return nullptr;
    while (!found->isEmpty()) {
        TableViewCell* cell = found->takeLast();
        // Pool entries are QPointers, so deleted cells are dropped.
        if (!cell)
            continue;
        s.lent.append(cell);
        cell->prepareForReuse();
        return cell;
    }
    return nullptr;
}

// All visible cells go back to the pool and counts and heights are re-read, synchronously and even
// when hidden.
void TableView::reloadData()
{
    m_state->needsReload = true;
    layoutRows();
}

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) const
{
    // Searches only the visible rows, so an off-screen row yields null.
    for (const VisibleRow& row : m_state->visible) {
        if (row.indexPath == indexPath)
            return row.cell;
    }
    return nullptr;
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> cells;
    for (const VisibleRow& row : m_state->visible) {
        if (row.cell)
            cells.append(row.cell);
    }
    return cells;
}

QRect TableView::rectForRow(const IndexPath& indexPath) const
{
    if (!isValid(indexPath))
        return {};
    return m_state->rowRect(indexPath, viewport()->width());
}

void TableView::scrollToRow(const IndexPath& indexPath)
{
    if (!isValid(indexPath))
        return;
    // After layout the range includes the target; setValue() clamps a target past the end to the
    // maximum.
    layoutRows();  // the scroll range must know the current content
    // The row's content top is the offset that brings it to the viewport top.
    verticalScrollBar()->setValue(rectForRow(indexPath).top());
}

int TableView::numberOfRows(int section) const
{
    // Answers from cached geometry and rebuilds it when invalid, which can call the data source.
    ensureGeometry();
    const auto& sections = m_state->sections;
    return section >= 0 && section < int(sections.size()) ? sections[section].rows : 0;
}

void TableView::selectRow(const IndexPath& indexPath)
{
    if (!isValid(indexPath))
        return;
    // An open delete button closes before the delegate hears of the selection.
    closeSwipe();
    if (m_delegate)
        m_delegate->didSelectRow(this, indexPath);
}

void TableView::deleteRow(const IndexPath& indexPath)
{
    // canEdit() requires a data source, so commitDelete() below never runs on null.
    if (!canEdit(indexPath))
        return;
    closeSwipe();
    // Nothing here removes the row; the shown rows change only on the next reload.
    m_dataSource->commitDelete(this, indexPath);
}

bool TableView::isValid(const IndexPath& indexPath) const
{
    ensureGeometry();
    const auto& sections = m_state->sections;
    return indexPath.section >= 0 && indexPath.section < int(sections.size()) && indexPath.row >= 0
        && indexPath.row < sections[indexPath.section].rows;
}

bool TableView::canEdit(const IndexPath& indexPath)
{
    return m_dataSource && isValid(indexPath) && m_dataSource->canEditRow(this, indexPath);
}

// Heights are asked once per reload; the running sums then find any row in O(log rows).
void TableView::ensureGeometry() const
{
    State& s = *m_state;
    if (s.geometryValid)
        return;
    // Set before the data source is asked, so a callback into isValid() or numberOfRows() sees
    // partial geometry instead of recursing.
    s.geometryValid = true;
    auto* self = const_cast<TableView*>(this);

    // Old section views are kept until the end, so a delegate that returns the same widget keeps
    // it rather than having it deleted.
    std::vector<QPointer<QWidget>> previousViews;
    for (const SectionGeometry& section : s.sections) {
        previousViews.push_back(section.header);
        previousViews.push_back(section.footer);
    }
    s.sections.clear();

    QSet<QWidget*> adopted;
    auto adopt = [&](QWidget* view) -> QWidget* {
        // Rejects null, a view already taken by another section, the table header or footer,
        // cells, and the table or its ancestors, which would make a parent cycle.
        if (!view || adopted.contains(view) || view == s.tableHeader || view == s.tableFooter
            || qobject_cast<TableViewCell*>(view) || view == self || view->isAncestorOf(self))
            return nullptr;
        adopted.insert(view);
        if (view->parentWidget() != viewport())
            view->setParent(viewport());
        view->hide();  // until placed; explicitly, or showing the table would show it
        return view;
    };

    // Negative counts count as zero.
    const int sectionCount = m_dataSource ? std::max(0, m_dataSource->numberOfSections(self)) : 0;
    s.sections.reserve(sectionCount);
    qreal y = 0;
    for (int index = 0; index < sectionCount; ++index) {
        SectionGeometry section;
        section.top = y;
        section.rows = std::max(0, m_dataSource->numberOfRows(self, index));
        if (m_delegate) {
            section.headerHeight = sanitized(m_delegate->heightForHeader(self, index));
            section.header = adopt(m_delegate->viewForHeader(self, index));
            section.footerHeight = sanitized(m_delegate->heightForFooter(self, index));
            section.footer = adopt(m_delegate->viewForFooter(self, index));
        }
        section.rowTops.resize(size_t(section.rows) + 1);
        qreal rowY = 0;
        for (int row = 0; row < section.rows; ++row) {
            section.rowTops[row] = rowY;
            // Two rows of 44 give rowTops {0, 44, 88}; a delegate answer of 5e6 counts as 1e6.
            rowY += sanitized(m_delegate ? m_delegate->heightForRow(self, {index, row}) : m_rowHeight);
            // Past the cap, later rows all start at 1e9 with zero height, and layoutPass() gives
            // them no cell.
            rowY = std::min(rowY, largestContent);
        }
        section.rowTops[section.rows] = rowY;
        y = std::min(section.bottom(), largestContent);
        s.sections.push_back(std::move(section));
    }
    s.sectionsHeight = y;

    // Previous views that no section took again are deleted.
    for (const QPointer<QWidget>& view : previousViews) {
        if (view && !adopted.contains(view)) {
            view->hide();
            view->deleteLater();
        }
    }
}

void TableView::layoutRows()
{
    State& s = *m_state;
    // Re-entrant calls are dropped, for example reloadData() from inside cellForRow(); the reload
    // it requests is caught by the second pass below.
    if (s.inLayout)
        return;
    s.inLayout = true;
    // A data source that reloads while it is asked for a cell gets one more pass, not an endless loop.
    for (int pass = 0; pass < 2; ++pass) {
        layoutPass();
        if (!s.needsReload)
            break;
    }
    s.inLayout = false;
}

void TableView::layoutPass()
{
    State& s = *m_state;
    // A reload returns every visible cell and closes the swipe, because index paths may now mean
    // other rows.
    if (s.needsReload) {
        s.needsReload = false;
        s.geometryValid = false;
        closeSwipe();
        for (const VisibleRow& row : s.visible) {
            if (row.cell)
                recycle(row.cell);
        }
        s.visible.clear();
    }
    ensureGeometry();

    const qreal headerHeight = s.headerHeight();
    const int viewportHeight = viewport()->height();
    // Table header plus sections plus table footer, rounded up: 20.5 + 500 + 0 gives 521.
    const int contentHeight = int(std::ceil(std::min(headerHeight + s.sectionsHeight + s.footerHeight(), largestContent)));
    // With scrolling off the range is 0..0, which pins the offset at the top.
    const int maximum = m_scrollEnabled ? std::max(0, contentHeight - viewportHeight) : 0;
    QScrollBar* bar = verticalScrollBar();
    bar->setSingleStep(scrollStep);
    bar->setPageStep(std::max(1, viewportHeight));
    // setRange() may clamp the value and call scrollContentsBy(), which returns while inLayout is
    // set.
    bar->setRange(0, maximum);
    s.indicator->setSingleStep(scrollStep);
    s.indicator->setPageStep(std::max(1, viewportHeight));
    s.indicator->setRange(0, maximum);
    // The indicator shows only when there is something to scroll.
    s.indicator->setVisible(maximum > 0);
    const int offset = bar->value();

    // The rows that meet the viewport, in order.
    std::vector<IndexPath> wanted;
    // The viewport's edges in section coordinates, which start below the table header.
    const qreal top = offset - headerHeight;
    const qreal bottom = top + viewportHeight;
    // Finds the first section whose bottom lies below the viewport top; sections are contiguous
    // and ordered, so partition_point applies.
    auto section = std::partition_point(s.sections.begin(), s.sections.end(),
                                        [top](const SectionGeometry& g) { return g.bottom() <= top; });
    for (; section != s.sections.end() && section->top < bottom; ++section) {
        const int index = int(section - s.sections.begin());
        const qreal rowsTop = section->rowsTop();
        // upper_bound over row ends: rowTops {0, 44, 88} with top - rowsTop = 50 finds the end 88,
        // so the first row is 1.
        const auto firstEnd = std::upper_bound(section->rowTops.begin() + 1, section->rowTops.end(), top - rowsTop);
        for (int row = int(firstEnd - (section->rowTops.begin() + 1));
             row < section->rows && rowsTop + section->rowTops[row] < bottom; ++row) {
            // Zero-height rows get no cell.
            if (section->rowTops[row + 1] > section->rowTops[row])
                wanted.push_back({index, row});
        }
    }

    // Rows that left give their cells back first, so that the arriving rows can reuse them.
    std::vector<VisibleRow> kept;
    for (const VisibleRow& row : s.visible) {
        if (!row.cell)
            continue;
        // wanted is built in row order, so binary_search with before is valid.
        if (std::binary_search(wanted.begin(), wanted.end(), row.indexPath, before))
            kept.push_back(row);
        else
            recycle(row.cell);
    }
    // The swipe closes when its row scrolls out of view.
    if (s.swipeRow && !std::binary_search(wanted.begin(), wanted.end(), *s.swipeRow, before))
        closeSwipe();
    s.visible = std::move(kept);
    const size_t keptCount = s.visible.size();
    for (const IndexPath& indexPath : wanted) {
        // Only the kept prefix is searched, because rows appended in this loop are new.
        const auto keptEnd = s.visible.begin() + keptCount;
        if (std::find_if(s.visible.begin(), keptEnd, [&](const VisibleRow& row) { return row.indexPath == indexPath; })
            != keptEnd)
            continue;
        // A null or duplicate cell leaves the row empty until a later pass asks again.
        if (TableViewCell* cell = obtainCell(indexPath))
            s.visible.push_back({indexPath, cell});
    }
    // Appended rows land after the kept ones; sorting restores row order, which the next pass's
    // binary searches rely on.
    std::sort(s.visible.begin(), s.visible.end(),
              [](const VisibleRow& a, const VisibleRow& b) { return before(a.indexPath, b.indexPath); });

    placeViews(offset);
}

TableViewCell* TableView::obtainCell(const IndexPath& indexPath)
{
    State& s = *m_state;
    TableViewCell* cell = m_dataSource ? m_dataSource->cellForRow(this, indexPath) : nullptr;
    // Runs even when the data source returned null, so lent cells never linger.
    returnUnusedLoans(cell);
    if (!cell)
        return nullptr;
    // One cell cannot stand in two rows.
    for (const VisibleRow& row : s.visible) {
        if (row.cell == cell)
            return nullptr;
    }
    // A pooled cell handed back without dequeueReusableCell leaves the pool all the same.
    if (const auto pooled = s.pool.find(cell->reuseIdentifier()); pooled != s.pool.end())
        pooled->removeAll(cell);
    if (cell->parentWidget() != viewport())
        cell->setParent(viewport());  // hidden until placed
    // placeViews() gives the cell its geometry and then lays it out.
    cell->setNeedsLayout();
    return cell;
}

// Cells dequeued but not returned go back to the pool instead of lingering unseen.
void TableView::returnUnusedLoans(TableViewCell* placed)
{
    State& s = *m_state;
    // The lent list is emptied on every call, so a loan lasts for one cellForRow() call.
    const QList<QPointer<TableViewCell>> lent = std::exchange(s.lent, {});
    for (const QPointer<TableViewCell>& cell : lent) {
        if (cell && cell != placed)
            s.pool[cell->reuseIdentifier()].append(cell);
    }
}

void TableView::recycle(TableViewCell* cell)
{
    // Hidden, not removed: the cell stays a child of the viewport while pooled.
    cell->hide();
    // Without an identifier nobody can ask for the cell again.
    if (cell->reuseIdentifier().isEmpty()) {
        cell->deleteLater();
        return;
    }
    m_state->pool[cell->reuseIdentifier()].append(cell);
}

void TableView::placeViews(int offset)
{
    State& s = *m_state;
    const int width = viewport()->width();
    const int viewportHeight = viewport()->height();
    const qreal headerHeight = s.headerHeight();

    // The table header scrolls with the content from content y 0; the footer follows the last
    // section.
    if (s.tableHeader)
        s.tableHeader->setGeometry(0, -offset, width, s.tableHeader->height());
    if (s.tableFooter)
        s.tableFooter->setGeometry(0, qRound(headerHeight + s.sectionsHeight) - offset, width, s.tableFooter->height());

    // Section headers and footers that meet the viewport.
    std::vector<QPointer<QWidget>> placed;
    auto place = [&](QWidget* view, qreal top, qreal height) {
        if (!view)
            return;
        const int y0 = qRound(headerHeight + top) - offset;
        const int y1 = qRound(headerHeight + top + height) - offset;
        // Zero-height views and views wholly outside the viewport are not placed, and are hidden
        // below if they were shown before.
        if (y1 <= y0 || y1 <= 0 || y0 >= viewportHeight)
            return;
        view->setGeometry(0, y0, width, y1 - y0);
        view->show();
        placed.push_back(view);
    };
    const qreal top = offset - headerHeight;
    auto section = std::partition_point(s.sections.begin(), s.sections.end(),
                                        [top](const SectionGeometry& g) { return g.bottom() <= top; });
    // Walks the same span of sections that layoutPass() used for rows.
    for (; section != s.sections.end() && section->top < top + viewportHeight; ++section) {
        place(section->header, section->top, section->headerHeight);
        place(section->footer, section->footerTop(), section->footerHeight);
    }
    // Views placed last time but not now are hidden; their sections still own them.
    for (const QPointer<QWidget>& view : s.placedSectionViews) {
        if (view && std::find(placed.begin(), placed.end(), view) == placed.end())
            view->hide();
    }
    s.placedSectionViews = std::move(placed);

    for (const VisibleRow& row : s.visible) {
        QRect rect = s.rowRect(row.indexPath, width).translated(0, -offset);
        if (s.swipeRow && *s.swipeRow == row.indexPath) {
            // The swiped row shifts by swipeOffset (-80..0) and the button sits just to its right:
            // width 375 and offset -40 put the button at x 335, half in view.
            rect.translate(s.swipeOffset, 0);
            s.deleteButton->setGeometry(width + s.swipeOffset, rect.top(), deleteButtonWidth, rect.height());
        }
        row.cell->setGeometry(rect);
        if (row.cell->isHidden())
            row.cell->show();
        // A cell given a new row is laid out now, once, whether or not its size changed.
        row.cell->layoutIfNeeded();
    }
    updateSeparators(offset);
    // The button shows only while a row is pulled at least one pixel left.
    if (s.swipeRow && s.swipeOffset < 0) {
        s.deleteButton->show();
        s.deleteButton->raise();
    } else {
        s.deleteButton->hide();
    }
}

void TableView::updateSeparators(int offset)
{
    State& s = *m_state;
    // Hidden entirely when separators are off or no rows are visible.
    if (!s.separatorVisible || s.visible.empty()) {
        s.separators->hide();
        return;
    }
    std::vector<QRect> rows;
    rows.reserve(s.visible.size());
    const int width = viewport()->width();
    for (const VisibleRow& row : s.visible)
        rows.push_back(s.rowRect(row.indexPath, width).translated(0, -offset));
    // The overlay covers the viewport and is raised each time, because cells parented later stack
    // above it.
    s.separators->setGeometry(viewport()->rect());
    s.separators->setRows(std::move(rows));
    s.separators->show();
    s.separators->raise();
}

std::optional<IndexPath> TableView::rowAt(const QPoint& viewportPoint) const
{
    ensureGeometry();
    const State& s = *m_state;
    // Viewport to section coordinates: y 10 at offset 100 with a 30-high table header gives 80.
    const qreal y = viewportPoint.y() + verticalScrollBar()->value() - s.headerHeight();
    const auto section = std::partition_point(s.sections.begin(), s.sections.end(),
                                              [y](const SectionGeometry& g) { return g.bottom() <= y; });
    // Points in section headers or footers, in the table header or footer, or below all sections
    // hit no row.
    if (section == s.sections.end() || y < section->rowsTop() || y >= section->footerTop())
        return std::nullopt;
    const auto end = std::upper_bound(section->rowTops.begin() + 1, section->rowTops.end(), y - section->rowsTop());
    const int row = int(end - (section->rowTops.begin() + 1));
    if (row >= section->rows)
        return std::nullopt;
    return IndexPath{int(section - s.sections.begin()), row};
}

void TableView::closeSwipe()
{
    State& s = *m_state;
    // With nothing open there is nothing to re-place.
    if (!s.swipeRow && s.swipeOffset == 0)
        return;
    s.swipeRow.reset();
    s.swipeOffset = 0;
    s.deleteButton->hide();
    // Inside a layout, the running pass places the views itself.
    if (!s.inLayout)
        placeViews(verticalScrollBar()->value());
}

void TableView::watch(QObject* object)
{
    // Recursive, so every existing widget below object is filtered.
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Spans the table's full height at its right edge, over the viewport.
    m_state->indicator->setGeometry(width() - indicatorWidth, 0, indicatorWidth, height());
    layoutRows();
}

void TableView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Only a pending reload lays out on show; otherwise the last layout stands.
    if (m_state->needsReload)
        layoutRows();
}

// Runs when the scroll value changes; the whole layout reruns instead of scrolling pixels.
void TableView::scrollContentsBy(int, int)
{
    State& s = *m_state;
    if (s.inLayout)
        return;
    // Scrolling by anything but the swipe drag closes the delete button; the layout below
    // re-places everything.
    if (s.swipeRow && s.gesture != Gesture::Swipe) {
        s.swipeRow.reset();
        s.swipeOffset = 0;
    }
    layoutRows();
}

bool TableView::viewportEvent(QEvent* event)
{
    State& s = *m_state;
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(viewport());
        painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), s.background);
        // Paint is fully handled here, and the cells paint over it.
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Taken here so that the release of a tap comes back to the viewport.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseMove:
        // Consumed while a touch is in progress.
        if (s.pressed) {
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // Reaches here only when no control in the cell took the touch.
        if (std::exchange(s.tapPending, false)) {
            const auto row = rowAt(mouse->position().toPoint());
            const TableViewCell* cell = row ? cellForRow(*row) : nullptr;
            // A cell that takes no touches leaves its row unselectable.
            const bool touchable = !cell || (cell->isEnabled() && !cell->testAttribute(Qt::WA_TransparentForMouseEvents));
            // Selection needs the press and the release on the same row with no drag in between,
            // since a drag clears tapPending.
            if (row && s.pressRow && *row == *s.pressRow && touchable)
                selectRow(*row);
        }
        // Every left-button release on the viewport is consumed.
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool TableView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // New widgets anywhere below, such as new cells or their controls, join the filter.
        if (child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::Resize:
        // The table header and footer keep the height their owner gives them.
        if ((watched == m_state->tableHeader || watched == m_state->tableFooter) && !m_state->inLayout)
            layoutRows();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return touchPressed(watched, static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return touchMoved(watched, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return touchReleased(static_cast<QMouseEvent*>(event));
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Touches are watched on the viewport and everything in it: a press goes on to the widget under
// it, but once it moves further than a tap would, it becomes a scroll (or a swipe) and the widget
// hears no more of it.
bool TableView::touchPressed(QObject* watched, QMouseEvent* event)
{
    State& s = *m_state;
    if (event->button() != Qt::LeftButton)
        return false;
    // A press that travels up from a child that did not take it is seen again here; starting
    // over with the same values changes nothing.
    const QPointF global = event->globalPosition();
    s.pressed = true;
    s.gesture = Gesture::None;
    s.pressGlobal = global;
    s.pressValue = verticalScrollBar()->value();
    // Taken from the global position, because watched may be any child.
    s.pressRow = rowAt(viewport()->mapFromGlobal(global.toPoint()));
    // The second press of a double click belongs to the first tap: a row opens once.
    s.tapPending = s.pressRow.has_value() && event->type() != QEvent::MouseButtonDblClick;
    s.swipeStartOffset = 0;

    if (s.swipeRow) {
        // A press on the delete button keeps the swipe and lets the click through; a drag from
        // there starts at the open offset.
        if (watched == s.deleteButton) {
            s.swipeStartOffset = s.swipeOffset;
            s.tapPending = false;
            return false;
        }
        // A touch anywhere else only puts the open delete button away (it may still scroll).
        closeSwipe();
        s.tapPending = false;
        event->accept();
        return true;
    }
    return false;
}

bool TableView::touchMoved(QObject* watched, QMouseEvent* event)
{
    State& s = *m_state;
    if (!s.pressed)
        return false;
    const QPointF delta = event->globalPosition() - s.pressGlobal;
    if (s.gesture == Gesture::None) {
        // Below the drag distance the press is still a tap and the child keeps it: with a distance
        // of 10, a move of (4, 5) stays a tap.
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return false;
        s.tapPending = false;
        // Un-presses the button so that it does not click; the drag now belongs to the table, and
        // touchReleased() consumes the release.
        if (auto* button = qobject_cast<QAbstractButton*>(watched))
            button->setDown(false);
        const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
        const bool onOpenRow = s.swipeRow && s.pressRow && *s.swipeRow == *s.pressRow;
        // A swipe needs a mostly horizontal move on an editable row: leftward to open it, or
        // either way on the row already open.
        if (horizontal && s.pressRow && (delta.x() < 0 || onOpenRow) && canEdit(*s.pressRow)) {
            s.gesture = Gesture::Swipe;
            s.swipeRow = s.pressRow;
        } else {
            s.gesture = Gesture::Scroll;
            closeSwipe();
        }
    }
    if (s.gesture == Gesture::Scroll) {
        // Dragging down lowers the value: from 300, a move of +50 gives 250, and setValue() clamps
        // it to the range.
        verticalScrollBar()->setValue(s.pressValue - qRound(delta.y()));
    } else {
        // The offset counts from where the drag began and is clamped to -80..0: from 0, a move of
        // -120 gives -80.
        s.swipeOffset = std::clamp(s.swipeStartOffset + qRound(delta.x()), -deleteButtonWidth, 0);
        placeViews(verticalScrollBar()->value());
    }
    event->accept();
    return true;
}

bool TableView::touchReleased(QMouseEvent* event)
{
    State& s = *m_state;
    if (!s.pressed || event->button() != Qt::LeftButton)
        return false;
    s.pressed = false;
    const Gesture gesture = std::exchange(s.gesture, Gesture::None);
    if (gesture == Gesture::None)
        return false;  // a tap: it goes on to the widget under it
    if (gesture == Gesture::Swipe) {
        // Past half the button's width it stays open; otherwise it closes.
        if (s.swipeOffset <= -deleteButtonWidth / 2) {
            // At -40 or beyond it snaps to -80; -39 closes it.
            s.swipeOffset = -deleteButtonWidth;
            placeViews(verticalScrollBar()->value());
        } else {
            closeSwipe();
        }
    }
    event->accept();
    return true;  // a drag is not a click
}
