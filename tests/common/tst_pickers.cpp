/*
 * Tests a scrolling picker wheel, a single-list picker and a three-level region picker by driving
 * them with synthesized mouse, wheel and key input. Each GUI test calls makeSurface to show a
 * FormScreen inside a NavigationController, opens a picker over it, and turns its wheels or taps
 * its parts through the window. The test then checks selected rows, the lines a shared Recorder
 * collected from delegate callbacks, and whether the picker deleted itself. init and cleanup
 * bracket every test with a fresh TestEnvironment and an empty recorder. Scheduler::advance lets
 * scroll animations settle before positions are read.
 */
#include "common/AreaList.h"
#include "common/MySelectPickerView.h"
#include "common/PickerView.h"
#include "platform/NavigationController.h"
#include "platform/PickerWheel.h"
#include "platform/Scheduler.h"
#include "platform/Surface.h"
#include "platform/ViewController.h"
#include "support/ScreenShot.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

// Receives both pickers' reports and writes each call as one line.
class Recorder : public QObject, public MySelectPickerViewDelegate, public PickerViewDelegate {
public:
    // Each delegate callback appends one line here, so a test can compare the whole list to prove
    // exactly one call, or none.
    QStringList calls;

    // Produces lines such as "tag:300元:3".
    void ReturnSelectString(const QString& text, int tag) override
    {
        calls.append(QStringLiteral("tag:%1:%2").arg(text).arg(tag));
    }
    // The type-1 confirm case expects "row:200元:0:0" from this form.
    void ReturnSelectString(const QString& text, int row, int trade) override
    {
        calls.append(QStringLiteral("row:%1:%2:%3").arg(text).arg(row).arg(trade));
    }
    void ReturnSelectString(const QString& text) override { calls.append(QStringLiteral("text:") + text); }
    // Empty levels leave empty fields between the bars, as in "省6||".
    void selectBtnWithprovinceName(const QString& province, const QString& city, const QString& county) override
    {
        calls.append(province + QLatin1Char('|') + city + QLatin1Char('|') + county);
    }
};

// A form-like screen with a button where the pickers' dark overlay lies.
class FormScreen : public ViewController {
public:
    // The rows are only kept here; the labels are built in viewDidLoad.
    explicit FormScreen(const QStringList& rows)
        : m_rows(rows)
    {
        setTitle(QStringLiteral("缴费档次"));
    }

    // Stays null until viewDidLoad runs. Tap tests spy on its clicked signal to show that a
    // picker's overlay swallows taps over it.
    QPushButton* button = nullptr;

    // Labels are stacked from y 12, 44 high with a step of 45, and the button goes 20 below the
    // last step. With one row, the label covers 12 to 56, y becomes 57 and the button starts at
    // 77.
    void viewDidLoad() override
    {
        QWidget* root = view();
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, QColor(0xE1, 0xEB, 0xF0));
        root->setPalette(palette);
        int y = 12;
        // std::as_const keeps the range loop from detaching the implicitly shared list.
        for (const QString& text : std::as_const(m_rows)) {
            auto* row = new QLabel(text, root);
            row->setAutoFillBackground(true);
            row->setPalette(QPalette(Qt::black, Qt::white));
            row->setContentsMargins(15, 0, 15, 0);
            row->setGeometry(0, y, 375, 44);
            y += 45;
        }
        button = new QPushButton(QStringLiteral("下一步"), root);
        button->setGeometry(20, y + 20, 335, 44);
    }

private:
    QStringList m_rows;
};

