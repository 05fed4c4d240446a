/*
 * Keeps a stack of child screens as guarded pointers and shows the top one's view in a stacked
 * layout under a NavigationBar, while a single process-wide theme holds the bar and item tints
 * read by every bar. Pushes and pops first edit m_stack, then transition() wraps showTop() in
 * begin/end appearance calls when this controller is visible and the top actually changes. Entries
 * whose controllers were destroyed turn null and are skipped by viewControllers() and
 * topViewController(). The views are built in loadView(); until then showTop() returns at once.
 */
#include "platform/NavigationController.h"

#include "platform/NavigationBar.h"
#include "platform/SurfaceFocus.h"

#include <QPalette>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Default tints, in force until setAppearance replaces them.
struct Theme {
    QColor barTint = QColor(29, 165, 212);
    QColor itemTint = Qt::white;
};

// A function-local static is built on first use and shared by every controller and bar.
Theme& theme()
{
    static Theme instance;
    return instance;
}

} // namespace

NavigationController::NavigationController(ViewController* root, QObject* parent)
    : ViewController(parent)
{
    // With a null root the stack starts empty, so the top is null and showTop gives the bar a null
    // item.
    if (root) {
        addChildViewController(root);
        m_stack.append(root);
    }
}

void NavigationController::setAppearance(const QColor& barTint, const QColor& itemTint)
{
    theme().barTint = barTint;
    theme().itemTint = itemTint;
    // Both colours are stored before the bars re-read them, so no bar sees a half-changed theme.
    NavigationBar::refreshAppearance();
}

QColor NavigationController::barTintColor()
{
    return theme().barTint;
}

QColor NavigationController::itemTintColor()
{
    return theme().itemTint;
}

void NavigationController::loadView()
{
    auto* view = new QWidget;
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new NavigationBar(view);
    // Applies a setNavigationBarHidden call made before the view existed.
    m_bar->setVisible(!m_barHidden);
    m_content = new QWidget(view);
    m_contentLayout = new QStackedLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    // Stretch 1 lets the content take all the height the bar leaves.
    layout->addWidget(m_content, 1);
    setView(view);
    // Runs last because showTop needs m_contentLayout and m_bar.
    showTop();
}

// Destroyed controllers leave null QPointers behind; they are left out, so positions here can
// differ from those in m_stack.
QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> result;
    for (const auto& c : m_stack) {
        if (c)
            result.append(c);
    }
    return result;
}

ViewController* NavigationController::topViewController() const
{
    // Scans from the end past null entries: if the top was destroyed, the nearest live one below
    // it counts as the top.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

ViewController* NavigationController::visibleViewController() const
{
    ViewController* presented = presentedViewController();
    if (!presented)
        return topViewController();
    // Follows the chain of presentations to its last link.
    while (presented->presentedViewController())
        presented = presented->presentedViewController();
    return presented;
}

// The animation flag is ignored; the bar shows or hides at once.
void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    if (m_bar)
        m_bar->setVisible(!hidden);
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    // A controller already on the stack, or this controller itself, is refused, so no screen
    // appears twice.
    if (!controller || controller == this || viewControllers().contains(controller))
        return;
    // Taken before the append so transition can tell the old top it disappears.
    ViewController* from = topViewController();
    addChildViewController(controller);
    m_stack.append(controller);
    transition(from, animated);
}

ViewController* NavigationController::popViewController(bool animated)
{
    const auto stack = viewControllers();
    // With fewer than two live screens nothing is popped and the root stays.
    if (stack.size() < 2)
        return nullptr;
    ViewController* popped = stack.constLast();
    // The returned controller is already scheduled with deleteLater, so it stays valid only until
    // the event loop runs.
    popToViewController(stack.at(stack.size() - 2), animated);
    return popped;
}

void NavigationController::popToRootViewController(bool animated)
{
    const auto stack = viewControllers();
    if (!stack.isEmpty())
        popToViewController(stack.constFirst(), animated);
}

void NavigationController::popToViewController(ViewController* controller, bool animated)
{
    const auto stack = viewControllers();
    // A controller already on top, or absent, changes nothing. Example: live stack A, B, C popped
    // to A gives index 0, removed B and C, new stack A, from C.
    const qsizetype index = stack.indexOf(controller);
    if (index < 0 || index == stack.size() - 1)
        return;
    ViewController* from = stack.constLast();
    const QList<ViewController*> removed = stack.mid(index + 1);
    // Rebuilding from the live list also drops the null entries.
    m_stack.clear();
    for (ViewController* c : stack.mid(0, index + 1))
        m_stack.append(c);
    // The switch happens while the outgoing views are still in the layout; they are taken out
    // afterwards.
    transition(from, animated);
    for (ViewController* c : removed) {
        removeFromContent(c);
        c->removeFromParentViewController();
        c->deleteLater();
    }
}

void NavigationController::transition(ViewController* from, bool animated)
{
    ViewController* to = topViewController();
    // Appearance calls go out only on screen and for a real change; a push while hidden just swaps
    // the layout.
    const bool onScreen = isVisible() && from != to;
    if (onScreen) {
        if (from)
            from->beginAppearance(false, animated);
        if (to)
            to->beginAppearance(true, animated);
    }
    showTop();
    if (onScreen) {
        if (from)
            from->endAppearance(animated);
        if (to)
            to->endAppearance(animated);
    }
}

void NavigationController::showTop()
{
    if (!m_contentLayout)
        return;
    ViewController* top = topViewController();
    // The bar's item is updated even when the stack is empty.
    m_bar->setItem(top ? top->navigationItem() : nullptr);
    if (!top)
        return;
    QWidget* view = top->view();
    if (m_contentLayout->indexOf(view) < 0)
        m_contentLayout->addWidget(view);
    // The stack would hand the focus to the incoming screen's last holder; a screen change
    // leaves nothing focused, as a phone's leaves no keyboard up.
    if (QWidget* outgoing = m_contentLayout->currentWidget(); outgoing != view)
        SurfaceFocus::leave(outgoing);
    m_contentLayout->setCurrentWidget(view);
}

void NavigationController::removeFromContent(ViewController* controller)
{
    // A controller whose view never loaded has nothing in the layout.
    if (!m_contentLayout || !controller->isViewLoaded())
        return;
    QWidget* view = controller->view();
    m_contentLayout->removeWidget(view);
    // removeWidget leaves the view a child of the content widget; hiding it keeps it from drawing
    // over the current screen.
    view->hide();
}

void NavigationController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The top's view is made current before the top is told it will appear.
    showTop();
    // Only the top screen hears of the container's appearance; screens below it are not told.
    if (ViewController* top = topViewController())
        top->beginAppearance(true, animated);
}

void NavigationController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (ViewController* top = topViewController())
        top->endAppearance(animated);
}

void NavigationController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (ViewController* top = topViewController())
        top->beginAppearance(false, animated);
}

void NavigationController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    if (ViewController* top = topViewController())
        top->endAppearance(animated);
}
