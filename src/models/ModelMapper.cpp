#include "models/ModelMapper.h"

#include "models/TextForm.h"

QString ModelMapper::textOf(const QJsonObject& object, const QString& key)
{
    const auto entry = object.constFind(key);
    if (entry == object.constEnd())
        return {};
    return TextForm::of(entry.value());
}
