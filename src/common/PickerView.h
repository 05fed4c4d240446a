#pragma once

#include "common/AreaList.h"
#include "common/PickerSheet.h"

#include <QStringList>
#include <QWidget>

class PickerWheel;
class QPushButton;

// What the enrolment form implements to receive the region chosen on a PickerView.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual void selectBtnWithprovinceName(const QString& /*provinceName*/, const QString& /*cityName*/,
                                           const QString& /*countyName*/)
    {
    }
};

// A modal province, city and county picker: three wheels side by side over the area list, a bar
// with "取消" and "确定" above them, a dark overlay over the screen (it takes clicks but does
// nothing with them). Turning the province wheel shows that province's cities and the first city's
// counties; turning the city wheel shows its counties. "确定" reports the three names and closes
// (over an empty list it only closes), "取消" only closes.
class PickerView : public PickerSheet::Sheet {
    Q_OBJECT
public:
    enum Component { ProvinceComponent = 0, CityComponent = 1, CountyComponent = 2 };

    // Reads the area list among the application's resources. The names and the flag are kept for
    // the callers' sake; the picker always shows three wheels and starts on the same rows.
    PickerView(const QRect& frame, const QString& provinceName, const QString& cityName, bool isCounty,
               QWidget* parent = nullptr);
    // The same over a given list.
    PickerView(const QRect& frame, const AreaList& area, QWidget* parent = nullptr);

    // Without a parent the picker covers the whole current surface, over the screen that opened it.
    void show();

    // A non-owning reference; a delegate that is a QObject is forgotten when it is destroyed.
    PickerViewDelegate* delegate() const;
    void setDelegate(PickerViewDelegate* delegate);

    QString provinceName() const { return m_provinceName; }
    QString cityName() const { return m_cityName; }
    QString countyName() const { return m_countyName; }
    QStringList provinceArray() const { return m_provinceArray; }
    QStringList cityArray() const { return m_cityArray; }
    QStringList countyArray() const { return m_countyArray; }

    // The wheel of a component.
    PickerWheel* pickerView(Component component) const;

    // The user turned a wheel to a row.
    void didSelectRow(int row, Component component);
    // "取消"
    void cancelBtnClick();
    // "确定"
    void buttonClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void loadInitialRows();
    void layoutViews();

    AreaList m_dataDic;
    int m_provinceRow = -1;  // the province whose cities are shown
    QString m_provinceName;
    QString m_cityName;
    QString m_countyName;
    QStringList m_provinceArray;
    QStringList m_cityArray;
    QStringList m_countyArray;

    PickerSheet::WeakDelegate<PickerViewDelegate> m_delegate;

    QWidget* m_overlay = nullptr;
    QWidget* m_wheels = nullptr;
    PickerWheel* m_wheel[3] = {};
    QWidget* m_strips[2] = {};
    QWidget* m_bar = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
};
