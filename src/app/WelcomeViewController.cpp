/*
 * Shows the first-run images as horizontal pages in a paging scroll view, with a transparent
 * button laid over the last page. Tapping that button, or starting a drag while at or past the
 * last page, calls openApp. openApp replaces the window's root with the tab shell only once.
 */
#include "app/WelcomeViewController.h"

#include "app/AppDelegate.h"
#include "app/ZNTabBarController.h"
#include "platform/PagingScrollView.h"
#include "platform/ScaledImageView.h"
#include "platform/Surface.h"

#include <QPushButton>

QStringList WelcomeViewController::imageNames()
{
    // The list is filled on the first call; later calls return the same three names.
    if (m_imageNames.isEmpty()) {
        m_imageNames = {QStringLiteral("ss_welcome_1.jpg"), QStringLiteral("ss_welcome_2.jpg"),
                        QStringLiteral("ss_welcome_3.jpg")};
    }
    return m_imageNames;
}

void WelcomeViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* root = view();
    const int width = root->width();
    const int height = root->height();
    const QStringList names = imageNames();

    auto* scrollView = new PagingScrollView(root);
    scrollView->setObjectName(QStringLiteral("welcomeScrollView"));
    scrollView->setGeometry(0, 0, width, height);
    // The content is one view width per page. With three pages on a 375-wide view, that is 1125.
    scrollView->setContentSize(QSize(width * int(names.size()), height));

    for (int i = 0; i < names.size(); ++i) {
        // A page's picture is read when the page first shows.
        auto* imageView = new ScaledImageView(QStringLiteral(":/images/") + names.at(i), scrollView->contentView());
        // Page i starts at x = i × width, so the pages sit side by side with no gap.
        imageView->setGeometry(i * width, 0, width, height);
    }
    scrollView->setPagingEnabled(true);

    auto* enterButton = new QPushButton(scrollView->contentView());
    enterButton->setObjectName(QStringLiteral("welcomeEnterButton"));
    enterButton->setFlat(true);
    enterButton->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // The button covers only the last page: x = (3 − 1) × 375 = 750 for three pages 375 wide.
    enterButton->setGeometry((int(names.size()) - 1) * width, 0, width, height);
    connect(enterButton, &QPushButton::clicked, this, &WelcomeViewController::openApp);

    connect(scrollView, &PagingScrollView::willBeginDragging, this,
            [this, scrollView] { scrollViewWillBeginDragging(scrollView); });
    scrollView->setFocus();
}

void WelcomeViewController::scrollViewWillBeginDragging(PagingScrollView* scrollView)
{
    const QPoint offset = scrollView->contentOffset();
    // An offset pulled left of the first page is reset to 0. The check below still uses the offset
    // read before that reset.
    if (offset.x() < 0)
        scrollView->setContentOffset(QPoint(0, offset.y()));
    // With three pages 375 wide, a drag starting at x 750 or more opens the app.
    if (offset.x() >= (int(imageNames().size()) - 1) * scrollView->width())
        openApp();
}

void WelcomeViewController::openApp()
{
    // A tap can follow the drag that already opened the app; the shell is installed once.
    if (m_opened)
        return;
    m_opened = true;
    // If there is no shared delegate or no window, nothing is installed, but m_opened stays set,
    // so later taps and drags do nothing.
    if (auto* window = AppDelegate::sharedApplicationDelegate() ? AppDelegate::sharedApplicationDelegate()->window() : nullptr)
        window->setRootViewController(new ZNTabBarController);
}
