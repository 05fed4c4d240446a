#pragma once

#include "platform/TableViewCell.h"

class Label;

// A person row of the agent lists: a dot, the name in the accent colour and the identity number.
// Odd rows are tinted, also when a cell is reused for a row of the other parity.
class ReivcTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit ReivcTableViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Row parity: 0 even, 1 odd.
    int cellTag() const { return m_cellTag; }
    void setCellTag(int cellTag);
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString titlestr() const { return m_titlestr; }
    void setTitlestr(const QString& titlestr);

    Label* nameLabel() const { return m_nameLabel; }
    Label* cardLabel() const { return m_cardLabel; }

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_cellTag = 0;
    QString m_name;
    QString m_titlestr;
    Label* m_nameLabel = nullptr;
    Label* m_cardLabel = nullptr;
};
