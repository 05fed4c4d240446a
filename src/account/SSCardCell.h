#pragma once

#include "platform/TableViewCell.h"

#include <QString>
#include <QStringList>

class Label;
class QLabel;

// One card of the card page: a header with icon, title and "查看详情", a divider, and a white
// panel of label and value lines. The page sets the four properties; the lines are drawn afresh
// on each layout pass.
class SSCardCell : public TableViewCell {
    Q_OBJECT
public:
    explicit SSCardCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QString iconName() const { return m_iconName; }
    void setIconName(const QString& iconName);
    QString titleString() const { return m_titleString; }
    void setTitleString(const QString& titleString);
    // The labels of the lines, never empty.
    QStringList projectArray() const { return m_projectArray; }
    void setProjectArray(const QStringList& projectArray);
    // The values, in the labels' order; it may be shorter than the labels, or empty.
    QStringList dataArray() const { return m_dataArray; }
    void setDataArray(const QStringList& dataArray);

    QLabel* iconImageView() const { return m_iconImageView; }
    Label* titleLabel() const { return m_titleLabel; }
    QWidget* view2() const { return m_view2; }

    void layoutSubviews() override;

private:
    void initView();

    QString m_iconName;
    QString m_titleString;
    QStringList m_projectArray;
    QStringList m_dataArray;

    QLabel* m_iconImageView = nullptr;
    Label* m_titleLabel = nullptr;
    QWidget* m_view2 = nullptr;
};
