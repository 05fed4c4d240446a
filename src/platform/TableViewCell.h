#pragma once

#include <QString>
#include <QWidget>

// A row of a table: a content view that fills the cell, a layout pass of its own and a selected
// state. The layout pass runs when the cell's size changes, when it is first shown after
// setNeedsLayout(), and on the next turn of the event loop after setNeedsLayout().
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    explicit TableViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Subviews go here; it fills the cell.
    QWidget* contentView() const { return m_contentView; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);

    // Lays the cell out again on the next turn of the event loop (several requests make one pass).
    void setNeedsLayout();
    // Runs a requested layout pass now.
    void layoutIfNeeded();
    // The layout pass; the base makes the content view fill the cell. Overrides call it first.
    virtual void layoutSubviews();
    // Called before a table hands the cell out again for another row.
    virtual void prepareForReuse() {}

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void runLayout();

    QString m_reuseIdentifier;
    QWidget* m_contentView = nullptr;
    bool m_selected = false;
    bool m_needsLayout = true;
    bool m_layoutPosted = false;
};
