#pragma once

#include "models/ModelFields.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// Builds models from the JSON of service answers. Each text field is filled from the key equal to
// its name, or from the key a class renames it to in its modelCustomPropertyMapper(); the value
// goes through the one text form, so a number becomes its exact digits and null, an array or an
// object leaves the field empty. Keys that no field bears are ignored.
class ModelMapper {
public:
    // Null unless the value is a JSON object.
    template<class T>
    static std::optional<T> map(const QJsonValue& value)
    {
        if (!value.isObject())
            return std::nullopt;
        return fill<T>(value.toObject());
    }

    // One model per object element; other elements are skipped, and anything but an array
    // gives an empty list.
    template<class T>
    static QList<T> mapArray(const QJsonValue& value)
    {
        QList<T> models;
        if (!value.isArray())
            return models;
        const QJsonArray array = value.toArray();
        models.reserve(array.size());
        for (const QJsonValue& element : array) {
            if (element.isObject())
                models.append(fill<T>(element.toObject()));
        }
        return models;
    }

private:
    // The service key of each field, in table order: its name unless the class renames it.
    // Worked out once per class.
    template<class T>
    static const QList<QString>& serviceKeys()
    {
        static const QList<QString> keys = [] {
            QHash<QString, QString> renamed;
            if constexpr (requires { T::modelCustomPropertyMapper(); })
                renamed = T::modelCustomPropertyMapper();
            QList<QString> list;
            for (const ModelField<T>& field : T::fields()) {
                const QString name(field.name);
                list.append(renamed.value(name, name));
            }
            return list;
        }();
        return keys;
    }

    template<class T>
    static T fill(const QJsonObject& object)
    {
        const QList<QString>& keys = serviceKeys<T>();
        T model;
        qsizetype index = 0;
        for (const ModelField<T>& field : T::fields())
            model.*field.member = textOf(object, keys.at(index++));
        return model;
    }

    // The text form of the entry under key; a null QString when it is missing or has none.
    static QString textOf(const QJsonObject& object, const QString& key);
};
