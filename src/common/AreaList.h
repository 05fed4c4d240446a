#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The provinces, cities and counties of the region picker, read from the "area" list: a JSON object
// whose keys are the provinces' row numbers ("0", "1", ...), each holding one entry, the province's
// name -> its cities, keyed the same way, each holding one entry, the city's name -> the list of its
// county names. Rows follow the numeric order of the keys ("10" after "9"). What does not fit this
// shape is left out, so a broken list gives fewer or no rows, never a failure.
class AreaList {
public:
    static AreaList fromJson(const QByteArray& json);
    // The list among the application's resources (":/data/area.json").
    static AreaList fromResource();

    int provinceCount() const { return int(m_provinces.size()); }
    QStringList provinceNames() const;
    // Empty for a row out of range.
    QStringList cityNames(int provinceRow) const;
    QStringList countyNames(int provinceRow, int cityRow) const;

private:
    struct City {
        QString name;
        QStringList counties;
    };
    struct Province {
        QString name;
        QList<City> cities;
    };

    QList<Province> m_provinces;
};
