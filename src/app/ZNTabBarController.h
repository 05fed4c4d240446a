#pragma once

#include "app/ZNTabBarDelegate.h"
#include "platform/TabBarController.h"
#include "voice/FloatingViewController.h"

#include <QPointer>

// The root after start-up: the home and card tabs, each in its own navigation controller, over the
// shell's own tab bar with its raised certification button; it also holds the floating voice button.
class ZNTabBarController : public TabBarController, public ZNTabBarDelegate {
    Q_OBJECT
public:
    using TabBarController::TabBarController;

    void viewDidLoad() override;
    void setUpAllChildVc();
    void setUpOneChildVcWithVc(ViewController* vc, const QString& image, const QString& selectedImage,
                               const QString& title);
    void tabBarPlusBtnClick(ZNTabBar* tabBar) override;

    FloatingViewController* floatingViewController() const { return m_floating; }

private:
    QPointer<FloatingViewController> m_floating;
};
