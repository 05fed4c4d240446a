/*
 * Builds screens and the tree they form. A NavigationItem holds a screen's title and bar widgets
 * and emits changed on each edit. A ViewController builds its view lazily, keeps weak links to its
 * parent, children and presentations, and runs will/did appearance pairs from m_visible and
 * m_appearing. Each visibility change is broadcast through ScreenAppearances.
 */
#include "platform/ViewController.h"

#include "platform/NavigationController.h"
#include "platform/Surface.h"
#include "platform/TabBarController.h"

#include <QPalette>

void NavigationItem::setTitle(const QString& title)
{
    // An equal title emits nothing, so listeners redraw only on a real change.
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget* view)
{
    replace(m_titleView, view);
}

void NavigationItem::setLeftItem(QWidget* item)
{
    replace(m_leftItem, item);
}

void NavigationItem::setRightItem(QWidget* item)
{
    replace(m_rightItem, item);
}

void NavigationItem::replace(QPointer<QWidget>& slot, QWidget* view)
{
    // Setting the widget it already holds does nothing; otherwise the held widget would be
    // deleted.
    if (slot == view)
        return;
    QWidget* old = slot;
    slot = view;
    // The old item may be the button whose click handler is replacing it.
    if (old) {
        old->hide();
        old->deleteLater();
    }
    emit changed();
}

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    // A screen destroyed while visible still goes through setVisible, so ScreenAppearances
    // listeners see it go. No viewWillDisappear runs.
    if (m_visible)
        setVisible(false);
    // The item owns its widgets, so they are deleted here; the item itself is a QObject child and
    // goes with this controller.
    if (m_navigationItem) {
        delete m_navigationItem->titleView();
        delete m_navigationItem->leftItem();
        delete m_navigationItem->rightItem();
    }
    // The view may sit in another widget (a container, the surface); it goes with its controller.
    delete m_view.data();
}

QWidget* ViewController::view()
{
    // If the view is later destroyed, the QPointer clears and the next call builds the view again,
    // running viewDidLoad again.
    if (!m_view) {
        loadView();
        // An override that installed no view gets the default white one, so the view is never null
        // once loading is done.
        if (!m_view)
            ViewController::loadView();
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    auto* view = new QWidget;
    // Views start with the screen's bounds, so a screen can lay itself out in viewDidLoad.
    if (Surface* surface = Surface::current())
        view->resize(surface->size());
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    setView(view);
}

void ViewController::setView(QWidget* view)
{
    // Installing a new view deletes the old one; reinstalling the current view keeps it.
    if (m_view == view)
        return;
    delete m_view.data();
    m_view = view;
}

void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}

QString ViewController::title() const
{
    return m_navigationItem ? m_navigationItem->title() : QString();
}

void ViewController::setTitle(const QString& title)
{
    navigationItem()->setTitle(title);
}

NavigationItem* ViewController::navigationItem()
{
    // Created only on demand; title() reads it without creating it.
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

NavigationController* ViewController::navigationController() const
{
    // Follows the screen-parent chain, not QObject parents; the nearest NavigationController wins.
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* navigation = qobject_cast<NavigationController*>(p))
            return navigation;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* tabs = qobject_cast<TabBarController*>(p))
            return tabs;
    }
    return nullptr;
}

void ViewController::addChildViewController(ViewController* child)
{
    if (!child || child == this || child->m_parent == this)
        return;
    // The screen leaves any former parent first, so it sits in one children list at a time.
    child->removeFromParentViewController();
    child->m_parent = this;
    child->setParent(this);
    m_children.append(child);
}

void ViewController::removeFromParentViewController()
{
    if (!m_parent)
        return;
    m_parent->m_children.removeAll(QPointer<ViewController>(this));
    m_parent = nullptr;
    // Stays a QObject child of the former parent until someone else takes it, so it cannot leak.
}

QList<ViewController*> ViewController::childViewControllers() const
{
    QList<ViewController*> result;
    // Children deleted elsewhere leave null pointers in the list; they are skipped here.
    for (const auto& child : m_children) {
        if (child)
            result.append(child);
    }
    return result;
}

ViewController* ViewController::presentationContext()
{
    ViewController* context = this;
    while (context->m_parent)
        context = context->m_parent;
    return context;
}

ViewController* ViewController::topmostPresented()
{
    ViewController* top = this;
    while (top->m_presented)
        top = top->m_presented;
    return top;
}

