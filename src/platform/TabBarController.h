#pragma once

#include "platform/TabBarItem.h"
#include "platform/ViewController.h"

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QWidget>

class TabBarController;

// One tab's button inside a TabBar: the item's image (the selected image when selected) above a
// small title.
class TabBarButton : public QWidget {
    Q_OBJECT
public:
    TabBarButton(int index, QWidget* parent);
    int index() const { return m_index; }
    void setItem(const TabBarItem& item);
    const TabBarItem& item() const { return m_item; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_index;
    TabBarItem m_item;
    bool m_selected = false;
};

// The bar at the bottom of a TabBarController (49 points high). Subclasses may add their own views
// and lay them out in layoutSubviews(); a view may rise above the bar's top edge.
//
// Qt clips children to their parent, so the widget is taller than the bar by `overhang` points at
// its top and keeps the logical bar in its bottom 49 points (barRect()). Layout code works in bar
// coordinates (0..width, 0..49) through frameInBar()/setFrameInBar(). A mask limits the widget to
// the bar and the views that rise above it, so a click beside a raised view reaches the screen
// behind.
class TabBar : public QWidget {
    Q_OBJECT
public:
    explicit TabBar(QWidget* parent = nullptr);

    static constexpr int barHeight = 49;
    // How far views may rise above the bar's top edge.
    static constexpr int overhang = 48;

    // The logical bar in widget coordinates.
    QRect barRect() const { return QRect(0, overhang, width(), barHeight); }
    // A child's frame in bar coordinates, and the reverse.
    QRect frameInBar(const QWidget* child) const;
    void setFrameInBar(QWidget* child, const QRect& frame);
    QPoint mapFromBar(const QPoint& point) const { return point + QPoint(0, overhang); }
    QPoint mapToBar(const QPoint& point) const { return point - QPoint(0, overhang); }

    // The bar's own layout: the tab buttons side by side. Runs on every resize and after
    // setNeedsLayout(); subclasses call it first and then place their own views.
    virtual void layoutSubviews();
    // Schedules one layout pass on the event loop (coalesced).
    void setNeedsLayout();
    // Runs a layout pass now (and refreshes the mask).
    void layoutIfNeeded();
    QList<TabBarButton*> tabButtons() const;

    // Title colour of the selected tab (the application tint) and of the others.
    static void setSelectedTintColor(const QColor& color);
    static QColor selectedTintColor();
    static QColor unselectedTitleColor();
    // The top of a line of that text placed so that its glyphs, not the font's line box, are
    // centred on centreY: fonts with a tall ascent (Noto CJK) sit the glyphs low in their box,
    // which put the bottom of the titles past the bar's edge.
    static qreal lineTopForGlyphCentre(const QFont& font, const QString& text, qreal centreY);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    // The hairline along the bar's top edge; a transparent colour removes it.
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);

signals:
    void tabTapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TabBarController;
    void setItems(const QList<TabBarItem>& items, int selected);
    void setSelectedIndex(int index);
    void updateMask();

    QColor m_backgroundColor = QColor(248, 248, 248);
    QColor m_shadowColor = QColor(0, 0, 0, 60);
    bool m_layoutPending = false;
};

// Tabs of screens (usually navigation controllers) over a replaceable, hideable tab bar.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QObject* parent = nullptr);
    ~TabBarController() override;

    // Adds a tab; its item comes from the child's tabBarItem() (for a navigation controller with an
    // empty item, from its root screen's); takes ownership.
    void addTab(ViewController* controller);
    QList<ViewController*> viewControllers() const;
    int selectedIndex() const { return m_selectedIndex; }
    // Switches tabs with appearance events on both sides.
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    // Re-reads the tabs' items into the bar.
    void updateTabItems();

    TabBar* tabBar() const { return m_tabBar; }
    // Replaces the bar (takes ownership; the old bar is deleted).
    void setTabBar(TabBar* tabBar);
    void setTabBarHidden(bool hidden);
    bool isTabBarHidden() const;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    void showSelected();
    void installTabBar();

    QList<QPointer<ViewController>> m_tabs;
    QPointer<TabBar> m_tabBar;
    QWidget* m_content = nullptr;
    int m_selectedIndex = 0;
    bool m_tabBarHidden = false;
};
