#pragma once

#include "models/BankEntity.h"
#include "platform/TableViewCell.h"

#include <QString>
#include <optional>

class Label;
class QLabel;

// A form row: the title on the left (a leading "*" drawn red), the value on the right in grey, and
// for a choice row a drop-down mark. The grade, subsidy, total and year rows show the payment's
// values, coloured by whether a value has been chosen.
class PovcTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit PovcTableViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    bool isClick() const { return m_isClick; }
    void setIsClick(bool isClick);
    QString nameString() const { return m_nameString; }
    void setNameString(const QString& nameString);
    QString titleString() const { return m_titleString; }
    void setTitleString(const QString& titleString);
    const std::optional<BankEntity>& bankEntity() const { return m_bankEntity; }
    void setBankEntity(const std::optional<BankEntity>& bankEntity);

    Label* nameLabel() const { return m_nameLabel; }
    Label* titleLabel() const { return m_titleLabel; }
    QWidget* backView() const { return m_backView; }
    // The drop-down mark; null until the row is a choice row.
    QLabel* markView() const { return m_markView; }

    void layoutSubviews() override;

private:
    void initView();
    void showName();
    void showValue();

    bool m_isClick = false;
    QString m_nameString;
    QString m_titleString;
    std::optional<BankEntity> m_bankEntity;

    QWidget* m_backView = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_titleLabel = nullptr;
    QLabel* m_markView = nullptr;
};
