/*
 * Qt Test cases for a table widget and a single-line text field. Rows serves as both the table's
 * data source and its delegate, and counts how many cells it builds and how many row heights it is
 * asked for, so tests can check cell reuse. Each table test fills Rows, shows a table with
 * showTable, then drives it with calls or with mouse events from drag. It then checks geometry,
 * selections and deletions, usually finishing with verifyCells. The text field tests send
 * keystrokes, pastes, input-method commits and program-set text through the DigitsOnly delegate,
 * which records every change it is offered.
 */
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {

// A cell that shows its row's text; the rows count how many of these were ever built.
class TextCell : public TableViewCell {
public:
    // The counter must outlive the cell and goes up once per construction, so a test that compares
    // counts before and after an action learns whether cells were reused or newly built.
    explicit TextCell(int* constructions)
        : TableViewCell(QStringLiteral("text"))
        , label(new QLabel(contentView()))
    {
        ++*constructions;
    }

    void layoutSubviews() override
    {
        // The base layout runs first so the content view has its final size before the label is
        // stretched over it.
        TableViewCell::layoutSubviews();
        // Because the label covers the whole content view, a press anywhere in the cell lands on
        // the label, which is why the touch tests aim at it.
        label->setGeometry(contentView()->rect());
    }

    QLabel* label;
};

// Data source and delegate over a list of sections of texts.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Starts with one empty section so numbered() can append to sections[0], and a table with no
    // rows still reports one section.
    QList<QStringList> sections{{}};
    QList<qreal> heights;  // per row of section 0; 44 for rows beyond
    QHash<int, QPair<qreal, qreal>> sectionExtras;  // header and footer height of a section
    bool editable = false;
    int constructions = 0;
    // Counts every heightForRow call; onlyVisibleRowsExist expects exactly one call per row,
    // whether at first load or later while scrolling.
    int heightQueries = 0;
    QList<IndexPath> selected;
    QList<IndexPath> deleted;

    // Fills section 0 with the texts "0" up to count-1 and returns the Rows by value.
    static Rows numbered(int count)
    {
        Rows rows;
        for (int i = 0; i < count; ++i)
            rows.sections[0].append(QString::number(i));
        return rows;
    }

    int numberOfSections(TableView*) override { return int(sections.size()); }
    int numberOfRows(TableView*, int section) override { return int(sections[section].size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override
    {
        // The identifier matches the one TextCell gives its base class, so any cell the table
        // hands back can be cast to TextCell; a new cell is built only when none is free.
        auto* cell = static_cast<TextCell*>(table->dequeueReusableCell(QStringLiteral("text")));
        if (!cell)
            cell = new TextCell(&constructions);
        cell->label->setText(sections[indexPath.section][indexPath.row]);
        return cell;
    }
    bool canEditRow(TableView*, const IndexPath&) override { return editable; }
    void commitDelete(TableView* table, const IndexPath& indexPath) override
    {
        // The row is removed from the model before reloadData, so the reload already sees the
        // shorter section.
        deleted.append(indexPath);
        sections[indexPath.section].removeAt(indexPath.row);
        table->reloadData();
    }

    qreal heightForRow(TableView*, const IndexPath& indexPath) override
    {
        ++heightQueries;
        // Only section 0 rows listed in heights get their own height; everything else gets 44.
        // With heights {44, 60}, row (0,1) is 60 but row (1,1) is 44.
        return indexPath.section == 0 && indexPath.row < heights.size() ? heights[indexPath.row] : 44;
    }
    void didSelectRow(TableView*, const IndexPath& indexPath) override { selected.append(indexPath); }
    QWidget* viewForHeader(TableView*, int section) override { return extraView(section, "header"); }
    // value() on a section with no entry gives a pair of zeros, so that section gets a zero-height
    // header.
    qreal heightForHeader(TableView*, int section) override { return sectionExtras.value(section).first; }
    QWidget* viewForFooter(TableView*, int section) override { return extraView(section, "footer"); }
    qreal heightForFooter(TableView*, int section) override { return sectionExtras.value(section).second; }

private:
    // Returns null for a section with no entry, or else a parentless widget named by kind and
    // section, such as "header0", which the tests then look up among the viewport's children.
    QWidget* extraView(int section, const char* kind)
    {
        if (!sectionExtras.contains(section))
            return nullptr;
        auto* view = new QWidget;
        view->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(section));
        return view;
    }
};

// A 375-wide table whose default height of 600 sets the screenful arithmetic in the tests.
// Declaring rows before the returned table makes the table die first, while its data source still
// exists.
std::unique_ptr<TableView> showTable(Rows* rows, int height = 600)
{
    auto table = std::make_unique<TableView>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->resize(375, height);
    table->show();
    return table;
}

int offsetOf(const TableView& table)
{
    // The scroll bar value is the content y at the top of the viewport, used to shift rectForRow's
    // content coordinates into viewport coordinates.
    return table.verticalScrollBar()->value();
}

// Every shown cell sits on its row and shows that row's text; no other cell is shown.
void verifyCells(const TableView& table, const Rows& rows)
{
    const QList<TableViewCell*> visible = table.visibleCells();
    QVERIFY(!visible.isEmpty());
    // Hidden spare cells may remain children of the viewport; only those outside visibleCells must
    // be hidden.
    for (TableViewCell* cell : table.viewport()->findChildren<TableViewCell*>(Qt::FindDirectChildrenOnly)) {
        if (!visible.contains(cell))
            QVERIFY2(!cell->isVisible(), "a cell outside the visible rows is shown");
    }
    const QRect viewport = table.viewport()->rect();
    for (int section = 0; section < rows.sections.size(); ++section) {
        for (int row = 0; row < rows.sections[section].size(); ++row) {
            const IndexPath indexPath{section, row};
            const QRect onScreen = table.rectForRow(indexPath).translated(0, -offsetOf(table));
            auto* cell = static_cast<TextCell*>(table.cellForRow(indexPath));
            // A cell must exist exactly when its shifted row rectangle meets the viewport. A
            // zero-height rectangle meets nothing, so such a row must have no cell.
            QCOMPARE(bool(cell), onScreen.intersects(viewport));
            if (!cell)
                continue;
            QVERIFY(cell->isVisible());
            QCOMPARE(cell->geometry(), onScreen);
            QCOMPARE(cell->label->text(), rows.sections[section][row]);
        }
    }
}

// A finger pressed on `widget` at `start` and moved by `delta` in two steps, then lifted. The
// positions stay fixed on the screen while the widget under the finger moves.
void drag(QWidget* widget, QPoint start, QPoint delta)
{
    // The start point is fixed once in screen coordinates. Each later point is mapped back through
    // the widget's current position, so the finger stays put on screen while the widget scrolls
    // away under it.
    const QPoint global = widget->mapToGlobal(start);
    QTest::mousePress(widget, Qt::LeftButton, {}, start);
    // With a null delta there are no moves, so the press and release fall on the same point, a
    // plain tap.
    if (!delta.isNull()) {
        QTest::mouseMove(widget, widget->mapFromGlobal(global + delta / 2));
        QTest::mouseMove(widget, widget->mapFromGlobal(global + delta));
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(global + delta));
}

// Refuses any inserted text that is not all digits, and records what it was offered.
class DigitsOnly : public TextFieldDelegate {
public:
    QStringList offers;
    QStringList events;

    bool textFieldShouldChangeCharacters(TextField*, int position, int length, const QString& replacement) override
    {
        // Records "position,length,replacement"; typing "a" at position 2 with nothing selected
        // gives "2,0,a".
        offers.append(QStringLiteral("%1,%2,%3").arg(position).arg(length).arg(replacement));
        // One non-digit refuses the whole replacement, so a paste of "45b" is dropped entirely. An
        // empty replacement, as from Backspace, passes because the loop never runs.
        for (const QChar c : replacement) {
            if (!c.isDigit())
                return false;
        }
        return true;
    }
    void textFieldDidBeginEditing(TextField* field) override { events.append("begin " + field->objectName()); }
    void textFieldDidEndEditing(TextField* field) override { events.append("end " + field->objectName()); }
};

} // namespace

