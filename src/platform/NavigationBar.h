#pragma once

#include <QPointer>
#include <QWidget>

class NavigationItem;
class QLabel;

// The bar of a navigation controller: a status strip over a 44-point bar, both in the bar tint,
// with the top screen's left item, title (or title view) and right item.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);
    ~NavigationBar() override;

    void setItem(NavigationItem* item);
    NavigationItem* item() const { return m_item; }
    QLabel* titleLabel() const { return m_titleLabel; }

    QSize sizeHint() const override;

    // Re-reads the theme of NavigationController in every bar.
    static void refreshAppearance();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void applyTint();
    void relayout();

    void adopt(QWidget* itemWidget);

    QPointer<NavigationItem> m_item;
    QLabel* m_titleLabel = nullptr;
    QList<QPointer<QWidget>> m_shown;
};
