/*
 * Lays out one TitleValueCell row from the screen width, handing buildRow two frames and a grey
 * colour.
 */
#include "common/NoLoginPayCell.h"

NoLoginPayCell::NoLoginPayCell(QWidget* parent)
    : TitleValueCell(parent)
{
    initView();
}

void NoLoginPayCell::initView()
{
    const qreal w = screenWidth();
    buildRow(frame(15, 0, w / 2 - 65, rowHeight), frame(w / 2 - 50, 0, w / 2 + 40, rowHeight), QColor(128, 128, 128), w);
}