// Each private slot is one test, and each _data slot supplies the rows of the test with the same
// base name.
class TableViewTest : public QObject {
    Q_OBJECT

private slots:
    void sectionsHeadersAndFootersStack();
    void fractionalHeightsTile();
    void onlyVisibleRowsExist();
    void touches_data();
    void touches();
    void doubleClickIsOneTap();
    void swipeToDelete_data();
    void swipeToDelete();
    void reloadShowsTheNewRows_data();
    void reloadShowsTheNewRows();

    void typingFilter_data();
    void typingFilter();
    void editingBeginsAndEndsInPairs();
};

void TableViewTest::sectionsHeadersAndFootersStack()
{
    Rows rows;
    rows.sections = {{"a", "b"}, {"c", "d"}};
    rows.heights = {44, 60};
    rows.sectionExtras = {{0, {30, 10}}, {1, {20, 0}}};
    auto* tableHeader = new QWidget;
    tableHeader->resize(10, 50);
    auto table = std::make_unique<TableView>();
    // The header keeps its own height of 50 but is expected to take the table's full width of 375.
    table->setTableHeaderView(tableHeader);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->resize(375, 600);
    table->show();

    // table header 0-50, header 0 50-80, rows 80-124 and 124-184, footer 0 184-194,
    // header 1 194-214, rows 214-258 and 258-302
    QCOMPARE(tableHeader->geometry(), QRect(0, 0, 375, 50));
    QCOMPARE(table->rectForRow({0, 0}), QRect(0, 80, 375, 44));
    QCOMPARE(table->rectForRow({0, 1}), QRect(0, 124, 375, 60));
    QCOMPARE(table->rectForRow({1, 0}), QRect(0, 214, 375, 44));
    QCOMPARE(table->rectForRow({1, 1}), QRect(0, 258, 375, 44));
    QCOMPARE(table->viewport()->findChild<QWidget*>("header0")->geometry(), QRect(0, 50, 375, 30));
    QCOMPARE(table->viewport()->findChild<QWidget*>("footer0")->geometry(), QRect(0, 184, 375, 10));
    QCOMPARE(table->viewport()->findChild<QWidget*>("header1")->geometry(), QRect(0, 194, 375, 20));
    // Section 1 has an entry with footer height 0, so a footer view is made but must not be shown.
    QVERIFY(!table->viewport()->findChild<QWidget*>("footer1")->isVisible());
    QCOMPARE(table->numberOfRows(1), 2);
    verifyCells(*table, rows);

    // A reload replaces the section views and leaves no old one behind.
    table->reloadData();
    // Pending deferred deletions are run first, so any old view released with deleteLater no
    // longer counts as a child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(table->viewport()->findChildren<QWidget*>("header0").size(), 1);
}

