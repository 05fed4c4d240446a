#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QMouseEvent;
class TableView;
class TableViewCell;

struct IndexPath {
    int section = 0;
    int row = 0;
    friend bool operator==(const IndexPath&, const IndexPath&) = default;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView* tableView);  // 1
    virtual int numberOfRows(TableView* tableView, int section) = 0;
    // Usually a cell from dequeueReusableCell(identifier), or a new one. The table owns the cells
    // it is given; a cell without a reuse identifier cannot be reused and is deleted once it
    // leaves the screen.
    virtual TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) = 0;
    // Swipe-to-delete: rows that may be deleted, and the deletion itself.
    virtual bool canEditRow(TableView* tableView, const IndexPath& indexPath);  // false
    virtual void commitDelete(TableView* tableView, const IndexPath& indexPath);
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual qreal heightForRow(TableView* tableView, const IndexPath& indexPath);  // the table's rowHeight
    virtual void didSelectRow(TableView* tableView, const IndexPath& indexPath);
    // Section headers and footers: a view (owned by the table once returned) and its height.
    virtual QWidget* viewForHeader(TableView* tableView, int section);  // none
    virtual qreal heightForHeader(TableView* tableView, int section);  // 0
    virtual QWidget* viewForFooter(TableView* tableView, int section);  // none
    virtual qreal heightForFooter(TableView* tableView, int section);  // 0
};

// A scrolling list of cells in sections. Only the visible rows exist as widgets: cells that scroll
// out are kept for reuse by identifier, so a list of 10,000 rows opens and scrolls as fast as one
// of ten.
class TableView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource);
    void setDelegate(TableViewDelegate* delegate);

    void setRowHeight(qreal height);
    qreal rowHeight() const { return m_rowHeight; }
    void setSeparatorVisible(bool visible);
    void setBackgroundColor(const QColor& color);
    // A table that does not scroll shows its first rows and cuts the rest.
    void setScrollEnabled(bool enabled);

    // Whole-table header and footer views (owned by the table).
    void setTableHeaderView(QWidget* view);
    void setTableFooterView(QWidget* view);

    // A cell that scrolled out, of that identifier, or null.
    TableViewCell* dequeueReusableCell(const QString& identifier);
    // Asks the data source again for everything.
    void reloadData();

    // The cell now on screen for that row, or null when the row is not visible.
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QRect rectForRow(const IndexPath& indexPath) const;  // in content coordinates
    void scrollToRow(const IndexPath& indexPath);
    int numberOfRows(int section) const;

    // As a user's tap on a row; and the delete action of a row's swipe.
    void selectRow(const IndexPath& indexPath);
    void deleteRow(const IndexPath& indexPath);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State;

    void layoutRows();
    void layoutPass();
    void ensureGeometry() const;
    void watch(QObject* object);
    void recycle(TableViewCell* cell);
    void returnUnusedLoans(TableViewCell* placed);
    TableViewCell* obtainCell(const IndexPath& indexPath);
    void placeViews(int offset);
    void updateSeparators(int offset);
    std::optional<IndexPath> rowAt(const QPoint& viewportPoint) const;
    bool isValid(const IndexPath& indexPath) const;
    bool canEdit(const IndexPath& indexPath);
    void closeSwipe();
    bool touchPressed(QObject* watched, QMouseEvent* event);
    bool touchMoved(QObject* watched, QMouseEvent* event);
    bool touchReleased(QMouseEvent* event);

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    bool m_scrollEnabled = true;
    qreal m_rowHeight = 44;
    std::unique_ptr<State> m_state;
};
