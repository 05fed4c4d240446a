#pragma once

#include "platform/ViewController.h"

#include <QColor>

class NavigationBar;
class QStackedLayout;

// A stack of screens under a bar (status area 20 + bar 44) tinted per the theme.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root, QObject* parent = nullptr);

    void pushViewController(ViewController* controller, bool animated);
    ViewController* popViewController(bool animated);  // the popped screen goes with deleteLater
    void popToRootViewController(bool animated);
    void popToViewController(ViewController* controller, bool animated);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    ViewController* visibleViewController() const;

    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // Theme of every navigation bar: bar tint and item tint.
    static void setAppearance(const QColor& barTint, const QColor& itemTint);
    static QColor barTintColor();
    static QColor itemTintColor();

    static constexpr int barHeight = 44;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void showTop();
    void removeFromContent(ViewController* controller);
    // Swaps the visible top from `from` to the current top, with appearance events when on screen.
    void transition(ViewController* from, bool animated);

    QList<QPointer<ViewController>> m_stack;
    NavigationBar* m_bar = nullptr;
    QWidget* m_content = nullptr;
    QStackedLayout* m_contentLayout = nullptr;
    bool m_barHidden = false;
};