void TableViewTest::fractionalHeightsTile()
{
    Rows rows = Rows::numbered(6);
    // The heights sum to 33.5 × 3 + 0 + 20.25 × 2 = 141. Row tops are integers, so each fraction
    // has to be absorbed by rounding without leaving gaps.
    rows.heights = {33.5, 33.5, 33.5, 0, 20.25, 20.25};
    auto table = showTable(&rows);

    int bottom = 0;
    for (int row = 0; row < 6; ++row) {
        const QRect rect = table->rectForRow({0, row});
        // Each row must start where the previous one ended: no gap or overlap from rounding, and
        // the total must still come to the exact sum of 141.
        QCOMPARE(rect.top(), bottom);
        bottom = rect.top() + rect.height();
    }
    QCOMPARE(bottom, 141);
    QVERIFY(!table->cellForRow({0, 3}));  // a row of no height needs no cell
}

void TableViewTest::onlyVisibleRowsExist()
{
    Rows rows = Rows::numbered(10000);
    auto table = showTable(&rows);
    // 600 / 44 is 13 in integer arithmetic, plus 2 for rows cut off at the top and the bottom,
    // giving 15.
    const int screenful = 600 / 44 + 2;
    QVERIFY2(rows.constructions <= screenful, qPrintable(QString::number(rows.constructions)));
    QCOMPARE(rows.heightQueries, 10000);
    verifyCells(*table, rows);

    // Scrolling through to the end reuses the same few cells; heights are not asked again.
    QScrollBar* bar = table->verticalScrollBar();
    // 10000 × 44 = 440000 of content minus a 600 viewport gives a maximum offset of 439400.
    QCOMPARE(bar->maximum(), 10000 * 44 - 600);
    // Steps of 250 are smaller than the viewport height, so every row passes through view on the
    // way down.
    for (int offset = 0; offset <= bar->maximum(); offset += 250)
        bar->setValue(offset);
    table->scrollToRow({0, 9999});
    QCOMPARE(offsetOf(*table), bar->maximum());
    QVERIFY(table->cellForRow({0, 9999}));
    // One more cell than a screenful is allowed after scrolling, and the table may build no more
    // than that.
    QVERIFY2(rows.constructions <= screenful + 1, qPrintable(QString::number(rows.constructions)));
    QCOMPARE(rows.heightQueries, 10000);
    QVERIFY(table->viewport()->findChildren<TableViewCell*>().size() <= screenful + 1);
    verifyCells(*table, rows);
}