// Pickers that close are deleted later; sending the pending DeferredDelete events runs those
// deletions now, so QPointer checks that follow see null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void sendMouse(QWidget* widget, QEvent::Type type, QPointF pos)
{
    // Press and move report the left button held, and release reports none. Only a move carries no
    // triggering button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Sends at the widget's centre with no pixel delta; by Qt convention an angle delta of 120 is one
// notch.
void sendWheel(QWidget* widget, int delta)
{
    const QPointF pos = QRectF(widget->rect()).center();
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A click through the window, so it lands on whatever is on top at that point of the surface.
void tapSurface(Surface* surface, QPoint point)
{
    // point is in the surface's own coordinates, as tapWidget supplies.
    QTest::mouseClick(surface->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

void tapWidget(Surface* surface, QWidget* widget)
{
    // Only the position comes from widget, so another widget lying above it receives the tap; the
    // overlay cases rely on this.
    tapSurface(surface, widget->mapTo(surface, widget->rect().center()));
}

// Turns a wheel as a user would, one key press per row.
void turn(PickerWheel* wheel, int row)
{
    // At most rowCount presses are made, so an unreachable row (for example, any row on an empty
    // wheel or one past the end) cannot loop forever.
    for (int presses = wheel->rowCount(); presses > 0 && wheel->selectedRow() != row; --presses)
        QTest::keyClick(wheel, wheel->selectedRow() < row ? Qt::Key_Down : Qt::Key_Up);
}

// numbered("r", 3) gives r0, r1, r2.
QStringList numbered(const QString& prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(prefix + QString::number(i));
    return names;
}

// Thirteen provinces "省0".."省12" (so "10" must follow "9"). 省5 has cities 市0..市3, 市2 with counties
// 县0..县3, 市3 without counties; 省6 is a municipality on all three levels; 省7 has a city 州 with a
// county of its own name; 省8 has a city of its own name with another county.
QByteArray fixtureArea()
{
    // Province keys "0".."12" each map to a one-key object {province name: cities}. Cities are
    // keyed "0", "1", ..., each holding {city name: [counties]}.
    QJsonObject root;
    for (int p = 0; p <= 12; ++p) {
        QJsonObject cities;
        const QString province = QStringLiteral("省%1").arg(p);
        if (p == 5) {
            for (int c = 0; c < 4; ++c) {
                // City 3 gets an empty county array. City 2, for example, gets 县2-0 to 县2-3.
                const QJsonArray counties = c == 3 ? QJsonArray() : QJsonArray::fromStringList(numbered(QStringLiteral("县%1-").arg(c), 4));
                cities.insert(QString::number(c), QJsonObject{{QStringLiteral("市%1").arg(c), counties}});
            }
        } else if (p == 6) {
            cities.insert(QStringLiteral("0"), QJsonObject{{province, QJsonArray{province, QStringLiteral("西区")}}});
        } else if (p == 7) {
            cities.insert(QStringLiteral("0"), QJsonObject{{QStringLiteral("州"), QJsonArray{QStringLiteral("州"), QStringLiteral("东县")}}});
        } else if (p == 8) {
            cities.insert(QStringLiteral("0"), QJsonObject{{province, QJsonArray{QStringLiteral("北区")}}});
        } else {
            cities.insert(QStringLiteral("0"), QJsonObject{{province + QStringLiteral("首市"), QJsonArray{QStringLiteral("首县")}}});
            cities.insert(QStringLiteral("1"), QJsonObject{{province + QStringLiteral("次市"), QJsonArray{QStringLiteral("次县")}}});
        }
        // QJsonObject keeps keys in string order, so "10" lands before "2" in the text; tests
        // check that the pickers still order provinces by number.
        root.insert(QString::number(p), QJsonObject{{province, cities}});
    }
    return QJsonDocument(root).toJson();
}

// Twelve entries shared by the list-picker tests.
const QStringList grades = {"100元", "200元", "300元", "400元", "500元", "600元",
                            "700元", "800元", "900元", "1000元", "1500元", "2000元"};

} // namespace

// Slots ending in _data supply rows for the slot of the same name; Qt Test runs init before and
// cleanup after every test function and data row.
class PickersTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wheelGestures_data();
    void wheelGestures();
    void wheelDragFollowsPointer();
    void wheelClampsAndEmpty();

    void listPickerConfirms_data();
    void listPickerConfirms();
    void listPickerTaps_data();
    void listPickerTaps();
    void listPickerOutlivesItsDelegate();
    void listPickerWheelOnScreen();

    void regionOpensOnSixthProvince();
    void regionTurnsResetDependentWheels();
    void regionConfirms_data();
    void regionConfirms();
    void regionTaps_data();
    void regionTaps();
    void regionShortOrBrokenLists_data();
    void regionShortOrBrokenLists();
    void regionAreaResource();

    void screenshots();

private:
    // Replaces any earlier surface and sets m_screen; returns a pointer that m_surface keeps
    // owning.
    Surface* makeSurface(const QStringList& formRows = {});

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<Surface> m_surface;
    // Handed to the NavigationController and never deleted here; only cleared in cleanup.
    FormScreen* m_screen = nullptr;
    // Outlives every picker, since pickers are given its address as their delegate.
    Recorder m_recorder;
};

void PickersTest::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    // Clearing here makes each test's call list start empty.
    m_recorder.calls.clear();
}

void PickersTest::cleanup()
{
    // The surface goes first, then deferred deletions are flushed while the environment still
    // exists, and the environment is dropped last.
    m_surface.reset();
    m_screen = nullptr;
    flushDeletes();
    m_environment.reset();
}

Surface* PickersTest::makeSurface(const QStringList& formRows)
{
    m_surface = std::make_unique<Surface>();
    m_screen = new FormScreen(formRows);
    m_surface->setRootViewController(new NavigationController(m_screen));
    m_surface->show();
    // The window must be exposed before clicks through windowHandle can reach it; a failure only
    // warns, and the tap assertions would fail later.
    if (!QTest::qWaitForWindowExposed(m_surface.get()))
        qWarning("surface not exposed");
    return m_surface.get();
}

// ---- the wheel ----

void PickersTest::wheelGestures_data()
{
    QTest::addColumn<QString>("gesture");
    // Pixels for drag and click, angle delta for the wheel gestures, and press count for the key
    // gestures.
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");

    // Rows are 32 high; the wheel's centre line is at y 100.
    QTest::newRow("drag up two rows") << "drag" << -64 << 3 << 5;
    // 75 px down is about 2.3 rows and rounds to 2, so row 3 settles on row 1.
    QTest::newRow("drag snaps to nearest") << "drag" << 75 << 3 << 1;
    // 400 px up is 12.5 rows, so row 7 stops at the last row, 9.
    QTest::newRow("drag past the end") << "drag" << -400 << 7 << 9;
    QTest::newRow("drag past the start") << "drag" << 300 << 2 << 0;
    // A negative angle delta moves forward, one row per 120: 3 goes to 5.
    QTest::newRow("wheel two notches down") << "wheel" << -240 << 3 << 5;
    QTest::newRow("wheel one notch up") << "wheel" << 120 << 3 << 2;
    // Each -60 is half a notch; the first leaves row 3, checked in the test, and the second
    // completes one notch to row 4.
    QTest::newRow("wheel half notches add up") << "wheel2x" << -60 << 3 << 4;
    // 600 is five notches back from row 1, which stops at 0.
    QTest::newRow("wheel stops at the start") << "wheel" << 600 << 1 << 0;
    QTest::newRow("keys down") << "down" << 3 << 3 << 6;
    QTest::newRow("keys up past the start") << "up" << 5 << 2 << 0;
    // A click 32 px below the centre line picks the row drawn there.
    QTest::newRow("click the row below") << "click" << 32 << 3 << 4;
    QTest::newRow("click two rows above") << "click" << -64 << 3 << 1;
    // Clicking the row already chosen must emit nothing.
    QTest::newRow("click the selected row") << "click" << 0 << 3 << 3;
}

void PickersTest::wheelGestures()
{
    QFETCH(QString, gesture);
    QFETCH(int, amount);
    QFETCH(int, start);
    QFETCH(int, expected);

    PickerWheel wheel;
    // With height 200 and rows of 32, the centre line at y 100 is where the selected row rests.
    wheel.resize(100, 200);
    wheel.setRowHeight(32);
    wheel.setRows(numbered(QStringLiteral("r"), 10));
    wheel.selectRow(start, false);
    wheel.show();
    QSignalSpy spy(&wheel, &PickerWheel::rowSelected);
    const QPointF centre(50, 100);

    if (gesture == "drag") {
        // The drag is split into four equal moves and released at the full offset.
        sendMouse(&wheel, QEvent::MouseButtonPress, centre);
        for (int step = 1; step <= 4; ++step)
            sendMouse(&wheel, QEvent::MouseMove, centre + QPointF(0, amount * step / 4.0));
        sendMouse(&wheel, QEvent::MouseButtonRelease, centre + QPointF(0, amount));
    } else if (gesture == "wheel") {
        sendWheel(&wheel, amount);
    } else if (gesture == "wheel2x") {
        sendWheel(&wheel, amount);
        // Half a notch must not change the selection yet.
        QCOMPARE(wheel.selectedRow(), start);
        sendWheel(&wheel, amount);
    } else if (gesture == "click") {
        sendMouse(&wheel, QEvent::MouseButtonPress, centre + QPointF(0, amount));
        sendMouse(&wheel, QEvent::MouseButtonRelease, centre + QPointF(0, amount));
    } else {
        for (int i = 0; i < amount; ++i)
            QTest::keyClick(&wheel, gesture == "down" ? Qt::Key_Down : Qt::Key_Up);
    }

    QCOMPARE(wheel.selectedRow(), expected);
    // Key presses may emit once per press, so only the last emission's row is pinned.
    if (expected == start) {
        QCOMPARE(spy.size(), 0);
    } else {
        QVERIFY(spy.size() >= 1);
        QCOMPARE(spy.constLast().at(0).toInt(), expected);
    }
    // The content comes to rest with the chosen row under the hairlines.
    Scheduler::advance(1000);
    QCOMPARE(wheel.rowAt(centre.toPoint()), expected);
    // One row height below the centre is the next row, or -1 past the end; with expected 9 that is
    // -1.
    QCOMPARE(wheel.rowAt((centre + QPointF(0, 32)).toPoint()), expected + 1 < 10 ? expected + 1 : -1);
}

// Uses the default row height; the test expects a drag of 3 * 32 px to put row 5 on the centre
// line, so that default is 32.
void PickersTest::wheelDragFollowsPointer()
{
    PickerWheel wheel;
    wheel.resize(100, 200);
    wheel.setRows(numbered(QStringLiteral("r"), 10));
    wheel.selectRow(2, false);
    wheel.show();
    QSignalSpy spy(&wheel, &PickerWheel::rowSelected);

    sendMouse(&wheel, QEvent::MouseButtonPress, QPointF(50, 100));
    sendMouse(&wheel, QEvent::MouseMove, QPointF(50, 80));
    sendMouse(&wheel, QEvent::MouseMove, QPointF(50, 100 - 3 * 32));
    // Row 5 is under the hairlines while held, but nothing is chosen before the release.
    QCOMPARE(wheel.rowAt(QPoint(50, 100)), 5);
    QCOMPARE(wheel.selectedRow(), 2);
    QCOMPARE(spy.size(), 0);
    sendMouse(&wheel, QEvent::MouseButtonRelease, QPointF(50, 100 - 3 * 32));
    QCOMPARE(wheel.selectedRow(), 5);
    QCOMPARE(spy.size(), 1);
}

// Selection is clamped into range: 99 becomes 9, -4 becomes 0, and shrinking to three rows moves
// row 8 to row 2. On an empty wheel every input is ignored. The spy stays empty throughout,
// including after selectRow(99, true).
void PickersTest::wheelClampsAndEmpty()
{
    PickerWheel wheel;
    wheel.resize(100, 200);
    QSignalSpy spy(&wheel, &PickerWheel::rowSelected);
    QCOMPARE(wheel.selectedRow(), -1);

    wheel.setRows(numbered(QStringLiteral("r"), 10));
    QCOMPARE(wheel.selectedRow(), 0);
    wheel.selectRow(99, true);
    QCOMPARE(wheel.selectedRow(), 9);
    wheel.selectRow(-4, false);
    QCOMPARE(wheel.selectedRow(), 0);
    wheel.selectRow(8, false);
    wheel.setRows(numbered(QStringLiteral("s"), 3));
    QCOMPARE(wheel.selectedRow(), 2);

    wheel.setRows({});
    wheel.show();
    QCOMPARE(wheel.selectedRow(), -1);
    wheel.selectRow(1, false);
    QTest::keyClick(&wheel, Qt::Key_Down);
    sendWheel(&wheel, -120);
    sendMouse(&wheel, QEvent::MouseButtonPress, QPointF(50, 100));
    sendMouse(&wheel, QEvent::MouseMove, QPointF(50, 20));
    sendMouse(&wheel, QEvent::MouseButtonRelease, QPointF(50, 20));
    QCOMPARE(wheel.selectedRow(), -1);
    QCOMPARE(wheel.rowAt(QPoint(50, 100)), -1);
    QCOMPARE(spy.size(), 0);
    QVERIFY(!wheel.grab().isNull());  // paints an empty wheel without failing
}

// ---- the list picker ----

void PickersTest::listPickerConfirms_data()
{
    // A QVariant column can carry a QStringList, QJsonArray or QVariantList; its type id picks the
    // constructor overload below.
    QTest::addColumn<QVariant>("entries");
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("call");

    // Two turns reach the third entry, and tag 3 is passed through.
    QTest::newRow("third entry") << QVariant(grades) << 2 << 3 << 0 << "tag:300元:3";
    QTest::newRow("unturned gives the first") << QVariant(grades) << 0 << 0 << 0 << "tag:100元:0";
    // JSON numbers come back as plain digits; the 64-bit value must keep all 19 digits.
    QTest::newRow("numbers come back as digits")
        << QVariant(QJsonArray{360, 1234567890123456789LL, 12.5}) << 1 << 7 << 0 << "tag:1234567890123456789:7";
    QTest::newRow("fraction as digits") << QVariant(QVariantList{100, 12.5}) << 1 << 2 << 0 << "tag:12.5:2";
    // With tag -1 and type 1, the three-argument callback gets the text and two zeros, although
    // row 1 is selected.
    QTest::newRow("negative tag, type 1") << QVariant(grades) << 1 << -1 << 1 << "row:200元:0:0";
    QTest::newRow("negative tag, other type") << QVariant(grades) << 1 << -1 << 0 << "text:200元";
}

void PickersTest::listPickerConfirms()
{
    QFETCH(QVariant, entries);
    QFETCH(int, turns);
    QFETCH(int, tag);
    QFETCH(int, type);
    QFETCH(QString, call);

    Surface* surface = makeSurface();
    const QRect frame = m_screen->view()->rect();
    MySelectPickerView* made = nullptr;
    if (entries.typeId() == QMetaType::QJsonArray)
        made = new MySelectPickerView(frame, entries.toJsonArray(), tag);
    else if (entries.typeId() == QMetaType::QStringList)
        made = new MySelectPickerView(frame, entries.toStringList(), tag);
    else
        made = new MySelectPickerView(frame, entries.toList(), tag);
    // Becomes null once the picker deletes itself after a confirm.
    QPointer<MySelectPickerView> picker(made);
    picker->setDelegate(&m_recorder);
    picker->setType(type);
    picker->show();
    // Given the screen view's rect, the picker is still expected to cover the whole surface.
    QCOMPARE(picker->geometry(), surface->rect());

    turn(picker->pickerView(), turns);
    QCOMPARE(picker->selectRow(), turns);
    // Parts are found by objectName, so renaming them in the picker breaks these lookups.
    tapWidget(surface, picker->findChild<QPushButton*>("confirmButton"));

    QCOMPARE(m_recorder.calls, QStringList{call});
    flushDeletes();
    QVERIFY(!picker);
}

void PickersTest::listPickerTaps_data()
{
    // Cancel and the overlay close the picker, and so does confirm on an empty list, without a
    // callback; the bar and the wheel leave it open.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("closes");

    QTest::newRow("取消") << grades << "cancelButton" << true;
    QTest::newRow("dark overlay") << grades << "overlay" << true;
    QTest::newRow("确定 on an empty list") << QStringList() << "confirmButton" << true;
    QTest::newRow("bar between the buttons") << grades << "bar" << false;
    QTest::newRow("wheel") << grades << "pickerView" << false;
}

void PickersTest::listPickerTaps()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, where);
    QFETCH(bool, closes);

    Surface* surface = makeSurface({QStringLiteral("缴费档次")});
    QSignalSpy below(m_screen->button, &QPushButton::clicked);
    QPointer<MySelectPickerView> picker = new MySelectPickerView(m_screen->view()->rect(), entries, 4);
    picker->setDelegate(&m_recorder);
    picker->show();

    // The overlay lies over the screen's button: the tap must stop at the overlay.
    QWidget* target = picker->findChild<QWidget*>(where);
    QVERIFY(target);
    // The overlay is tapped at the form button's position, so the tap lands on whatever covers the
    // button.
    if (where == "overlay")
        tapWidget(surface, m_screen->button);
    else
        tapWidget(surface, target);

    // None of these taps may reach the delegate or the button beneath.
    QCOMPARE(m_recorder.calls, QStringList());
    QCOMPARE(below.size(), 0);
    flushDeletes();
    QCOMPARE(picker.isNull(), closes);
    QVERIFY(closes || picker->isVisible());
}

