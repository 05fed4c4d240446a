/*
 * Forms an element's text and, when given a set, hands back the equal text already stored there,
 * so repeats share it; null texts are never pooled.
 */
#include "models/ModelMapper.h"

#include "models/TextForm.h"

QString ModelMapper::textOf(QJsonValueConstRef value, QSet<QString>* sharedTexts)
{
    QString text = TextForm::of(value);
    if (!sharedTexts || text.isNull())
        return text;
    const auto known = sharedTexts->constFind(text);
    if (known != sharedTexts->constEnd())
        return *known;
    sharedTexts->insert(text);
    return text;
}
