/*
 * Builds a three-wheel province, city and county picker over an AreaList. build() creates the
 * overlay, a panel holding three PickerWheels under two translucent strips, and the bar with its
 * buttons; loadInitialRows() fills the wheels and sets the opening rows. Turning a wheel reaches
 * didSelectRow(), which reloads the wheels to its right from m_dataDic. buttonClick() reads all
 * three wheels, trims repeated names and hands them to the delegate before closing.
 */
#include "common/PickerView.h"

#include "common/PickerSheet.h"
#include "common/ViewColor.h"
#include "platform/PickerWheel.h"

#include <QPushButton>
#include <algorithm>

namespace {

constexpr int wheelsHeight = 205;
constexpr int barHeight = 30;
constexpr int buttonWidth = 50;
constexpr int buttonPixelSize = 15;
constexpr int rowPixelSize = 16;
constexpr int rowHeight = 32;
constexpr int stripHeight = 15;
constexpr int firstStripY = 15;
constexpr int secondStripY = 175;
// The rows the picker opens on: the sixth province, its third city, that city's third county.
constexpr int initialProvinceRow = 5;
constexpr int initialCityRow = 2;
constexpr int initialCountyRow = 2;
const QColor groupedBackground(0xEF, 0xEF, 0xF4);
const QColor buttonColor(53, 157, 194);
const QString cancelTitle = QStringLiteral("取消");
const QString confirmTitle = QStringLiteral("确定");

QWidget* filledWidget(const QColor& color, QWidget* parent)
{
    auto* view = new QWidget(parent);
    ViewColor::setBackground(view, color);
    return view;
}

QString nameAt(const QStringList& names, int row)
{
    // Any row outside the list, such as −1 for none, gives an empty string instead of an
    // out-of-range read.
    return row >= 0 && row < names.size() ? names.at(row) : QStringLiteral("");
}

} // namespace

PickerView::PickerView(const QRect& frame, const QString& provinceName, const QString& cityName, bool isCounty,
                       QWidget* parent)
    : PickerView(frame, AreaList::fromResource(), parent)
{
    Q_UNUSED(provinceName)
    Q_UNUSED(cityName)
    Q_UNUSED(isCounty)
}

PickerView::PickerView(const QRect& frame, const AreaList& area, QWidget* parent)
    : PickerSheet::Sheet(parent)
    , m_dataDic(area)
{
    // The geometry is set first, so build()'s layoutViews() uses the final size; rows load only
    // once the wheels exist.
    setGeometry(frame);
    build();
    loadInitialRows();
}

void PickerView::build()
{
    setObjectName(QStringLiteral("pickerView"));
    m_overlay = new PickerSheet::Overlay(false, this);

    m_wheels = filledWidget(groupedBackground, this);
    m_wheels->setObjectName(QStringLiteral("wheels"));
    for (int component = 0; component < 3; ++component) {
        auto* wheel = new PickerWheel(m_wheels);
        wheel->setObjectName(QStringLiteral("wheel%1").arg(component));
        QFont rowFont = wheel->font();
        rowFont.setPixelSize(rowPixelSize);
        wheel->setFont(rowFont);
        wheel->setRowHeight(rowHeight);
        connect(wheel, &PickerWheel::rowSelected, this,
                [this, component](int row) { didSelectRow(row, Component(component)); });
        m_wheel[component] = wheel;
    }
    for (QWidget*& strip : m_strips) {
        strip = filledWidget(QColor(255, 255, 255, 64), m_wheels);
        // The strips ignore the mouse, so drags over them reach the wheels beneath.
        strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    m_bar = filledWidget(groupedBackground, this);
    m_bar->setObjectName(QStringLiteral("bar"));
    m_cancelButton = PickerSheet::makeButton(cancelTitle, buttonColor, buttonPixelSize, m_bar);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, &PickerView::cancelBtnClick);
    m_confirmButton = PickerSheet::makeButton(confirmTitle, buttonColor, buttonPixelSize, m_bar);
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    connect(m_confirmButton, &QPushButton::clicked, this, &PickerView::buttonClick);

    layoutViews();
}

// A list shorter than the opening rows assume starts on its last rows instead.
void PickerView::loadInitialRows()
{
    m_provinceArray = m_dataDic.provinceNames();
    // Worked: with 34 provinces the row is 5, with 3 it is 2, and with none it is −1, which
    // AreaList is then asked for cities of.
    m_provinceRow = m_provinceArray.isEmpty() ? -1 : std::min(initialProvinceRow, int(m_provinceArray.size()) - 1);
    m_provinceName = nameAt(m_provinceArray, m_provinceRow);
    m_cityArray = m_dataDic.cityNames(m_provinceRow);
    // The same clamp applies to cities; an empty city list gives −1 here.
    const int cityRow = std::min(initialCityRow, int(m_cityArray.size()) - 1);
    m_countyArray = m_dataDic.countyNames(m_provinceRow, cityRow);

    m_wheel[ProvinceComponent]->setRows(m_provinceArray);
    m_wheel[CityComponent]->setRows(m_cityArray);
    m_wheel[CountyComponent]->setRows(m_countyArray);
    // Not on screen yet, so there is nothing to animate.
    m_wheel[ProvinceComponent]->selectRow(m_provinceRow, false);
    m_wheel[CityComponent]->selectRow(cityRow, false);
    m_wheel[CountyComponent]->selectRow(initialCountyRow, false);
}

