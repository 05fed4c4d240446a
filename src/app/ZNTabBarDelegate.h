#pragma once

#include <QtGlobal>

class ZNTabBar;

// What the shell hears from its tab bar.
class ZNTabBarDelegate {
public:
    virtual ~ZNTabBarDelegate() = default;
    // The raised centre button was tapped. Optional: the default does nothing.
    virtual void tabBarPlusBtnClick(ZNTabBar* tabBar) { Q_UNUSED(tabBar); }
};