void TableViewTest::touches_data()
{
    QTest::addColumn<QPoint>("movement");
    QTest::addColumn<int>("selections");
    QTest::addColumn<int>("offset");
    // Columns: finger movement, expected number of selections, expected scroll offset. A one-pixel
    // tremble must still count as a tap; a drag of 120 up moves the content by 120; a sideways
    // drag on a row that cannot be edited does nothing.
    QTest::newRow("tap") << QPoint(0, 0) << 1 << 0;
    QTest::newRow("tap with a tremble") << QPoint(1, -1) << 1 << 0;
    QTest::newRow("drag up scrolls") << QPoint(0, -120) << 0 << 120;
    QTest::newRow("sideways drag on a fixed row") << QPoint(-100, 0) << 0 << 0;
}

void TableViewTest::touches()
{
    QFETCH(QPoint, movement);
    QFETCH(int, selections);
    QFETCH(int, offset);

    Rows rows = Rows::numbered(100);
    auto table = showTable(&rows);
    // Row 3 sits at content y 132 with the offset at 0, so point (200, 20) in the label lies
    // inside that row.
    auto* cell = static_cast<TextCell*>(table->cellForRow({0, 3}));
    // The label is the widget a finger lands on; it passes the touch to its cell and the table.
    ::drag(cell->label, QPoint(200, 20), movement);

    QCOMPARE(rows.selected.size(), selections);
    if (selections)
        QCOMPARE(rows.selected.first(), (IndexPath{0, 3}));
    QCOMPARE(offsetOf(*table), offset);
}

