/*
 * Builds the app's root tab screen. viewDidLoad lets the base class load first, adds the home and
 * social security card tabs, then swaps in the custom tab bar with this controller as its
 * delegate, and last lays the floating voice controller's view over everything. Taps on the bar's
 * raised button come back through tabBarPlusBtnClick, which opens photo certification.
 */
#include "app/ZNTabBarController.h"

#include "account/SSCardViewController.h"
#include "app/ZNTabBar.h"
#include "business/home/MainViewController.h"
#include "certification/PhotoCertificationViewController.h"
#include "platform/NavigationController.h"
#include "voice/FloatingViewController.h"

void ZNTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    setUpAllChildVc();

    // The bar is installed after the tabs exist; setMyDelegate gets this controller, which is both
    // a QObject and a ZNTabBarDelegate.
    auto* bar = new ZNTabBar;
    bar->setMyDelegate(this);
    setTabBar(bar);

    auto* floating = new FloatingViewController;
    addChildViewController(floating);
    m_floating = floating;
    // Reparented to the controller's own view, so the floating button sits over the tab content
    // rather than inside one tab.
    QWidget* floatingView = floating->view();
    floatingView->setParent(view());
    floatingView->show();
}

void ZNTabBarController::setUpAllChildVc()
{
    setUpOneChildVcWithVc(new MainViewController, QStringLiteral("item_12"), QStringLiteral("item_11"),
                          QStringLiteral("首页"));
    setUpOneChildVcWithVc(new SSCardViewController, QStringLiteral("item_32"), QStringLiteral("item_31"),
                          QStringLiteral("社保卡"));
}

void ZNTabBarController::setUpOneChildVcWithVc(ViewController* vc, const QString& image,
                                               const QString& selectedImage, const QString& title)
{
    // A null controller adds no tab.
    if (!vc)
        return;
    auto* navigation = new NavigationController(vc);
    TabBarItem& item = vc->tabBarItem();
    item.image = ZNTabBar::imageNamed(image);
    item.selectedImage = ZNTabBar::imageNamed(selectedImage);
    item.title = title;
    vc->navigationItem()->setTitle(title);
    addTab(navigation);
}

void ZNTabBarController::tabBarPlusBtnClick(ZNTabBar*)
{
    // Each tap builds a fresh certification screen in its own navigation controller; nothing is
    // reused between taps.
    auto* certification = new PhotoCertificationViewController;
    auto* navigation = new NavigationController(certification);
    presentViewController(navigation, true);
}
