/*
 * Parses the region picker's province, city and county list from JSON into nested lists and
 * answers name lookups by row. `numberedEntries` turns each level's numbered keys into entries
 * sorted by number. `fromJson` walks provinces, then cities, then county arrays with it. The
 * lookups check their rows and return empty lists when out of range.
 */
#include "common/AreaList.h"

#include "common/AppResources.h"

#include "models/TextForm.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

const QString resourcePath = QStringLiteral(":/data/area.json");

struct Entry {
    qint64 key = 0;
    QString name;
    QJsonValue value;
};

// The entries whose key is a row number and whose value holds exactly one name, by numeric key.
QList<Entry> numberedEntries(const QJsonValue& container)
{
    QList<Entry> entries;
    const QJsonObject object = container.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isNumber = false;
        // `toLongLong` rejects keys such as "a" or "1.5". Negative keys are skipped too, as is any
        // entry holding zero or several names.
        const qint64 key = it.key().toLongLong(&isNumber);
        const QJsonObject named = it.value().toObject();
        if (!isNumber || key < 0 || named.size() != 1)
            continue;
        entries.append({key, named.begin().key(), named.begin().value()});
    }
    // `QJsonObject` iterates keys in string order, so "10" comes before "9"; sorting by number
    // restores 0, 1, … 9, 10. The stable sort keeps equal numbers such as "1" and "01" in
    // iteration order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

} // namespace

AreaList AreaList::fromJson(const QByteArray& json)
{
    AreaList list;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse error or a top-level array yields an empty list rather than a failure.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return list;
    for (const Entry& provinceEntry : numberedEntries(document.object())) {
        Province province{provinceEntry.name, {}};
        for (const Entry& cityEntry : numberedEntries(provinceEntry.value)) {
            City city{cityEntry.name, {}};
            for (const QJsonValue county : cityEntry.value.toArray()) {
                // Counties for which `TextForm::of` gives a null string are skipped; an empty but
                // non-null name is kept.
                const QString name = TextForm::of(county);
                if (!name.isNull())
                    city.counties.append(name);
            }
            province.cities.append(city);
        }
        list.m_provinces.append(province);
    }
    return list;
}

AreaList AreaList::fromResource()
{
    // Registered first so the resource path can resolve; a file that cannot be opened gives an
    // empty list.
    registerAppResources();
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromJson(file.readAll());
}

QStringList AreaList::provinceNames() const
{
    QStringList names;
    for (const Province& province : m_provinces)
        names.append(province.name);
    return names;
}

QStringList AreaList::cityNames(int provinceRow) const
{
    QStringList names;
    if (provinceRow < 0 || provinceRow >= m_provinces.size())
        return names;
    for (const City& city : m_provinces.at(provinceRow).cities)
        names.append(city.name);
    return names;
}

QStringList AreaList::countyNames(int provinceRow, int cityRow) const
{
    if (provinceRow < 0 || provinceRow >= m_provinces.size())
        return {};
    const QList<City>& cities = m_provinces.at(provinceRow).cities;
    if (cityRow < 0 || cityRow >= cities.size())
        return {};
    return cities.at(cityRow).counties;
}