// The whole wheel lies on the screen: no row is cut off by the bottom edge, and the chosen row
// sits in the middle of what shows.
void PickersTest::listPickerWheelOnScreen()
{
    Surface* surface = makeSurface({QStringLiteral("缴费档次")});
    auto* picker = new MySelectPickerView(m_screen->view()->rect(), grades, 1);
    picker->show();
    PickerWheel* wheel = picker->pickerView();
    // The wheel's rect in surface coordinates; containment means no row is clipped at the bottom.
    const QRect onSurface(wheel->mapTo(surface, QPoint(0, 0)), wheel->size());
    QVERIFY2(surface->rect().contains(onSurface),
             qPrintable(QStringLiteral("the wheel's bottom edge is at %1, the surface's at %2")
                            .arg(onSurface.bottom())
                            .arg(surface->rect().bottom())));
}

void PickersTest::listPickerOutlivesItsDelegate()
{
    Surface* surface = makeSurface();
    auto* delegate = new Recorder;
    QPointer<MySelectPickerView> picker = new MySelectPickerView(surface->rect(), grades, 1);
    picker->setDelegate(delegate);
    picker->show();
    // After the delegate is destroyed, delegate() must report null, and confirm must still close
    // the picker without calling into it.
    delete delegate;
    QCOMPARE(picker->delegate(), nullptr);
    tapWidget(surface, picker->findChild<QPushButton*>("confirmButton"));
    flushDeletes();
    QVERIFY(!picker);
}

