/*
 * Creates the red, centred, word-wrapping plain-text label that shows a certification state.
 */
#include "certification/StateLabel.h"

#include "common/ViewColor.h"
#include "platform/Label.h"

Label* makeStateLabel(QWidget* parent)
{
    auto* label = new Label(parent);
    label->setObjectName(QStringLiteral("stateLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    ViewColor::setText(label, Qt::red);
    return label;
}
