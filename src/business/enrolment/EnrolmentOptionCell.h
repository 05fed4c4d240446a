#pragma once

#include "platform/TableViewCell.h"

#include <QString>

class QLabel;

// An option row of the enrolment form: the title (its "*" red), the chosen value in grey on the
// right and the drop-down mark.
class EnrolmentOptionCell : public TableViewCell {
    Q_OBJECT
public:
    explicit EnrolmentOptionCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    QString nameString() const { return m_nameString; }
    void setNameString(const QString& nameString);
    QString titleString() const { return m_titleString; }
    void setTitleString(const QString& titleString);

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }

    void layoutSubviews() override;

private:
    QString m_nameString;
    QString m_titleString;
    QLabel* m_nameLabel;
    QLabel* m_titleLabel;
    QLabel* m_mark;
    QWidget* m_separator;
};