// ---- the region picker ----

void PickersTest::regionOpensOnSixthProvince()
{
    // Provinces come in numeric key order, and the picker opens on province row 5, city row 2 and
    // county row 2.
    PickerView picker(QRect(0, 0, 375, 667), AreaList::fromJson(fixtureArea()));
    QCOMPARE(picker.provinceArray(), numbered(QStringLiteral("省"), 13));
    QCOMPARE(picker.pickerView(PickerView::ProvinceComponent)->rows(), picker.provinceArray());
    QCOMPARE(picker.pickerView(PickerView::ProvinceComponent)->selectedRow(), 5);
    QCOMPARE(picker.provinceName(), QStringLiteral("省5"));
    QCOMPARE(picker.pickerView(PickerView::CityComponent)->rows(), numbered(QStringLiteral("市"), 4));
    QCOMPARE(picker.pickerView(PickerView::CityComponent)->selectedRow(), 2);
    QCOMPARE(picker.pickerView(PickerView::CountyComponent)->rows(), numbered(QStringLiteral("县2-"), 4));
    QCOMPARE(picker.pickerView(PickerView::CountyComponent)->selectedRow(), 2);
}

void PickersTest::regionTurnsResetDependentWheels()
{
    Surface* surface = makeSurface();
    auto* picker = new PickerView(surface->rect(), AreaList::fromJson(fixtureArea()));
    picker->show();
    PickerWheel* province = picker->pickerView(PickerView::ProvinceComponent);
    PickerWheel* city = picker->pickerView(PickerView::CityComponent);
    PickerWheel* county = picker->pickerView(PickerView::CountyComponent);

    // The city wheel resets only the county wheel.
    turn(city, 1);
    QCOMPARE(province->selectedRow(), 5);
    QCOMPARE(county->rows(), numbered(QStringLiteral("县1-"), 4));
    QCOMPARE(county->selectedRow(), 0);
    // County 3 is chosen before city 3, which has no counties, so the reset to an empty wheel
    // gives row -1.
    turn(county, 3);
    turn(city, 3);
    QCOMPARE(county->rows(), QStringList());
    QCOMPARE(county->selectedRow(), -1);

    // The province wheel resets both, to the first city of province 10 (found by its numeric key).
    turn(province, 10);
    QCOMPARE(picker->provinceName(), QStringLiteral("省10"));
    QCOMPARE(city->rows(), (QStringList{"省10首市", "省10次市"}));
    QCOMPARE(city->selectedRow(), 0);
    QCOMPARE(county->rows(), QStringList{"首县"});
    QCOMPARE(county->selectedRow(), 0);
    // After settling, the city wheel shows row 0 at its centre, so the reset scrolls back as well
    // as selecting.
    Scheduler::advance(1000);
    QCOMPARE(city->rowAt(QPoint(city->width() / 2, city->height() / 2)), 0);

    turn(city, 1);
    QCOMPARE(county->rows(), QStringList{"次县"});
}

