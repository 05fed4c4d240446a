#include "models/ModelMapper.h"

#include "models/TextForm.h"

QString ModelMapper::textOf(QJsonValueConstRef value)
{
    return TextForm::of(value);
}
