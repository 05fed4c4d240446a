#pragma once

#include <QLatin1String>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <span>

// One row of a model's field table: the field's name (also its service and archive key) and the
// member that holds it. Each model lists its text fields once, in declared order; the mapper and
// the archiving both walk that table.
template<class T>
struct ModelField {
    QLatin1String name;
    QString T::*member;
};

namespace ModelFields {

// Every field that has a value, under its field name.
template<class T>
QVariantMap toArchive(const T& model)
{
    QVariantMap archive;
    for (const ModelField<T>& field : T::fields()) {
        const QString& text = model.*field.member;
        if (!text.isNull())
            archive.insert(QString(field.name), text);
    }
    return archive;
}

// A model from an archive map; a stored value of another kind is no archive at all. A key that
// is missing, or holds something other than text, leaves its field empty.
template<class T>
std::optional<T> fromArchive(const QVariant& archive)
{
    if (archive.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = archive.toMap();
    T model;
    for (const ModelField<T>& field : T::fields()) {
        const QVariant value = map.value(QString(field.name));
        if (value.typeId() == QMetaType::QString)
            model.*field.member = value.toString();
    }
    return model;
}

} // namespace ModelFields