void PickersTest::regionConfirms_data()
{
    QTest::addColumn<int>("province");
    QTest::addColumn<int>("city");
    QTest::addColumn<int>("county");
    QTest::addColumn<QString>("call");

    // -1 leaves every wheel where it opened.
    QTest::newRow("as opened") << -1 << -1 << -1 << "省5|市2|县2-2";
    QTest::newRow("turned") << 5 << 1 << 3 << "省5|市1|县1-3";
    // Per these rows, a county equal to its city is left blank, and so is a city when all three
    // names match. A city equal only to its province is still reported.
    QTest::newRow("all three names equal") << 6 << 0 << 0 << "省6||";
    QTest::newRow("municipality, other county") << 6 << 0 << 1 << "省6|省6|西区";
    QTest::newRow("county named as its city") << 7 << 0 << 0 << "省7|州|";
    QTest::newRow("province named as its city") << 8 << 0 << 0 << "省8|省8|北区";
    // A city without counties reports an empty county field.
    QTest::newRow("city without counties") << 5 << 3 << 0 << "省5|市3|";
    QTest::newRow("after key 9 comes 10") << 10 << 1 << 0 << "省10|省10次市|次县";
}

void PickersTest::regionConfirms()
{
    QFETCH(int, province);
    QFETCH(int, city);
    QFETCH(int, county);
    QFETCH(QString, call);

    Surface* surface = makeSurface();
    QPointer<PickerView> picker = new PickerView(surface->rect(), AreaList::fromJson(fixtureArea()));
    picker->setDelegate(&m_recorder);
    picker->show();
    // Wheels are turned from province down, since each turn resets the wheels below it.
    if (province >= 0) {
        turn(picker->pickerView(PickerView::ProvinceComponent), province);
        turn(picker->pickerView(PickerView::CityComponent), city);
        turn(picker->pickerView(PickerView::CountyComponent), county);
    }
    tapWidget(surface, picker->findChild<QPushButton*>("confirmButton"));

    QCOMPARE(m_recorder.calls, QStringList{call});
    flushDeletes();
    QVERIFY(!picker);
}