void ViewController::presentViewController(ViewController* controller, bool animated, std::function<void()> completion)
{
    // A screen already presented elsewhere is refused.
    if (!controller || controller == this || controller->m_presenting)
        return;
    // A presentation covers the whole surface, so it hangs on the outermost container, above
    // whatever that already shows.
    ViewController* presenter = presentationContext()->topmostPresented();
    // Happens when the screen passed in is itself the outermost container or what that container
    // presents on top.
    if (controller == presenter)
        return;
    controller->removeFromParentViewController();
    // The presenter owns the presented screen as a QObject child, so deleting one presentation
    // deletes every presentation stacked on it.
    controller->setParent(presenter);
    presenter->m_presented = controller;
    controller->m_presenting = presenter;

    // Loading the view here means viewDidLoad runs before viewWillAppear.
    QWidget* view = controller->view();
    Surface* surface = presenter->isViewLoaded() ? qobject_cast<Surface*>(presenter->view()->window()) : nullptr;
    if (!surface)
        surface = Surface::current();

    // Appearance events run only when the presenter is on screen, in this order: presenter
    // will-disappear, presented will-appear, the view is shown, then both did-events.
    const bool onScreen = presenter->isVisible();
    if (onScreen)
        presenter->beginAppearance(false, animated);
    if (onScreen)
        controller->beginAppearance(true, animated);

    if (surface) {
        surface->addFillingLayer(view, Surface::RootLevel + 1);
    } else {
        // With no surface, the view instead fills the presenter's view as its topmost child.
        QWidget* host = presenter->view();
        view->setParent(host);
        view->setGeometry(host->rect());
        view->raise();
    }
    view->show();

    if (onScreen) {
        presenter->endAppearance(animated);
        controller->endAppearance(animated);
    }
    // The completion runs at once; animated only reaches the appearance callbacks.
    if (completion)
        completion();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // A screen inside a container dismisses on behalf of its outermost container.
    ViewController* owner = (m_presented || m_presenting) ? this : presentationContext();
    if (!owner->m_presented) {
        // Having nothing presented, the owner asks its own presenter to dismiss it.
        if (ViewController* presenting = owner->m_presenting) {
            presenting->dismissViewController(animated, std::move(completion));
            return;
        }
        if (completion)
            completion();
        return;
    }

    ViewController* target = owner->m_presented;
    ViewController* top = target->topmostPresented();
    const bool onScreen = top->isVisible();
    if (onScreen) {
        top->beginAppearance(false, animated);
        owner->beginAppearance(true, animated);
    }
    // Every view in the chain above the owner is hidden, but only the top screen and the owner get
    // appearance events.
    for (ViewController* c = target; c; c = c->m_presented) {
        if (c->m_view)
            c->m_view->hide();
    }
    owner->m_presented = nullptr;
    target->m_presenting = nullptr;
    if (onScreen) {
        top->endAppearance(animated);
        owner->endAppearance(animated);
    }
    // Deferred deletion also removes the presentations stacked on target, because they are its
    // QObject children.
    target->deleteLater();
    if (completion)
        completion();
}

void ViewController::beginAppearance(bool appearing, bool animated)
{
    // A repeated request does nothing: two beginAppearance(true) calls run viewWillAppear once.
    if (appearing == m_visible)
        return;
    // An opposite transition still under way completes first, so will/did always alternate.
    if (m_appearing)
        endAppearance(animated);
    m_appearing = true;
    if (appearing) {
        setVisible(true);
        view();
        viewWillAppear(animated);
    } else {
        setVisible(false);
        viewWillDisappear(animated);
    }
}

void ViewController::setVisible(bool visible)
{
    m_visible = visible;
    emit ScreenAppearances::shared()->changed();
}

void ViewController::endAppearance(bool animated)
{
    if (!m_appearing)
        return;
    m_appearing = false;
    // The did-event follows the direction of the last begin; without a begin, nothing runs.
    if (m_visible)
        viewDidAppear(animated);
    else
        viewDidDisappear(animated);
}

ViewController* ViewController::owning(QObject* object)
{
    // Starts with the object itself and walks QObject parents.
    for (; object; object = object->parent()) {
        if (auto* screen = qobject_cast<ViewController*>(object))
            return screen;
    }
    return nullptr;
}

ViewController* ViewController::roadTop() const
{
    const NavigationController* navigation = navigationController();
    if (!navigation)
        return const_cast<ViewController*>(this);
    const QList<ViewController*> stack = navigation->viewControllers();
    const qsizetype index = stack.indexOf(this);
    // Example: in a stack [A, B, C] asked for A, the answer is C when both B and C were opened in
    // answer, and null when the user opened B.
    if (index < 0)
        return nullptr;
    for (qsizetype above = index + 1; above < stack.size(); ++above) {
        if (!stack.at(above)->isOpenedInAnswer())
            return nullptr;
    }
    return stack.constLast();
}

bool ViewController::roadShows() const
{
    const ViewController* top = roadTop();
    return top && top->isVisible();
}

ScreenAppearances* ScreenAppearances::shared()
{
    // Never destroyed, so destructors that run late can still emit through it.
    static ScreenAppearances* instance = new ScreenAppearances;
    return instance;
}

bool ViewController::isInWindow() const
{
    const ViewController* outermost = this;
    // Alternately climbs screen parents and presenters until it reaches a screen that has neither;
    // for a child of a screen presented over the root, that is the root.
    for (;;) {
        while (outermost->m_parent)
            outermost = outermost->m_parent;
        if (!outermost->m_presenting)
            break;
        outermost = outermost->m_presenting;
    }
    const Surface* surface = Surface::current();
    return surface && surface->rootViewController() == outermost;
}
