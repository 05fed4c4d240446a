/*
 * Lays out a choice row's title, red value and down arrow.
 */
#include "common/ClickCell.h"

#include <QLabel>

ClickCell::ClickCell(QWidget* parent)
    : TitleValueCell(parent)
{
    initView();
}

void ClickCell::initView()
{
    const qreal w = screenWidth();
    // On a 320-wide screen, the title spans x 15 to 160 and the value x 160 to 300, where the
    // arrow starts.
    buildRow(frame(15, 0, w / 2 - 15, rowHeight), frame(w / 2, 0, w / 2 - 20, rowHeight), Qt::red, w);

    m_arrowView = new QLabel(contentView());
    m_arrowView->setObjectName(QStringLiteral("arrowView"));
    m_arrowView->setGeometry(frame(w - 20, 20, 10, 10));
    m_arrowView->setScaledContents(true);
    m_arrowView->setPixmap(QPixmap(QStringLiteral(":/images/downarrow_icon.png")));
}