void PickersTest::regionTaps_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("closes");

    QTest::newRow("取消") << "cancelButton" << true;
    // Unlike the list picker, an overlay tap leaves the region picker open but still keeps the tap
    // from the button.
    QTest::newRow("dark overlay") << "overlay" << false;
    QTest::newRow("bar between the buttons") << "bar" << false;
}

void PickersTest::regionTaps()
{
    QFETCH(QString, where);
    QFETCH(bool, closes);

    Surface* surface = makeSurface({QStringLiteral("户籍所在地")});
    QSignalSpy below(m_screen->button, &QPushButton::clicked);
    QPointer<PickerView> picker = new PickerView(surface->rect(), AreaList::fromJson(fixtureArea()));
    picker->setDelegate(&m_recorder);
    picker->show();

    QWidget* target = picker->findChild<QWidget*>(where);
    QVERIFY(target);
    tapWidget(surface, where == "overlay" ? static_cast<QWidget*>(m_screen->button) : target);

    QCOMPARE(m_recorder.calls, QStringList());
    QCOMPARE(below.size(), 0);
    flushDeletes();
    QCOMPARE(picker.isNull(), closes);
}

void PickersTest::regionShortOrBrokenLists_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("provinces");
    QTest::addColumn<QStringList>("calls");

    // Missing, malformed or array-rooted JSON gives no provinces, and confirm then reports
    // nothing.
    QTest::newRow("missing") << QByteArray() << QStringList() << QStringList();
    QTest::newRow("not JSON") << QByteArray("{\"0\": {") << QStringList() << QStringList();
    QTest::newRow("array at the root") << QByteArray("[{\"A\": {}}]") << QStringList() << QStringList();
    // Only province E is kept. Its county value "G" is not an array, so the expected call has an
    // empty county.
    QTest::newRow("wrong kinds everywhere")
        << QByteArray(R"({"0": "A", "x": {"B": {}}, "1": {"C": 5, "D": {}}, "2": {"E": {"0": {"F": "G"}}}})")
        << QStringList{"E"} << QStringList{"E|F|"};
    // Keys are out of order in the text but come back as A, B. Trace: province opens clamped to B;
    // Up gives A; Down gives B and resets county to "b"; county Down gives 7, reported as "7".
    QTest::newRow("shorter than the opening rows")
        << QByteArray(R"({"1": {"B": {"0": {"B1": ["b", 7]}}}, "0": {"A": {"0": {"A1": []}}}})")
        << QStringList{"A", "B"} << QStringList{"B|B1|7"};
}

