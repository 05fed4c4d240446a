#pragma once

#include "common/TitleValueCell.h"

class QLabel;

// A choice row: the title, the chosen value in red and a small down arrow.
class ClickCell : public TitleValueCell {
    Q_OBJECT
public:
    explicit ClickCell(QWidget* parent = nullptr);

    QLabel* arrowView() const { return m_arrowView; }

protected:
    void initView();

private:
    QLabel* m_arrowView = nullptr;
};
