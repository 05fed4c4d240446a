#pragma once

#include "models/ModelFields.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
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
        // Records of one list repeat most of their values (the person, the year, the states):
        // equal texts share one copy, which saves most of the mapping's allocations and memory.
        QSet<QString> texts;
        texts.reserve(64);
        for (auto element = array.constBegin(); element != array.constEnd(); ++element) {
            if (element->type() == QJsonValue::Object)
                models.append(fill<T>(element->toObject(), &texts));
        }
        return models;
    }

private:
    // The member each service key fills: the field's name unless the class renames it. Worked out
    // once per class.
    template<class T>
    static const QHash<QString, QString T::*>& membersByServiceKey()
    {
        static const QHash<QString, QString T::*> members = [] {
            QHash<QString, QString> renamed;
            if constexpr (requires { T::modelCustomPropertyMapper(); })
                renamed = T::modelCustomPropertyMapper();
            QHash<QString, QString T::*> byKey;
            for (const ModelField<T>& field : T::fields()) {
                const QString name(field.name);
                byKey.insert(renamed.value(name, name), field.member);
            }
            return byKey;
        }();
        return members;
    }

    // One walk over the object's members: a Qt 6 QJsonObject lookup is a scan, so looking each
    // field up would make a record cost fields x members.
    template<class T>
    static T fill(const QJsonObject& object, QSet<QString>* sharedTexts = nullptr)
    {
        const QHash<QString, QString T::*>& members = membersByServiceKey<T>();
        T model;
        for (auto entry = object.constBegin(); entry != object.constEnd(); ++entry) {
            const auto member = members.constFind(entry.key());
            if (member != members.constEnd())
                model.*member.value() = textOf(entry.value(), sharedTexts);
        }
        return model;
    }

    // The value's text form; with a set, an equal text met before is shared instead of kept twice.
    static QString textOf(QJsonValueConstRef value, QSet<QString>* sharedTexts);
};
