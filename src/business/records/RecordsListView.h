#pragma once

#include "business/records/RecordsPage.h"
#include "platform/TableView.h"

#include <QColor>
#include <QList>
#include <QWidget>

class Label;
class QLabel;

// The list of a records screen: rows of 40 points that take no taps, an optional header of
// total or state lines, and the empty-state picture with its text. It shows one RecordsPage at a
// time.
class RecordsListView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    struct Style {
        QColor rowBackground;  // invalid: the cell's default
        bool separators = true;  // the table's lines between rows, while it has rows
    };

    explicit RecordsListView(const Style& style, QWidget* parent = nullptr);

    void showPage(const RecordsPage& page);
    // The list from its first line, as another list arrives in its place.
    void scrollToTop();
    const RecordsPage& page() const { return m_page; }

    TableView* tableView() const { return m_tableView; }
    QWidget* headerView() const { return m_headerView; }
    QWidget* noDataView() const { return m_noDataView; }
    QList<Label*> headerLabels() const { return m_headerLabels; }
    Label* emptyLabel() const { return m_emptyLabel; }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutHeaderLines();
    void layoutNoDataView();

    Style m_style;
    RecordsPage m_page;
    TableView* m_tableView = nullptr;
    QWidget* m_headerView = nullptr;
    QList<Label*> m_headerLabels;
    QWidget* m_noDataView = nullptr;
    QLabel* m_noDataImage = nullptr;
    Label* m_emptyLabel = nullptr;
};
