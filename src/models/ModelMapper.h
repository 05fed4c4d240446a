#pragma once

#include "models/ModelFields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <optional>

// Builds models from the JSON of service answers. Each text field reads the key equal to its
// name, or the key a class renames it to in its modelCustomPropertyMapper(); the value goes
// through the one text form, so a number becomes its exact digits and null, an array or an object
// leaves the field empty. Keys that no field bears are ignored.
//
// A model keeps its record and forms a field's text when the field is read: a list of thousands
// of records then maps without a text copy per field, and a screen pays only for what it shows.
class ModelMapper {
public:
    // Null unless the value is a JSON object.
    template<class T>
    static std::optional<T> map(const QJsonValue& value)
    {
        if (!value.isObject())
            return std::nullopt;
        T model;
        model.m_record = value.toObject();
        return model;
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
        for (auto element = array.constBegin(); element != array.constEnd(); ++element) {
            if (element->type() == QJsonValue::Object)
                models.emplace_back().m_record = element->toObject();
        }
        return models;
    }
};