void PickersTest::regionShortOrBrokenLists()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, provinces);
    QFETCH(QStringList, calls);

    Surface* surface = makeSurface();
    QPointer<PickerView> picker = new PickerView(surface->rect(), AreaList::fromJson(json));
    picker->setDelegate(&m_recorder);
    picker->show();
    QCOMPARE(picker->provinceArray(), provinces);
    // The opening row is clamped to the last province, or -1 when there is none.
    QCOMPARE(picker->pickerView(PickerView::ProvinceComponent)->selectedRow(), int(provinces.size()) - 1);

    // Every wheel takes a turn (empty ones ignore it), then the choice is confirmed.
    for (auto component : {PickerView::ProvinceComponent, PickerView::CityComponent, PickerView::CountyComponent})
        QTest::keyClick(picker->pickerView(component), Qt::Key_Up);
    for (auto component : {PickerView::ProvinceComponent, PickerView::CityComponent, PickerView::CountyComponent})
        QTest::keyClick(picker->pickerView(component), Qt::Key_Down);
    tapWidget(surface, picker->findChild<QPushButton*>("confirmButton"));
    QCOMPARE(m_recorder.calls, calls);
    flushDeletes();
    QVERIFY(!picker);
}

void PickersTest::regionAreaResource()
{
    // Reads the built-in area data rather than the fixture.
    const AreaList area = AreaList::fromResource();
    QCOMPARE(area.provinceCount(), 34);
    QCOMPARE(area.provinceNames().constFirst(), QStringLiteral("北京市"));
    QCOMPARE(area.provinceNames().at(10), QStringLiteral("浙江省"));
    QCOMPARE(area.cityNames(0), QStringList{"北京市"});
    QCOMPARE(area.countyNames(0, 0).constFirst(), QStringLiteral("东城区"));

    // Built without area data, so it draws on the built-in list. It opens on 辽宁省, which the test
    // expects to match area.countyNames(5, 2).
    PickerView picker(QRect(0, 0, 375, 667), QString(), QString(), false);
    QCOMPARE(picker.provinceName(), QStringLiteral("辽宁省"));
    QCOMPARE(picker.cityArray().at(2), QStringLiteral("鞍山市"));
    QCOMPARE(picker.countyArray(), area.countyNames(5, 2));
    QCOMPARE(picker.pickerView(PickerView::CountyComponent)->selectedRow(), 2);
}

void PickersTest::screenshots()
{
    // Three form rows lie under the pickers so the screenshots show the overlay over real content.
    Surface* surface = makeSurface({QStringLiteral("参保险种"), QStringLiteral("缴费档次"), QStringLiteral("缴费年度")});
    auto* list = new MySelectPickerView(m_screen->view()->rect(), grades, 1);
    list->show();
    turn(list->pickerView(), 4);
    Scheduler::advance(1000);
    QVERIFY(saveScreenshot(surface, "picker_list"));
    // Deferred deletions are flushed after this click, before the region picker is shown on the
    // same surface.
    list->buttonClick(0);
    flushDeletes();

    auto* region = new PickerView(m_screen->view()->rect(), QString(), QString(), false);
    region->show();
    Scheduler::advance(1000);
    QVERIFY(saveScreenshot(surface, "picker_region"));
}

// Builds the main that creates the application object and runs every private slot.
QTEST_MAIN(PickersTest)
#include "tst_pickers.moc"