void PickerView::show()
{
    PickerSheet::present(this);
    m_wheel[ProvinceComponent]->setFocus(Qt::OtherFocusReason);
}

PickerViewDelegate* PickerView::delegate() const
{
    return m_delegate.get();
}

void PickerView::setDelegate(PickerViewDelegate* delegate)
{
    m_delegate.set(delegate);
}

PickerWheel* PickerView::pickerView(Component component) const
{
    // Any other value, such as a cast integer, gives null rather than reading outside m_wheel.
    return component >= ProvinceComponent && component <= CountyComponent ? m_wheel[component] : nullptr;
}

void PickerView::didSelectRow(int row, Component component)
{
    switch (component) {
    case ProvinceComponent:
        // An out-of-range row becomes −1, so the name reads empty and AreaList is asked with −1.
        m_provinceRow = row >= 0 && row < m_provinceArray.size() ? row : -1;
        m_provinceName = nameAt(m_provinceArray, m_provinceRow);
        m_cityArray = m_dataDic.cityNames(m_provinceRow);
        // Counties are loaded for city 0, matching the city wheel's reset to its first row just
        // below.
        m_countyArray = m_dataDic.countyNames(m_provinceRow, 0);
        m_wheel[CityComponent]->setRows(m_cityArray);
        m_wheel[CountyComponent]->setRows(m_countyArray);
        // Both lower wheels get their new rows before they return, animated, to row 0.
        m_wheel[CityComponent]->selectRow(0, true);
        m_wheel[CountyComponent]->selectRow(0, true);
        break;
    case CityComponent:
        // m_provinceRow is kept by the province case and by loadInitialRows, so these counties
        // belong to the province whose cities are shown.
        m_countyArray = m_dataDic.countyNames(m_provinceRow, row);
        m_wheel[CountyComponent]->setRows(m_countyArray);
        m_wheel[CountyComponent]->selectRow(0, true);
        break;
    case CountyComponent:
        break;
    }
}

void PickerView::cancelBtnClick()
{
    removeFromSuperview();
}

void PickerView::buttonClick()
{
    // Guards against a second click arriving before deleteLater removes the sheet.
    if (isClosed())
        return;
    // With no list there is no region to report.
    if (m_provinceArray.isEmpty()) {
        removeFromSuperview();
        return;
    }
    // The names come from each wheel's selectedRow() at the moment of the click, not from rows
    // stored earlier.
    m_provinceName = nameAt(m_provinceArray, m_wheel[ProvinceComponent]->selectedRow());
    m_cityName = nameAt(m_cityArray, m_wheel[CityComponent]->selectedRow());
    m_countyName = nameAt(m_countyArray, m_wheel[CountyComponent]->selectedRow());
    // A municipality named on all three levels is reported once; a county carrying its city's
    // own name adds nothing to the city.
    if (m_provinceName == m_cityName && m_cityName == m_countyName) {
        m_cityName = QLatin1String("");
        m_countyName = QLatin1String("");
    } else if (m_cityName == m_countyName) {
        m_countyName = QLatin1String("");
    }
    // The delegate may delete the picker; the QPointer keeps removeFromSuperview() from running on
    // a destroyed object.
    QPointer<PickerView> self(this);
    if (PickerViewDelegate* target = delegate())
        target->selectBtnWithprovinceName(m_provinceName, m_cityName, m_countyName);
    if (self)
        removeFromSuperview();
}

void PickerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void PickerView::layoutViews()
{
    const int w = width();
    const int h = height();
    m_overlay->setGeometry(rect());
    m_wheels->setGeometry(0, h - wheelsHeight, w, wheelsHeight);
    for (int component = 0; component < 3; ++component) {
        // Integer thirds: on a width of 320 the wheels start at 0, 106 and 213 and are 106, 107
        // and 107 wide, tiling the width with no gap.
        const int x = component * w / 3;
        m_wheel[component]->setGeometry(x, 0, (component + 1) * w / 3 - x, wheelsHeight);
    }
    // The strips are placed in the panel's own coordinates, at 15–30 and 175–190 of its 205
    // points.
    m_strips[0]->setGeometry(0, firstStripY, w, stripHeight);
    m_strips[1]->setGeometry(0, secondStripY, w, stripHeight);
    // Worked: on a 667-high sheet the panel spans 462 to 667 and the bar 432 to 462.
    m_bar->setGeometry(0, h - wheelsHeight - barHeight, w, barHeight);
    m_cancelButton->setGeometry(0, 0, buttonWidth, barHeight);
    m_confirmButton->setGeometry(w - buttonWidth, 0, buttonWidth, barHeight);
}
