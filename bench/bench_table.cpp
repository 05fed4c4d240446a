// Opening and scrolling a TableView of 10,000 rows against one of ten rows: with cell reuse the
// cost follows the rows on screen, not the rows in the list, so the ratios stay near 1.
#include "platform/TableView.h"
#include "platform/TableViewCell.h"

#include "BenchTiming.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <cstdio>

namespace {

// With rows 135 points high in a 618-point viewport, about five rows (618 / 135 ≈ 4.6) are on
// screen at once, so about that many cells are built whatever the row count.
constexpr int rowHeight = 135;
constexpr int viewportHeight = 618;
// Every round scrolls the same 40 × 13 = 520 points on both lists, and the 10-row list is 1350
// points tall, so the two timings cover equal work.
constexpr int scrollSteps = 40;
constexpr int scrollStep = 13;  // 40 steps of 13 points stay inside the range of the short list

// The cell is created under the identifier "cell", the same one cellForRow passes to
// dequeueReusableCell, which is how cells come back for reuse.
class TextCell : public TableViewCell {
public:
    TextCell()
        : TableViewCell(QStringLiteral("cell"))
        , label(new QLabel(contentView()))
    {
    }

    void layoutSubviews() override
    {
        // The base layout runs first so that contentView() already has its final rect when the
        // label is inset 10 points on each side.
        TableViewCell::layoutSubviews();
        label->setGeometry(contentView()->rect().adjusted(10, 10, -10, -10));
    }

    QLabel* label;
};

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(int count)
        : m_count(count)
    {
    }

    int numberOfRows(TableView*, int) override { return m_count; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override
    {
        // The static_cast holds because the only cells this data source creates are TextCells; a
        // null result means no cell is free for reuse, so a new one is made.
        auto* cell = static_cast<TextCell*>(table->dequeueReusableCell(QStringLiteral("cell")));
        if (!cell)
            cell = new TextCell;
        // The text is set on every call because a reused cell still shows the row it had before.
        cell->label->setText(QString::number(indexPath.row));
        return cell;
    }
    qreal heightForRow(TableView*, const IndexPath&) override { return rowHeight; }

private:
    int m_count;
};

// Each round builds, shows and destroys a whole table, so the time includes the first layout and
// the cells for the visible rows; the Rows object outlives every table.
double openTable(Rows& rows, int rounds)
{
    return medianMicroseconds(rounds, [&] {
        TableView table;
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.resize(375, viewportHeight);
        table.show();
    });
}

double scrollTable(Rows& rows, int rounds)
{
    // The table is built and shown once, outside the timed part, so only scrolling is measured.
    TableView table;
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.resize(375, viewportHeight);
    table.show();
    QScrollBar* bar = table.verticalScrollBar();
    return medianMicroseconds(rounds, [&] {
        for (int step = 1; step <= scrollSteps; ++step)
            bar->setValue(step * scrollStep);
        // Returning to the top lets every round start from the same position.
        bar->setValue(0);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    // Without a platform set, the offscreen one lets the benchmark run with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rounds = benchRounds(31);
    Rows few(10);
    Rows many(10000);

    // One unmeasured round each, so that fonts and styles are loaded before timing.
    openTable(few, 1);
    openTable(many, 1);

    const double openFew = openTable(few, rounds);
    const double openMany = openTable(many, rounds);
    const double scrollFew = scrollTable(few, rounds);
    const double scrollMany = scrollTable(many, rounds);

    std::printf("TableView with rows %d high in a %d-point viewport, median of %d rounds\n", rowHeight, viewportHeight, rounds);
    std::printf("  open     10 rows : %10.0f us\n", openFew);
    std::printf("  open  10000 rows : %10.0f us\n", openMany);
    std::printf("  ratio 10000 / 10 : %10.2f\n", openMany / openFew);
    std::printf("  scroll %d steps,    10 rows : %10.0f us\n", scrollSteps, scrollFew);
    std::printf("  scroll %d steps, 10000 rows : %10.0f us\n", scrollSteps, scrollMany);
    std::printf("  ratio 10000 / 10            : %10.2f\n", scrollMany / scrollFew);
    return 0;
}
