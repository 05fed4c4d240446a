#include "certification/StateLabel.h"

#include "common/ViewColor.h"

#include <QLabel>

QLabel* makeStateLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("stateLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    ViewColor::setText(label, Qt::red);
    return label;
}
