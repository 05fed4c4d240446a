#pragma once

#include <QWidget>

class Label;
class QAbstractButton;
class QLabel;

// A white entry row: an icon, a title and the push arrow, optionally between two hairlines. A tap
// anywhere on the row reports its tag.
class IconEntryRow : public QWidget {
    Q_OBJECT
public:
    IconEntryRow(const QString& iconPath, const QString& title, int tag, QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setRulesVisible(bool visible);
    // Covers the whole row; its text is the row's title.
    QAbstractButton* button() const { return m_button; }

signals:
    void tapped(int tag);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_tag;
    bool m_rulesVisible = false;
    QLabel* m_icon;
    Label* m_title;
    QLabel* m_arrow;
    QAbstractButton* m_button;
};
