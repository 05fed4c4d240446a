#pragma once

#include "platform/TableViewCell.h"

class Label;

// A fixed-layout row of 50 points: a title and a value, under a thin separator. The texts reach
// the labels at the next layout pass, not when they are set.
class TitleValueCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int rowHeight = 50;

    Label* titleLabel() const { return m_titleLabel; }
    Label* dataLabel() const { return m_dataLabel; }

    QString titlestr() const { return m_titlestr; }
    void setTitlestr(const QString& titlestr) { m_titlestr = titlestr; }
    QString datastr() const { return m_datastr; }
    void setDatastr(const QString& datastr) { m_datastr = datastr; }

    void layoutSubviews() override;

protected:
    explicit TitleValueCell(QWidget* parent = nullptr);

    // The width of the screen now, which the row's frames are built from.
    static qreal screenWidth();
    // Frames in points; edges are rounded to whole points so that neighbours stay flush.
    static QRect frame(qreal x, qreal y, qreal width, qreal height);

    // The title and value labels (system font 14, plain text) and the separator line.
    void buildRow(const QRect& titleFrame, const QRect& dataFrame, const QColor& dataColor, qreal width);

private:
    Label* m_titleLabel = nullptr;
    Label* m_dataLabel = nullptr;
    QString m_titlestr;
    QString m_datastr;
};
