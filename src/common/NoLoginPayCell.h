#pragma once

#include "common/TitleValueCell.h"

// A plain row: the title and the value in grey.
class NoLoginPayCell : public TitleValueCell {
    Q_OBJECT
public:
    explicit NoLoginPayCell(QWidget* parent = nullptr);

protected:
    void initView();
};