void TableViewTest::doubleClickIsOneTap()
{
    Rows rows = Rows::numbered(100);
    auto table = showTable(&rows);
    auto* cell = static_cast<TextCell*>(table->cellForRow({0, 3}));
    const QPoint point(200, 20);
    // A click, a double click and an extra release must together select row 3 only once.
    QTest::mouseClick(cell->label, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(cell->label, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(cell->label, Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(rows.selected, (QList<IndexPath>{{0, 3}}));
}

void TableViewTest::swipeToDelete_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("opens");
    // A 100-pixel leftward swipe on an editable row opens the delete button; 20 pixels is too
    // short, a rightward swipe never opens it, and a row that cannot be edited never opens it.
    QTest::newRow("editable row, long swipe") << true << -100 << true;
    QTest::newRow("editable row, short swipe") << true << -20 << false;
    QTest::newRow("rightward swipe") << true << 100 << false;
    QTest::newRow("fixed row") << false << -100 << false;
}

void TableViewTest::swipeToDelete()
{
    QFETCH(bool, editable);
    QFETCH(int, dx);
    QFETCH(bool, opens);

    Rows rows = Rows::numbered(5);
    rows.editable = editable;
    auto table = showTable(&rows);
    // The button is found by object name before any swipe, so the table must already hold it,
    // hidden, among the viewport's children.
    auto* button = table->viewport()->findChild<QPushButton*>("tableViewDeleteButton");
    QVERIFY(button);
    QWidget* cell = table->cellForRow({0, 2});
    drag(cell, QPoint(300, 20), QPoint(dx, 0));

    QVERIFY(rows.selected.isEmpty());
    QCOMPARE(button->isVisible(), opens);
    if (!opens) {
        // A swipe that does not open the button must leave the cell back at x 0.
        QCOMPARE(cell->x(), 0);
        return;
    }
    QCOMPARE(button->text(), QString("删除"));
    const QRect row = table->rectForRow({0, 2});
    // QRect::right() is x + width - 1, so 374 puts the button flush with the right edge of the
    // 375-wide viewport.
    QCOMPARE(button->geometry().right(), 374);
    QCOMPARE(button->y(), row.y());
    // The cell ends one pixel before the button begins, so the cell has slid left by exactly the
    // button's width.
    QCOMPARE(cell->geometry().right(), button->x() - 1);

    QTest::mouseClick(button, Qt::LeftButton);
    // Clicking the button deletes the row through commitDelete and must not also count as
    // selecting it.
    QCOMPARE(rows.deleted, (QList<IndexPath>{{0, 2}}));
    QVERIFY(rows.selected.isEmpty());
    QVERIFY(!button->isVisible());
    QCOMPARE(table->numberOfRows(0), 4);
    verifyCells(*table, rows);

    // The programmatic form does the same.
    table->deleteRow({0, 0});
    QCOMPARE(rows.deleted.size(), 2);
    QCOMPARE(rows.sections[0], (QStringList{"1", "3", "4"}));
    verifyCells(*table, rows);
}

void TableViewTest::reloadShowsTheNewRows_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("scrolledToEnd");
    // Columns: row count before the reload, row count after, and whether the table was first
    // scrolled to the last row.
    QTest::newRow("more rows") << 5 << 40 << false;
    QTest::newRow("fewer rows while scrolled down") << 200 << 3 << true;
    QTest::newRow("same count, new texts") << 40 << 40 << true;
    QTest::newRow("emptied") << 40 << 0 << true;
}

void TableViewTest::reloadShowsTheNewRows()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, scrolledToEnd);

    Rows rows = Rows::numbered(before);
    auto table = showTable(&rows);
    if (scrolledToEnd)
        table->scrollToRow({0, before - 1});
    // Counted after the first layout and any scrolling. When the reload does not add rows, no new
    // cell may be built.
    const int built = rows.constructions;

    rows.sections[0].clear();
    for (int i = 0; i < after; ++i)
        rows.sections[0].append(QStringLiteral("new %1").arg(i));
    table->reloadData();

    QCOMPARE(table->numberOfRows(0), after);
    // verifyCells demands at least one visible cell, so the emptied case checks hidden cells on
    // its own and returns early.
    if (after == 0) {
        QVERIFY(table->visibleCells().isEmpty());
        for (TableViewCell* cell : table->viewport()->findChildren<TableViewCell*>())
            QVERIFY(!cell->isVisible());
        return;
    }
    // After shrinking from 200 rows to 3 while scrolled down, a visible cell exists only if the
    // offset has come back inside the new content.
    verifyCells(*table, rows);
    if (after <= before)
        QCOMPARE(rows.constructions, built);  // the old cells were reused
}

void TableViewTest::typingFilter_data()
{
    // Steps: "type:<text>", "key:<name>", "paste:<text>", "commit:<text>" (input method),
    // "set:<text>" (by the program), "react:<seen>><text>" (the program sets <text> when a user
    // edit gives <seen>).
    QTest::addColumn<QString>("initial");
    // Each expected offer is one string as recorded by DigitsOnly. For "12a3", the refused "a"
    // leaves the cursor at 2, so "3" is offered at 2 as well.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("offers");

    QTest::newRow("a letter among digits is dropped")
        << "" << QStringList{"type:12a3"} << "123" << QStringList{"0,0,1", "1,0,2", "2,0,a", "2,0,3"};
    QTest::newRow("a paste with a letter is refused whole") << "12" << QStringList{"paste:45b"} << "12" << QStringList{"2,0,45b"};
    QTest::newRow("a paste of digits") << "12" << QStringList{"paste:45"} << "1245" << QStringList{"2,0,45"};
    QTest::newRow("a paste over a selection") << "1234" << QStringList{"key:SelectAll", "paste:9"} << "9"
                                              << QStringList{"0,4,9"};
    QTest::newRow("backspace offers an empty replacement") << "123" << QStringList{"key:Backspace"} << "12"
                                                           << QStringList{"2,1,"};
    QTest::newRow("delete in the middle") << "123" << QStringList{"key:Home", "key:Delete"} << "23" << QStringList{"0,1,"};
    QTest::newRow("insertion among equal digits is placed at the cursor")
        << "11" << QStringList{"key:Home", "key:Right", "type:1"} << "111" << QStringList{"1,0,1"};
    QTest::newRow("input method text is filtered too") << "5" << QStringList{"commit:7b", "commit:78"} << "578"
                                                       << QStringList{"1,0,7b", "1,0,78"};
    QTest::newRow("undo after a refusal") << "" << QStringList{"type:1x2", "key:Undo"} << "" << QStringList{"0,0,1", "1,0,x", "1,0,2"};
    QTest::newRow("text set by the program is not asked about") << "" << QStringList{"set:9a9", "type:b"} << "9a9"
                                                                << QStringList{"3,0,b"};
    QTest::newRow("text set by the program in answer to an edit")
        << "" << QStringList{"react:12>12a", "type:12b3"} << "12a3" << QStringList{"0,0,1", "1,0,2", "3,0,b", "3,0,3"};
}

