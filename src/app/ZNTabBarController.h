#pragma once

#include "platform/ViewController.h"

// The root after start-up. For now an empty white screen: the tabs come with the tab shell.
class ZNTabBarController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;
};
