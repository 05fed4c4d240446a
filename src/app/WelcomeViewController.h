#pragma once

#include "platform/ViewController.h"

#include <QStringList>

class PagingScrollView;

// The first-run pages: full-screen images; a tap on the last page, or the start of a drag while it
// is shown, installs the tab shell.
class WelcomeViewController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    void viewDidLoad() override;
    QStringList imageNames();
    void openApp();
    void scrollViewWillBeginDragging(PagingScrollView* scrollView);

private:
    QStringList m_imageNames;
    bool m_opened = false;
};