void TableViewTest::typingFilter()
{
    QFETCH(QString, initial);
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    QFETCH(QStringList, offers);

    DigitsOnly delegate;
    TextField field;
    field.setText(initial);
    field.setDelegate(&delegate);
    for (const QString& step : steps) {
        // section(':', 1) keeps everything after the first colon, so "key:SelectAll" yields
        // "SelectAll".
        const QString argument = step.section(':', 1);
        if (step.startsWith("type:")) {
            QTest::keyClicks(&field, argument);
        } else if (step.startsWith("paste:")) {
            QGuiApplication::clipboard()->setText(argument);
            QTest::keySequence(&field, QKeySequence::Paste);
        } else if (step.startsWith("commit:")) {
            QInputMethodEvent event;
            event.setCommitString(argument);
            QApplication::sendEvent(&field, &event);
        } else if (step.startsWith("set:")) {
            field.setText(argument);
        } else if (step.startsWith("react:")) {
            const QString seen = argument.section('>', 0, 0);
            const QString replacement = argument.section('>', 1);
            // QLineEdit emits textEdited only for user edits, not for setText, so the program's
            // reply does not trigger itself. The field is the connection's context, so the
            // lambda's reference to it cannot outlive it.
            connect(&field, &QLineEdit::textEdited, &field, [&field, seen, replacement](const QString& text) {
                if (text == seen)
                    field.setText(replacement);
            });
        } else if (argument == "SelectAll" || argument == "Undo") {
            QTest::keySequence(&field, argument == "Undo" ? QKeySequence::Undo : QKeySequence::SelectAll);
        } else {
            static const QHash<QString, Qt::Key> keys{
                {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete}, {"Home", Qt::Key_Home}, {"Right", Qt::Key_Right}};
            QTest::keyClick(&field, keys.value(argument));
        }
    }
    QCOMPARE(field.text(), expected);
    QCOMPARE(delegate.offers, offers);
}

void TableViewTest::editingBeginsAndEndsInPairs()
{
    DigitsOnly delegate;
    QWidget window;
    auto* first = new TextField(&window);
    auto* second = new TextField(&window);
    first->setObjectName("first");
    second->setObjectName("second");
    second->move(0, 50);
    first->setDelegate(&delegate);
    second->setDelegate(&delegate);
    window.show();
    QApplication::setActiveWindow(&window);
    // The test waits until the window is active before driving responder changes on its fields.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Asking twice, and later resigning twice, must each report just once, so the expected list
    // holds exactly one begin and one end per field, in order.
    first->becomeFirstResponder();
    first->becomeFirstResponder();
    QVERIFY(first->isFirstResponder());
    second->becomeFirstResponder();
    second->resignFirstResponder();
    QVERIFY(!second->isFirstResponder());
    second->resignFirstResponder();
    QCOMPARE(delegate.events, (QStringList{"begin first", "end first", "begin second", "end second"}));
}

// QTEST_MAIN creates the application object and runs every test slot. The moc output is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TableViewTest)
#include "tst_table_view.moc"
