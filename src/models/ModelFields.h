#pragma once

#include "models/TextForm.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// A field's own text: none until it is set (then possibly a null text, "no value"), so that a
// mapped model reads the field from its record instead.
using FieldText = std::optional<QString>;

// One row of a model's field table: the field's name (also its service and archive key) and the
// member that holds it. Each model lists its text fields once, in declared order; the mapper, the
// reading of mapped fields and the archiving all walk that table.
template<class T>
struct ModelField {
    QLatin1String name;
    FieldText T::*member;
};

namespace ModelFields {

// The service key that fills the member: the field's name unless the class renames it in its
// modelCustomPropertyMapper(). Worked out once per class.
template<class T>
QLatin1String serviceKey(FieldText T::*member)
{
    static const std::vector<std::pair<FieldText T::*, QByteArray>> keys = [] {
        QHash<QString, QString> renamed;
        if constexpr (requires { T::modelCustomPropertyMapper(); })
            renamed = T::modelCustomPropertyMapper();
        std::vector<std::pair<FieldText T::*, QByteArray>> byMember;
        for (const ModelField<T>& field : T::fields()) {
            const QString name(field.name);
            byMember.emplace_back(field.member, renamed.value(name, name).toLatin1());
        }
        return byMember;
    }();
    for (const auto& [keyed, key] : keys) {
        if (keyed == member)
            return QLatin1String(key);
    }
    return {};
}

} // namespace ModelFields

// Base of every model: keeps the service record a model was mapped from (implicitly shared, so
// mapping copies nothing) and forms a field's text from it when the field is read. A setter gives
// the field its own text, which wins over the record.
template<class T>
class MappedRecord {
public:
    // The field's own text if it was set, else the text form of the record's value under the
    // field's service key; null when neither has one.
    QString text(FieldText T::*member) const
    {
        const FieldText& own = static_cast<const T&>(*this).*member;
        if (own || m_record.isEmpty())
            return own.value_or(QString());
        // Qt keeps an object's keys sorted: this is a binary search that compares keys in place.
        const auto entry = m_record.constFind(ModelFields::serviceKey<T>(member));
        return entry == m_record.constEnd() ? QString() : TextForm::of(entry.value());
    }

private:
    friend class ModelMapper;
    QJsonObject m_record;
};

namespace ModelFields {

// Every field that has a value, under its field name.
template<class T>
QVariantMap toArchive(const T& model)
{
    QVariantMap archive;
    for (const ModelField<T>& field : T::fields()) {
        const QString text = model.text(field.member);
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
